// The loaders over the module's resources: strings, bitmaps, accelerators, toolbars, DLGINIT
// data, the application's name and the version block.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/device.h"
#include "platform/launcher.h"
#include "platform/mfc.h"
#include "platform/program_module.h"
#include "platform/resources/dialog_init.h"
#include "platform/resources/toolbar_resource.h"
#include "tests/platform/window_test_support.h"
#include "tests/support/headless_device.h"

// Runs the resource calls against a compiled test block and compares each result with values known
// in advance. Most tests run in a fixture that installs the made-up Sketcher module, whose
// resources are that block, and then installs an empty module so nothing leaks into the next test.
// The two plain tests install and remove the module themselves, because they also look at the
// state with no program installed. Accelerator tests add a headless device and a recording window,
// since a translated key shows up only as a message sent to a window.
SCRIVELARK_EMBEDDED_RESOURCES(resource_test_resources);

namespace {

// A program of the tests' own, with the test block as its resources; the layer knows no other.
platform::ProgramModule SketcherModule()
{
    // The file name also decides the application name and one of the folders expected below, so
    // changing it breaks tests that never mention this function.
    platform::ProgramModule module;
    module.fileName = L"\\Program Files\\Sketcher\\Sketcher.exe";
    module.resources = resource_test_resources();
    module.folders = {L"\\Program Files\\Sketcher\\Pens", L"\\Sketches"};
    return module;
}

class ResourceLoaders : public ::testing::Test {
protected:
    void SetUp() override { platform::InstallProgramModule(SketcherModule()); }
    void TearDown() override { platform::InstallProgramModule({}); }
};

TEST_F(ResourceLoaders, StringsComeOutOfTheirBlocksOfSixteen)
{
    // Windows keeps string id in block id / 16 + 1 at slot id % 16: 15 is the last slot of block
    // 1, 16 the first of block 2, and 200 would be slot 8 of block 13.
    struct Case {
        const char* why;
        UINT id;
        int capacity;
        std::wstring text; // empty: no string
    } cases[] = {
        {"first of the first block", 1, 64, L"One"},
        {"last of the first block", 15, 64, L"Fifteen"},
        {"first of the second block", 16, 64, L"Sixteen"},
        {"an empty slot of a block that exists", 2, 64, L""},
        {"a block that does not exist", 200, 64, L""},
        {"UTF-16 with a surrogate pair becomes whole code points", 40, 64, L"Zo\u00eb \u2603 \U0001F600"},
        {"cut to the buffer, terminator included", 41, 7, L"A text"},
        {"a buffer of one holds only the terminator", 1, 1, L""},
    };
    for (const Case& c : cases) {
        // Filled with '#' so that a terminator the loader failed to write cannot pass for one that
        // was already there.
        std::vector<wchar_t> buffer(static_cast<size_t>(c.capacity), L'#');
        int length = LoadStringW(nullptr, c.id, buffer.data(), c.capacity);
        EXPECT_EQ(length, static_cast<int>(c.text.size())) << c.why;
        // When no string is found only the returned length is checked. The buffer of one is the
        // exception: its length is 0 too, yet the terminator must have been written.
        if (length > 0 || c.capacity == 1) {
            EXPECT_EQ(std::wstring(buffer.data()), c.text) << c.why;
        }
    }
}

TEST_F(ResourceLoaders, TheReadOnlyFormGivesTheWholeString)
{
    const wchar_t* text = nullptr;
    // With a capacity of 0 the buffer argument is really the address of a pointer, which receives
    // the text in place. Such text need not be terminated, so the string is built from the
    // returned length.
    int length = LoadStringW(nullptr, 41, reinterpret_cast<LPWSTR>(&text), 0);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(std::wstring(text, static_cast<size_t>(length)), L"A text long enough to be cut short by a small buffer");
    // A null buffer with a capacity other than 0 is not the read-only form and yields 0.
    EXPECT_EQ(LoadStringW(nullptr, 41, nullptr, 10), 0);
}

TEST_F(ResourceLoaders, CStringLoadsWholeTextsAndKeepsItsTextWhenThereIsNone)
{
    CString text(L"before");
    EXPECT_TRUE(text.LoadString(41));
    EXPECT_EQ(text, CString(L"A text long enough to be cut short by a small buffer"));
    // String 2 is an empty slot, so the load fails and must leave the earlier text alone.
    EXPECT_FALSE(text.LoadString(2));
    EXPECT_EQ(text, CString(L"A text long enough to be cut short by a small buffer"));
}

TEST(ApplicationName, ComesFromTheProgramFileWithoutATitleStringAndWaitsForTheModule)
{
    {
        // The scope ends this application object before the next one is made.
        CWinApp app(L"Given");
        EXPECT_STREQ(AfxGetAppName(), L"Given");
    }
    {
        // Made before any module is installed, as a program's global application object is.
        CWinApp app;
        platform::InstallProgramModule(SketcherModule()); // no title string in its block
        // The name is asked for only after the module is in place. With no title to use, it is the
        // file name without folder and extension: Sketcher.exe gives Sketcher.
        EXPECT_STREQ(AfxGetAppName(), L"Sketcher");
    }
    platform::InstallProgramModule({});
}

TEST(ProgramModule, NamesTheModuleFileMakesItsFoldersAndItsResourcesComeBack)
{
    wchar_t file[MAX_PATH] = L"?";
    EXPECT_EQ(GetModuleFileNameW(nullptr, file, MAX_PATH), 0u) << "no program installed";
    EXPECT_EQ(FindResourceW(nullptr, L"HELLO", RT_RCDATA), nullptr);

    platform::InstallProgramModule(SketcherModule());
    // The count leaves out the terminator: 14 for "\Program Files", 9 for "\Sketcher" and 13 for
    // "\Sketcher.exe" make 36.
    EXPECT_EQ(GetModuleFileNameW(nullptr, file, MAX_PATH), 36u);
    EXPECT_STREQ(file, L"\\Program Files\\Sketcher\\Sketcher.exe");
    EXPECT_NE(FindResourceW(nullptr, L"HELLO", RT_RCDATA), nullptr);
    std::vector<BYTE> other = {0, 0, 0, 0, 0x20, 0, 0, 0, 0xFF, 0xFF, 0, 0, 0xFF, 0xFF, 0, 0,
                               0, 0, 0, 0, 0,    0, 0, 0, 0,    0,    0, 0, 0,    0,    0, 0};
    // An installed block hides the module's resources as a whole instead of adding to them, so
    // HELLO is gone until the reset.
    ASSERT_TRUE(platform::InstallResources(other.data(), other.size()));
    EXPECT_EQ(FindResourceW(nullptr, L"HELLO", RT_RCDATA), nullptr) << "a block installed in its place";
    platform::ResetResources();
    EXPECT_NE(FindResourceW(nullptr, L"HELLO", RT_RCDATA), nullptr) << "the program's own are back";

    test_support::HeadlessDevice device;
    std::string root = device.Root() + "/first start";
    std::string error;
    // Must run while the module is still installed, because the folders to make are taken from it.
    ASSERT_TRUE(platform::PrepareDeviceRoot(root, &error)) << error;
    namespace fs = std::filesystem;
    // My Documents is made although the module does not list it. The Sketcher folder is where the
    // program file lives, and the last two come from the module's folder list.
    for (const char* folder : {"My Documents", "Program Files/Sketcher", "Program Files/Sketcher/Pens", "Sketches"})
        EXPECT_TRUE(fs::is_directory(fs::path(root) / folder)) << folder;

    platform::InstallProgramModule({});
    EXPECT_EQ(FindResourceW(nullptr, L"HELLO", RT_RCDATA), nullptr);
}

// Reads a bitmap's pixels through a memory DC.
std::vector<COLORREF> Pixels(HBITMAP bitmap, int width, int height)
{
    // GetPixel needs a device context, so the bitmap is selected into a temporary one. Pixels are
    // gathered top row first, left to right, whatever order the resource stores.
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    std::vector<COLORREF> pixels;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            pixels.push_back(GetPixel(dc, x, y));
    }
    // Puts the former bitmap back first, so the caller's bitmap is no longer selected anywhere
    // when the caller deletes it.
    SelectObject(dc, old);
    DeleteDC(dc);
    return pixels;
}

TEST_F(ResourceLoaders, BitmapsKeepTheirDepthAndPixels)
{
    HBITMAP rgb = LoadBitmapW(nullptr, L"RGB24");
    ASSERT_NE(rgb, nullptr);
    BITMAP info{};
    ASSERT_NE(GetObjectW(rgb, sizeof info, &info), 0);
    EXPECT_EQ(info.bmWidth, 3);
    EXPECT_EQ(info.bmHeight, 2);
    EXPECT_EQ(info.bmBitsPixel, 24);
    // Stored bottom row first; rows of 9 bytes padded to 12.
    EXPECT_EQ(Pixels(rgb, 3, 2),
              (std::vector<COLORREF>{RGB(255, 255, 255), RGB(0, 0, 0), RGB(128, 128, 0), RGB(0, 0, 255), RGB(0, 255, 0),
                                     RGB(255, 0, 0)}));
    DeleteObject(rgb);

    HBITMAP indexed = LoadBitmapW(nullptr, MAKEINTRESOURCE(12));
    ASSERT_NE(indexed, nullptr);
    ASSERT_NE(GetObjectW(indexed, sizeof info, &info), 0);
    // The bitmap stays at 4 bits instead of being widened, while GetPixel still answers with
    // colours from its table. The first five values below are the top row.
    EXPECT_EQ(info.bmBitsPixel, 4);
    const COLORREF red = RGB(255, 0, 0), green = RGB(0, 255, 0), blue = RGB(0, 0, 255);
    EXPECT_EQ(Pixels(indexed, 5, 2),
              (std::vector<COLORREF>{blue, blue, green, green, red, red, green, blue, red, green}));
    DeleteObject(indexed);

    EXPECT_EQ(LoadBitmapW(nullptr, L"NOSUCH"), nullptr);
}

TEST_F(ResourceLoaders, ToolbarsListTheirCommandsWithSeparators)
{
    platform::ToolbarResource toolbar;
    ASSERT_TRUE(platform::LoadToolbarResource(nullptr, MAKEINTRESOURCE(20), toolbar));
    EXPECT_EQ(toolbar.buttonWidth, 16);
    EXPECT_EQ(toolbar.buttonHeight, 15);
    // The 0 between commands is a separator, so it counts as an entry of its own.
    EXPECT_EQ(toolbar.commands, (std::vector<UINT>{32776, 0, 32791, 57664}));
    EXPECT_FALSE(platform::LoadToolbarResource(nullptr, MAKEINTRESOURCE(21), toolbar));
}

TEST_F(ResourceLoaders, DialogInitDataGivesEachControlItsStrings)
{
    std::vector<platform::DialogInitItem> items;
    ASSERT_TRUE(platform::LoadDialogInit(nullptr, MAKEINTRESOURCE(30), items));
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].controlId, 1000);
    EXPECT_EQ(items[0].message, platform::kDialogInitComboBoxAddString);
    EXPECT_EQ(items[0].text, L"One");
    EXPECT_EQ(items[1].text, L"Deux") << "the text ends at its terminator, not at its length";
    EXPECT_EQ(items[2].controlId, 1001);
    EXPECT_EQ(items[2].message, platform::kDialogInitListBoxAddString);
    EXPECT_EQ(items[2].text, L"Gr\u00f6\u00dfe");
    // A dialog without DLGINIT data has nothing to add, and that is no failure.
    EXPECT_TRUE(platform::LoadDialogInit(nullptr, MAKEINTRESOURCE(31), items));
    // The vector still held three items from the load above, so this also shows that the loader
    // empties it.
    EXPECT_TRUE(items.empty());
}

TEST_F(ResourceLoaders, VersionBlockComesFromTheInstalledResources)
{
    DWORD handle = 0;
    // The usual order: ask for the size, fill a buffer of that size, then query it. The queried
    // values point into the buffer, which must therefore outlive them.
    DWORD size = GetFileVersionInfoSizeW(platform::InstalledProgramModule().fileName.c_str(), &handle);
    ASSERT_GT(size, 0u);
    std::vector<BYTE> block(size);
    ASSERT_TRUE(GetFileVersionInfoW(platform::InstalledProgramModule().fileName.c_str(), 0, size, block.data()));
    void* value = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueW(block.data(), L"\\StringFileInfo\\040904B0\\Comments", &value, &length));
    EXPECT_STREQ(static_cast<const wchar_t*>(value), L"Zo\u00eb \u2603 \U0001F600");
    // Seven characters and the terminator. The last character is a surrogate pair in UTF-16 but a
    // single wide character here, otherwise the count would be 9.
    EXPECT_EQ(length, 8u) << "characters with the terminator, counted in wide characters";
    ASSERT_TRUE(VerQueryValueW(block.data(), L"\\", &value, &length));
    // The major version is in the high word and the minor in the low word, so this is 3.4.
    EXPECT_EQ(static_cast<const VS_FIXEDFILEINFO*>(value)->dwFileVersionMS, 0x00030004u);
    EXPECT_FALSE(VerQueryValueW(block.data(), L"\\StringFileInfo\\040904E4\\ProductVersion", &value, &length));
}

// Feeds key messages to an accelerator table and reads the resulting command from the recording
// window's log.
class AcceleratorTables : public test_support::HeadlessDeviceTest {
protected:
    void SetUp() override
    {
        platform::InstallProgramModule(SketcherModule());
        window_test::RegisterRecorders();
        window = window_test::MakeTopLevel({0, 26, 480, 640});
        // Lets the messages from making the window run out before a test starts.
        screen.RunUntilIdle();
    }
    void TearDown() override
    {
        platform::InstallProgramModule({});
        HeadlessDeviceTest::TearDown();
    }
    // The command that a key message becomes, or 0.
    WORD Translate(UINT message, WPARAM key)
    {
        // Drops what earlier calls logged, so a command found below can only come from this key.
        window_test::Log().clear();
        MSG msg{window, message, key, 0, 0, {}};
        int translated = TranslateAcceleratorW(window, table, &msg);
        auto commands = window_test::Only({WM_COMMAND});
        // The return value and the log must agree: a key reported as translated has sent a
        // command, and an untranslated one has not.
        EXPECT_EQ(translated != 0, !commands.empty());
        if (commands.empty())
            return 0;
        EXPECT_EQ(HIWORD(commands.front().wParam), 1) << "from an accelerator";
        return LOWORD(commands.front().wParam);
    }
    HWND window = nullptr;
    // Each test loads this before its first call to Translate.
    HACCEL table = nullptr;
};

TEST_F(AcceleratorTables, KeysAndModifiersChooseTheCommand)
{
    table = LoadAcceleratorsW(nullptr, MAKEINTRESOURCE(3));
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(LoadAcceleratorsW(nullptr, MAKEINTRESOURCE(3)), table) << "one handle per table";
    EXPECT_EQ(Translate(WM_KEYDOWN, 'N'), 102);
    EXPECT_EQ(Translate(WM_KEYDOWN, 0x70), 0) << "F1 needs Shift";
    EXPECT_EQ(Translate(WM_CHAR, 'a'), 104);
    EXPECT_EQ(Translate(WM_CHAR, 'A'), 0) << "characters match exactly";
    EXPECT_EQ(Translate(WM_KEYDOWN, 'A'), 0) << "a character entry is no key entry";
    EXPECT_EQ(Translate(WM_SYSCHAR, 'b'), 105);
    EXPECT_EQ(Translate(WM_CHAR, 'b'), 0) << "b needs Alt";
    EXPECT_EQ(Translate(WM_KEYUP, 'N'), 0);

    // The message carries no modifiers; they come from the keyboard state. The key press must
    // therefore be processed before translating, and N then gives 101 instead of 102.
    screen.KeyDown(VK_CONTROL);
    screen.RunUntilIdle();
    EXPECT_EQ(Translate(WM_KEYDOWN, 'N'), 101);
    screen.KeyUp(VK_CONTROL);
    screen.KeyDown(VK_SHIFT);
    screen.RunUntilIdle();
    EXPECT_EQ(Translate(WM_KEYDOWN, 0x70), 103);
    EXPECT_EQ(Translate(WM_KEYDOWN, 'N'), 0) << "Shift is not in N's entry";
    screen.KeyUp(VK_SHIFT);
    screen.RunUntilIdle();

    // The variable still holds the old handle and no modifier is down, so N would give 102 again
    // if the table had survived.
    platform::ResetResources();
    EXPECT_EQ(Translate(WM_KEYDOWN, 'N'), 0) << "the table went with its resources";
}

} // namespace

// The file browser over real folders of the device root: what it lists and in which order, the
// folder chooser, typed names and patterns, the filter and the tap-and-hold delete.
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>

#include "platform/launcher.h"
#include "platform/message_box/message_box_script.h"
#include "tests/controls/file_picker_fixture.h"

using test_support::FilePickerTest;
using Texts = std::vector<std::wstring>;

namespace {

const wchar_t* const kSaveFilter = L".*[Bb][Mm][Pp]$|.*[Jj][Pp][Gg]|.*[Jj][Pp][Ee][Gg]|.*[Pp][Nn][Gg]$";
const wchar_t* const kExtensions = L".bmp|.jpg|.png";

std::vector<std::wstring> BoxTexts()
{
    std::vector<std::wstring> texts;
    for (const auto& box : platform::RecordedMessageBoxes())
        texts.push_back(box.request.text);
    return texts;
}

} // namespace

TEST(FilePickerSizeText, UnitsStepAtEachThousand)
{
    struct Case {
        DWORD high;
        DWORD low;
        const wchar_t* text;
    };
    const Case cases[] = {
        {0, 0, L""},
        {0, 999, L"999 B"},
        {0, 1000, L"1000 B"}, // only a value above 1000 moves to the next unit
        {0, 1001, L"1 KB"},
        {0, 1000000, L"1000 KB"},
        {0, 1000001, L"1000 KB"}, // each step divides whole: 1000001 / 1000 is 1000, no step more
        {0, 1001000, L"1 MB"},
        {0, 4294967295u, L"4 GB"}, // unsigned all the way
        {3, 12, L"3 BOG"},         // beyond 32 bits only the high word is told
        {0x80000000u, 0, L"-2147483648 BOG"}, // the number is told as a signed one
        {0xFFFFFFFFu, 0, L"-1 BOG"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(std::wstring(FilePickerSizeText(c.high, c.low)), c.text) << c.high << ":" << c.low;
}

TEST_F(FilePickerTest, FoldersComeFirstInCodeUnitOrderAndFilesAfter)
{
    MakeFolder(L"\\Pics");
    for (const wchar_t* folder : {L"\\Pics\\alpha", L"\\Pics\\Zeta", L"\\Pics\\(old)"})
        MakeFolder(folder);
    MakeFile(L"\\Pics\\b.jpg", 1001);
    MakeFile(L"\\Pics\\A.png", 10);
    MakeFile(L"\\Pics\\0.bmp");
    CreateBrowser(0);
    ASSERT_EQ(browser->ListFolder(L"\\Pics"), 0);

    EXPECT_EQ(Names(), (Texts{L"(old)", L"..", L"Zeta", L"alpha", L"0.bmp", L"A.png", L"b.jpg"}));
    EXPECT_EQ(Images(), (std::vector<int>{3, 3, 3, 3, 2, 2, 2}));
    EXPECT_EQ(std::wstring(browser->CurrentFolder()), L"\\Pics\\");
    EXPECT_EQ(Cell(4, 2), L"");
    EXPECT_EQ(Cell(5, 2), L"10 B");
    EXPECT_EQ(Cell(6, 2), L"1 KB");

    // The date column is the local short date of the last write: today for files made now.
    SYSTEMTIME today{};
    ::GetLocalTime(&today);
    wchar_t expected[64];
    ::GetDateFormatW(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &today, nullptr, expected, 64);
    EXPECT_EQ(Cell(6, 1), expected);
    EXPECT_EQ(Cell(2, 1), expected);
}

TEST_F(FilePickerTest, RootHasNoParentRowAndParentRowLeadsUp)
{
    MakeFile(L"\\top.jpg");
    CreateBrowser(0);
    ASSERT_EQ(browser->ListFolder(L"\\"), 0);
    Texts root = Names();
    EXPECT_EQ(std::count(root.begin(), root.end(), L".."), 0);
    EXPECT_EQ(ChooserSelection(), 0);

    browser->ListFolder(L"\\My Documents\\"); // empty: nothing found, but listed with its ".."
    EXPECT_EQ(ChooserSelection(), 1);
    ASSERT_EQ(Names(), Texts{L".."});
    TapAt(RowPoint(0));
    EXPECT_EQ(std::wstring(browser->CurrentFolder()), L"\\");
    EXPECT_EQ(ChooserSelection(), 0);
}

TEST_F(FilePickerTest, TappingAFolderListsItAndTappingAFileFillsTheName)
{
    MakeFolder(L"\\Pics");
    MakeFolder(L"\\Pics\\Inner");
    MakeFile(L"\\Pics\\Inner\\shot.PNG", 5);
    CreateBrowser(0, kExtensions, 1);
    browser->ListFolder(L"\\Pics\\");
    ASSERT_EQ(Names(), (Texts{L"..", L"Inner"}));
    TapAt(RowPoint(1));
    EXPECT_EQ(std::wstring(browser->CurrentFolder()), L"\\Pics\\Inner\\");
    ASSERT_EQ(Names(), (Texts{L"..", L"shot.PNG"}));

    TapAt(RowPoint(1));
    EXPECT_EQ(NameField(), L"\\Pics\\Inner\\shot.PNG");
    EXPECT_EQ(std::wstring(browser->GetSelectedPath()), L"\\Pics\\Inner\\shot.PNG");
    EXPECT_EQ(browser->ExtensionChooser()->GetCurSel(), 2); // ".png", found without regard to case

    // Below the last row: the current folder itself.
    TapAt(RowPoint(5));
    EXPECT_EQ(NameField(), L"\\Pics\\Inner\\");
}

TEST_F(FilePickerTest, ShortPathOfThePersonalFolderSelectsItsEntry)
{
    MakeFolder(L"\\My Doc");
    CreateBrowser(0);
    ASSERT_EQ(ChooserEntries(), (Texts{L"My Pocket PC", L"My Documents"}));
    browser->ListFolder(L"\\My Doc\\");
    EXPECT_EQ(ChooserSelection(), 1);
    EXPECT_EQ(ChooserEntries().size(), 2u);
}

TEST_F(FilePickerTest, HistoryKeepsEightEntries)
{
    for (const wchar_t* folder : {L"\\A", L"\\B", L"\\C", L"\\D", L"\\E", L"\\F", L"\\G"})
        MakeFolder(folder);
    CreateBrowser(0);
    for (const wchar_t* folder : {L"\\A", L"\\B", L"\\C", L"\\D", L"\\E"})
        browser->ListFolder(folder);
    // Seven entries: a new folder is added without a deletion.
    browser->ListFolder(L"\\F");
    EXPECT_EQ(ChooserEntries(),
              (Texts{L"My Pocket PC", L"My Documents", L"\\F", L"\\E", L"\\D", L"\\C", L"\\B", L"\\A"}));
    // Eight: the entry at index 6 goes, the newest comes at 2 and the oldest stays last.
    browser->ListFolder(L"\\G");
    EXPECT_EQ(ChooserEntries(),
              (Texts{L"My Pocket PC", L"My Documents", L"\\G", L"\\F", L"\\E", L"\\D", L"\\C", L"\\A"}));
    EXPECT_EQ(ChooserSelection(), 2);
    // A visited folder is found again without regard to case.
    browser->ListFolder(L"\\d");
    EXPECT_EQ(ChooserSelection(), 5);

    // Choosing a visited entry lists it.
    browser->FolderChooser()->SetCurSel(7);
    browser->SendMessage(WM_COMMAND, MAKEWPARAM(WndFilePicker::kFolderId, CBN_SELCHANGE),
                         reinterpret_cast<LPARAM>(browser->FolderChooser()->GetSafeHwnd()));
    EXPECT_EQ(std::wstring(browser->CurrentFolder()), L"\\A\\");
}

struct HistoryCase {
    int cards;
    // The visited folders the chooser holds after \\V1 to \\V9 were visited in turn, top first.
    std::vector<int> kept;
};

void PrintTo(const HistoryCase& c, std::ostream* os) { *os << c.cards << " cards"; }

class FilePickerHistoryWithCards : public FilePickerTest, public ::testing::WithParamInterface<HistoryCase> {};

// Every storage card is a fixed entry before the history. The history turns over below the entry
// at index 7, which keeps the first folder that reached it; with five cards or more that place
// is a card's, and the oldest visited folder goes instead, never a card. The folder visited last
// is always there.
TEST_P(FilePickerHistoryWithCards, ANewFolderNeverPushesOutACard)
{
    const HistoryCase& c = GetParam();
    Texts fixed{L"My Pocket PC", L"My Documents"};
    for (int k = 1; k <= c.cards; ++k) {
        std::wstring name = L"Card" + std::to_wstring(k);
        ASSERT_TRUE(platform::MarkStorageCard(name.c_str()));
        fixed.push_back(name);
    }
    for (int k = 1; k <= 9; ++k)
        MakeFolder(L"\\V" + std::to_wstring(k));
    CreateBrowser(0);
    ASSERT_EQ(ChooserEntries(), fixed);
    for (int k = 1; k <= 9; ++k)
        browser->ListFolder((L"\\V" + std::to_wstring(k)).c_str());

    Texts expected = fixed;
    for (int k : c.kept)
        expected.push_back(L"\\V" + std::to_wstring(k));
    EXPECT_EQ(ChooserEntries(), expected);
    EXPECT_EQ(ChooserSelection(), static_cast<int>(fixed.size()));
}

INSTANTIATE_TEST_SUITE_P(Cards, FilePickerHistoryWithCards,
                         ::testing::Values(HistoryCase{0, {9, 8, 7, 6, 5, 1}}, HistoryCase{1, {9, 8, 7, 6, 1}},
                                           HistoryCase{2, {9, 8, 7, 1}}, HistoryCase{3, {9, 8, 1}},
                                           // Two places left: the newest turns over, the first folder kept stays.
                                           HistoryCase{4, {9, 1}},
                                           // Index 6 is a card's: the one visited folder turns over.
                                           HistoryCase{5, {9}}, HistoryCase{6, {9}}));

// An icon joins the row images under its name; one that cannot be loaded is reported in a box
// without owner and adds nothing.
TEST_F(FilePickerTest, AddIconAppendsTheIconOrTellsWhyNot)
{
    FilePickerImages images;
    ASSERT_EQ(images.GetImageCount(), 5);

    EXPECT_EQ(images.AddIcon(AfxGetInstanceHandle(), 4242, L"Missing"), -1);
    ASSERT_EQ(platform::RecordedMessageBoxes().size(), 1u);
    const auto& box = platform::RecordedMessageBoxes()[0].request;
    EXPECT_EQ(box.text, L"Unable to LoadIcon 4242");
    EXPECT_EQ(box.caption, L"Debug");
    EXPECT_EQ(box.owner, nullptr);
    EXPECT_EQ(images.GetImageCount(), 5);
    EXPECT_EQ(images.m_names.size(), 5u);

    // The system's application icon, halved: a blue title bar, white below.
    EXPECT_EQ(images.AddIcon(nullptr, 32512, L"Application"), 5);
    EXPECT_EQ(images.GetImageCount(), 6);
    ASSERT_EQ(images.m_names.size(), 6u);
    EXPECT_EQ(images.m_names[5], L"Application");
    HDC screenDc = ::GetDC(nullptr);
    HDC dc = ::CreateCompatibleDC(screenDc);
    HBITMAP canvas = ::CreateCompatibleBitmap(screenDc, 16, 16);
    ::ReleaseDC(nullptr, screenDc);
    HGDIOBJ old = ::SelectObject(dc, canvas);
    RECT all{0, 0, 16, 16};
    ::FillRect(dc, &all, static_cast<HBRUSH>(::GetStockObject(GRAY_BRUSH)));
    EXPECT_TRUE(ImageList_Draw(images, 5, dc, 0, 0, ILD_TRANSPARENT));
    EXPECT_EQ(::GetPixel(dc, 8, 2), RGB(0, 0, 0xC0));
    EXPECT_EQ(::GetPixel(dc, 8, 12), RGB(255, 255, 255));
    ::SelectObject(dc, old);
    ::DeleteObject(canvas);
    ::DeleteDC(dc);
    EXPECT_EQ(platform::RecordedMessageBoxes().size(), 1u);
}

TEST_F(FilePickerTest, TypedPatternsListMatchesWithoutTheFilter)
{
    MakeFolder(L"\\My Documents\\sub");
    MakeFile(L"\\My Documents\\one.png");
    MakeFile(L"\\My Documents\\two.PNG");
    MakeFile(L"\\My Documents\\three.jpg");
    MakeFile(L"\\My Documents\\notes.txt");
    MakeFolder(L"\\Pics");
    MakeFile(L"\\Pics\\far.jpg");
    CreateBrowser(0, kExtensions, 1);
    browser->SetFilter(L"nothing matches this$");
    browser->ListFolder(L"\\My Documents");
    EXPECT_EQ(Names(), (Texts{L"..", L"sub"}));

    TypeName(L"*.png");
    EXPECT_EQ(browser->ValidateEntry(), 2);
    EXPECT_EQ(Names(), (Texts{L"..", L"sub", L"one.png", L"two.PNG"}));

    TypeName(L"  \\Pics\\*.jpg ");
    EXPECT_EQ(browser->ValidateEntry(), 2);
    EXPECT_EQ(std::wstring(browser->CurrentFolder()), L"\\Pics\\");
    EXPECT_EQ(Names(), (Texts{L"..", L"far.jpg"}));

    // A folder that does not exist: told, and the list stays.
    TypeName(L"\\Nowhere\\*.jpg");
    EXPECT_EQ(browser->ValidateEntry(), 2);
    EXPECT_EQ(BoxTexts(), (Texts{L"Folder: '\\Nowhere\\'\ndoes not exists"}));
    EXPECT_EQ(Names(), (Texts{L"..", L"far.jpg"}));
    EXPECT_EQ(std::wstring(browser->CurrentFolder()), L"\\Pics\\");

    TypeName(L"   ");
    EXPECT_EQ(browser->ValidateEntry(), 2);
}

TEST_F(FilePickerTest, FilterListsMatchingFilesAndABrokenPatternListsNone)
{
    MakeFolder(L"\\Pics");
    MakeFolder(L"\\Pics\\sub");
    for (const wchar_t* name : {L"a.jpg", L"b.JPEG", L"c.png", L"d.bmp", L"e.txt", L"f.bmpx"})
        MakeFile(std::wstring(L"\\Pics\\") + name);
    CreateBrowser(0);
    browser->SetFilter(kSaveFilter);
    browser->ListFolder(L"\\Pics");
    EXPECT_EQ(Names(), (Texts{L"..", L"sub", L"a.jpg", L"b.JPEG", L"c.png", L"d.bmp"}));

    browser->SetFilter(L"([unclosed");
    ASSERT_EQ(platform::RecordedMessageBoxes().size(), 1u); // the compiler's own box
    EXPECT_EQ(platform::RecordedMessageBoxes()[0].request.caption, L"RegExp Error");
    platform::ClearRecordedMessageBoxes();
    browser->ListFolder(L"\\Pics");
    EXPECT_EQ(Names(), (Texts{L"..", L"sub"}));
}

// A name typed, or a file's row tapped: either way OK gives it the extension chosen. A tapped row
// is taken as listed, blanks and all, so one that has the chosen extension already names that
// very file.
TEST_F(FilePickerTest, SaveModeGivesTheChosenExtension)
{
    MakeFolder(L"\\My.Folder");
    for (const wchar_t* name : {L"photo.jpeg", L"x.jpg.txt", L"x.jpg", L"x.jpg "})
        MakeFile(std::wstring(L"\\My Documents\\") + name);
    struct Case {
        const wchar_t* folder;
        const wchar_t* entry; // typed, or the name of the row tapped
        bool tapped;
        int extension;
        const wchar_t* path;
    };
    const Case cases[] = {
        {L"\\My Documents", L"sketch", false, 1, L"\\My Documents\\sketch.jpg"},
        {L"\\My Documents", L"sketch.bmp", false, 2, L"\\My Documents\\sketch.png"},
        {L"\\My.Folder", L"sketch", false, 1, L"\\My.Folder\\sketch.jpg"}, // the folder's dot stays
        {L"\\My Documents", L"\\Elsewhere\\a.b.c ", false, 0, L"\\Elsewhere\\a.b.bmp"},
        {L"\\My Documents", L"n\u00e4me \u8349\u7a3f", false, 2, L"\\My Documents\\n\u00e4me \u8349\u7a3f.png"},
        // Saved as a JPEG under its own name, not over the file tapped.
        {L"\\My Documents", L"photo.jpeg", true, 1, L"\\My Documents\\photo.jpg"},
        // A row the filter lists for the ".jpg" inside its name: the JPEG goes beside it.
        {L"\\My Documents", L"x.jpg.txt", true, 1, L"\\My Documents\\x.jpg.jpg"},
        // Its blank kept: trimmed, or given the extension anew, it would name "x.jpg" beside it.
        {L"\\My Documents", L"x.jpg ", true, 1, L"\\My Documents\\x.jpg "},
    };
    CreateBrowser(0, kExtensions, 1);
    browser->SetFilter(kSaveFilter);
    for (const Case& c : cases) {
        browser->ListFolder(c.folder);
        browser->ExtensionChooser()->SetCurSel(c.extension);
        if (c.tapped) {
            Texts names = Names();
            auto row = std::find(names.begin(), names.end(), c.entry);
            ASSERT_NE(row, names.end()) << "no row " << c.entry;
            TapAt(RowPoint(static_cast<int>(row - names.begin())));
        } else {
            TypeName(c.entry);
        }
        EXPECT_EQ(browser->ValidateEntry(), 1) << c.entry;
        EXPECT_EQ(std::wstring(browser->GetSelectedPath()), c.path) << c.entry;
        EXPECT_EQ(NameField(), c.path);
    }
}

TEST_F(FilePickerTest, OpenModeTakesTheNameAsTyped)
{
    CreateBrowser(WndFilePicker::kOpenMode);
    browser->ListFolder(L"\\My Documents");
    EXPECT_FALSE(browser->ExtensionChooser()->IsWindowVisible());
    TypeName(L"old.bmp");
    EXPECT_EQ(browser->ValidateEntry(), 1);
    EXPECT_EQ(std::wstring(browser->GetSelectedPath()), L"\\My Documents\\old.bmp");
}

TEST_F(FilePickerTest, FolderThatCannotBeListed)
{
    CreateBrowser(0);
    EXPECT_EQ(browser->ListFolder(L""), -1);
    EXPECT_EQ(browser->List()->GetItemCount(), 0);
    EXPECT_EQ(browser->ListFolder(L"\\Missing"), -1);
    EXPECT_EQ(Names(), Texts{L".."});
    EXPECT_TRUE(BoxTexts().empty());
}

TEST_F(FilePickerTest, NonAsciiNamesAreListedAndPicked)
{
    MakeFolder(L"\\\u00c9t\u00e9");
    MakeFile(L"\\\u00c9t\u00e9\\\u8349\u7a3f \u00fc.jpg", 2000);
    CreateBrowser(0, kExtensions, 0);
    browser->ListFolder(L"\\\u00c9t\u00e9");
    ASSERT_EQ(Names(), (Texts{L"..", L"\u8349\u7a3f \u00fc.jpg"}));
    EXPECT_EQ(Cell(1, 2), L"2 KB");
    TapAt(RowPoint(1));
    EXPECT_EQ(NameField(), L"\\\u00c9t\u00e9\\\u8349\u7a3f \u00fc.jpg");
    EXPECT_EQ(browser->ExtensionChooser()->GetCurSel(), 1);
}

TEST_F(FilePickerTest, StorageCardIsAnEntryOfTheChooser)
{
    ASSERT_TRUE(platform::MarkStorageCard(L"SD Card"));
    MakeFile(L"\\SD Card\\card.jpg");
    CreateBrowser(0);
    ASSERT_EQ(ChooserEntries(), (Texts{L"My Pocket PC", L"My Documents", L"SD Card"}));
    browser->FolderChooser()->SetCurSel(2);
    browser->SendMessage(WM_COMMAND, MAKEWPARAM(WndFilePicker::kFolderId, CBN_SELCHANGE),
                         reinterpret_cast<LPARAM>(browser->FolderChooser()->GetSafeHwnd()));
    EXPECT_EQ(std::wstring(browser->CurrentFolder()), L"\\SD Card\\");
    EXPECT_EQ(Names(), (Texts{L"..", L"card.jpg"}));
    // A visited folder on the card selects the card's entry, and history starts after it.
    MakeFolder(L"\\Other");
    browser->ListFolder(L"\\Other");
    EXPECT_EQ(ChooserEntries()[3], L"\\Other");
}

TEST_F(FilePickerTest, StorageCardOfTheLauncherOptionIsListed)
{
    namespace fs = std::filesystem;
    fs::path card = fs::path(device->Root()).parent_path() / (fs::path(device->Root()).filename().string() + "-sd");
    fs::create_directories(card / "DCIM");
    std::ofstream(card / "from host.JPG") << "picture";
    std::ofstream(card / "notes.txt") << "text";
    platform::LaunchOptions options;
    options.deviceRoot = device->Root();
    options.storageCards = {{"Storage Card", card.string()}};
    std::string error;
    ASSERT_TRUE(platform::MountStorageCards(options, &error)) << error;

    CreateBrowser(0);
    browser->SetFilter(kSaveFilter);
    ASSERT_EQ(ChooserEntries(), (Texts{L"My Pocket PC", L"My Documents", L"Storage Card"}));
    browser->FolderChooser()->SetCurSel(2);
    browser->SendMessage(WM_COMMAND, MAKEWPARAM(WndFilePicker::kFolderId, CBN_SELCHANGE),
                         reinterpret_cast<LPARAM>(browser->FolderChooser()->GetSafeHwnd()));
    EXPECT_EQ(std::wstring(browser->CurrentFolder()), L"\\Storage Card\\");
    EXPECT_EQ(Names(), (Texts{L"..", L"DCIM", L"from host.JPG"}));
    fs::remove_all(card);
}

TEST_F(FilePickerTest, TapAndHoldDeletesAFile)
{
    MakeFolder(L"\\Pics");
    MakeFile(L"\\Pics\\keep.jpg");
    MakeFile(L"\\Pics\\lose.jpg");
    CreateBrowser(0);
    browser->ListFolder(L"\\Pics");
    ASSERT_EQ(Names(), (Texts{L"..", L"keep.jpg", L"lose.jpg"}));

    // Cancel, then Delete answered No: nothing goes.
    POINT row = RowPoint(2);
    screen.Script().AdvanceClock(700).Key(VK_DOWN).Key(VK_DOWN).Key(VK_RETURN);
    screen.Press(row);
    screen.Release(row);
    EXPECT_EQ(screen.ScriptFailure(), "");
    platform::QueueMessageBoxAnswer(IDNO);
    screen.Script().AdvanceClock(700).Key(VK_DOWN).Key(VK_RETURN);
    screen.Press(row);
    screen.Release(row);
    EXPECT_EQ(BoxTexts(), (Texts{L"Delete:\n'\\Pics\\lose.jpg' ?"}));
    EXPECT_EQ(Names(), (Texts{L"..", L"keep.jpg", L"lose.jpg"}));

    platform::QueueMessageBoxAnswer(IDYES);
    screen.Script().AdvanceClock(700).Key(VK_DOWN).Key(VK_RETURN);
    screen.Press(row);
    screen.Release(row);
    EXPECT_TRUE(screen.ScriptDone());
    EXPECT_EQ(Names(), (Texts{L"..", L"keep.jpg"}));
    EXPECT_EQ(::GetFileAttributesW(L"\\Pics\\lose.jpg"), INVALID_FILE_ATTRIBUTES);
    EXPECT_NE(::GetFileAttributesW(L"\\Pics\\keep.jpg"), INVALID_FILE_ATTRIBUTES);
}

TEST_F(FilePickerTest, FailedDeleteKeepsTheRowWithoutAMessage)
{
    MakeFolder(L"\\Pics");
    MakeFile(L"\\Pics\\busy.jpg");
    CreateBrowser(0);
    browser->ListFolder(L"\\Pics");
    HANDLE open = ::CreateFileW(L"\\Pics\\busy.jpg", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(open, INVALID_HANDLE_VALUE);
    platform::QueueMessageBoxAnswer(IDYES);
    screen.Script().AdvanceClock(700).Key(VK_DOWN).Key(VK_RETURN);
    screen.Press(RowPoint(1));
    screen.Release(RowPoint(1));
    ::CloseHandle(open);
    EXPECT_EQ(BoxTexts().size(), 1u);
    EXPECT_EQ(Names(), (Texts{L"..", L"busy.jpg"}));
    EXPECT_NE(::GetFileAttributesW(L"\\Pics\\busy.jpg"), INVALID_FILE_ATTRIBUTES);
}

TEST_F(FilePickerTest, TenThousandFilesAreListedInOrderAndScroll)
{
    MakeFolder(L"\\Many");
    std::string folder = device->Root() + "/Many/";
    for (int i = 9999; i >= 0; --i)
        std::ofstream(folder + "shot" + std::to_string(i) + ".jpg") << i;
    CreateBrowser(0);
    browser->SetFilter(kSaveFilter);
    ASSERT_EQ(browser->ListFolder(L"\\Many"), 0);
    Texts names = Names();
    ASSERT_EQ(names.size(), 10001u);
    EXPECT_EQ(names[0], L"..");
    EXPECT_TRUE(std::is_sorted(names.begin() + 1, names.end()));
    EXPECT_EQ(names[1], L"shot0.jpg");

    browser->List()->EnsureVisible(9000, FALSE);
    screen.RunUntilIdle();
    int top = browser->List()->GetTopIndex();
    EXPECT_GT(top, 8000);
    TapAt(RowPoint(top + 1));
    EXPECT_EQ(NameField(), L"\\Many\\" + names[top + 1]);
}

// The browser made as the picker dialog makes it on each screen size, below the task bar (made,
// then given its extensions): the extension chooser's list drops with room for every extension
// (H x (k + 2) high for k bars) from the start, and the controls follow a later resize.
TEST_F(FilePickerTest, LayoutFollowsTheWindowSize)
{
    for (SIZE size : {SIZE{480, 614}, SIZE{240, 294}, SIZE{640, 454}, SIZE{480, 246}}) {
        host->MoveWindow(0, kHostTop, size.cx, size.cy);
        CreateBrowser(0, kExtensions, 1);
        CRect dropped;
        browser->ExtensionChooser()->GetDroppedControlRect(&dropped);
        EXPECT_EQ(dropped.Height(), browser->RowHeight() * (2 + 2)) << size.cx << "x" << size.cy;

        browser->MoveWindow(0, 0, size.cx, size.cy - 10);
        browser->MoveWindow(0, 0, size.cx, size.cy);
        CRect list;
        browser->List()->GetWindowRect(&list);
        browser->ScreenToClient(&list);
        EXPECT_EQ(list.left, 2);
        EXPECT_EQ(list.right, size.cx - 2);
        EXPECT_EQ(list.bottom, size.cy);
        CRect name, ext;
        browser->NameField()->GetWindowRect(&name);
        browser->ExtensionChooser()->GetWindowRect(&ext);
        EXPECT_LT(name.right, ext.left) << size.cx;
        EXPECT_LE(ext.right, size.cx);
        browser->ExtensionChooser()->GetDroppedControlRect(&dropped);
        EXPECT_EQ(dropped.Height(), browser->RowHeight() * (2 + 2)) << size.cx << "x" << size.cy;

        browser->DestroyWindow();
        delete browser;
        browser = nullptr;
    }
}

// Once a folder has more rows than the list shows, the vertical scroll bar takes room from the
// list's right edge: the columns share what it leaves, so that the date column ends at the bar as
// it ends at the list's edge without it (within the list's borders, which the widths include),
// and the widest short date shows whole in it.
TEST_F(FilePickerTest, DateColumnStaysWholeBesideTheScrollBar)
{
    namespace fs = std::filesystem;
    MakeFolder(L"\\Few");
    MakeFolder(L"\\Many");
    MakeFile(L"\\Few\\one.jpg");
    for (int i = 0; i < 60; ++i)
        MakeFile(L"\\Many\\shot" + std::to_wstring(i) + L".jpg");
    // December 18th, noon: two digits for both month and day, "12/18/2026".
    using namespace std::chrono;
    sys_seconds noon = time_point_cast<seconds>(sys_days{year{2026} / December / 18}) + hours{12};
    auto when = time_point_cast<fs::file_time_type::duration>(file_clock::from_sys(noon));
    for (const char* folder : {"/Few", "/Many"})
        for (const auto& entry : fs::directory_iterator(device->Root() + folder))
            fs::last_write_time(entry.path(), when);
    CreateBrowser(0);
    FilePickerList* list = browser->List();

    struct Look {
        bool scrollBar;
        int borders;  // the list's width less its client area's, without a bar
        int overhang; // how far the date column ends beyond the list's client area
        bool dateWhole;
        std::wstring date;
    };
    auto look = [&] {
        Look seen{};
        seen.scrollBar = (list->GetStyle() & WS_VSCROLL) != 0;
        CRect client;
        list->GetClientRect(&client);
        CRect cell;
        list->GetSubItemRect(1, 1, LVIR_LABEL, cell);
        seen.overhang = cell.right - client.right;
        CRect window;
        list->GetWindowRect(&window);
        seen.borders = window.Width() - client.Width() - (seen.scrollBar ? ::GetSystemMetrics(SM_CXVSCROLL) : 0);
        seen.date = std::wstring(list->GetItemText(1, 1));
        HDC dc = ::GetDC(list->m_hWnd);
        HGDIOBJ old = ::SelectObject(dc, reinterpret_cast<HGDIOBJ>(list->SendMessage(WM_GETFONT)));
        SIZE text{};
        ::GetTextExtentPoint32W(dc, seen.date.c_str(), static_cast<int>(seen.date.size()), &text);
        ::SelectObject(dc, old);
        ::ReleaseDC(list->m_hWnd, dc);
        // Drawn centred in the column, a few pixels in from its edges.
        int right = (cell.left + cell.right + text.cx) / 2;
        seen.dateWhole = text.cx <= cell.Width() - 8 && right <= client.right;
        return seen;
    };
    browser->ListFolder(L"\\Few");
    screen.RunUntilIdle();
    Look few = look();
    browser->ListFolder(L"\\Many");
    screen.RunUntilIdle();
    Look many = look();

    ASSERT_FALSE(few.scrollBar);
    ASSERT_TRUE(many.scrollBar);
    EXPECT_EQ(many.date, L"12/18/2026");
    EXPECT_TRUE(few.dateWhole);
    EXPECT_TRUE(many.dateWhole);
    EXPECT_LE(few.overhang, few.borders);
    EXPECT_LE(many.overhang, many.borders);
    // And back: a short folder again gives the columns the whole width.
    browser->ListFolder(L"\\Few");
    screen.RunUntilIdle();
    EXPECT_EQ(look().overhang, few.overhang);
}

// Host names are bytes: two names that are not UTF-8 stay two rows that each lead to their own
// file, and a name that could never be a device name (it holds the device's separator) is not
// offered, so holding it cannot delete the file its text points at.
TEST_F(FilePickerTest, HostNamesThatAreNotTextAreListedApartAndDeleteOnlyTheOneHeld)
{
    MakeFolder(L"\\Pics");
    const std::string pics = device->Root() + "/Pics/";
    std::ofstream(pics + "\xE8t\xE8.jpg") << "first";  // Latin-1 "ètè"
    std::ofstream(pics + "\xE9t\xE9.jpg") << "second"; // Latin-1 "été"
    std::ofstream(pics + "..\\victim.jpg") << "a name with the separator in it";
    std::ofstream(device->Root() + "/victim.jpg") << "keep";
    CreateBrowser(0);
    browser->ListFolder(L"\\Pics");
    Texts names = Names();
    ASSERT_EQ(names.size(), 3u) << "only the two pictures and the parent row";
    EXPECT_NE(names[1], names[2]);

    // Each row's path names its own file.
    TapAt(RowPoint(1));
    std::wstring first = NameField();
    TapAt(RowPoint(2));
    std::wstring second = NameField();
    auto contents = [](const std::wstring& path) {
        HANDLE file = ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
        char bytes[16] = {};
        DWORD read = 0;
        if (file != INVALID_HANDLE_VALUE) {
            ::ReadFile(file, bytes, sizeof bytes, &read, nullptr);
            ::CloseHandle(file);
        }
        return std::string(bytes, read);
    };
    EXPECT_EQ(contents(first), "first");
    EXPECT_EQ(contents(second), "second");

    platform::QueueMessageBoxAnswer(IDYES);
    screen.AdvanceClock(1000); // apart from the tap before, so no double tap
    screen.Script().AdvanceClock(700).Key(VK_DOWN).Key(VK_RETURN);
    screen.Press(RowPoint(2));
    screen.Release(RowPoint(2));
    EXPECT_TRUE(screen.ScriptDone());
    EXPECT_FALSE(std::filesystem::exists(pics + "\xE9t\xE9.jpg"));
    EXPECT_TRUE(std::filesystem::exists(pics + "\xE8t\xE8.jpg"));
    EXPECT_TRUE(std::filesystem::exists(pics + "..\\victim.jpg"));
    EXPECT_TRUE(std::filesystem::exists(device->Root() + "/victim.jpg"));
    EXPECT_EQ(Names(), (Texts{L"..", names[1]}));
}

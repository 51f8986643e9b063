// Open, Save and Send as a user does them, every step a tap: the toolbar cell, the popup's item,
// the rows and lists of the dialogs and their "Ok". Nothing is filled in behind the controls'
// backs, so what the controls do on a real choice (the picker's extension on a change of the
// chooser, the row that names the file) is part of each path.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "controls/WndDrawPad.h"
#include "controls/WndFilePicker.h"
#include "libmfcx/cldib.h"
#include "platform/message_box/message_box_script.h"
#include "platform/testing/started_programs.h"
#include "resources/resource.h"
#include "settings/Settings.h"
#include "tests/support/mail_drafts.h"
#include "tests/support/recording_programs.h"
#include "tests/support/stylus_taps.h"
#include "tests/ui/program_fixture.h"
#include "tests/ui/program_steps.h"

namespace {

using namespace ui_test;

constexpr int kFileCell = 0;
constexpr int kSendCell = 4;
constexpr int kSaveCell = 5;
constexpr int kOpenItem = 0;  // of the File popup
constexpr int kEmailItem = 1; // of the Send popup
const CPoint kSoftKeyOk(120, 620);
const CPoint kSoftKeyClose(300, 620);
constexpr int kAccountList = 1003; // of the e-mail account dialog

constexpr COLORREF kRed = RGB(220, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 220);
constexpr COLORREF kCanvas = RGB(255, 255, 0); // the default canvas colour

bool Near(COLORREF a, COLORREF b, int tolerance = 60)
{
    return std::abs(GetRValue(a) - GetRValue(b)) <= tolerance && std::abs(GetGValue(a) - GetGValue(b)) <= tolerance &&
        std::abs(GetBValue(a) - GetBValue(b)) <= tolerance;
}

HWND ActiveControl(int id) { return ::GetDlgItem(::GetActiveWindow(), id); }
HWND PickerControl(int id) { return ::GetDlgItem(ActiveControl(9001), id); }

// Steps: a tap on a control of the active dialog (or of the file picker in it), and the choice of
// a combo box's item by tapping the box open and tapping the item's row.
void TapControl(platform::HeadlessScript& s, std::function<HWND()> control)
{
    s.Call([control] { TapNow(ScreenRect(control()).CenterPoint()); });
}
void ChooseItem(platform::HeadlessScript& s, std::function<HWND()> combo, const std::wstring& item)
{
    TapControl(s, combo);
    s.Call([combo, item] {
        POINT at{};
        ASSERT_TRUE(test_support::DropDownRowPoint(combo(), item, &at)) << "no row for the item";
        TapNow(at);
    });
}
void TapPopupItem(platform::HeadlessScript& s, int index, CSize (CMainFrame::*itemSize)() const)
{
    s.Call([index, itemSize] { TapNow(PopupItemRect(index, (MainFrame()->*itemSize)()).CenterPoint()); });
}

void ExpectRanCleanly(ProgramRun& program)
{
    EXPECT_EQ(program.Screen().ScriptFailure(), "");
    EXPECT_TRUE(program.Screen().ScriptDone()) << program.Screen().StepsLeft() << " steps were not taken";
}

// A BMP of red and blue halves in "\My Documents": after a turn the red half shows where the
// picture's left edge went.
void WriteHalves(const char* name, int width, int height)
{
    CLDIB picture;
    picture.Create(width, height, 24);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            COLORREF c = x < width / 2 ? kRed : kBlue;
            picture.SetPixelRGB(x, y, GetRValue(c), GetGValue(c), GetBValue(c));
        }
    std::string path = "\\My Documents\\" + std::string(name);
    ASSERT_EQ(picture.SaveBMP(std::wstring(path.begin(), path.end()).c_str()), 0);
}

struct TurnCase {
    const wchar_t* choice; // in the rotate dialog's list
    int shownWidth, shownHeight;
    COLORREF top;
};

void PrintTo(const TurnCase& c, std::ostream* os)
{
    *os << std::string(c.choice, c.choice + std::wcslen(c.choice));
}

class OpenByTaps : public ::testing::TestWithParam<TurnCase> {};

// A 1600 x 900 picture on the 480 x 614 portrait canvas asks how to turn it. Turned a quarter it
// is 900 x 1600, shrunk by 614 / 1600 to 345 x 614; unturned it is shrunk to 480 x 270. The
// canvas's border leaves 478 x 612 to see. A left turn puts the picture's right (blue) edge on
// top, a right turn its left (red) one.
TEST_P(OpenByTaps, TheTurnChosenGivesTheSizeAndTheColourOnTop)
{
    const TurnCase& c = GetParam();
    ProgramRun program;
    PlantSettings(program);
    WriteHalves("wide.bmp", 1600, 900);
    CSize shown;
    COLORREF top = CLR_INVALID;
    std::wstring named;
    auto s = program.Screen().Script();
    s.Call([] { TapNow(ToolbarCellCentre(kFileCell)); });
    TapPopupItem(s, kOpenItem, &CMainFrame::GetFileItemSize);
    // The picker lists "\My Documents\": ".." and the picture.
    s.Call([&] {
        POINT at{};
        ASSERT_TRUE(test_support::ListRowPoint(PickerControl(WndFilePicker::kListId), 1, &at));
        TapNow(at);
    });
    s.Call([&] {
        wchar_t text[MAX_PATH] = {};
        ::GetWindowTextW(PickerControl(WndFilePicker::kNameId), text, MAX_PATH);
        named = text;
    });
    s.Tap(kSoftKeyOk);
    ChooseItem(s, [] { return ActiveControl(IDC_ROTATION); }, c.choice);
    s.Tap(kSoftKeyOk);
    s.Call([&] {
        WndDrawPad* pad = View()->GetCanvas();
        CRect client;
        pad->GetClientRect(&client);
        POINT origin{0, 0};
        pad->ClientToScreen(&origin);
        auto at = [&](int x, int y) { return program.Screen().Pixel(origin.x + x, origin.y + y); };
        while (shown.cx < client.Width() && !Near(at(shown.cx, 3), kCanvas, 40))
            ++shown.cx;
        while (shown.cy < client.Height() && !Near(at(3, shown.cy), kCanvas, 40))
            ++shown.cy;
        top = at(3, 3);
        PostExit();
    });
    EXPECT_EQ(program.Run(), 0);
    ExpectRanCleanly(program);
    EXPECT_EQ(named, L"\\My Documents\\wide.bmp") << "the tapped row names the file";
    EXPECT_EQ(shown, CSize(c.shownWidth, c.shownHeight));
    EXPECT_TRUE(Near(top, c.top)) << std::hex << top;
    EXPECT_EQ(GetSettings()->GetLastOpenFile(), CString(L"\\My Documents\\wide.bmp"));
}

INSTANTIATE_TEST_SUITE_P(Program, OpenByTaps,
                         ::testing::Values(TurnCase{L"None", 478, 270, kRed}, TurnCase{L"90 Left", 345, 612, kBlue},
                                           TurnCase{L"90 Right", 345, 612, kRed}));

// Save: the name typed into the picker's field, then ".png" chosen in the extension chooser,
// which gives the name that extension at once; "Ok" writes a PNG under that name.
TEST(SaveByTaps, TheExtensionChosenNamesAndFormatsTheFile)
{
    ProgramRun program;
    PlantSettings(program);
    std::wstring nameAfterChoice;
    bool modifiedAfter = true;
    auto s = program.Screen().Script();
    Stroke(s, CPoint(100, 200), CPoint(200, 300));
    s.Call([] { TapNow(ToolbarCellCentre(kSaveCell)); });
    TapControl(s, [] { return PickerControl(WndFilePicker::kNameId); });
    s.Text(L"by hand");
    ChooseItem(s, [] { return PickerControl(WndFilePicker::kExtensionId); }, L".png");
    s.Call([&] {
        wchar_t text[MAX_PATH] = {};
        ::GetWindowTextW(PickerControl(WndFilePicker::kNameId), text, MAX_PATH);
        nameAfterChoice = text;
    });
    s.Tap(kSoftKeyOk);
    s.Call([&] {
        modifiedAfter = View()->GetCanvas()->IsModified();
        PostExit();
    });
    EXPECT_EQ(program.Run(), 0);
    ExpectRanCleanly(program);
    EXPECT_EQ(nameAfterChoice, L"by hand.png");
    std::string written = ReadBytes(program.HostPath("\\My Documents\\by hand.png"));
    EXPECT_EQ(written.rfind("\x89PNG", 0), 0u) << "a PNG under the name shown";
    EXPECT_FALSE(modifiedAfter);
    EXPECT_EQ(GetSettings()->GetLastSaveFile(), CString(L"\\My Documents\\by hand.png"));
}

std::wstring NameFieldText()
{
    wchar_t text[MAX_PATH] = {};
    ::GetWindowTextW(PickerControl(WndFilePicker::kNameId), text, MAX_PATH);
    return text;
}

// The names in "\My Documents" on the host.
std::vector<std::string> DocumentNames(ProgramRun& program)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(program.HostPath("\\My Documents")))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// ".png" chosen while the field is still empty: nothing to give it to, so "Ok" keeps the picker
// open, and the name typed afterwards gets it at "Ok".
TEST(SaveByTaps, AnExtensionChosenBeforeTheNameWaitsForIt)
{
    ProgramRun program;
    PlantSettings(program);
    std::wstring afterChoice = L"?";
    std::wstring afterTyping;
    bool openAfterOk = false;
    auto s = program.Screen().Script();
    Stroke(s, CPoint(100, 200), CPoint(200, 300));
    s.Call([] { TapNow(ToolbarCellCentre(kSaveCell)); });
    ChooseItem(s, [] { return PickerControl(WndFilePicker::kExtensionId); }, L".png");
    s.Call([&] { afterChoice = NameFieldText(); });
    s.Tap(kSoftKeyOk);
    s.Call([&] { openAfterOk = ActiveControl(9001) != nullptr; });
    TapControl(s, [] { return PickerControl(WndFilePicker::kNameId); });
    s.Text(L"sketch2");
    s.Call([&] { afterTyping = NameFieldText(); });
    s.Tap(kSoftKeyOk);
    s.Call([] { PostExit(); });
    EXPECT_EQ(program.Run(), 0);
    ExpectRanCleanly(program);
    EXPECT_EQ(afterChoice, L"");
    EXPECT_TRUE(openAfterOk) << "an entry without a name closed the picker";
    EXPECT_EQ(afterTyping, L"sketch2");
    EXPECT_EQ(DocumentNames(program), std::vector<std::string>{"sketch2.png"});
    std::string written = ReadBytes(program.HostPath("\\My Documents\\sketch2.png"));
    EXPECT_EQ(written.rfind("\x89PNG", 0), 0u) << "a PNG under the name typed";
    EXPECT_EQ(GetSettings()->GetLastSaveFile(), CString(L"\\My Documents\\sketch2.png"));
}

struct NamelessCase {
    const wchar_t* typed;
    const char* why;
};

void PrintTo(const NamelessCase& c, std::ostream* os) { *os << c.why; }

class SaveWithoutAName : public ::testing::TestWithParam<NamelessCase> {};

// An entry whose name is nothing but a folder, an extension or a dot-name is no entry: "Ok"
// leaves the picker open and writes nothing, and "Close" ends the Save.
TEST_P(SaveWithoutAName, OkKeepsThePickerOpenAndWritesNothing)
{
    const NamelessCase& c = GetParam();
    ProgramRun program;
    PlantSettings(program);
    CString lastSaved;
    bool openAfterOk = false;
    auto s = program.Screen().Script();
    s.Call([&] { lastSaved = GetSettings()->GetLastSaveFile(); });
    Stroke(s, CPoint(100, 200), CPoint(200, 300));
    s.Call([] { TapNow(ToolbarCellCentre(kSaveCell)); });
    TapControl(s, [] { return PickerControl(WndFilePicker::kNameId); });
    s.Text(c.typed);
    s.Tap(kSoftKeyOk);
    s.Call([&] { openAfterOk = ActiveControl(9001) != nullptr; });
    s.Tap(kSoftKeyClose);
    s.Call([] { PostExit(); });
    s.Answer(IDNO); // the sketch is still unsaved when the program closes
    EXPECT_EQ(program.Run(), 0);
    ExpectRanCleanly(program);
    EXPECT_TRUE(openAfterOk);
    EXPECT_EQ(DocumentNames(program), std::vector<std::string>{});
    EXPECT_TRUE(std::filesystem::is_empty(program.HostPath("\\My Documents")));
    EXPECT_EQ(GetSettings()->GetLastSaveFile(), lastSaved);
}

INSTANTIATE_TEST_SUITE_P(
    Program, SaveWithoutAName,
    ::testing::Values(NamelessCase{L"\\My Documents\\", "a folder alone"}, NamelessCase{L".bmp", "an extension alone"},
                      NamelessCase{L"  .jpg ", "an extension between blanks"},
                      // Its name would be the extension's dot: a hidden file.
                      NamelessCase{L"..png", "two dots and an extension"},
                      NamelessCase{L"\\My Documents\\.notes.png", "a dot-name"}));

// "x.jpg" and "x.jpg " side by side: the row tapped is the file opened or replaced, the other one
// stays as it was.
class TwinNames : public ::testing::Test {
protected:
    void SetUp() override
    {
        PlantSettings(program);
        plain = program.HostPath("\\My Documents\\x.jpg");
        blank = plain + " ";
        WriteSolid(L"\\My Documents\\x.jpg", kRed);
        WriteSolid(L"\\My Documents\\x.jpg ", kBlue);
        plainBytes = ReadBytes(plain);
        blankBytes = ReadBytes(blank);
        ASSERT_FALSE(plainBytes.empty());
        ASSERT_FALSE(blankBytes.empty());
    }

    // A portrait picture larger than the canvas, so that it is opened without a question.
    static void WriteSolid(const wchar_t* path, COLORREF colour)
    {
        CLDIB picture;
        picture.Create(600, 800, 24);
        for (int y = 0; y < 800; ++y)
            for (int x = 0; x < 600; ++x)
                picture.SetPixelRGB(x, y, GetRValue(colour), GetGValue(colour), GetBValue(colour));
        ASSERT_EQ(picture.SaveJPEG(path, 90, 1), 0);
    }

    // The picker lists "..", "x.jpg" and "x.jpg " in that order.
    static void TapTheRowWithTheBlank(platform::HeadlessScript& s)
    {
        s.Call([] {
            POINT at{};
            ASSERT_TRUE(test_support::ListRowPoint(PickerControl(WndFilePicker::kListId), 2, &at));
            TapNow(at);
        });
    }

    ProgramRun program;
    std::string plain, blank, plainBytes, blankBytes;
};

TEST_F(TwinNames, TheRowTappedIsThePictureOpened)
{
    COLORREF shown = CLR_INVALID;
    std::wstring named;
    auto s = program.Screen().Script();
    s.Call([] { TapNow(ToolbarCellCentre(kFileCell)); });
    TapPopupItem(s, kOpenItem, &CMainFrame::GetFileItemSize);
    TapTheRowWithTheBlank(s);
    s.Call([&] { named = NameFieldText(); });
    s.Tap(kSoftKeyOk);
    s.Call([&] {
        POINT inside{40, 40};
        View()->GetCanvas()->ClientToScreen(&inside);
        shown = program.Screen().Pixel(inside.x, inside.y);
        PostExit();
    });
    EXPECT_EQ(program.Run(), 0);
    ExpectRanCleanly(program);
    EXPECT_EQ(named, L"\\My Documents\\x.jpg ");
    EXPECT_TRUE(Near(shown, kBlue)) << std::hex << shown << ": not the picture of the row tapped";
    EXPECT_EQ(GetSettings()->GetLastOpenFile(), CString(L"\\My Documents\\x.jpg "));
}

TEST_F(TwinNames, SavingOntoTheRowTappedReplacesThatFile)
{
    auto s = program.Screen().Script();
    Stroke(s, CPoint(100, 200), CPoint(200, 300));
    s.Call([] { TapNow(ToolbarCellCentre(kSaveCell)); });
    TapTheRowWithTheBlank(s);
    s.Tap(kSoftKeyOk);
    s.Answer(IDYES); // "Overwrite existing file ?"
    s.Call([] { PostExit(); });
    EXPECT_EQ(program.Run(), 0);
    ExpectRanCleanly(program);
    const auto& boxes = platform::RecordedMessageBoxes();
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back().request.text, L"Overwrite existing file ?");
    EXPECT_EQ(ReadBytes(plain), plainBytes) << "the file without the blank was touched";
    std::string replaced = ReadBytes(blank);
    EXPECT_NE(replaced, blankBytes) << "the file tapped was not replaced";
    EXPECT_EQ(replaced.rfind("\xFF\xD8", 0), 0u) << "a JPEG, as its extension says";
    EXPECT_EQ(GetSettings()->GetLastSaveFile(), CString(L"\\My Documents\\x.jpg "));
    EXPECT_EQ(DocumentNames(program), (std::vector<std::string>{"x.jpg", "x.jpg "}));
}

struct TappedRowCase {
    const char* row;     // the file in "\My Documents" whose row is tapped, ".jpg" being chosen
    const char* written; // the file the JPEG goes to
};

void PrintTo(const TappedRowCase& c, std::ostream* os) { *os << c.row; }

class SaveOntoATappedRow : public ::testing::TestWithParam<TappedRowCase> {};

// A row tapped in the Save picker gets the chosen extension as a typed name does: the sketch goes
// to a JPEG of that name and the file of the row stays as it was, without an overwrite question.
TEST_P(SaveOntoATappedRow, GetsTheChosenExtensionAndLeavesTheRowsFileAsItWas)
{
    const TappedRowCase& c = GetParam();
    ProgramRun program;
    PlantSettings(program);
    const std::string kept = "the user's own file";
    WriteBytes(program.HostPath(std::string("\\My Documents\\") + c.row), kept);
    std::wstring row(c.row, c.row + std::strlen(c.row));
    auto s = program.Screen().Script();
    Stroke(s, CPoint(100, 200), CPoint(200, 300));
    s.Call([] { TapNow(ToolbarCellCentre(kSaveCell)); });
    s.Call([row] {
        HWND list = PickerControl(WndFilePicker::kListId);
        int count = static_cast<int>(::SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
        for (int i = 0; i < count; ++i) {
            wchar_t text[MAX_PATH] = {};
            LVITEMW item{};
            item.pszText = text;
            item.cchTextMax = MAX_PATH;
            ::SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
            POINT at{};
            if (row == text && test_support::ListRowPoint(list, i, &at)) {
                TapNow(at);
                return;
            }
        }
        ADD_FAILURE() << "the picker lists no row for the file";
    });
    s.Tap(kSoftKeyOk);
    s.Call([] { PostExit(); });
    size_t boxesBefore = platform::RecordedMessageBoxes().size();
    EXPECT_EQ(program.Run(), 0);
    ExpectRanCleanly(program);
    EXPECT_EQ(platform::RecordedMessageBoxes().size(), boxesBefore) << "a question or an error came";
    EXPECT_EQ(ReadBytes(program.HostPath(std::string("\\My Documents\\") + c.row)), kept);
    std::string written = ReadBytes(program.HostPath(std::string("\\My Documents\\") + c.written));
    EXPECT_EQ(written.rfind("\xFF\xD8", 0), 0u) << "no JPEG under " << c.written;
    std::vector<std::string> both{c.row, c.written};
    std::sort(both.begin(), both.end());
    EXPECT_EQ(DocumentNames(program), both);
    std::string expected = std::string("\\My Documents\\") + c.written;
    EXPECT_EQ(std::wstring(GetSettings()->GetLastSaveFile()), std::wstring(expected.begin(), expected.end()));
}

INSTANTIATE_TEST_SUITE_P(Program, SaveOntoATappedRow,
                         ::testing::Values(TappedRowCase{"photo.jpeg", "photo.jpg"},
                                           // Listed: the filter finds ".jpg" anywhere in a name.
                                           TappedRowCase{"x.jpg.txt", "x.jpg.jpg"}),
                         [](const ::testing::TestParamInfo<TappedRowCase>& info) {
                             return std::string(info.index == 0 ? "OtherExtension" : "ExtensionInsideTheName");
                         });

// Send > E-mail: the account tapped in the account dialog's list gets the draft with the sketch
// attached, and the desktop's composer is started with it.
TEST(SendByTaps, TheAccountChosenGetsTheDraft)
{
    ProgramRun program;
    PlantSettings(program);
    test_support::RecordingPrograms programs{{"xdg-email", "xdg-open"}};
    test_support::AddMessageStore(L"Work", L"Work", L"SMTP", L"sketcher@example.org");
    test_support::AddMessageStore(L"Home", L"Home", L"POP3", L"home@example.org");
    auto s = program.Screen().Script();
    s.Call([] { TapNow(ToolbarCellCentre(kSendCell)); });
    TapPopupItem(s, kEmailItem, &CMainFrame::GetSendItemSize);
    ChooseItem(s, [] { return ActiveControl(kAccountList); }, L"Work");
    TapControl(s, [] { return ActiveControl(IDOK); }); // the dialog's own OK button
    s.Call([] { PostExit(); });
    EXPECT_EQ(program.Run(), 0);
    ExpectRanCleanly(program);
    std::string root = program.Root();
    std::vector<test_support::DraftView> drafts = test_support::ReadDrafts(root + "/Windows/Messaging/Work/Drafts");
    ASSERT_EQ(drafts.size(), 1u);
    EXPECT_EQ(drafts[0]["From"], "Work <sketcher@example.org>");
    EXPECT_EQ(drafts[0]["attachments"], "1");
    EXPECT_TRUE(test_support::DraftFiles(root + "/Windows/Messaging/Home/Drafts").empty());
    platform::testing::WaitForStartedPrograms();
    EXPECT_EQ(programs.Calls("xdg-email").size(), 1u);
}

} // namespace

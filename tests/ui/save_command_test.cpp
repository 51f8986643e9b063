// The Save command in the whole program: the picker, the format chosen by the extension, the
// overwrite question and its errors, a write that fails part way on a full card, and what the
// settings remember after each. Saved pictures are read back with ImageMagick and compared with the
// canvas as the screen shows it.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/VellumoraIds.h"
#include "controls/UI_ButtonGrid.h"
#include "controls/WndDrawPad.h"
#include "controls/WndFilePicker.h"
#include "platform/launcher.h"
#include "platform/message_box/message_box_script.h"
#include "platform/testing/write_budget.h"
#include "platform/win32_file.h"
#include "settings/Settings.h"
#include "tests/support/access_lists.h"
#include "tests/support/gone_process.h"
#include "tests/ui/program_fixture.h"

namespace {

namespace fs = std::filesystem;
using ui_test::MainFrame;
using ui_test::ProgramRun;
using ui_test::View;

// The choice made in the picker: the name typed and the text the extension chooser shows. The
// chooser offers ".bmp", ".jpg" and ".png"; to reach the view's own handling of other extensions,
// of none and of blanks at the end, a test puts the text it needs among the entries and picks it
// (null: no entry chosen, so nothing is appended).
struct Pick {
    const wchar_t* typed;
    const wchar_t* extension;
};

// Done inside the picker's modal loop: type, choose, OK.
void ChooseInPicker(const Pick& pick)
{
    HWND dialog = ::GetActiveWindow();
    HWND browser = ::GetDlgItem(dialog, 9001);
    HWND chooser = ::GetDlgItem(browser, WndFilePicker::kExtensionId);
    int index = -1;
    if (pick.extension) {
        int count = static_cast<int>(::SendMessageW(chooser, CB_GETCOUNT, 0, 0));
        for (int i = 0; i < count && index < 0; ++i) {
            wchar_t text[64] = {};
            ::SendMessageW(chooser, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
            if (std::wcscmp(text, pick.extension) == 0)
                index = i;
        }
        if (index < 0)
            index =
                static_cast<int>(::SendMessageW(chooser, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(pick.extension)));
    }
    ::SendMessageW(chooser, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    ::SetWindowTextW(::GetDlgItem(browser, WndFilePicker::kNameId), pick.typed);
    ::PostMessageW(dialog, WM_COMMAND, IDOK, 0);
}

void PostSave() { ::PostMessageW(AfxGetMainWnd()->m_hWnd, WM_COMMAND, kCmdFileSave, 0); }

// What the program holds once a save has ended.
struct After {
    std::wstring lastSaveFile;
    std::wstring lastSavePath;
    std::wstring mostRecent;
    bool modified = false;
    std::vector<std::wstring> boxes; // the texts of the boxes shown during the save
};

After Capture(size_t boxesBefore)
{
    After after;
    CSettings* settings = GetSettings();
    after.lastSaveFile = static_cast<const wchar_t*>(settings->GetLastSaveFile());
    after.lastSavePath = static_cast<const wchar_t*>(settings->GetLastSavePath());
    after.mostRecent = static_cast<const wchar_t*>(settings->GetMostRecentFile());
    after.modified = View()->GetCanvas()->IsModified();
    const auto& boxes = platform::RecordedMessageBoxes();
    for (size_t i = boxesBefore; i < boxes.size(); ++i)
        after.boxes.push_back(boxes[i].request.text);
    return after;
}

// The canvas as the screen shows it inside its border, as rows of red, green and blue bytes, with
// the rectangle the toolbar covers marked so that comparisons skip it. The picture is the whole
// canvas; the window shows it from its client area's corner.
struct CanvasPixels {
    CRect picture; // the canvas's size, placed where the screen shows its first pixel
    CRect shown;   // what the screen shows of it
    CRect covered;
    std::vector<unsigned char> rgb;
};

CanvasPixels ReadCanvas(const platform::HeadlessScreen& screen)
{
    CanvasPixels pixels;
    WndDrawPad* canvas = View()->GetCanvas();
    int width = 0, height = 0;
    canvas->GetCanvasSize(&width, &height);
    canvas->GetClientRect(&pixels.shown);
    canvas->ClientToScreen(&pixels.shown);
    pixels.picture = CRect(pixels.shown.TopLeft(), CSize(width, height));
    MainFrame()->GetToolbar()->GetWindowRect(&pixels.covered);
    for (int y = pixels.picture.top; y < pixels.picture.bottom; ++y) {
        for (int x = pixels.picture.left; x < pixels.picture.right; ++x) {
            COLORREF c = screen.Pixel(x, y);
            pixels.rgb.push_back(GetRValue(c));
            pixels.rgb.push_back(GetGValue(c));
            pixels.rgb.push_back(GetBValue(c));
        }
    }
    return pixels;
}

std::string Run(const std::string& command)
{
    std::string out;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[256];
        while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe))
            out.append(buffer, n);
        ::pclose(pipe);
    }
    return out;
}

std::string Quoted(const std::string& path) { return "'" + path + "'"; }

// ImageMagick's name for the picture's format, and its size: "JPEG 480x614".
std::string Identify(const std::string& file) { return Run("identify -format '%m %wx%h' " + Quoted(file) + " 2>&1"); }

// The largest difference of one channel between the picture, decoded by ImageMagick, and the
// canvas where the screen shows it uncovered; -1 when the picture cannot be decoded at the
// canvas's size.
int LargestDifference(const std::string& file, const CanvasPixels& canvas, const std::string& format)
{
    std::string raw = file + ".rgb";
    std::string command = "convert " + format + ":" + Quoted(file) + " -depth 8 rgb:" + Quoted(raw) + " 2>/dev/null";
    if (std::system(command.c_str()) != 0)
        return -1;
    std::ifstream in(raw, std::ios::binary);
    std::vector<unsigned char> decoded((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    fs::remove(raw);
    if (decoded.size() != canvas.rgb.size())
        return -1;
    int largest = 0;
    const int width = canvas.picture.Width();
    for (size_t i = 0; i < decoded.size(); ++i) {
        int pixel = static_cast<int>(i / 3);
        CPoint at(canvas.picture.left + pixel % width, canvas.picture.top + pixel / width);
        if (!canvas.shown.PtInRect(at) || canvas.covered.PtInRect(at))
            continue;
        largest = std::max(largest, std::abs(decoded[i] - canvas.rgb[i]));
    }
    return largest;
}

std::string Bytes(const std::string& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::vector<std::string> FolderNames(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A thick stroke in the palette's blue across the canvas.
void Draw(platform::HeadlessScript script, int offset)
{
    script
        .Call([] {
            View()->GetCanvas()->SetPenStyle(WndDrawPad::Thick);
            View()->GetCanvas()->SetColorIndex(2);
        })
        .Press(CPoint(60 + offset, 150))
        .MoveTo(CPoint(200 + offset, 260))
        .MoveTo(CPoint(340 + offset, 180))
        .Release(CPoint(340 + offset, 180));
}

class SaveCommand : public ::testing::Test {
protected:
    void SetUp() override { platform::ClearRecordedMessageBoxes(); }
    void TearDown() override
    {
        platform::testing::SetWriteBudget(-1);
        platform::ClearRecordedMessageBoxes();
    }

    ProgramRun program;
    std::string documents = program.HostPath("\\My Documents");
};

struct FormatCase {
    Pick pick;
    const char* file;          // in "\My Documents"
    const char* format;        // ImageMagick's name of what was written
    int tolerance;             // JPEG loses a little
    const wchar_t* remembered; // the path the settings hold
};

TEST_F(SaveCommand, ExtensionChoosesTheFormatAndTheSettingsRememberThePath)
{
    const FormatCase cases[] = {
        {{L"\\My Documents\\caps", L".JPG"}, "caps.JPG", "JPEG", 24, L"\\My Documents\\caps.JPG"},
        {{L"\\My Documents\\mixed", L".Png"}, "mixed.Png", "PNG", 0, L"\\My Documents\\mixed.Png"},
        {{L"\\My Documents\\bitmap", L".bmp"}, "bitmap.bmp", "BMP3", 0, L"\\My Documents\\bitmap.bmp"},
        // Any other extension, and none, is JPEG under the name as chosen.
        {{L"\\My Documents\\notes", L".txt"}, "notes.txt", "JPEG", 24, L"\\My Documents\\notes.txt"},
        {{L"\\My Documents\\plain", nullptr}, "plain", "JPEG", 24, L"\\My Documents\\plain"},
        // Blanks at the end are trimmed from the file's name and from what is remembered.
        {{L"\\My Documents\\spaced", L".png  "}, "spaced.png", "PNG", 0, L"\\My Documents\\spaced.png"},
    };
    CanvasPixels canvas;
    std::vector<After> after(std::size(cases));
    std::vector<size_t> boxes(std::size(cases));
    auto script = program.Screen().Script();
    script.Answer(IDOK); // "No Config file. Using Default" on a fresh device
    Draw(script, 0);
    script.Call([&] { canvas = ReadCanvas(program.Screen()); });
    for (size_t i = 0; i < std::size(cases); ++i) {
        script
            .Call([&, i] {
                boxes[i] = platform::RecordedMessageBoxes().size();
                // Each save starts from a modified sketch, so that each shows it saved.
                View()->GetCanvas()->SetModified(true);
                PostSave();
            })
            .Call([&, i] { ChooseInPicker(cases[i].pick); })
            .Call([&, i] { after[i] = Capture(boxes[i]); });
    }
    script.Call([] { ui_test::PostExit(); });
    EXPECT_EQ(program.Run(), 0);
    EXPECT_EQ(program.Screen().ScriptFailure(), "");
    EXPECT_TRUE(program.Screen().ScriptDone());

    for (size_t i = 0; i < std::size(cases); ++i) {
        const FormatCase& c = cases[i];
        SCOPED_TRACE(c.file);
        std::string file = documents + "/" + c.file;
        ASSERT_TRUE(fs::exists(file));
        EXPECT_EQ(Identify(file), std::string(c.format) + " 480x614");
        int difference = LargestDifference(file, canvas, c.format);
        EXPECT_GE(difference, 0);
        EXPECT_LE(difference, c.tolerance);
        EXPECT_TRUE(after[i].boxes.empty());
        EXPECT_FALSE(after[i].modified);
        EXPECT_EQ(after[i].lastSaveFile, c.remembered);
        EXPECT_EQ(after[i].mostRecent, c.remembered);
        EXPECT_EQ(after[i].lastSavePath, L"\\My Documents\\");
    }
    // Only the pictures: no temporary file is left beside them.
    EXPECT_EQ(FolderNames(documents),
              (std::vector<std::string>{"bitmap.bmp", "caps.JPG", "mixed.Png", "notes.txt", "plain", "spaced.png"}));
    // The stroke is there: the canvas is not all one colour where it was drawn.
    EXPECT_NE(program.Screen().Pixel(200, 260), program.Screen().Pixel(20, 600));
}

// Existing files that the save may not or cannot replace, and a card that fills up part way: the
// old file stays byte for byte, nothing else is left in the folder, the sketch stays modified.
struct OverwriteCase {
    const char* what;
    const char* file;
    int answer;         // to "Overwrite existing file ?"
    const wchar_t* box; // the box that follows, or null
    bool remembered;    // whether the settings name the path afterwards
};

TEST_F(SaveCommand, OldFileSurvivesARefusedOrFailedOverwrite)
{
    const OverwriteCase cases[] = {
        {"answered No", "kept.jpg", IDNO, nullptr, false},
        {"read-only", "locked.jpg", IDYES, L"Error overwrite file:\n\\My Documents\\locked.jpg\nAccess Denied", false},
        {"in use", "busy.jpg", IDYES, L"Error overwrite file:\n\\My Documents\\busy.jpg\nSharing Violation", false},
        // A card with room for the old picture but not for a new one beside it: the box says so, and
        // the settings name the path as after any write.
        {"card with room for one copy", "card.jpg", IDYES,
         L"Error write file:\n\\My Documents\\card.jpg\nNot enough storage space for a new copy,\nthe sketch was "
         L"not saved,\nthe existing file is unchanged",
         true},
    };
    const std::string oldBytes = "an old picture's bytes, to be kept";
    for (const OverwriteCase& c : cases)
        std::ofstream(documents + "/" + c.file, std::ios::binary) << oldBytes;
    ASSERT_TRUE(::SetFileAttributesW(L"\\My Documents\\locked.jpg", FILE_ATTRIBUTE_READONLY));
    HANDLE busy = INVALID_HANDLE_VALUE;

    std::vector<After> after(std::size(cases));
    std::vector<After> before(std::size(cases));
    std::vector<size_t> boxes(std::size(cases));
    auto script = program.Screen().Script();
    script.Answer(IDOK);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const OverwriteCase& c = cases[i];
        Draw(script, static_cast<int>(i) * 10);
        script.Call([&, i] {
            boxes[i] = platform::RecordedMessageBoxes().size();
            before[i] = Capture(boxes[i]);
            if (std::string(cases[i].file) == "busy.jpg")
                busy = ::CreateFileW(L"\\My Documents\\busy.jpg", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
            if (std::string(cases[i].file) == "card.jpg")
                platform::testing::SetWriteBudget(2000); // far less than the picture needs
            PostSave();
        });
        std::wstring typed = L"\\My Documents\\" + std::wstring(c.file, c.file + std::strlen(c.file) - 4);
        script.Call([typed] { ChooseInPicker({typed.c_str(), L".jpg"}); }).Answer(c.answer);
        if (c.box)
            script.Answer(IDOK);
        script.Call([&, i] {
            platform::testing::SetWriteBudget(-1);
            after[i] = Capture(boxes[i]);
        });
    }
    script.Call([] { ui_test::PostExit(); }).Answer(IDNO); // the sketch is unsaved: not now
    EXPECT_EQ(program.Run(), 0);
    ::CloseHandle(busy);
    EXPECT_EQ(program.Screen().ScriptFailure(), "");
    EXPECT_TRUE(program.Screen().ScriptDone());
    ASSERT_NE(busy, INVALID_HANDLE_VALUE);

    for (size_t i = 0; i < std::size(cases); ++i) {
        const OverwriteCase& c = cases[i];
        SCOPED_TRACE(c.what);
        std::vector<std::wstring> expected{L"Overwrite existing file ?"};
        if (c.box)
            expected.push_back(c.box);
        EXPECT_EQ(after[i].boxes, expected);
        EXPECT_EQ(Bytes(documents + "/" + c.file), oldBytes);
        EXPECT_TRUE(after[i].modified);
        std::wstring path = L"\\My Documents\\" + std::wstring(c.file, c.file + std::strlen(c.file));
        if (c.remembered) {
            EXPECT_EQ(after[i].lastSaveFile, path);
            EXPECT_EQ(after[i].mostRecent, path);
            EXPECT_EQ(after[i].lastSavePath, L"\\My Documents\\");
        } else {
            EXPECT_EQ(after[i].lastSaveFile, before[i].lastSaveFile);
            EXPECT_EQ(after[i].mostRecent, before[i].mostRecent);
            EXPECT_EQ(after[i].lastSavePath, before[i].lastSavePath);
        }
    }
    EXPECT_EQ(FolderNames(documents), (std::vector<std::string>{"busy.jpg", "card.jpg", "kept.jpg", "locked.jpg"}));
}

TEST_F(SaveCommand, OverwriteAnsweredYesReplacesTheFile)
{
    std::ofstream(documents + "/old.png", std::ios::binary) << "not a picture yet";
    CanvasPixels canvas;
    After after;
    size_t boxes = 0;
    auto script = program.Screen().Script();
    script.Answer(IDOK);
    Draw(script, 0);
    script
        .Call([&] {
            canvas = ReadCanvas(program.Screen());
            boxes = platform::RecordedMessageBoxes().size();
            PostSave();
        })
        .Call([] {
            ChooseInPicker({L"old", L".png"});
        }) // a name without its folder: the picker's folder
        .Answer(IDYES)
        .Call([&] { after = Capture(boxes); })
        .Call([] { ui_test::PostExit(); });
    EXPECT_EQ(program.Run(), 0);
    EXPECT_EQ(program.Screen().ScriptFailure(), "");
    EXPECT_EQ(after.boxes, std::vector<std::wstring>{L"Overwrite existing file ?"});
    EXPECT_FALSE(after.modified);
    EXPECT_EQ(after.lastSaveFile, L"\\My Documents\\old.png");
    EXPECT_EQ(LargestDifference(documents + "/old.png", canvas, "PNG"), 0);
    EXPECT_EQ(FolderNames(documents), std::vector<std::string>{"old.png"});
}

TEST_F(SaveCommand, ReadOnlyFileKeepsAnUnchangedSketchUnchanged)
{
    std::ofstream(documents + "/locked.jpg", std::ios::binary) << "kept";
    ASSERT_TRUE(::SetFileAttributesW(L"\\My Documents\\locked.jpg", FILE_ATTRIBUTE_READONLY));
    After after;
    auto script = program.Screen().Script();
    script.Answer(IDOK)
        .Call([] { PostSave(); })
        .Call([] {
            ChooseInPicker({L"locked", L".jpg"});
        })
        .Answer(IDYES)
        .Answer(IDOK)
        .Call([&] { after = Capture(0); })
        .Call([] { ui_test::PostExit(); }); // nothing to save, so no question
    EXPECT_EQ(program.Run(), 0);
    EXPECT_EQ(program.Screen().ScriptFailure(), "");
    EXPECT_TRUE(program.Screen().ScriptDone());
    EXPECT_EQ(after.boxes,
              (std::vector<std::wstring>{L"No Config file. Using Default", L"Overwrite existing file ?",
                                         L"Error overwrite file:\n\\My Documents\\locked.jpg\nAccess Denied"}));
    EXPECT_FALSE(after.modified);
    EXPECT_EQ(after.lastSaveFile, L"");
    EXPECT_EQ(Bytes(documents + "/locked.jpg"), "kept");
}

// A name the device does not take is a write that failed, not a file that could not be
// overwritten: nothing was there.
TEST_F(SaveCommand, NameTheDeviceRefusesIsToldAsAFailedWriteAndRemembered)
{
    After after;
    auto script = program.Screen().Script();
    script.Answer(IDOK);
    Draw(script, 0);
    script.Call([] { PostSave(); })
        .Call([] {
            ChooseInPicker({L"\\My Documents\\left|right", L".jpg"});
        })
        .Answer(IDOK)
        .Call([&] { after = Capture(0); })
        .Call([] { ui_test::PostExit(); })
        .Answer(IDNO);
    EXPECT_EQ(program.Run(), 0);
    EXPECT_EQ(program.Screen().ScriptFailure(), "");
    EXPECT_TRUE(program.Screen().ScriptDone());
    const std::wstring path = L"\\My Documents\\left|right.jpg";
    EXPECT_EQ(after.boxes,
              (std::vector<std::wstring>{L"No Config file. Using Default",
                                         L"Error write file:\n" + path + L"\nThe sketch was not saved"}));
    EXPECT_TRUE(after.modified);
    EXPECT_EQ(after.lastSaveFile, path);
    EXPECT_EQ(after.mostRecent, path);
    EXPECT_EQ(after.lastSavePath, L"\\My Documents\\");
    EXPECT_TRUE(FolderNames(documents).empty());
}

// Deep folders leave a short name little room under the path limit; the save needs no more room
// than the name itself.
TEST_F(SaveCommand, PathsUpToTheLengthLimitAreSaved)
{
    const std::string deep(230, 'd');
    const std::string deeper(12, 'e');
    fs::create_directories(documents + "/" + deep + "/" + deeper);
    const std::wstring deepFolder = L"\\My Documents\\" + std::wstring(deep.begin(), deep.end()) + L"\\";
    const Pick picks[] = {
        {L"a", L".png"}, // 250 characters
        {L"b", nullptr}, // 259: the longest path the device takes, a JPEG without an extension
    };
    std::vector<After> after(std::size(picks));
    auto script = program.Screen().Script();
    script.Answer(IDOK);
    for (size_t i = 0; i < std::size(picks); ++i) {
        std::wstring folder = deepFolder + (i == 0 ? L"" : std::wstring(deeper.begin(), deeper.end()) + L"\\");
        std::wstring typed = folder + picks[i].typed;
        const wchar_t* extension = picks[i].extension;
        Draw(script, static_cast<int>(i) * 10);
        script.Call([] { platform::ClearRecordedMessageBoxes(); })
            .Call([] { PostSave(); })
            .Call([typed, extension] {
                ChooseInPicker({typed.c_str(), extension});
            })
            .Call([&, i] { after[i] = Capture(0); });
    }
    script.Call([] { ui_test::PostExit(); });
    EXPECT_EQ(program.Run(), 0);
    EXPECT_EQ(program.Screen().ScriptFailure(), "");
    EXPECT_TRUE(program.Screen().ScriptDone());
    ASSERT_EQ(after[0].lastSaveFile.size(), 250u);
    ASSERT_EQ(after[1].lastSaveFile.size(), 259u);
    for (const After& saved : after) {
        EXPECT_TRUE(saved.boxes.empty());
        EXPECT_FALSE(saved.modified);
    }
    EXPECT_EQ(Identify(documents + "/" + deep + "/a.png"), "PNG 480x614");
    EXPECT_EQ(Identify(documents + "/" + deep + "/" + deeper + "/b"), "JPEG 480x614");
    EXPECT_EQ(FolderNames(documents + "/" + deep), (std::vector<std::string>{"a.png", deeper}));
    EXPECT_EQ(FolderNames(documents + "/" + deep + "/" + deeper), std::vector<std::string>{"b"});
}

// The user's files beside the picture, the settings file and the autosave stay exactly as they
// were, whatever their names: only what a killed save of the program provably left goes.
TEST_F(SaveCommand, SavingLeavesTheUsersFilesBesideItAsTheyWere)
{
    const std::string program_folder = program.HostPath("\\Program Files\\Scrivelark");
    fs::create_directories(program_folder);
    const char* names[] = {
        // Names earlier versions took for their own temporaries, and removed before every write.
        "~",
        "~1",
        "~cafe",
        "~BEEF",
        "skt1.tmp",
        "SKT2024.TMP",
        "skt3A7.tmp.new",
        "stroke.jpg.new",
        "Scrivelark.xml.new",
        "tmpsave.jpg.new",
        "sketch.tmp",
    };
    for (const std::string& folder : {documents, program_folder})
        for (const char* name : names)
            std::ofstream(folder + "/" + name, std::ios::binary) << "the user's " << name;
    // What a save that was killed with its picture named but not yet in place left.
    const std::string leftover = ".~skt" + std::to_string(test_support::GoneProcessId()) + "-00000000cafe.tmp";
    std::ofstream(documents + "/" + leftover, std::ios::binary) << "half a picture";

    auto script = program.Screen().Script();
    script.Answer(IDOK);
    Draw(script, 0);
    script.Call([] { PostSave(); }).Call([] { ChooseInPicker({L"stroke", L".jpg"}); });
    Draw(script, 20); // modified again, so that the close writes the autosave
    script.Call([] { ui_test::PostExit(); }).Answer(IDNO);
    EXPECT_EQ(program.Run(), 0);
    EXPECT_EQ(program.Screen().ScriptFailure(), "");
    EXPECT_TRUE(program.Screen().ScriptDone());

    for (const std::string& folder : {documents, program_folder}) {
        SCOPED_TRACE(folder);
        for (const char* name : names)
            EXPECT_EQ(Bytes(folder + "/" + name), std::string("the user's ") + name) << name;
    }
    std::vector<std::string> expected(std::begin(names), std::end(names));
    expected.push_back("stroke.jpg");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(FolderNames(documents), expected);
    EXPECT_EQ(Identify(documents + "/stroke.jpg"), "JPEG 480x614");
    EXPECT_EQ(Identify(program_folder + "/tmpsave.jpg"), "JPEG 480x614");
    EXPECT_TRUE(fs::exists(program_folder + "/Scrivelark.xml"));
}

// A picture the user keeps private, one kept elsewhere and reached through a link, and a link
// that leads to no file: a sketch saved over the first two takes their place with the mode the
// user set, the link still leads where it did and its file holds the sketch; the third is not
// written through, and the save fails as any write that cannot be made.
TEST_F(SaveCommand, SavingOverAPictureKeepsItsModeAndItsLink)
{
    const std::string elsewhere = program.HostPath("\\Elsewhere");
    fs::create_directories(elsewhere);
    std::ofstream(documents + "/private.png", std::ios::binary) << "an old picture";
    ASSERT_EQ(::chmod((documents + "/private.png").c_str(), 0600), 0);
    std::ofstream(elsewhere + "/kept.png", std::ios::binary) << "an old picture kept elsewhere";
    ASSERT_EQ(::chmod((elsewhere + "/kept.png").c_str(), 0640), 0);
    fs::create_symlink("../Elsewhere/kept.png", documents + "/linked.png");
    fs::create_symlink("../Elsewhere/missing.png", documents + "/dangling.png");

    std::vector<std::wstring> boxes;
    auto script = program.Screen().Script();
    script.Answer(IDOK);
    const wchar_t* picked[] = {L"private", L"linked", L"dangling"};
    for (int i = 0; i < 3; ++i) {
        Draw(script, i * 10);
        script.Call([] { PostSave(); }).Call([name = picked[i]] { ChooseInPicker({name, L".png"}); });
        script.Answer(i < 2 ? IDYES : IDOK); // a link to no file is no file to overwrite
    }
    script.Call([&] { boxes = Capture(0).boxes; }).Call([] { ui_test::PostExit(); }).Answer(IDNO);
    EXPECT_EQ(program.Run(), 0);
    EXPECT_EQ(program.Screen().ScriptFailure(), "");
    EXPECT_TRUE(program.Screen().ScriptDone());

    EXPECT_EQ(boxes,
              (std::vector<std::wstring>{
                  L"No Config file. Using Default", L"Overwrite existing file ?", L"Overwrite existing file ?",
                  L"Error write file:\n\\My Documents\\dangling.png\nThe sketch was not saved"}));
    struct stat info {};
    ASSERT_EQ(::lstat((documents + "/private.png").c_str(), &info), 0);
    EXPECT_TRUE(S_ISREG(info.st_mode));
    EXPECT_EQ(info.st_mode & 07777, 0600u);
    EXPECT_EQ(Identify(documents + "/private.png"), "PNG 480x614");
    EXPECT_EQ(fs::read_symlink(documents + "/linked.png"), "../Elsewhere/kept.png");
    ASSERT_EQ(::lstat((elsewhere + "/kept.png").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    EXPECT_EQ(Identify(elsewhere + "/kept.png"), "PNG 480x614");
    EXPECT_EQ(fs::read_symlink(documents + "/dangling.png"), "../Elsewhere/missing.png");
    EXPECT_EQ(FolderNames(elsewhere), std::vector<std::string>{"kept.png"});
    EXPECT_EQ(FolderNames(documents), (std::vector<std::string>{"dangling.png", "linked.png", "private.png"}));
}

// Pictures of each format that another group may change through their access lists, each with an
// attribute of the user's: a sketch saved over each keeps the list, the attribute and the mode.
TEST_F(SaveCommand, SavingOverAPictureKeepsItsAccessListAndAttributes)
{
    if (!test_support::KeepsAccessLists(documents))
        GTEST_SKIP() << "the file system keeps no access lists";
    const wchar_t* extensions[] = {L".jpg", L".png", L".bmp"};
    const char* files[] = {"shared.jpg", "shared.png", "shared.bmp"};
    const char* formats[] = {"JPEG", "PNG", "BMP3"};
    std::vector<std::string> before;
    std::vector<mode_t> modes;
    for (const char* file : files) {
        const std::string path = documents + "/" + file;
        std::ofstream(path, std::ios::binary) << "an old picture";
        ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
        ASSERT_TRUE(test_support::SetAccessList(path, "u::rw-,g::r--,g:2000:rw-,m::rw-,o::---"));
        ASSERT_TRUE(test_support::SetAttribute(path, "user.xdg.origin.url", "https://example.org/shared"));
        before.push_back(test_support::AttributesOf(path));
        struct stat info {};
        ASSERT_EQ(::stat(path.c_str(), &info), 0);
        modes.push_back(info.st_mode & 07777);
    }

    auto script = program.Screen().Script();
    script.Answer(IDOK);
    for (int i = 0; i < 3; ++i) {
        Draw(script, i * 10);
        script.Call([] { PostSave(); }).Call([extension = extensions[i]] { ChooseInPicker({L"shared", extension}); });
        script.Answer(IDYES); // overwrite
    }
    script.Call([] { ui_test::PostExit(); });
    EXPECT_EQ(program.Run(), 0);
    EXPECT_EQ(program.Screen().ScriptFailure(), "");
    EXPECT_TRUE(program.Screen().ScriptDone());

    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(files[i]);
        const std::string path = documents + "/" + files[i];
        EXPECT_EQ(Identify(path), std::string(formats[i]) + " 480x614");
        EXPECT_EQ(test_support::AttributesOf(path), before[i]);
        struct stat info {};
        ASSERT_EQ(::stat(path.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 07777, modes[i]);
    }
    EXPECT_EQ(FolderNames(documents), (std::vector<std::string>{"shared.bmp", "shared.jpg", "shared.png"}));
}

// A storage card is a folder others write. Its links lead a save only to files on the card: one
// to the user's own profile outside the card fails the save as a read-only file does, one to a
// folder outside it as a link that leads nowhere does, and what they lead to stays as it was; one
// to a picture on the card has that picture replaced and stays a link.
TEST_F(SaveCommand, OnAStorageCardALinkLeadsOnlyToTheCard)
{
    const fs::path root(program.Root());
    const fs::path card = root.parent_path() / (root.filename().string() + "-card");
    const fs::path home = root.parent_path() / (root.filename().string() + "-home");
    fs::create_directories(card / "DCIM");
    fs::create_directories(home / "Pictures");
    const std::string profile = "export PATH=\"$HOME/bin:$PATH\"\n";
    std::ofstream(home / ".profile", std::ios::binary) << profile;
    std::ofstream(card / "DCIM" / "kept.jpg", std::ios::binary) << "an old picture on the card";
    fs::create_symlink(home / ".profile", card / "sketch.jpg");
    fs::create_symlink(home / "Pictures", card / "Pictures");
    fs::create_symlink("DCIM/kept.jpg", card / "inside.jpg");
    platform::LaunchOptions options;
    options.deviceRoot = program.Root();
    options.storageCards = {{"Storage Card", card.string()}};
    std::string error;
    ASSERT_TRUE(platform::MountStorageCards(options, &error)) << error;

    std::vector<std::wstring> boxes;
    auto script = program.Screen().Script();
    script.Answer(IDOK);
    struct Save {
        const wchar_t* typed;
        std::vector<int> answers;
    } saves[] = {
        {L"\\Storage Card\\sketch", {IDYES, IDOK}}, // the profile looks like a picture to overwrite
        {L"\\Storage Card\\Pictures\\new", {IDOK}},
        {L"\\Storage Card\\inside", {IDYES}},
    };
    for (const Save& save : saves) {
        Draw(script, 0);
        script.Call([] { PostSave(); }).Call([typed = save.typed] { ChooseInPicker({typed, L".jpg"}); });
        for (int answer : save.answers)
            script.Answer(answer);
    }
    script.Call([&] { boxes = Capture(0).boxes; }).Call([] { ui_test::PostExit(); });
    EXPECT_EQ(program.Run(), 0);
    EXPECT_EQ(program.Screen().ScriptFailure(), "");
    EXPECT_TRUE(program.Screen().ScriptDone());

    EXPECT_EQ(
        boxes,
        (std::vector<std::wstring>{L"No Config file. Using Default", L"Overwrite existing file ?",
                                   L"Error overwrite file:\n\\Storage Card\\sketch.jpg\nAccess Denied",
                                   L"Error write file:\n\\Storage Card\\Pictures\\new.jpg\nThe sketch was not saved",
                                   L"Overwrite existing file ?"}));
    EXPECT_TRUE(Bytes((home / ".profile").string()) == profile) << "the profile was written over";
    EXPECT_EQ(FolderNames((home / "Pictures").string()), std::vector<std::string>{});
    EXPECT_EQ(FolderNames(home.string()), (std::vector<std::string>{".profile", "Pictures"}));
    EXPECT_EQ(fs::read_symlink(card / "sketch.jpg"), home / ".profile");
    EXPECT_EQ(fs::read_symlink(card / "inside.jpg"), "DCIM/kept.jpg");
    EXPECT_EQ(Identify((card / "DCIM" / "kept.jpg").string()), "JPEG 480x614");
    EXPECT_EQ(FolderNames(card.string()), (std::vector<std::string>{"DCIM", "Pictures", "inside.jpg", "sketch.jpg"}));
    EXPECT_EQ(FolderNames((card / "DCIM").string()), std::vector<std::string>{"kept.jpg"});
    platform::UnmountStorageCards(options);
    fs::remove_all(card);
    fs::remove_all(home);
}

TEST_F(SaveCommand, CancelledPickerWritesNothingAndChangesNoSetting)
{
    After after;
    auto script = program.Screen().Script();
    script.Answer(IDOK);
    Draw(script, 0);
    script.Call([] { PostSave(); })
        .Call([] { ::PostMessageW(::GetActiveWindow(), WM_COMMAND, IDCANCEL, 0); })
        .Call([&] { after = Capture(0); })
        .Call([] { ui_test::PostExit(); })
        .Answer(IDNO);
    EXPECT_EQ(program.Run(), 0);
    EXPECT_EQ(program.Screen().ScriptFailure(), "");
    EXPECT_TRUE(after.modified);
    EXPECT_EQ(after.lastSaveFile, L"");
    EXPECT_EQ(after.mostRecent, L"");
    EXPECT_TRUE(FolderNames(documents).empty());
}

} // namespace

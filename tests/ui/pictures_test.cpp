// Pictures onto the canvas in the whole program: Open through the file picker, the Camera command
// with every rotation rule against files written by outside tools, placement (shrinking, the
// canvas-resize question), the load errors, and the start-up load.
#include <gtest/gtest.h>

#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/VellumoraView.h"
#include "controls/WndDrawPad.h"
#include "controls/WndFilePicker.h"
#include "libmfcx/cldib.h"
#include "platform/message_box/message_box_script.h"
#include "platform/testing/started_programs.h"
#include "platform/win32.h"
#include "settings/Settings.h"
#include "tests/ui/program_fixture.h"

namespace {

namespace fs = std::filesystem;
using ui_test::ProgramRun;
using ui_test::View;

constexpr COLORREF kRed = RGB(220, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 220);
constexpr COLORREF kCanvas = RGB(255, 255, 0); // the default canvas colour
constexpr int kCanvasTop = 26;                 // the canvas fills the client area below the task bar
constexpr int kCanvasWidth = 480, kCanvasHeight = 614;

bool Near(COLORREF a, COLORREF b, int tolerance = 60)
{
    return std::abs(GetRValue(a) - GetRValue(b)) <= tolerance && std::abs(GetGValue(a) - GetGValue(b)) <= tolerance &&
        std::abs(GetBValue(a) - GetBValue(b)) <= tolerance;
}

// A picture whose left half is red and right half blue: after any turn the red half shows where
// the picture's left edge went.
std::unique_ptr<CLDIB> Halves(int width, int height)
{
    auto picture = std::make_unique<CLDIB>();
    picture->Create(width, height, 24);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            COLORREF c = x < width / 2 ? kRed : kBlue;
            picture->SetPixelRGB(x, y, GetRValue(c), GetGValue(c), GetBValue(c));
        }
    return picture;
}

int Shell(const std::string& command)
{
    int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string Quoted(const std::string& text) { return "'" + text + "'"; }

class Pictures : public ::testing::Test {
protected:
    void SetUp() override { platform::ClearRecordedMessageBoxes(); }

    std::string Host(const std::string& devicePath) const { return program.HostPath(devicePath); }

    // The settings file the program reads at start (attributes of its System and Drawing elements).
    void WriteSettings(const std::string& system, const std::string& drawing = "") const
    {
        std::ofstream(Host("\\Program Files\\Scrivelark\\Scrivelark.xml"))
            << "<?xml version=\"1.0\" ?>\n<Settings><System " << system << " /><Drawing " << drawing
            << " /><MRUFile /><Session /></Settings>\n";
    }

    // A JPEG of red and blue halves, with its Exif orientation set by exiftool (0: no Exif).
    std::string WriteJpeg(const std::string& name, int width, int height, int orientation = 0) const
    {
        const std::string device = "\\My Documents\\" + name;
        std::wstring path(device.begin(), device.end());
        EXPECT_EQ(Halves(width, height)->SaveJPEG(path.c_str(), 90, 1), 0);
        if (orientation != 0) {
            EXPECT_EQ(Shell("exiftool -q -overwrite_original -Orientation#=" + std::to_string(orientation) + " " +
                            Quoted(Host(device))),
                      0);
            EXPECT_EQ(Shell("exiftool -q -Orientation -n " + Quoted(Host(device)) +
                            " | grep -q ': " + std::to_string(orientation) + "$'"),
                      0)
                << "exiftool must have written the tag";
        }
        return device;
    }

    // A 16 x 16 JPEG whose frame header claims width x height: a few hundred bytes that ask for
    // a picture no device could hold.
    void WriteJpegClaiming(const std::string& device, int width, int height) const
    {
        std::wstring path(device.begin(), device.end());
        ASSERT_EQ(Halves(16, 16)->SaveJPEG(path.c_str(), 90, 1), 0);
        std::fstream file(Host(device), std::ios::in | std::ios::out | std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        size_t sof = bytes.find("\xFF\xC0");
        ASSERT_NE(sof, std::string::npos);
        // The height and the width, high byte first, after the marker, the length and the precision.
        const char size[4] = {static_cast<char>(height >> 8), static_cast<char>(height & 0xFF),
                              static_cast<char>(width >> 8), static_cast<char>(width & 0xFF)};
        file.seekp(static_cast<std::streamoff>(sof + 5));
        file.write(size, 4);
    }

    std::string WriteBmp(const std::string& name, int width, int height) const
    {
        const std::string device = "\\My Documents\\" + name;
        std::wstring path(device.begin(), device.end());
        EXPECT_EQ(Halves(width, height)->SaveBMP(path.c_str()), 0);
        return device;
    }

    // A 200 x 100 RGBA PNG: the left half opaque red, the right half fully transparent.
    std::string WriteTransparentPng(const std::string& name) const
    {
        const std::string device = "\\My Documents\\" + name;
        FILE* file = std::fopen(Host(device).c_str(), "wb");
        png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        png_infop info = png_create_info_struct(png);
        png_init_io(png, file);
        png_set_IHDR(png, info, 200, 100, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                     PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        std::vector<png_byte> row(200 * 4);
        for (int x = 0; x < 200; ++x) {
            png_byte* p = &row[x * 4];
            p[0] = x < 100 ? 220 : 0;
            p[1] = 0;
            p[2] = 0;
            p[3] = x < 100 ? 255 : 0;
        }
        for (int y = 0; y < 100; ++y)
            png_write_row(png, row.data());
        png_write_end(png, nullptr);
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        return device;
    }

    static void SetCameraSource(const wchar_t* name, const std::wstring& text)
    {
        HKEY key = nullptr;
        RegCreateKeyExW(HKEY_LOCAL_MACHINE, L"\\Hardware\\Camera", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                        nullptr);
        RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                       static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
        RegCloseKey(key);
    }
    static std::wstring Wide(const std::string& text) { return std::wstring(text.begin(), text.end()); }

    static void Command(int id) { ::PostMessageW(AfxGetMainWnd()->m_hWnd, WM_COMMAND, static_cast<WPARAM>(id), 0); }
    static void PostToActive(int id) { ::PostMessageW(::GetActiveWindow(), WM_COMMAND, static_cast<WPARAM>(id), 0); }

    // What the canvas shows, read from the screen.
    struct Canvas {
        CRect rect;              // the canvas window on the screen
        int pictureWidth = 0;    // picture pixels along its top row
        int pictureHeight = 0;   // and down its left column
        COLORREF topLeft = 0;    // near the picture's top-left corner
        COLORREF topRight = 0;   // near its top-right corner
        COLORREF bottomLeft = 0; // near its bottom-left corner
        bool modified = false;
    };
    Canvas ReadCanvas() const
    {
        Canvas c;
        WndDrawPad* pad = View()->GetCanvas();
        pad->GetWindowRect(&c.rect);
        c.modified = pad->IsModified();
        CRect client;
        pad->GetClientRect(&client);
        POINT origin{0, 0};
        pad->ClientToScreen(&origin);
        auto& screen = program.Screen();
        auto at = [&](int x, int y) { return screen.Pixel(origin.x + x, origin.y + y); };
        const int row = 3, column = 3;
        while (c.pictureWidth < client.Width() && !Near(at(c.pictureWidth, row), kCanvas, 40))
            ++c.pictureWidth;
        while (c.pictureHeight < client.Height() && !Near(at(column, c.pictureHeight), kCanvas, 40))
            ++c.pictureHeight;
        c.topLeft = at(3, 3);
        c.topRight = at(std::max(0, c.pictureWidth - 4), 3);
        c.bottomLeft = at(3, std::max(0, c.pictureHeight - 4));
        return c;
    }

    // Runs the program: the steps after start come from `steps`, then Exit answered No.
    void RunProgram(const std::function<void(platform::HeadlessScript&)>& steps)
    {
        auto script = program.Screen().Script();
        steps(script);
        script.Call([] { ui_test::PostExit(); });
        EXPECT_EQ(program.Run(), 0);
        EXPECT_EQ(program.Screen().ScriptFailure(), "");
        EXPECT_TRUE(program.Screen().ScriptDone());
    }

    std::vector<std::wstring> Messages() const
    {
        std::vector<std::wstring> texts;
        for (const auto& box : platform::RecordedMessageBoxes())
            texts.push_back(box.request.text);
        return texts;
    }

    mutable ProgramRun program;
};

// Camera ---------------------------------------------------------------------------------------

struct OrientationCase {
    int orientation;
    bool portraitOnCanvas; // turned a quarter
    COLORREF top;          // the colour across the top after placement
};

class CameraExif : public Pictures, public ::testing::WithParamInterface<OrientationCase> {};

// A 640 x 480 shot on the 480 x 614 canvas: turned, it is 480 x 640 and does not fit, so it is
// shrunk to 614 x 460 first and turned to 460 x 614; unturned it is shrunk to 480 x 360. The
// canvas's border leaves 478 x 612 of it to see.
TEST_P(CameraExif, TheOrientationTagTurnsTheShot)
{
    const OrientationCase& c = GetParam();
    WriteSettings("CameraRotation=\"-2\"");
    SetCameraSource(L"Picture", Wide(WriteJpeg("shot.jpg", 640, 480, c.orientation)));
    Canvas shown;
    RunProgram([&](platform::HeadlessScript& s) { s.Call([] { Command(4002); }).Call([&] { shown = ReadCanvas(); }); });
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(shown.rect, CRect(0, kCanvasTop, kCanvasWidth, kCanvasTop + kCanvasHeight)) << "never replaced";
    if (c.portraitOnCanvas) {
        EXPECT_EQ(shown.pictureWidth, 460);
        EXPECT_EQ(shown.pictureHeight, 612);
    } else {
        EXPECT_EQ(shown.pictureWidth, 478);
        EXPECT_EQ(shown.pictureHeight, 360);
    }
    EXPECT_TRUE(Near(shown.topLeft, c.top));
    EXPECT_FALSE(shown.modified);
    EXPECT_TRUE(fs::exists(Host("\\My Documents\\IMG_0001.jpg")));
}

INSTANTIATE_TEST_SUITE_P(Program, CameraExif,
                         ::testing::Values(OrientationCase{1, false, kRed},
                                           // upside down: not turned
                                           OrientationCase{3, false, kRed},
                                           // held upright: clockwise, the left (red) half on top
                                           OrientationCase{6, true, kRed},
                                           // the other way: counter-clockwise, the right half on top
                                           OrientationCase{8, true, kBlue}));

TEST_F(Pictures, CameraByAspectTurnsOnlyALandscapeShot)
{
    WriteSettings("CameraRotation=\"-3\"");
    const std::string landscape = WriteJpeg("landscape.jpg", 640, 480);
    const std::string portrait = WriteJpeg("portrait.jpg", 300, 400);
    Canvas afterLandscape, afterPortrait;
    RunProgram([&](platform::HeadlessScript& s) {
        s.Call([&] {
             SetCameraSource(L"Picture", Wide(landscape));
             Command(4002);
         })
            .Call([&] {
                afterLandscape = ReadCanvas();
                SetCameraSource(L"Picture", Wide(portrait));
                Command(32806); // New: a clean canvas
                Command(4002);
            })
            .Call([&] { afterPortrait = ReadCanvas(); });
    });
    EXPECT_EQ(afterLandscape.pictureWidth, 460);
    EXPECT_EQ(afterLandscape.pictureHeight, 612);
    EXPECT_TRUE(Near(afterLandscape.topLeft, kRed));
    // Smaller than the canvas: set unturned and unscaled at the top-left, the canvas kept.
    EXPECT_EQ(afterPortrait.pictureWidth, 300);
    EXPECT_EQ(afterPortrait.pictureHeight, 400);
    EXPECT_EQ(afterPortrait.rect.Size(), CSize(kCanvasWidth, kCanvasHeight));
    EXPECT_TRUE(Messages().empty());
}

struct AskCase {
    std::vector<UINT> keys; // in the dialog's list
    bool cancel;
    int width, height;
    COLORREF top;
};

class CameraAsks : public Pictures, public ::testing::WithParamInterface<AskCase> {};

TEST_P(CameraAsks, TheDialogsChoiceTurnsTheShot)
{
    const AskCase& c = GetParam();
    WriteSettings("CameraRotation=\"-1\"");
    SetCameraSource(L"Picture", Wide(WriteJpeg("shot.jpg", 640, 480)));
    Canvas shown;
    RunProgram([&](platform::HeadlessScript& s) {
        s.Call([] { Command(4002); });
        for (UINT key : c.keys)
            s.Key(key);
        if (c.cancel)
            s.Key(VK_ESCAPE);
        else
            s.Tap(CPoint(120, 620)); // the soft key "Ok"
        s.Call([&] { shown = ReadCanvas(); });
    });
    EXPECT_EQ(shown.pictureWidth, c.width);
    EXPECT_EQ(shown.pictureHeight, c.height);
    EXPECT_TRUE(Near(shown.topLeft, c.top));
}

INSTANTIATE_TEST_SUITE_P(Program, CameraAsks,
                         ::testing::Values(AskCase{{}, false, 478, 360, kRed},                  // "None"
                                           AskCase{{VK_DOWN}, false, 460, 612, kBlue},          // "90 Left"
                                           AskCase{{VK_DOWN, VK_DOWN}, false, 460, 612, kRed},  // "90 Right"
                                           AskCase{{VK_DOWN, VK_DOWN}, true, 478, 360, kRed})); // cancelled

struct FixedCase {
    int rule;
    int width, height;
    COLORREF top;
};

class CameraFixed : public Pictures, public ::testing::WithParamInterface<FixedCase> {};

TEST_P(CameraFixed, AFixedAngleTurnsEveryShot)
{
    const FixedCase& c = GetParam();
    WriteSettings("CameraRotation=\"" + std::to_string(c.rule) + "\"");
    // Exif says upright; a fixed rule does not look at it.
    SetCameraSource(L"Picture", Wide(WriteJpeg("shot.jpg", 640, 480, 6)));
    Canvas shown;
    RunProgram([&](platform::HeadlessScript& s) { s.Call([] { Command(4002); }).Call([&] { shown = ReadCanvas(); }); });
    EXPECT_EQ(shown.pictureWidth, c.width);
    EXPECT_EQ(shown.pictureHeight, c.height);
    EXPECT_TRUE(Near(shown.topLeft, c.top));
}

INSTANTIATE_TEST_SUITE_P(Program, CameraFixed,
                         ::testing::Values(FixedCase{0, 478, 360, kRed}, FixedCase{90, 460, 612, kRed},
                                           FixedCase{-90, 460, 612, kBlue}));

TEST_F(Pictures, CameraFailuresShowTheirMessagesAndLeaveTheCanvas)
{
    WriteSettings("CameraRotation=\"-2\" CameraXRes=\"0\"");
    std::ofstream(Host("\\garbage.jpg")) << "this is not a JPEG at all";
    WriteJpegClaiming("\\claims.jpg", 65500, 65500);
    WriteJpegClaiming("\\over.jpg", 16384, 10923);
    struct Case {
        const wchar_t* value;
        std::wstring source;
        std::wstring message;
    } cases[] = {
        {L"Command", L"false", L"Error Camera Capture\nE_FAIL"},                  // fails
        {L"Command", L"true", L"Error Camera Capture\nE_FAIL"},                   // writes nothing
        {L"Command", L"no-such-grabber {file}", L"Error Camera Capture\nE_FAIL"}, // missing program
        {L"Picture", L"\\garbage.jpg", L"Error Loading Camera Captured File"},    // writes garbage
        {L"Command", L"", L"Error Camera Capture\n800710D5"},                     // no source at all
        // Writes what it was asked for; CameraXRes 0 asks for 640 x 480. Not a JPEG either.
        {L"Command", L"sh -c \"echo $1x$2 > \\\"$3\\\"\" grab {width} {height} {file}",
         L"Error Loading Camera Captured File"},
        // Refused as Open refuses them, before the rows are made up: claims more than any bitmap,
        // and one row more than the largest.
        {L"Picture", L"\\claims.jpg", L"Image too big:\n'\\My Documents\\IMG_0003.jpg'"},
        {L"Picture", L"\\over.jpg", L"Image too big:\n'\\My Documents\\IMG_0004.jpg'"},
    };
    std::vector<Canvas> after;
    RunProgram([&](platform::HeadlessScript& s) {
        for (const Case& c : cases) {
            s.Call([&] {
                 RegDeleteKeyW(HKEY_LOCAL_MACHINE, L"\\Hardware\\Camera");
                 if (!c.source.empty())
                     SetCameraSource(c.value, c.source);
                 Command(4002);
             })
                .Call(platform::testing::WaitForWaitedPrograms) // the user waits for the shot
                .Answer(IDOK)
                .Call([&] { after.push_back(ReadCanvas()); });
        }
    });
    ASSERT_EQ(Messages().size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(Messages()[i], cases[i].message) << i;
        EXPECT_EQ(platform::RecordedMessageBoxes()[i].request.type, static_cast<UINT>(MB_OK));
        EXPECT_EQ(platform::RecordedMessageBoxes()[i].request.caption, L"Scrive-Lark");
        EXPECT_EQ(after[i].pictureWidth, 0) << "the canvas stays blank";
    }
    std::ifstream written(Host("\\My Documents\\IMG_0002.jpg")); // the garbage picture was the first shot
    std::string resolution;
    written >> resolution;
    EXPECT_EQ(resolution, "640x480");
}

// Open -----------------------------------------------------------------------------------------

// Opens a picture through the File popup's Open command and the file picker: the name typed, then
// the soft key "Ok".
void OpenSteps(platform::HeadlessScript& s, const std::wstring& name)
{
    s.Call([] { ::PostMessageW(AfxGetMainWnd()->m_hWnd, WM_COMMAND, 4001, 0); }).Call([name] {
        HWND browser = ::GetDlgItem(::GetActiveWindow(), 9001);
        ::SetWindowTextW(::GetDlgItem(browser, WndFilePicker::kNameId), name.c_str());
        ::PostMessageW(::GetActiveWindow(), WM_COMMAND, IDOK, 0);
    });
}

struct PlaceCase {
    const char* why;
    int width, height;
    std::vector<int> answers;    // to the rotate dialog (IDOK: "None") and the resize question
    CSize canvas;                // the canvas afterwards
    int shownWidth, shownHeight; // the picture on it
};

class OpenPlacement : public Pictures, public ::testing::WithParamInterface<PlaceCase> {};

TEST_P(OpenPlacement, PicturesAreShrunkOrTheCanvasFittedToThem)
{
    const PlaceCase& c = GetParam();
    WriteSettings("");
    WriteBmp("picture.bmp", c.width, c.height);
    Canvas shown;
    RunProgram([&](platform::HeadlessScript& s) {
        OpenSteps(s, L"picture.bmp");
        for (int answer : c.answers) {
            if (answer == IDOK)
                s.Tap(CPoint(120, 620)); // "Ok" on the rotate dialog, "None" chosen
            else
                s.Answer(answer);
        }
        s.Call([&] { shown = ReadCanvas(); });
    });
    EXPECT_EQ(shown.rect.Size(), c.canvas) << c.why;
    // A canvas made for the picture is centred in the view.
    EXPECT_EQ(shown.rect.CenterPoint().x, 240) << c.why;
    EXPECT_EQ(shown.pictureWidth, c.shownWidth) << c.why;
    EXPECT_EQ(shown.pictureHeight, c.shownHeight) << c.why;
    EXPECT_FALSE(shown.modified);
    EXPECT_EQ(GetSettings()->GetLastOpenFile(), CString(L"\\My Documents\\picture.bmp"));
    EXPECT_EQ(GetSettings()->GetLastOpenPath(), CString(L"\\My Documents\\"));
}

INSTANTIATE_TEST_SUITE_P(
    Program, OpenPlacement,
    ::testing::Values(
        PlaceCase{"larger both ways: shrunk by the smaller ratio, 480/1000, to 480 x 576",
                  1000,
                  1200,
                  {},
                  {480, 614},
                  478,
                  576},
        PlaceCase{"larger, landscape: the dialog asks first; 480 x 270", 1600, 900, {IDOK}, {480, 614}, 478, 270},
        PlaceCase{"smaller both ways, canvas fitted", 200, 300, {IDYES}, {200, 300}, 198, 298},
        PlaceCase{"smaller, canvas kept", 200, 300, {IDNO}, {480, 614}, 200, 300},
        PlaceCase{"narrower but taller: the canvas takes the view's height", 100, 800, {IDYES}, {100, 614}, 98, 612},
        PlaceCase{"shorter but wider, landscape: not shrunk, the canvas fitted",
                  900,
                  100,
                  {IDOK, IDYES},
                  {480, 100},
                  478,
                  98}));

TEST_F(Pictures, OpenErrorsNameTheFileAndLeaveTheCanvas)
{
    WriteSettings("");
    // A JPEG header that asks for 16384 x 10923 pixels: one row more than the largest bitmap.
    WriteJpegClaiming("\\My Documents\\huge.jpg", 16384, 10923);
    WriteJpeg("whole.jpg", 64, 64);
    {
        std::ifstream in(Host("\\My Documents\\whole.jpg"), std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::ofstream(Host("\\My Documents\\header.jpg"), std::ios::binary) << bytes.substr(0, 100);
    }
    std::ofstream(Host("\\My Documents\\broken.png"), std::ios::binary) << "\x89PNG\r\n\x1a\n broken";
    std::ofstream(Host("\\My Documents\\broken.BMP"), std::ios::binary) << "BM broken";
    std::ofstream(Host("\\My Documents\\picture.gif"), std::ios::binary) << "GIF89a";
    std::ofstream(Host("\\My Documents\\noextension"), std::ios::binary) << "x";

    const std::vector<std::pair<std::wstring, std::wstring>> cases = {
        {L"huge.jpg", L"Image too big:\n'\\My Documents\\huge.jpg'"},
        {L"header.jpg", L"Error Load JPEG:\n'\\My Documents\\header.jpg'"},
        {L"broken.png", L"Error Load PNG:\n'\\My Documents\\broken.png'"},
        {L"broken.BMP", L"Error Load BMP:\n'\\My Documents\\broken.BMP'"},
        {L"picture.gif", L"Error Loading:\n'\\My Documents\\picture.gif'\nUnsupported File Format"},
        {L"noextension", L"Error Loading:\n'\\My Documents\\noextension'\nUnsupported File Format"},
    };
    std::vector<Canvas> after;
    RunProgram([&](platform::HeadlessScript& s) {
        for (const auto& c : cases) {
            OpenSteps(s, c.first);
            s.Answer(IDOK).Call([&] { after.push_back(ReadCanvas()); });
        }
    });
    ASSERT_EQ(Messages().size(), cases.size());
    for (size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(Messages()[i], cases[i].second);
        EXPECT_EQ(after[i].pictureWidth, 0);
    }
    // A failed load still becomes the last opened file.
    EXPECT_EQ(GetSettings()->GetLastOpenFile(), CString(L"\\My Documents\\noextension"));
}

TEST_F(Pictures, ATruncatedJpegLoadsWhatItHasAndAPngIsLaidOverTheCanvasColour)
{
    WriteSettings("");
    WriteJpeg("whole.jpg", 400, 300);
    {
        std::ifstream in(Host("\\My Documents\\whole.jpg"), std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::ofstream(Host("\\My Documents\\cut.jpg"), std::ios::binary) << bytes.substr(0, bytes.size() / 2);
    }
    WriteTransparentPng("clear.png");
    Canvas jpeg, png;
    RunProgram([&](platform::HeadlessScript& s) {
        OpenSteps(s, L"cut.jpg");
        s.Tap(CPoint(120, 620)).Answer(IDNO).Call([&] { jpeg = ReadCanvas(); });
        OpenSteps(s, L"clear.png");
        s.Tap(CPoint(120, 620)).Answer(IDNO).Call([&] { png = ReadCanvas(); });
    });
    // Only the questions: the rotate dialog is no message, and neither file gave an error.
    EXPECT_EQ(Messages(), std::vector<std::wstring>(2, L"Resize Canvas to fit loaded bitmap ?"));
    EXPECT_EQ(jpeg.pictureWidth, 400);
    EXPECT_TRUE(Near(jpeg.topLeft, kRed));
    // The transparent right half took the canvas colour it was laid over.
    EXPECT_EQ(png.pictureWidth, 100);
    EXPECT_TRUE(Near(png.topLeft, kRed));
}

// Start-up load -------------------------------------------------------------------------------

struct StartCase {
    int option;
    const char* saved;
    const char* opened;
    bool loads;
};

class StartupLoad : public Pictures, public ::testing::WithParamInterface<StartCase> {};

TEST_P(StartupLoad, TheStartOptionPicksTheFileAndNeverTheAutosave)
{
    const StartCase& c = GetParam();
    WriteBmp("saved.bmp", 200, 300);
    WriteBmp("opened.bmp", 100, 150);
    // An autosave from a previous run makes the frame post the start-up load too.
    Halves(300, 300)->SaveJPEG(L"\\Program Files\\Scrivelark\\tmpsave.jpg", 90, 1);
    WriteSettings("StartOpt=\"" + std::to_string(c.option) + "\"",
                  std::string("LastSaveFile=\"") + c.saved + "\" LastOpenFile=\"" + c.opened + "\"");
    Canvas shown;
    RunProgram([&](platform::HeadlessScript& s) { s.Call([&] { shown = ReadCanvas(); }); });
    EXPECT_TRUE(Messages().empty()) << "silent: the canvas is fitted without asking";
    if (c.loads) {
        const bool saved = c.option == 1;
        EXPECT_EQ(shown.rect.Size(), saved ? CSize(200, 300) : CSize(100, 150));
        EXPECT_EQ(shown.pictureWidth, saved ? 198 : 98); // inside the canvas's border
    } else {
        EXPECT_EQ(shown.rect.Size(), CSize(kCanvasWidth, kCanvasHeight));
        EXPECT_EQ(shown.pictureWidth, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Program, StartupLoad,
    ::testing::Values(StartCase{0, "\\My Documents\\saved.bmp", "\\My Documents\\opened.bmp", false},
                      StartCase{1, "\\My Documents\\saved.bmp", "\\My Documents\\opened.bmp", true},
                      StartCase{2, "\\My Documents\\saved.bmp", "\\My Documents\\opened.bmp", true},
                      // the last file is gone: nothing, and no message
                      StartCase{2, "\\My Documents\\saved.bmp", "\\My Documents\\gone.bmp", false},
                      StartCase{1, " ", "\\My Documents\\opened.bmp", false}));

// Open on a sketch with strokes: Yes runs Save to its end (its picker included) before the
// picture is picked; No goes straight on. Either way the picture replaces the sketch.
TEST_F(Pictures, OpenAsksToSaveTheSketchFirst)
{
    for (int answer : {IDYES, IDNO}) {
        SCOPED_TRACE(answer == IDYES ? "Yes" : "No");
        ProgramRun run;
        std::ofstream(run.HostPath("\\Program Files\\Scrivelark\\Scrivelark.xml"))
            << "<?xml version=\"1.0\" ?>\n<Settings><System /><Drawing /><MRUFile /><Session /></Settings>\n";
        {
            std::wstring path = L"\\My Documents\\picture.bmp";
            ASSERT_EQ(Halves(1000, 1200)->SaveBMP(path.c_str()), 0);
        }
        platform::ClearRecordedMessageBoxes();
        bool modifiedBefore = false;
        Canvas shown;
        auto script = run.Screen().Script();
        script.Press(CPoint(100, 200)).MoveTo(CPoint(200, 300)).Release(CPoint(200, 300));
        script.Call([&] {
            modifiedBefore = View()->GetCanvas()->IsModified();
            ::PostMessageW(AfxGetMainWnd()->m_hWnd, WM_COMMAND, 4001, 0);
        });
        script.Answer(answer);
        if (answer == IDYES) {
            script.Call([] {
                HWND browser = ::GetDlgItem(::GetActiveWindow(), 9001);
                ::SetWindowTextW(::GetDlgItem(browser, WndFilePicker::kNameId), L"sketch");
                ::PostMessageW(::GetActiveWindow(), WM_COMMAND, IDOK, 0);
            });
        }
        script.Call([] {
            HWND browser = ::GetDlgItem(::GetActiveWindow(), 9001);
            ::SetWindowTextW(::GetDlgItem(browser, WndFilePicker::kNameId), L"picture.bmp");
            ::PostMessageW(::GetActiveWindow(), WM_COMMAND, IDOK, 0);
        });
        script.Call([&] {
            WndDrawPad* pad = View()->GetCanvas();
            shown.modified = pad->IsModified();
            ui_test::PostExit();
        });
        EXPECT_EQ(run.Run(), 0);
        EXPECT_EQ(run.Screen().ScriptFailure(), "");
        EXPECT_TRUE(modifiedBefore);
        EXPECT_FALSE(shown.modified) << "the picture replaced the sketch";
        ASSERT_FALSE(Messages().empty());
        EXPECT_EQ(Messages().front(), L"Do You want to save\nyour drawing?");
        EXPECT_EQ(platform::RecordedMessageBoxes().front().request.type, static_cast<UINT>(MB_YESNO));
        EXPECT_EQ(fs::exists(run.HostPath("\\My Documents\\sketch.jpg")), answer == IDYES);
        EXPECT_EQ(GetSettings()->GetLastOpenFile(), CString(L"\\My Documents\\picture.bmp"));
    }
}

} // namespace

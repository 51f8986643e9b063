// The About box on the headless screen: its title from the version block, the logo and the
// animation frames as the clock moves, the credits (read-only, scrollable, naming the library
// versions the program runs with), the link label's place, and how the box looks.
#include <gtest/gtest.h>

#include <png.h>
#include <zlib.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>

#include "app/DlgAbout.h"
#include "lib/utf8_convert.h"
#include "platform/screen/host_screen.h"
#include "platform/testing/version_block.h"
#include "platform/win32.h"
#include "platform/win32_version.h"
#include "resources/resource.h"
#include "tests/support/headless_device.h"
#include "tests/support/screen_png.h"

namespace {

constexpr int kLogoCtrlId = 2000;
constexpr int kLinkId = 2001;

// Queues a tap at the middle of a window, from inside a step of the script.
void TapWindow(HWND window)
{
    RECT r;
    GetWindowRect(window, &r);
    POINT middle{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    platform::QueueStylus(platform::StylusAction::Down, middle);
    platform::QueueStylus(platform::StylusAction::Up, middle);
}

// The buffer holds 4095 characters and the closing NUL; a longer text is cut, and comparisons on
// the credits would then cover only the front part.
std::wstring TextOf(HWND window)
{
    wchar_t text[4096] = {};
    GetWindowTextW(window, text, 4096);
    return text;
}

// Which of the built-in pictures the logo control shows: "logo", "frame 0" .. "frame 3", or "none".
std::string ShownPicture(const platform::HeadlessScreen& screen, HWND dialog)
{
    HWND logo = GetDlgItem(dialog, kLogoCtrlId);
    POINT origin{0, 0};
    ClientToScreen(logo, &origin);
    // The pictures are tried in this order and the first full match wins, so two equal pictures
    // would be reported under the earlier name.
    const std::pair<UINT, const char*> pictures[] = {{IDR_ABOUT_LOGO, "logo"},
                                                     {IDR_ABOUT_FRAME0, "frame 0"},
                                                     {IDR_ABOUT_FRAME1, "frame 1"},
                                                     {IDR_ABOUT_FRAME2, "frame 2"},
                                                     {IDR_ABOUT_FRAME3, "frame 3"}};
    for (const auto& [id, name] : pictures) {
        HRSRC found = FindResourceW(nullptr, MAKEINTRESOURCE(id), RT_RCDATA);
        const auto* block = static_cast<const BYTE*>(LockResource(LoadResource(nullptr, found)));
        if (block == nullptr)
            return "no resource";
        // The block starts with width and height as 32-bit integers, followed by the pixels from
        // the top row down, three bytes each with blue first and no padding between rows. The
        // sizes are copied out with memcpy because a byte pointer promises no alignment.
        std::int32_t width, height;
        std::memcpy(&width, block, 4);
        std::memcpy(&height, block + 4, 4);
        const BYTE* pixel = block + 8;
        bool same = true;
        for (int y = 0; y < height && same; ++y) {
            // The pixel pointer moves with x and is not reset per row, so the block is read as one
            // run. The first difference stops both loops.
            for (int x = 0; x < width && same; ++x, pixel += 3)
                same = screen.Pixel(origin.x + x, origin.y + y) == RGB(pixel[2], pixel[1], pixel[0]);
        }
        if (same)
            return name;
    }
    return "none";
}

// Runs an About box; the steps are queued by `steps` on the script before it opens, and the last
// one taps Close.
class AboutBoxTest : public ::testing::Test {
protected:
    // Runs after each test of the fixture, so a test that took the version block away does not
    // leave the next one without it.
    void TearDown() override { platform::testing::ResetModuleVersionBlock(); }

    // DoModal blocks until the box closes, so whatever a test wants to see must be queued before
    // and read inside a step, while the window exists. The closing tap is itself a queued call,
    // because the box has no window yet when the script is built. If a step fails or is left over,
    // the checks after DoModal report it.
    INT_PTR Run(DlgAbout& about, const std::function<void(platform::HeadlessScript&)>& steps)
    {
        platform::HeadlessScript script = screen().Script();
        steps(script);
        script.Call([&about] { TapWindow(GetDlgItem(about.m_hWnd, IDCANCEL)); });
        INT_PTR result = about.DoModal();
        EXPECT_TRUE(screen().ScriptDone());
        EXPECT_EQ(screen().ScriptFailure(), "");
        EXPECT_FALSE(screen().BlockedWithoutInput());
        return result;
    }

    platform::HeadlessScreen& screen() { return device->Screen(); }

    // Optional so that a test can throw this device away and build one with another screen size in
    // its place.
    std::optional<test_support::HeadlessDevice> device{std::in_place};
};

TEST_F(AboutBoxTest, TitleCarriesTheProductVersionOfTheVersionBlock)
{
    struct Case {
        const char* why;
        bool emptyBlock;
        const wchar_t* title;
    } cases[] = {
        {"the program's own block", false, L"Scrive-Lark v. 1.2.0.25"},
        {"no version block", true, L"Scrive-Lark v. "},
    };
    // The order matters: the empty block stays set until TearDown, so the case that reads the
    // program's own block must come first.
    for (const Case& c : cases) {
        if (c.emptyBlock)
            platform::testing::SetModuleVersionBlock(std::nullopt);
        DlgAbout about;
        std::wstring title, caption;
        INT_PTR result = Run(about, [&](platform::HeadlessScript& script) {
            script.Call([&] {
                title = TextOf(GetDlgItem(about.m_hWnd, IDC_ABOUT_TITLE));
                caption = TextOf(about.m_hWnd);
            });
        });
        EXPECT_EQ(result, IDCANCEL) << c.why;
        EXPECT_EQ(title, c.title) << c.why;
        EXPECT_EQ(caption, L"About Scrivelark") << c.why;
    }
}

// The looks stand one millisecond before and exactly on the edges at 4.0 s and 4.3 s, which pins
// the moment of change and not only the order. From then on each 300 ms step shows the next of
// four frames: 4.6 s gives frame 2, 4.9 s frame 3, 5.2 s frame 0 and 5.5 s frame 1.
TEST_F(AboutBoxTest, LogoStaysFourSecondsThenTheFramesFollowEvery300Milliseconds)
{
    DlgAbout about;
    std::vector<std::string> shown;
    auto look = [&] { shown.push_back(ShownPicture(screen(), about.m_hWnd)); };
    Run(about, [&](platform::HeadlessScript& script) {
        script
            .Call(look) // 0 s
            .AdvanceClock(3999)
            .Call(look) // just before the first tick
            .AdvanceClock(1)
            .Call(look) // 4.0 s: the first tick changes nothing
            .AdvanceClock(299)
            .Call(look) // 4.299 s
            .AdvanceClock(1)
            .Call(look) // 4.3 s: frame 1
            .AdvanceClock(300)
            .Call(look) // 4.6 s
            .AdvanceClock(300)
            .Call(look) // 4.9 s
            .AdvanceClock(300)
            .Call(look) // 5.2 s: frame 0 for the first time
            .AdvanceClock(300)
            .Call(look); // 5.5 s: round again
    });
    const std::vector<std::string> expected = {"logo",    "logo",    "logo",    "logo",   "frame 1",
                                               "frame 2", "frame 3", "frame 0", "frame 1"};
    EXPECT_EQ(shown, expected);
}

TEST_F(AboutBoxTest, CreditsNameTheRunningLibrariesAndAreReadOnlyButScrollable)
{
    DlgAbout about;
    std::wstring before, after;
    int firstLine = -1, scrolledLine = -1;
    LONG style = 0;
    HWND credits = nullptr;
    Run(about, [&](platform::HeadlessScript& script) {
        script
            .Call([&] {
                credits = GetDlgItem(about.m_hWnd, IDC_ABOUT_CREDITS);
                before = TextOf(credits);
                style = GetWindowLongW(credits, GWL_STYLE);
                // The tap gives the credits the focus, so the text and keys queued next go to them
                // and the test really tries to edit.
                TapWindow(credits);
            })
            .Text(L"typed")
            .Key(VK_BACK)
            .Key(VK_RETURN)
            .Call([&] {
                after = TextOf(credits);
                firstLine = static_cast<int>(SendMessageW(credits, EM_GETFIRSTVISIBLELINE, 0, 0));
                // The down arrow at the bottom of the credits' scroll bar.
                RECT r;
                GetWindowRect(credits, &r);
                int arrow = GetSystemMetrics(SM_CXVSCROLL);
                // The arrow is taken as a square in the corner, and the tap aims at its middle:
                // with a 16-pixel scroll bar and a right edge at 200, x is 200 - 1 - 8 = 191. The
                // -1 is there because a window rectangle's right and bottom edges lie just outside
                // the window.
                POINT down{r.right - 1 - arrow / 2, r.bottom - 1 - arrow / 2};
                // These taps are only queued here and take effect after this step returns, which
                // is why the scrolled line is read in a step of its own.
                for (int i = 0; i < 3; ++i) {
                    platform::QueueStylus(platform::StylusAction::Down, down);
                    platform::QueueStylus(platform::StylusAction::Up, down);
                }
            })
            .Call([&] { scrolledLine = static_cast<int>(SendMessageW(credits, EM_GETFIRSTVISIBLELINE, 0, 0)); });
    });
    EXPECT_NE(style & ES_READONLY, 0);
    EXPECT_EQ(after, before) << "typing changes nothing";
    EXPECT_EQ(firstLine, 0);
    EXPECT_GT(scrolledLine, 0) << "the scroll bar moves the credits";

    // The versions are those of the libraries loaded now, not of any fixed release.
    std::wstring png = std::wstring(L"PNG Library ") + Utf8ToWide(png_get_libpng_ver(nullptr)).GetString();
    // A backward search from position 0 can match only at the start, so this requires the libpng
    // entry to open the credits, not merely to occur in them.
    EXPECT_EQ(before.rfind(png + L"\r\nhttp://www.libpng.org/pub/png/libpng.html\r\n  Copyright", 0), 0u) << before;
    std::wstring zlib = std::wstring(L"\r\n\r\nzlib Library ") + Utf8ToWide(zlibVersion()).GetString() + L"\r\n";
    EXPECT_NE(before.find(zlib), std::wstring::npos) << before;
    for (const wchar_t* name : {L"\r\n\r\nlibjpeg-turbo ", L"\r\n\r\nTinyXML 2.", L"\r\n\r\nFreeType 2."})
        EXPECT_NE(before.find(name), std::wstring::npos) << name;
    EXPECT_EQ(before.find(L"SDL2"), std::wstring::npos) << "the headless screen uses no window library";
    EXPECT_EQ(before.find(L"1.4.1"), std::wstring::npos);
}

// An About box whose client area is 228 pixels wide, as a 156-unit box is on a small screen.
class NarrowAbout : public DlgAbout {
public:
    NarrowAbout() { m_bFullScreen = FALSE; }
    BOOL OnInitDialog() override
    {
        CRect window, client;
        GetWindowRect(&window);
        GetClientRect(&client);
        // Adds the frame's width, the difference between window and client, to 228: a 234-pixel
        // window with a 228-pixel client has a 6-pixel frame and stays at 234. The resize comes
        // before the base call so that the base class's own set-up finds the narrow box.
        SetWindowPos(nullptr, 0, 0, window.Width() - client.Width() + 228, window.Height(),
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        return DlgAbout::OnInitDialog();
    }
};

TEST_F(AboutBoxTest, LinkSpansTheClientAreaBelowTheCloseButton)
{
    NarrowAbout about;
    CRect client, link, logo;
    std::wstring address;
    Run(about, [&](platform::HeadlessScript& script) {
        script.Call([&] {
            about.GetClientRect(&client);
            CWnd* label = about.GetDlgItem(kLinkId);
            label->GetWindowRect(&link);
            about.ScreenToClient(&link);
            address = TextOf(label->m_hWnd);
            about.GetDlgItem(kLogoCtrlId)->GetWindowRect(&logo);
            about.ScreenToClient(&logo);
        });
    });
    ASSERT_EQ(client.Width(), 228);
    // The label is 10 vertical dialog units high, and 8 units make one base-unit height: with a
    // base height of 16 that is 16 * 10 / 8 = 20 pixels. It keeps 5 pixels from the left, right
    // and bottom edges, so it is 228 - 10 = 218 wide.
    int height = HIWORD(GetDialogBaseUnits()) * 10 / 8;
    EXPECT_EQ(link, CRect(5, client.Height() - height - 5, 5 + 218, client.Height() - 5));
    EXPECT_EQ(address, L"https://scrivelark.example.org/");
    EXPECT_EQ(logo.TopLeft(), CPoint(5, 5));
}

struct ScreenCase {
    int width;
    int height;
    const char* reference;
};

class AboutBoxScreenTest : public AboutBoxTest, public ::testing::WithParamInterface<ScreenCase> {};

// The credits' text, compared as text: it names the versions of the libraries the program runs
// with, so an update of one changes this expected text and no picture.
::testing::AssertionResult CreditsMatchReference(const std::string& path, const std::wstring& credits)
{
    std::string actual = WideToUtf8(credits.c_str()).GetString();
    std::ifstream in(path, std::ios::binary);
    // The variable is looked at only when the file cannot be opened, so an existing file is not
    // rewritten: to renew the expected credits, delete the file first, then run with the variable
    // set. Without the variable a missing file is a failure and not a silent pass.
    if (!in) {
        if (std::getenv("SCRIVELARK_UPDATE_REFERENCES")) {
            std::ofstream(path, std::ios::binary) << actual;
            return ::testing::AssertionSuccess();
        }
        return ::testing::AssertionFailure() << "no expected credits " << path;
    }
    std::string expected((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (expected == actual)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the credits differ from " << path << ":\n" << actual;
}

TEST_P(AboutBoxScreenTest, LooksAsBefore)
{
    const ScreenCase& c = GetParam();
    device.reset();
    device.emplace(c.width, c.height);
    DlgAbout about;
    ::testing::AssertionResult matches = ::testing::AssertionFailure();
    std::wstring credits;
    Run(about, [&](platform::HeadlessScript& script) {
        script.Call([&] {
            HWND box = GetDlgItem(about.m_hWnd, IDC_ABOUT_CREDITS);
            RECT creditsArea;
            GetWindowRect(box, &creditsArea);
            credits = TextOf(box);
            // The credits' rectangle is handed over to be left out of the picture comparison;
            // their text is taken here and compared below. Both need the open window, so both
            // happen in the script step.
            matches = test_support::ScreenMatchesReference(
                std::string(SCRIVELARK_TEST_DATA) + "/app/references/" + c.reference, 8, {creditsArea});
        });
    });
    // The result starts as a failure, so a run that never reached the look step cannot pass.
    EXPECT_TRUE(matches);
    EXPECT_TRUE(CreditsMatchReference(std::string(SCRIVELARK_TEST_DATA) + "/app/references/about_credits.txt",
                                      credits));
}

INSTANTIATE_TEST_SUITE_P(Screens, AboutBoxScreenTest,
                         ::testing::Values(ScreenCase{480, 640, "about_480x640.png"},
                                           ScreenCase{240, 320, "about_240x320.png"},
                                           // Less high than the template: Close stands above the link.
                                           ScreenCase{640, 480, "about_640x480.png"},
                                           ScreenCase{480, 272, "about_480x272.png"}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

} // namespace

// File > About on the running program: the File popup's About entry opens the About box with the
// program's title and version, the input-panel button shows while it is open, and Close ends it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/screen/host_screen.h"
#include "platform/win32.h"
#include "resources/resource.h"
#include "tests/support/recording_programs.h"
#include "tests/ui/program_fixture.h"

namespace {

using ui_test::MainFrame;
using ui_test::ProgramRun;

void QueueTap(POINT at)
{
    platform::QueueStylus(platform::StylusAction::Down, at);
    platform::QueueStylus(platform::StylusAction::Up, at);
}

POINT Middle(HWND window)
{
    RECT r;
    GetWindowRect(window, &r);
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

bool SipButtonShown() { return IsWindowVisible(FindWindowW(L"MS_SIPBUTTON", nullptr)) != FALSE; }

// Found by its title among the top-level windows, so null serves as the sign that the box is
// closed.
HWND AboutBox() { return FindWindowW(nullptr, L"About Scrivelark"); }

// Taps the toolbar's File cell, then the popup's fourth entry, About.
void ChooseFileAbout(platform::HeadlessScript& script)
{
    // Two steps are needed: the popup is there to be tapped only after the first tap has been
    // handled.
    script
        .Call([] {
            int x = 0, y = 0;
            MainFrame()->GetToolbarButtonPos(0, 0, &x, &y);
            CSize cell = MainFrame()->GetFileItemSize();
            QueueTap({x + cell.cx / 2, y + cell.cy / 2});
        })
        .Call([] {
            // The popup of five entries stands on the File cell: Open, Camera, Settings, About, Exit.
            int x = 0, y = 0;
            MainFrame()->GetToolbarButtonPos(0, 0, &x, &y);
            CSize item = MainFrame()->GetFileItemSize();
            // The popup's lower edge is at y, so its top is five entries higher and About starts
            // three entries below that. With y at 300 and entries 20 high, the top is 200, About
            // covers 260 to 280 and the tap lands at 270.
            QueueTap({x + item.cx / 2, y - 5 * item.cy + 3 * item.cy + item.cy / 2});
        });
}

struct ScreenCase {
    int width;
    int height;
};

class AboutCommand : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(AboutCommand, FileAboutShowsTheBoxWithTheInputPanelButtonAndCloseEndsIt)
{
    ProgramRun program(GetParam().width, GetParam().height);
    // Each flag starts with the opposite of what is expected at the end, so a step that never ran
    // makes the test fail.
    bool sipBefore = true, sipWhileOpen = false, sipAfter = true, boxAfter = true;
    std::wstring title;
    // The steps are only queued here and run inside program.Run(). They capture the locals above
    // by reference, which therefore have to outlive that call.
    platform::HeadlessScript script = program.Screen().Script();
    script
        .Answer(IDOK) // "No Config file. Using Default" on a fresh device
        .Call([&] { sipBefore = SipButtonShown(); });
    ChooseFileAbout(script);
    script
        .Call([&] {
            HWND box = AboutBox();
            // Inside a lambda this leaves only the current step; the later steps and the checks
            // after Run still take place.
            ASSERT_NE(box, nullptr);
            wchar_t text[100] = {};
            GetDlgItemTextW(box, IDC_ABOUT_TITLE, text, 100);
            title = text;
            sipWhileOpen = SipButtonShown();
            // The tap is only queued, so its effect is read in the next step, after the program
            // has handled it.
            QueueTap(Middle(GetDlgItem(box, IDCANCEL)));
        })
        .Call([&] {
            sipAfter = SipButtonShown();
            boxAfter = AboutBox() != nullptr;
            // Ends the program, so that Run can return and the checks below are reached.
            ui_test::PostExit();
        });
    EXPECT_EQ(program.Run(), 0);
    // These two checks tell a script that failed or stopped early from a program that behaved
    // wrongly.
    EXPECT_EQ(program.Screen().ScriptFailure(), "");
    EXPECT_TRUE(program.Screen().ScriptDone());
    EXPECT_FALSE(sipBefore);
    EXPECT_EQ(title, L"Scrive-Lark v. 1.2.0.25");
    EXPECT_TRUE(sipWhileOpen);
    EXPECT_FALSE(sipAfter);
    EXPECT_FALSE(boxAfter);
}

// Runs the test on a large and a small screen, since the tap points depend on the layout. The
// names come out as 480x640 and 240x320, using only characters that GoogleTest allows.
INSTANTIATE_TEST_SUITE_P(Program, AboutCommand, ::testing::Values(ScreenCase{480, 640}, ScreenCase{240, 320}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

TEST(AboutLink, TapOnTheLinkOpensItsAddressInTheDesktopsBrowser)
{
    test_support::RecordingPrograms programs({"xdg-open"});
    ProgramRun program;
    platform::HeadlessScript script = program.Screen().Script();
    script.Answer(IDOK);
    ChooseFileAbout(script);
    script
        .Call([] {
            RECT link;
            GetWindowRect(GetDlgItem(AboutBox(), 2001), &link);
            QueueTap({link.left + 20, (link.top + link.bottom) / 2});
        })
        .Call([] { QueueTap(Middle(GetDlgItem(AboutBox(), IDCANCEL))); })
        .Call([] { ui_test::PostExit(); });
    EXPECT_EQ(program.Run(), 0);
    EXPECT_EQ(program.Screen().ScriptFailure(), "");
    // One inner list stands for one start. The comparison thus also fails on a second start of the
    // browser or on an extra argument.
    const std::vector<std::vector<std::string>> expected = {{"https://scrivelark.example.org/"}};
    EXPECT_EQ(programs.Calls("xdg-open"), expected);
}

} // namespace

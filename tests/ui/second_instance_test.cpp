// A second start of the program on the device root of a running one: it brings the running
// program's window to the front and ends before it starts anything of its own. Both starts run in
// this one process, the second from inside the first one's message loop, as the framework's main
// is entered by a second launcher on the device.
#include <gtest/gtest.h>

#include "platform/message_box/message_box_script.h"
#include "settings/Settings.h"
#include "tests/ui/program_steps.h"

namespace {

using namespace ui_test;

TEST(SecondStart, BringsTheFirstWindowForwardAndEndsBeforeInitInstance)
{
    ProgramRun program;
    PlantSettings(program);
    platform::ClearRecordedMessageBoxes();
    HWND first = nullptr;
    CSettings* firstSettings = nullptr;
    HWND other = nullptr;
    bool minimisedBefore = false;
    int secondResult = -1;
    HWND mainAfterSecond = nullptr;
    CSettings* settingsAfterSecond = nullptr;
    bool minimisedAfter = true;
    HWND foregroundAfter = nullptr;
    program.Screen()
        .Script()
        .Call([&] {
            first = MainFrame()->m_hWnd;
            firstSettings = GetSettings();
            // The user left the program minimised and went on in another window.
            ::ShowWindow(first, SW_MINIMIZE);
            other = ::CreateWindowExW(0, L"STATIC", L"other", WS_POPUP | WS_VISIBLE, 0, 26, 480, 614, nullptr, nullptr,
                                      nullptr, nullptr);
            ::SetForegroundWindow(other);
            minimisedBefore = ::IsIconic(first) != FALSE;
        })
        .Call([&] {
            secondResult = AfxWinMain();
            // InitInstance would have made a new frame and a new settings record.
            mainAfterSecond = AfxGetMainWnd() != nullptr ? AfxGetMainWnd()->m_hWnd : nullptr;
            settingsAfterSecond = GetSettings();
        })
        // The first program's loop carries out the request to come forward.
        .Call([&] {
            minimisedAfter = ::IsIconic(first) != FALSE;
            foregroundAfter = ::GetForegroundWindow();
            ::DestroyWindow(other);
            PostExit();
        });
    EXPECT_EQ(program.Run(), 0);
    ExpectRanThrough(program);
    EXPECT_TRUE(minimisedBefore);
    EXPECT_EQ(secondResult, 0);
    EXPECT_EQ(mainAfterSecond, first);
    EXPECT_EQ(settingsAfterSecond, firstSettings);
    EXPECT_FALSE(minimisedAfter);
    EXPECT_EQ(foregroundAfter, first);
    // No box of a start (settings, messaging) was shown by the second one.
    EXPECT_TRUE(platform::RecordedMessageBoxes().empty());
}

} // namespace

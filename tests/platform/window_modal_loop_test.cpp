// Nested modal loops driven as a user drives them: the headless screen's script acts each time a
// loop waits for input, so a test queues its steps and then starts the command that opens the loops.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/message_box/message_box_script.h"
#include "platform/message_box/screen_message_box.h"
#include "platform/window/modal_loop.h"
#include "platform/window/window_hooks.h"
#include "tests/platform/window_test_support.h"
#include "tests/support/headless_device.h"

namespace {

constexpr UINT kCommand = 100;
constexpr RECT kFrame{0, 26, 480, 640};
constexpr RECT kOuter{40, 100, 440, 400};
constexpr RECT kInner{80, 150, 400, 300};
constexpr POINT kInOuter{60, 380}; // inside the outer window, outside the inner one
constexpr POINT kInInner{240, 200};

bool IsMessageBoxWindow(HWND window)
{
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    return std::wstring(name) == L"ScrivelarkMessageBox";
}

// Messages to a message box that passed the pre-translate hook, and the loop depth they came at.
int g_boxMessagesSeen = 0;
int g_boxLoopDepth = 0;
bool CountBoxMessages(MSG* msg)
{
    if (msg->hwnd && IsMessageBoxWindow(msg->hwnd)) {
        ++g_boxMessagesSeen;
        g_boxLoopDepth = platform::ModalLoopDepth();
    }
    return false;
}

class ModalLoops : public test_support::HeadlessDeviceTest {
protected:
    void SetUp() override
    {
        window_test::RegisterRecorders();
        previousPresenter = platform::SetMessageBoxPresenter(platform::ShowMessageBoxOnScreen);
        previousHook = platform::SetPreTranslateHook(CountBoxMessages);
        g_boxMessagesSeen = 0;
        g_boxLoopDepth = 0;
        frame = window_test::MakeTopLevel(kFrame);
        screen.RunUntilIdle();
    }
    void TearDown() override
    {
        window_test::SetHandler(nullptr);
        platform::SetPreTranslateHook(previousHook);
        platform::SetMessageBoxPresenter(previousPresenter);
        HeadlessDeviceTest::TearDown();
    }

    // Runs a modal loop over a new window until `done`, disabling the owner meanwhile, as a dialog
    // does; returns how the loop ended.
    platform::ModalLoopEnd RunWindowLoop(HWND owner, RECT rect, HWND* made, const bool& done)
    {
        *made = window_test::MakeTopLevel(rect);
        EnableWindow(owner, FALSE);
        platform::ModalLoopOptions loop;
        loop.done = [&] { return done; };
        platform::ModalLoopEnd end = platform::RunModalLoop(loop);
        EnableWindow(owner, TRUE);
        DestroyWindow(*made);
        return end;
    }

    // Starts the command as a menu would: posted, then handled by the test's pump.
    void RunCommand()
    {
        PostMessageW(frame, WM_COMMAND, kCommand, 0);
        screen.RunUntilIdle();
    }

    platform::MessageBoxPresenter previousPresenter;
    platform::PreTranslateHook previousHook = nullptr;
    HWND frame = nullptr;
};

TEST_F(ModalLoops, AQuestionInsideADialogInsideACommandIsAnsweredByTappingItsButtons)
{
    // The command opens a dialog; a tap in the dialog asks a question on the screen; "Yes" closes
    // the dialog, "No" keeps it open.
    HWND dialog = nullptr;
    bool closeDialog = false;
    std::vector<int> answers;
    bool commandReturned = false;
    window_test::SetHandler([&](HWND w, UINT m, WPARAM wp, LPARAM, LRESULT*) {
        if (w == frame && m == WM_COMMAND && wp == kCommand) {
            RunWindowLoop(frame, kOuter, &dialog, closeDialog);
            commandReturned = true;
            return true;
        }
        if (w == dialog && m == WM_LBUTTONUP) {
            int answer = MessageBoxW(dialog, L"Discard the note?", L"Scrivelark", MB_YESNO);
            answers.push_back(answer);
            closeDialog = answer == IDYES;
            return true;
        }
        return false;
    });

    screen.Script().Tap(kInOuter).Answer(IDNO).Tap(kInOuter).Answer(IDYES);
    RunCommand();

    EXPECT_TRUE(commandReturned);
    EXPECT_EQ(answers, (std::vector<int>{IDNO, IDYES}));
    EXPECT_TRUE(screen.ScriptDone());
    EXPECT_EQ(screen.ScriptFailure(), "");
    EXPECT_FALSE(screen.BlockedWithoutInput());
    // The box's own loop ran the pre-translate hook, two loops deep.
    EXPECT_GT(g_boxMessagesSeen, 0);
    EXPECT_EQ(g_boxLoopDepth, 2);
    ASSERT_EQ(platform::RecordedMessageBoxes().size(), 2u);
    EXPECT_EQ(platform::RecordedMessageBoxes()[0].request.owner, dialog);
    EXPECT_TRUE(IsWindowEnabled(frame));
    EXPECT_FALSE(IsWindow(dialog));
    EXPECT_EQ(FindWindowW(L"ScrivelarkMessageBox", nullptr), nullptr);
}

TEST_F(ModalLoops, LoopsTwoDeepEndInnerFirstAndInputGoesToTheInnermost)
{
    HWND outer = nullptr, inner = nullptr;
    bool closeOuter = false, closeInner = false;
    std::vector<std::string> events;
    window_test::SetHandler([&](HWND w, UINT m, WPARAM wp, LPARAM, LRESULT*) {
        if (w == frame && m == WM_COMMAND && wp == kCommand) {
            RunWindowLoop(frame, kOuter, &outer, closeOuter);
            events.push_back("outer ended");
            return true;
        }
        if (w == outer && m == WM_LBUTTONUP) {
            if (inner) { // the second tap on the outer window closes it
                closeOuter = true;
                return true;
            }
            events.push_back("outer tapped at depth " + std::to_string(platform::ModalLoopDepth()));
            RunWindowLoop(outer, kInner, &inner, closeInner);
            events.push_back("inner ended");
            return true;
        }
        if (w == inner && m == WM_KEYDOWN && wp == VK_ESCAPE) {
            events.push_back("inner got Escape at depth " + std::to_string(platform::ModalLoopDepth()));
            closeInner = true;
            return true;
        }
        return false;
    });
    screen.Script()
        .Tap(kInOuter)
        .Tap(kInOuter) // the outer window is disabled while the inner loop runs: nothing happens
        .Call([&] { SetFocus(inner); })
        .Key(VK_ESCAPE)
        .Tap(kInOuter);
    RunCommand();

    EXPECT_EQ(events,
              (std::vector<std::string>{"outer tapped at depth 1", "inner got Escape at depth 2", "inner ended",
                                        "outer ended"}));
    EXPECT_TRUE(screen.ScriptDone());
    EXPECT_FALSE(screen.BlockedWithoutInput());
    EXPECT_EQ(platform::ModalLoopDepth(), 0);
}

TEST_F(ModalLoops, AQuitInsideTheInnerLoopEndsEveryLoopAndReachesTheOutermostPump)
{
    HWND outer = nullptr, inner = nullptr;
    bool never = false;
    std::vector<bool> quits;
    window_test::SetHandler([&](HWND w, UINT m, WPARAM wp, LPARAM, LRESULT*) {
        if (w == frame && m == WM_COMMAND && wp == kCommand) {
            quits.push_back(RunWindowLoop(frame, kOuter, &outer, never).quit);
            return true;
        }
        if (w == outer && m == WM_LBUTTONUP) {
            quits.push_back(RunWindowLoop(outer, kInner, &inner, never).quit);
            return true;
        }
        return false;
    });
    screen.Script().Tap(kInOuter).Call([] { PostQuitMessage(7); });
    RunCommand();

    EXPECT_EQ(quits, (std::vector<bool>{true, true})) << "the inner loop ends first, then the outer one";
    EXPECT_TRUE(screen.QuitRequested());
    EXPECT_EQ(screen.ExitCode(), 7);
    EXPECT_FALSE(screen.BlockedWithoutInput());
}

TEST_F(ModalLoops, ClockKeysAndTextStepsReachTheLoopThatWaits)
{
    // A timer in the dialog fires at its own moments while the script moves the clock; keys and
    // typed text reach the dialog's focused window.
    HWND dialog = nullptr;
    bool close = false;
    std::vector<DWORD> timerTimes;
    std::wstring typed;
    DWORD opened = 0;
    window_test::SetHandler([&](HWND w, UINT m, WPARAM wp, LPARAM, LRESULT*) {
        if (w == frame && m == WM_COMMAND && wp == kCommand) {
            RunWindowLoop(frame, kOuter, &dialog, close);
            return true;
        }
        if (w == dialog && m == WM_TIMER)
            timerTimes.push_back(GetTickCount() - opened);
        if (w == dialog && m == WM_CHAR)
            typed += static_cast<wchar_t>(wp);
        if (w == dialog && m == WM_KEYDOWN && wp == VK_RETURN)
            close = true;
        return false;
    });
    screen.Script()
        .Call([&] {
            opened = GetTickCount();
            SetTimer(dialog, 1, 500, nullptr);
            SetFocus(dialog);
        })
        .AdvanceClock(1200)
        .Key('A', L'a')
        .Text(L"é1")
        .Key(VK_RETURN);
    RunCommand();

    EXPECT_EQ(timerTimes, (std::vector<DWORD>{500, 1000}));
    EXPECT_EQ(typed, L"aé1") << "Enter closes the dialog before its character is taken";
    EXPECT_TRUE(close);
    EXPECT_TRUE(screen.ScriptDone());
}

TEST_F(ModalLoops, AScriptThatRunsOutOrCannotBeDoneEndsTheLoopInsteadOfHanging)
{
    struct Case {
        const char* why;
        bool answerWithoutBox;
        bool blocked;
        bool failure;
    } cases[] = {
        {"no step left while the dialog waits", false, true, false},
        {"an answer when no box is open", true, true, true},
    };
    for (const Case& c : cases) {
        HWND dialog = nullptr;
        bool never = false;
        platform::ModalLoopEnd end;
        window_test::SetHandler([&](HWND w, UINT m, WPARAM wp, LPARAM, LRESULT*) {
            if (w == frame && m == WM_COMMAND && wp == kCommand) {
                end = RunWindowLoop(frame, kOuter, &dialog, never);
                return true;
            }
            return false;
        });
        screen.ForgetBlockedWait();
        screen.ClearScript();
        screen.Script().Tap(kInOuter);
        if (c.answerWithoutBox)
            screen.Script().Answer(IDYES).Tap(kInOuter);
        RunCommand();
        EXPECT_TRUE(end.quit) << c.why;
        EXPECT_EQ(screen.BlockedWithoutInput(), c.blocked) << c.why;
        EXPECT_EQ(!screen.ScriptFailure().empty(), c.failure) << c.why << ": " << screen.ScriptFailure();
        EXPECT_TRUE(screen.ScriptDone()) << c.why;
        EXPECT_TRUE(IsWindowEnabled(frame)) << c.why;
    }
    screen.ForgetBlockedWait();
}

} // namespace

// The headless screen: the device screen for tests. It starts the screen at a known size, takes
// stylus and key input as a person gives it, runs the message loop until nothing is left to do,
// moves a clock that only the test advances (timers fire from it), and shows the screen as pixels.
// Message boxes are answered from the script in platform/message_box/message_box_script.h, or shown on
// the screen when a test installs ShowMessageBoxOnScreen as the presenter.
//
// Driving nested modal loops. A command that opens a modal loop (a dialog, a message box, a popup
// menu, a question inside a dialog inside a command) returns only once that loop ends, so a test
// cannot act after calling it. Instead the test queues a script of steps first and then starts the
// command. Each time a loop of the program waits for input (its queue is empty and the idle step
// has run: HostBackend::WaitForInput), the screen takes the next step, performs it and lets the
// loop go on; a step that opens another loop is followed by the next step inside that loop. No
// thread and no sleep is involved: the steps run on the program's own thread, one per wait.
//
//     screen.Script().Tap(okButton).Text(L"note").Key(VK_RETURN);  // inside the dialog
//     screen.Script().Answer(IDYES);     // taps "Yes" on the question the dialog asks
//     screen.Tap(menuEntry);             // the command runs its dialog; the steps close it
//     EXPECT_TRUE(screen.ScriptDone());
//     EXPECT_EQ(screen.ScriptFailure(), "");
//
// When the script is empty and a loop waits, the wait handler (SetWaitHandler) may act; without
// one the loop gets WM_QUIT and BlockedWithoutInput says so, so a test that gives too few steps
// fails instead of hanging. A step that cannot be done (Answer without such a button) ends the
// wait the same way and ScriptFailure says why.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/screen/host_screen.h"
#include "platform/win32_window.h"

namespace platform {

// One step of a script; see HeadlessScript for what each does.
struct ScriptStep {
    enum class Kind { Press, MoveTo, Release, Tap, Key, Text, AdvanceClock, Answer, CloseWindow, Minimise, Call };
    Kind kind = Kind::Call;
    POINT at{};
    UINT virtualKey = 0;
    wchar_t character = 0;
    std::wstring text;
    std::uint32_t ms = 0;
    int answer = 0;
    std::function<void()> call;
};

// Appends steps to a headless screen's script; every call is one step, taken at one wait.
class HeadlessScript {
public:
    explicit HeadlessScript(std::deque<ScriptStep>& steps) : m_steps(steps) {}

    // Stylus input in screen coordinates; Tap is a press and a release at one point.
    HeadlessScript& Press(POINT at);
    HeadlessScript& MoveTo(POINT to);
    HeadlessScript& Release(POINT at);
    HeadlessScript& Tap(POINT at);
    // A key pressed and let go; character is what it types (0: what the key itself types).
    HeadlessScript& Key(UINT virtualKey, wchar_t character = 0);
    // Characters typed as text input (WM_CHAR each), as a soft keyboard gives them.
    HeadlessScript& Text(const std::wstring& text);
    // Moves the clock forward; a timer that falls due on the way fires at its moment, in the loop
    // that waits, and the rest of the advance follows at the next wait.
    HeadlessScript& AdvanceClock(std::uint32_t ms);
    // Taps the button that gives `answer` on the message box shown on the screen.
    HeadlessScript& Answer(int answer);
    // What the real window's close button and its minimise button do (platform/host/close_request.h).
    HeadlessScript& CloseWindow();
    HeadlessScript& Minimise();
    // Runs the callback (it may look at the screen, queue input or post messages).
    HeadlessScript& Call(std::function<void()> callback);

private:
    HeadlessScript& Add(ScriptStep step);
    HeadlessScript& AddAt(ScriptStep::Kind kind, POINT at);
    std::deque<ScriptStep>& m_steps;
};

class HeadlessScreen final : public HostBackend {
public:
    // Starts the screen; StopScreen runs when the object goes.
    explicit HeadlessScreen(int width = 480, int height = 640);
    ~HeadlessScreen() override;
    HeadlessScreen(const HeadlessScreen&) = delete;
    HeadlessScreen& operator=(const HeadlessScreen&) = delete;

    bool Started() const { return m_started; }

    // Stylus input in screen coordinates. Each call queues the input and then runs the message loop
    // until idle, as the device would between a person's movements.
    void Tap(POINT at);
    void Press(POINT at);
    void MoveTo(POINT to);
    void Release(POINT at);
    // Press at from, then moves in steps toward to (as a hand moves), then release at to.
    void Drag(POINT from, POINT to, int steps = 8);
    // A key pressed and let go; character is what it types (0: what the key itself types).
    void Key(UINT virtualKey, wchar_t character = 0);
    // Characters typed as text input (WM_CHAR each, to the focus window), as a soft keyboard gives them.
    void Type(const std::wstring& text);
    void KeyDown(UINT virtualKey, wchar_t character = 0);
    void KeyUp(UINT virtualKey);

    // Moves the clock forward; timers that fall due on the way fire at their moments, each time
    // after the messages before them are handled.
    void AdvanceClock(std::uint32_t ms);

    // Takes and dispatches messages until none is left (paint and due timers included). Returns
    // the number dispatched. Stops at WM_QUIT, which QuitRequested then reports.
    int RunUntilIdle();
    bool QuitRequested() const { return m_quit; }
    int ExitCode() const { return m_exitCode; }

    // A message loop of the program (a modal loop) waits for input the test has not given yet: the
    // handler may queue input and return true; without one, or when it returns false, the loop
    // gets WM_QUIT and BlockedWithoutInput reports it.
    void SetWaitHandler(std::function<bool(int timeoutMs)> handler) { m_waitHandler = std::move(handler); }
    bool BlockedWithoutInput() const { return m_blocked; }
    void ForgetBlockedWait() { m_blocked = false; }

    // The script of steps taken one at each wait for input (see the top of this file).
    HeadlessScript Script() { return HeadlessScript(m_script); }
    bool ScriptDone() const { return m_script.empty(); }
    std::size_t StepsLeft() const { return m_script.size(); }
    // Why a step could not be done (empty when every step was); the rest of the script is dropped.
    const std::string& ScriptFailure() const { return m_scriptFailure; }
    void ClearScript();

    COLORREF Pixel(int x, int y) const;
    ScreenPixels Pixels() const;
    int PresentCount() const { return m_presents; }

    // HostBackend.
    std::uint64_t NowMs() override { return m_now; }
    void Present(const std::vector<RECT>& dirty) override;
    bool WaitForInput(int timeoutMs) override;
    bool ClockRunsItself() const override { return false; }

private:
    bool m_started = false;
    std::atomic<std::uint64_t> m_now{1000}; // read by threads that post
    bool m_quit = false;
    int m_exitCode = 0;
    bool m_blocked = false;
    int m_presents = 0;
    std::function<bool(int)> m_waitHandler;
    std::deque<ScriptStep> m_script;
    std::string m_scriptFailure;

    bool RunScriptStep();
};

} // namespace platform

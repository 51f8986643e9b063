/*
 * Drives the device screen for tests through two routes that end in the same message queue. Direct
 * calls such as Tap or Key queue input and run the message loop themselves until it is idle.
 * Script steps, appended through HeadlessScript to the deque this screen owns, run only when a
 * loop calls WaitForInput; they just queue their input, because the waiting loop is the one that
 * will handle it. Time stands still except where AdvanceClock or its script step moves m_now.
 */
#include "platform/host/headless_screen.h"

#include <string>

#include "platform/host/close_request.h"
#include "platform/message_box/screen_message_box.h"
#include "platform/system_controls/register_controls.h"

#include "platform/window/modal_loop.h"
#include "platform/window/window_manager.h"

namespace platform {
namespace {

// The key code that carries typed text without a key of its own (the platform's VK_PACKET).
constexpr UINT kTextInputKey = 0xE7;

// A step that gives no input may still have changed what the waiting loop waits for (its end
// condition): an empty message makes the loop come around and look.
void ComeAround() { PostMessageW(nullptr, WM_NULL, 0, 0); }

} // namespace

HeadlessScreen::HeadlessScreen(int width, int height)
{
    InstallSystemControls();
    m_started = StartScreen(width, height, this);
    // The shell's windows show from the start, as on the device.
    if (m_started)
        RunUntilIdle();
}

HeadlessScreen::~HeadlessScreen()
{
    // Another backend may have been started since; stopping then would take down its screen
    // instead of ours.
    if (m_started && Wm().backend == this)
        StopScreen();
}

int HeadlessScreen::RunUntilIdle()
{
    // A window that never validates its update area would repaint forever; the cap turns that
    // fault into a failing test instead of a hang.
    constexpr int kLimit = 200000;
    // Counts over all rounds of the outer loop, so the cap also ends idle steps that keep queueing
    // work. WM_QUIT itself is not counted.
    int handled = 0;
    MSG msg;
    for (;;) {
        while (handled < kLimit && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                m_quit = true;
                m_exitCode = static_cast<int>(msg.wParam);
                // Leaves only the inner loop; the m_quit test below ends the outer one before any
                // idle step runs.
                break;
            }
            ++handled;
            ProcessMessage(&msg);
        }
        if (m_quit || handled >= kLimit)
            break;
        // The same idle step as every loop's; it may queue more work.
        RunIdleSteps();
        // Looks without removing, so a message the idle steps caused is left for the inner loop to
        // count and dispatch.
        if (!PeekMessageW(nullptr, nullptr, 0, 0, PM_NOREMOVE))
            break;
    }
    QueueWentIdle();
    return handled;
}

void HeadlessScreen::Tap(POINT at)
{
    Press(at);
    Release(at);
}

void HeadlessScreen::Press(POINT at)
{
    QueueStylus(StylusAction::Down, at);
    RunUntilIdle();
}

void HeadlessScreen::MoveTo(POINT to)
{
    QueueStylus(StylusAction::Move, to);
    RunUntilIdle();
}

void HeadlessScreen::Release(POINT at)
{
    QueueStylus(StylusAction::Up, at);
    RunUntilIdle();
}

void HeadlessScreen::Drag(POINT from, POINT to, int steps)
{
    Press(from);
    // Fewer than one step counts as one, which also keeps the division below from dividing by
    // zero.
    steps = steps < 1 ? 1 : steps;
    for (int i = 1; i <= steps; ++i) {
        // Multiplies before dividing so that short distances are not lost: from x 10 to x 50 in 8
        // steps gives 15, 20 and so on. The last step has i equal to steps and lands exactly on
        // the end point, where the release follows.
        POINT p{from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps};
        MoveTo(p);
    }
    Release(to);
}

void HeadlessScreen::Key(UINT virtualKey, wchar_t character)
{
    KeyDown(virtualKey, character);
    KeyUp(virtualKey);
}

void HeadlessScreen::Type(const std::wstring& text)
{
    // The whole text is queued before the loop runs, unlike Key, which lets the program go idle
    // between press and release.
    for (wchar_t c : text) {
        QueueKey(kTextInputKey, true, c);
        QueueKey(kTextInputKey, false);
    }
    RunUntilIdle();
}

void HeadlessScreen::KeyDown(UINT virtualKey, wchar_t character)
{
    QueueKey(virtualKey, true, character);
    RunUntilIdle();
}

void HeadlessScreen::KeyUp(UINT virtualKey)
{
    QueueKey(virtualKey, false);
    RunUntilIdle();
}

void HeadlessScreen::AdvanceClock(std::uint32_t ms)
{
    // The end is fixed before any message runs. With the clock at 1000, an advance of 500 and a
    // timer every 200, the loop below stops at 1200 and 1400, finds 1600 past the end, and the
    // clock is then set to 1500.
    std::uint64_t target = m_now + ms;
    RunUntilIdle();
    for (;;) {
        int wait = MillisecondsToNextTimer();
        // A negative wait means no timer is running. A timer due exactly at the target still fires
        // inside the loop.
        if (wait < 0 || m_now + static_cast<std::uint64_t>(wait) > target)
            break;
        m_now += static_cast<std::uint64_t>(wait);
        RunUntilIdle();
        // After a quit the clock stays at the moment of the quit and does not go on to the target.
        if (m_quit)
            return;
    }
    m_now = target;
    RunUntilIdle();
}

COLORREF HeadlessScreen::Pixel(int x, int y) const { return GetScreenPixel(x, y); }

ScreenPixels HeadlessScreen::Pixels() const { return GetScreenPixels(); }

void HeadlessScreen::Present(const std::vector<RECT>&) { ++m_presents; }

bool HeadlessScreen::WaitForInput(int timeoutMs)
{
    // While steps remain the wait handler is not asked, even when a step fails.
    if (!m_script.empty())
        return RunScriptStep();
    if (m_waitHandler && m_waitHandler(timeoutMs))
        return true;
    m_blocked = true;
    return false;
}

void HeadlessScreen::ClearScript()
{
    m_script.clear();
    m_scriptFailure.clear();
}

// Takes the next step. The input it gives waits in the queue for the loop that is waiting now.
bool HeadlessScreen::RunScriptStep()
{
    // Taken out of the deque before it is performed: a Call step may open a loop that waits and
    // comes back here for the next step, or may add steps itself.
    ScriptStep step = std::move(m_script.front());
    m_script.pop_front();
    switch (step.kind) {
    case ScriptStep::Kind::Press:
        QueueStylus(StylusAction::Down, step.at);
        break;
    case ScriptStep::Kind::MoveTo:
        QueueStylus(StylusAction::Move, step.at);
        break;
    case ScriptStep::Kind::Release:
        QueueStylus(StylusAction::Up, step.at);
        break;
    case ScriptStep::Kind::Tap:
        QueueStylus(StylusAction::Down, step.at);
        QueueStylus(StylusAction::Up, step.at);
        break;
    case ScriptStep::Kind::Key:
        QueueKey(step.virtualKey, true, step.character);
        QueueKey(step.virtualKey, false);
        break;
    case ScriptStep::Kind::Text:
        for (wchar_t c : step.text) {
            QueueKey(kTextInputKey, true, c);
            QueueKey(kTextInputKey, false);
        }
        break;
    case ScriptStep::Kind::AdvanceClock: {
        int wait = MillisecondsToNextTimer();
        // With 500 to go and a timer due in 200, the clock moves 200 and a step of 300 goes back
        // to the front, ahead of the later steps. A timer due exactly at the end takes the other
        // branch, as does having no timer.
        if (wait >= 0 && static_cast<std::uint32_t>(wait) < step.ms) {
            // Stop at the timer; the rest of the advance is the next step.
            m_now += static_cast<std::uint64_t>(wait);
            step.ms -= static_cast<std::uint32_t>(wait);
            m_script.push_front(std::move(step));
        } else {
            m_now += step.ms;
            ComeAround();
        }
        break;
    }
    case ScriptStep::Kind::Answer: {
        POINT at{};
        // Later steps were written for what follows the answer, so a missing button drops them all
        // and ends the wait as blocked.
        if (!MessageBoxButtonCentre(step.answer, &at)) {
            m_scriptFailure = "no message box on the screen has a button for answer " + std::to_string(step.answer);
            m_script.clear();
            m_blocked = true;
            return false;
        }
        QueueStylus(StylusAction::Down, at);
        QueueStylus(StylusAction::Up, at);
        break;
    }
    case ScriptStep::Kind::CloseWindow:
        RequestProgramClose();
        break;
    case ScriptStep::Kind::Minimise:
        if (HWND main = ProgramMainWindow())
            ShowWindow(main, SW_MINIMIZE);
        ComeAround();
        break;
    case ScriptStep::Kind::Call:
        // Calling an empty std::function would throw, so a step without a callback only makes the
        // loop come around.
        if (step.call)
            step.call();
        ComeAround();
        break;
    }
    return true;
}

// Writes straight into the screen's own deque, so a step counts as soon as it is added and the
// temporary that Script returns may go at once. The screen must outlive the builder.
HeadlessScript& HeadlessScript::Add(ScriptStep step)
{
    m_steps.push_back(std::move(step));
    return *this;
}

HeadlessScript& HeadlessScript::AddAt(ScriptStep::Kind kind, POINT at)
{
    ScriptStep step;
    step.kind = kind;
    step.at = at;
    return Add(std::move(step));
}

HeadlessScript& HeadlessScript::Press(POINT at) { return AddAt(ScriptStep::Kind::Press, at); }
HeadlessScript& HeadlessScript::MoveTo(POINT to) { return AddAt(ScriptStep::Kind::MoveTo, to); }
HeadlessScript& HeadlessScript::Release(POINT at) { return AddAt(ScriptStep::Kind::Release, at); }
HeadlessScript& HeadlessScript::Tap(POINT at) { return AddAt(ScriptStep::Kind::Tap, at); }

HeadlessScript& HeadlessScript::Key(UINT virtualKey, wchar_t character)
{
    ScriptStep step;
    step.kind = ScriptStep::Kind::Key;
    step.virtualKey = virtualKey;
    step.character = character;
    return Add(std::move(step));
}

HeadlessScript& HeadlessScript::Text(const std::wstring& text)
{
    ScriptStep step;
    step.kind = ScriptStep::Kind::Text;
    step.text = text;
    return Add(std::move(step));
}

HeadlessScript& HeadlessScript::AdvanceClock(std::uint32_t ms)
{
    ScriptStep step;
    step.kind = ScriptStep::Kind::AdvanceClock;
    step.ms = ms;
    return Add(std::move(step));
}

HeadlessScript& HeadlessScript::Answer(int answer)
{
    ScriptStep step;
    step.kind = ScriptStep::Kind::Answer;
    step.answer = answer;
    return Add(std::move(step));
}

HeadlessScript& HeadlessScript::CloseWindow()
{
    ScriptStep step;
    step.kind = ScriptStep::Kind::CloseWindow;
    return Add(std::move(step));
}

HeadlessScript& HeadlessScript::Minimise()
{
    ScriptStep step;
    step.kind = ScriptStep::Kind::Minimise;
    return Add(std::move(step));
}

// The callback is kept until its step is taken, so whatever it captures by reference must still
// exist then.
HeadlessScript& HeadlessScript::Call(std::function<void()> callback)
{
    ScriptStep step;
    step.kind = ScriptStep::Kind::Call;
    step.call = std::move(callback);
    return Add(std::move(step));
}

} // namespace platform

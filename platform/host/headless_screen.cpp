#include "platform/host/headless_screen.h"

#include "platform/window/modal_loop.h"
#include "platform/window/window_manager.h"

namespace platform {

HeadlessScreen::HeadlessScreen(int width, int height)
{
    m_started = StartScreen(width, height, this);
    // The shell's windows show from the start, as on the device.
    if (m_started)
        RunUntilIdle();
}

HeadlessScreen::~HeadlessScreen()
{
    if (m_started && Wm().backend == this)
        StopScreen();
}

int HeadlessScreen::RunUntilIdle()
{
    // A window that never validates its update area would repaint forever; the cap turns that
    // fault into a failing test instead of a hang.
    constexpr int kLimit = 200000;
    int handled = 0;
    MSG msg;
    for (;;) {
        while (handled < kLimit && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                m_quit = true;
                m_exitCode = static_cast<int>(msg.wParam);
                break;
            }
            ++handled;
            ProcessMessage(&msg);
        }
        if (m_quit || handled >= kLimit)
            break;
        // The same idle step as every loop's; it may queue more work.
        RunIdleSteps();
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
    steps = steps < 1 ? 1 : steps;
    for (int i = 1; i <= steps; ++i) {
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
    std::uint64_t target = m_now + ms;
    RunUntilIdle();
    for (;;) {
        int wait = MillisecondsToNextTimer();
        if (wait < 0 || m_now + static_cast<std::uint64_t>(wait) > target)
            break;
        m_now += static_cast<std::uint64_t>(wait);
        RunUntilIdle();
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
    if (m_waitHandler && m_waitHandler(timeoutMs))
        return true;
    m_blocked = true;
    return false;
}

} // namespace platform

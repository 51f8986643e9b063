// The headless screen: the device screen for tests. It starts the screen at a known size, takes
// stylus and key input as a person gives it, runs the message loop until nothing is left to do,
// moves a clock that only the test advances (timers fire from it), and shows the screen as pixels.
// Message boxes are answered from the script in platform/backend/message_box_script.h.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/backend/host_screen.h"
#include "platform/win32_window.h"

namespace platform {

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

    COLORREF Pixel(int x, int y) const;
    ScreenPixels Pixels() const;
    int PresentCount() const { return m_presents; }

    // HostBackend.
    std::uint64_t NowMs() override { return m_now; }
    void Present(const std::vector<RECT>& dirty) override;
    bool WaitForInput(int timeoutMs) override;

private:
    bool m_started = false;
    std::atomic<std::uint64_t> m_now{1000}; // read by threads that post
    bool m_quit = false;
    int m_exitCode = 0;
    bool m_blocked = false;
    int m_presents = 0;
    std::function<bool(int)> m_waitHandler;
};

} // namespace platform

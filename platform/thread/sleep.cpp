// Sleep on the device's clock: a real wait when the clock runs by itself, none on the headless
// screen, whose clock only a test moves.
#include <chrono>
#include <thread>

#include "platform/win32_thread.h"
#include "platform/window/window_manager.h"

void Sleep(DWORD ms)
{
    platform::HostBackend* backend = platform::Wm().backend;
    if (backend && backend->ClockRunsItself() && ms)
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

#include "platform/window/modal_loop.h"

#include "platform/window/window_hooks.h"
#include "platform/window/window_manager.h"

namespace platform {
namespace {

IdleHook g_idleHook = nullptr;
int g_depth = 0;

// Runs the idle step for as long as the queue stays empty and the hook wants more time.
void RunIdleSteps()
{
    long count = 0;
    while (!PeekMessageW(nullptr, nullptr, 0, 0, PM_NOREMOVE)) {
        if (!g_idleHook || !g_idleHook(count++))
            break;
    }
}

struct DepthGuard {
    DepthGuard() { ++g_depth; }
    ~DepthGuard() { --g_depth; }
};

} // namespace

void SetIdleHook(IdleHook hook) { g_idleHook = hook; }

int ModalLoopDepth() { return g_depth; }

ModalLoopEnd RunModalLoop(const ModalLoopOptions& options)
{
    DepthGuard depth;
    ModalLoopEnd end;
    MSG msg{};
    while (!(options.done && options.done())) {
        if (!PeekMessageW(nullptr, nullptr, 0, 0, PM_NOREMOVE))
            RunIdleSteps();
        if (options.done && options.done())
            break;
        if (!GetMessageW(&msg, nullptr, 0, 0)) {
            end.quit = true;
            end.exitCode = static_cast<int>(msg.wParam);
            if (options.repostQuit)
                PostQuitMessage(end.exitCode);
            break;
        }
        if (RunPreTranslateHook(&msg))
            continue;
        if (options.filter && options.filter(&msg))
            continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return end;
}

} // namespace platform

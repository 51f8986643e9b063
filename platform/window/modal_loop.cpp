#include "platform/window/modal_loop.h"

#include <vector>

#include "platform/window/window_hooks.h"
#include "platform/window/window_manager.h"

namespace platform {
namespace {

IdleHook g_idleHook = nullptr;
// The loops running now, outermost first; true marks the application's own loop.
std::vector<bool> g_loops;

struct LoopGuard {
    explicit LoopGuard(bool application) { g_loops.push_back(application); }
    ~LoopGuard() { g_loops.pop_back(); }
};

} // namespace

IdleHook SetIdleHook(IdleHook hook)
{
    IdleHook previous = g_idleHook;
    g_idleHook = hook;
    return previous;
}

int ModalLoopDepth() { return static_cast<int>(g_loops.size()); }

bool IdleStepIsOutermost() { return g_loops.empty() || (g_loops.size() == 1 && g_loops.front()); }

void RunIdleSteps()
{
    long count = 0;
    while (!PeekMessageW(nullptr, nullptr, 0, 0, PM_NOREMOVE)) {
        if (!g_idleHook || !g_idleHook(count++))
            break;
    }
}

void ProcessMessage(MSG* msg, const std::function<bool(MSG*)>& filter)
{
    if (RunPreTranslateHook(msg))
        return;
    if (filter && filter(msg))
        return;
    TranslateMessage(msg);
    DispatchMessageW(msg);
}

bool PumpMessage(MSG* msg, const std::function<bool(MSG*)>& filter)
{
    if (!GetMessageW(msg, nullptr, 0, 0))
        return false;
    ProcessMessage(msg, filter);
    return true;
}

ModalLoopEnd RunModalLoop(const ModalLoopOptions& options)
{
    LoopGuard loop(!options.repostQuit);
    ModalLoopEnd end;
    MSG msg{};
    while (!(options.done && options.done())) {
        if (!PeekMessageW(nullptr, nullptr, 0, 0, PM_NOREMOVE))
            RunIdleSteps();
        if (options.done && options.done())
            break;
        if (!PumpMessage(&msg, options.filter)) {
            end.quit = true;
            end.exitCode = static_cast<int>(msg.wParam);
            if (options.repostQuit)
                PostQuitMessage(end.exitCode);
            break;
        }
    }
    return end;
}

} // namespace platform

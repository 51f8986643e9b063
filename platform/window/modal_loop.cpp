#include "platform/window/modal_loop.h"

#include <algorithm>
#include <vector>

#include "platform/win32_controls.h"
#include "platform/window/window_hooks.h"
#include "platform/window/window_manager.h"

namespace platform {
namespace {

IdleHook g_idleHook = nullptr;

struct RunningLoop {
    bool application; // the application's own loop
    HWND window;      // the window it runs for, or null
};
// The loops running now, outermost first.
std::vector<RunningLoop> g_loops;

struct LoopGuard {
    LoopGuard(bool application, HWND window) { g_loops.push_back({application, window}); }
    ~LoopGuard() { g_loops.pop_back(); }
};

// Close requests held back from the nested loops; `posted` once it is on its way to the window.
struct CloseRequest {
    HWND window;
    bool posted;
};
std::vector<CloseRequest> g_closeRequests;
// The windows whose close handler runs now, innermost last.
std::vector<HWND> g_closing;
// Set while a close of the program waits for its main window.
HWND (*g_programClose)() = nullptr;

bool IsUserInput(UINT message)
{
    return (message >= WM_KEYFIRST && message <= WM_KEYLAST) || (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) ||
        (message >= WM_NCMOUSEMOVE && message <= WM_NCLBUTTONDBLCLK);
}

bool NestedLoopRuns()
{
    return std::any_of(g_loops.begin(), g_loops.end(), [](const RunningLoop& l) { return !l.application; });
}

bool BelongsToRunningLoop(HWND window)
{
    for (HWND w = window; w; w = GetWindow(w, GW_OWNER)) {
        for (const RunningLoop& loop : g_loops) {
            if (loop.window == w)
                return true;
        }
    }
    return false;
}

// True when the close is held back: the message is not dispatched now.
bool HoldBackClose(const MSG& msg)
{
    HWND window = msg.hwnd;
    if (!NestedLoopRuns() || !window || !IsWindow(window) || (GetWindowLongW(window, GWL_STYLE) & WS_CHILD))
        return false;
    if (std::find(g_closing.begin(), g_closing.end(), window) != g_closing.end() || BelongsToRunningLoop(window))
        return false;
    auto held = std::find_if(g_closeRequests.begin(), g_closeRequests.end(),
                             [window](const CloseRequest& r) { return r.window == window; });
    if (held == g_closeRequests.end())
        g_closeRequests.push_back({window, false});
    else
        held->posted = false; // it came back to a nested loop: post it again later
    return true;
}

void PostHeldCloses()
{
    for (CloseRequest& request : g_closeRequests) {
        if (!request.posted && IsWindow(request.window)) {
            request.posted = true;
            PostMessageW(request.window, WM_CLOSE, 0, 0);
        }
    }
}

struct ClosingScope {
    explicit ClosingScope(const MSG& msg) : active(msg.message == WM_CLOSE && msg.hwnd)
    {
        if (!active)
            return;
        // This close is the delivery of one held back, if any was.
        g_closeRequests.erase(std::remove_if(g_closeRequests.begin(), g_closeRequests.end(),
                                             [&](const CloseRequest& r) { return r.window == msg.hwnd; }),
                              g_closeRequests.end());
        g_closing.push_back(msg.hwnd);
    }
    ~ClosingScope()
    {
        if (active)
            g_closing.pop_back();
    }
    bool active;
};

} // namespace

IdleHook SetIdleHook(IdleHook hook)
{
    IdleHook previous = g_idleHook;
    g_idleHook = hook;
    return previous;
}

int ModalLoopDepth() { return static_cast<int>(g_loops.size()); }

bool IdleStepIsOutermost() { return g_loops.empty() || (g_loops.size() == 1 && g_loops.front().application); }

bool CloseRequestWaits()
{
    // A window that went away meanwhile takes its request with it.
    g_closeRequests.erase(std::remove_if(g_closeRequests.begin(), g_closeRequests.end(),
                                         [](const CloseRequest& r) { return !IsWindow(r.window); }),
                          g_closeRequests.end());
    return !g_closeRequests.empty() || g_programClose != nullptr;
}

void HoldProgramClose(HWND (*mainWindow)())
{
    g_programClose = mainWindow;
    // The loop that waits now looks again, and ends.
    PostMessageW(nullptr, WM_NULL, 0, 0);
}

void ForgetHeldCloses()
{
    g_closeRequests.clear();
    g_programClose = nullptr;
}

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
    if (msg->message == WM_CLOSE && HoldBackClose(*msg))
        return;
    ClosingScope closing(*msg);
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
    const bool nested = options.repostQuit;
    if (!nested && g_programClose != nullptr) {
        // The program has started: the close that came meanwhile reaches its main window now.
        HWND main = g_programClose();
        g_programClose = nullptr;
        if (main)
            PostMessageW(main, WM_CLOSE, 0, 0);
        else
            PostQuitMessage(0);
    }
    ModalLoopEnd end;
    {
        LoopGuard loop(!nested, options.window);
        MSG msg{};
        for (;;) {
            if (nested && !options.waitsOutside && CloseRequestWaits()) {
                end.cancelled = true;
                break;
            }
            if (options.done && options.done())
                break;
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
            if (options.waitsOutside && IsUserInput(msg.message))
                continue;
            ProcessMessage(&msg, options.filter);
        }
    }
    // The outermost nested loop has returned: the handler that ran it finishes before the close
    // that ended it is dispatched.
    if (nested && !NestedLoopRuns() && CloseRequestWaits())
        PostHeldCloses();
    return end;
}

} // namespace platform

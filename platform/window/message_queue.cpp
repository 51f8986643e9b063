// The message queue: sent and posted messages, input, WM_PAINT, WM_TIMER and WM_QUIT.
//
// A message loop gets, in this order: posted messages and input (in the order they came), then
// WM_QUIT once PostQuitMessage was called, then WM_PAINT for a window with something to repaint,
// and last WM_TIMER for a timer that is due. Paint and timer messages are never stored: they are
// made when nothing else waits, so several invalidations give one WM_PAINT and a timer that fell
// behind gives one WM_TIMER, as on the platform.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <deque>
#include <mutex>
#include <thread>

#include "platform/window/window_hooks.h"
#include "platform/window/window_manager.h"

namespace platform {
namespace {

struct QueueItem {
    bool raw = false;
    MSG msg{};      // a posted message
    RawInput input; // or input
    DWORD time = 0;
};

struct Timer {
    HWND window = nullptr;
    UINT_PTR id = 0;
    UINT elapse = 0;
    TIMERPROC proc = nullptr;
    std::uint64_t due = 0;
};

struct QueueState {
    std::mutex lock;
    std::deque<QueueItem> items;
    bool quitPending = false;
    int quitCode = 0;
    std::vector<Timer> timers;
    UINT_PTR nextThreadTimerId = 1;
    // Posting threads read the clock, the test's thread sets it.
    std::atomic<std::uint64_t> manualClock{0};
    DWORD lastTime = 0;
    POINT lastPoint{};
    bool inputSinceIdle = false;
    std::thread::id uiThread = std::this_thread::get_id();
};

QueueState& Q()
{
    static QueueState state;
    return state;
}

PreTranslateHook g_preTranslate = nullptr;

bool InRange(UINT message, UINT first, UINT last)
{
    if (first == 0 && last == 0)
        return true;
    return message >= first && message <= last;
}

bool MatchesWindow(HWND target, HWND filter)
{
    if (!filter)
        return true;
    return target == filter || IsChild(filter, target);
}

// The first window needing a repaint, parents before children, top-level windows front to back.
HWND FindWindowToPaint(Window* w, HWND filter)
{
    if (!(w->style & WS_VISIBLE) || w->minimized || w->destroying)
        return nullptr;
    if (NeedsPaint(w) && MatchesWindow(w->handle, filter))
        return w->handle;
    for (HWND child : w->children) {
        if (Window* c = WindowFromHandle(child)) {
            if (HWND found = FindWindowToPaint(c, filter))
                return found;
        }
    }
    return nullptr;
}

bool TakeQueued(MSG* msg, HWND filter, UINT first, UINT last, bool remove)
{
    auto& q = Q();
    std::unique_lock guard(q.lock);
    for (auto it = q.items.begin(); it != q.items.end();) {
        MSG candidate{};
        if (it->raw) {
            if (!ResolveInput(it->input, it->time, &candidate, false)) {
                // Nobody takes this input (a click on the desktop or on a disabled window); dropped,
                // it has been dealt with as much as any.
                if (remove) {
                    it = q.items.erase(it);
                    q.inputSinceIdle = true;
                } else {
                    ++it;
                }
                continue;
            }
        } else {
            candidate = it->msg;
        }
        if (!MatchesWindow(candidate.hwnd, filter) || !InRange(candidate.message, first, last)) {
            ++it;
            continue;
        }
        if (remove) {
            if (it->raw) {
                RawInput input = it->input;
                DWORD time = it->time;
                q.items.erase(it);
                guard.unlock();
                ResolveInput(input, time, &candidate, true);
                guard.lock();
                q.inputSinceIdle = true;
            } else {
                q.items.erase(it);
            }
            q.lastTime = candidate.time;
            q.lastPoint = candidate.pt;
        }
        *msg = candidate;
        return true;
    }
    return false;
}

bool TakeQuit(MSG* msg, bool remove)
{
    auto& q = Q();
    std::lock_guard guard(q.lock);
    if (!q.quitPending)
        return false;
    *msg = MSG{};
    msg->message = WM_QUIT;
    msg->wParam = static_cast<WPARAM>(q.quitCode);
    msg->time = static_cast<DWORD>(NowMs());
    if (remove)
        q.quitPending = false;
    return true;
}

bool TakePaint(MSG* msg, HWND filter, UINT first, UINT last)
{
    if (!InRange(WM_PAINT, first, last))
        return false;
    Window* desktop = WindowFromHandle(Wm().desktop);
    if (!desktop)
        return false;
    HWND target = FindWindowToPaint(desktop, filter);
    if (!target)
        return false;
    *msg = MSG{};
    msg->hwnd = target;
    msg->message = WM_PAINT;
    msg->time = static_cast<DWORD>(NowMs());
    return true;
}

bool TakeTimer(MSG* msg, HWND filter, UINT first, UINT last, bool remove)
{
    if (!InRange(WM_TIMER, first, last))
        return false;
    auto& q = Q();
    std::uint64_t now = NowMs();
    Timer* best = nullptr;
    for (Timer& t : q.timers) {
        if (t.due <= now && MatchesWindow(t.window, filter) && (!best || t.due < best->due))
            best = &t;
    }
    if (!best)
        return false;
    *msg = MSG{};
    msg->hwnd = best->window;
    msg->message = WM_TIMER;
    msg->wParam = best->id;
    msg->lParam = reinterpret_cast<LPARAM>(best->proc);
    msg->time = static_cast<DWORD>(now);
    if (remove)
        best->due = now + std::max<UINT>(best->elapse, 1);
    return true;
}

bool NextMessage(MSG* msg, HWND filter, UINT first, UINT last, bool remove)
{
    EnsureScreen();
    return TakeQueued(msg, filter, first, last, remove) || TakeQuit(msg, remove) ||
        TakePaint(msg, filter, first, last) || TakeTimer(msg, filter, first, last, remove);
}

} // namespace

int MillisecondsToNextTimer()
{
    auto& q = Q();
    if (q.timers.empty())
        return -1;
    std::uint64_t now = NowMs();
    std::uint64_t next = q.timers.front().due;
    for (const Timer& t : q.timers)
        next = std::min(next, t.due);
    return next <= now ? 0 : static_cast<int>(std::min<std::uint64_t>(next - now, 0x7fffffff));
}

namespace {

// Any thread may post: everything the queue shares is touched under its lock, and a wait of the
// UI thread in the backend is woken.
void Post(QueueItem item, bool stampWithLastPoint = false)
{
    auto& q = Q();
    bool otherThread;
    {
        std::lock_guard guard(q.lock);
        if (stampWithLastPoint)
            item.msg.pt = q.lastPoint;
        q.items.push_back(item);
        otherThread = std::this_thread::get_id() != q.uiThread;
    }
    HostBackend* backend = Wm().backend;
    if (otherThread && backend)
        backend->Wake();
}

} // namespace

PreTranslateHook SetPreTranslateHook(PreTranslateHook hook)
{
    PreTranslateHook previous = g_preTranslate;
    g_preTranslate = hook;
    return previous;
}

bool RunPreTranslateHook(MSG* msg) { return g_preTranslate && g_preTranslate(msg); }

std::uint64_t NowMs()
{
    if (HostBackend* backend = Wm().backend)
        return backend->NowMs();
    return Q().manualClock;
}

void SetManualClock(std::uint64_t ms) { Q().manualClock = ms; }

void ForgetWindowInQueue(HWND window)
{
    auto& q = Q();
    std::lock_guard guard(q.lock);
    q.items.erase(std::remove_if(q.items.begin(), q.items.end(),
                                 [window](const QueueItem& item) { return !item.raw && item.msg.hwnd == window; }),
                  q.items.end());
    q.timers.erase(
        std::remove_if(q.timers.begin(), q.timers.end(), [window](const Timer& t) { return t.window == window; }),
        q.timers.end());
}

void ResetQueue()
{
    auto& q = Q();
    std::lock_guard guard(q.lock);
    q.items.clear();
    q.timers.clear();
    q.quitPending = false;
    q.quitCode = 0;
    q.lastPoint = POINT{};
    q.lastTime = 0;
    // The first time the queue goes idle the program is ready for input, which counts as input handled.
    q.inputSinceIdle = true;
    q.uiThread = std::this_thread::get_id();
}

void QueueStylus(StylusAction action, POINT screenPoint)
{
    QueueItem item;
    item.raw = true;
    item.input.action = action;
    item.input.screenPoint = screenPoint;
    item.time = static_cast<DWORD>(NowMs());
    Post(item);
}

void QueueKey(UINT virtualKey, bool down, wchar_t character)
{
    QueueItem item;
    item.raw = true;
    item.input.isKey = true;
    item.input.virtualKey = virtualKey;
    item.input.down = down;
    item.input.character = character;
    item.time = static_cast<DWORD>(NowMs());
    Post(item);
}

void NoteOutsideRequest()
{
    std::lock_guard guard(Q().lock);
    Q().inputSinceIdle = true;
}

// Presents what was drawn and tells the backend when input has been dealt with.
void QueueWentIdle()
{
    HostBackend* backend = Wm().backend;
    if (!backend)
        return;
    std::vector<RECT> dirty = TakeDirtyScreenRects();
    if (!dirty.empty())
        backend->Present(dirty);
    bool afterInput = false;
    {
        std::lock_guard guard(Q().lock);
        afterInput = Q().inputSinceIdle;
        Q().inputSinceIdle = false;
    }
    if (afterInput)
        backend->InputIdle();
}

} // namespace platform

using namespace platform;

LRESULT SendMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return SendTo(window, message, wParam, lParam);
}

BOOL PostMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The handle table may be asked from any thread.
    if (window && !IsWindow(window))
        return FALSE;
    QueueItem item;
    item.msg.hwnd = window;
    item.msg.message = message;
    item.msg.wParam = wParam;
    item.msg.lParam = lParam;
    item.msg.time = static_cast<DWORD>(NowMs());
    Post(item, true);
    return TRUE;
}

void PostQuitMessage(int exitCode)
{
    auto& q = Q();
    bool otherThread;
    {
        std::lock_guard guard(q.lock);
        q.quitPending = true;
        q.quitCode = exitCode;
        otherThread = std::this_thread::get_id() != q.uiThread;
    }
    HostBackend* backend = Wm().backend;
    if (otherThread && backend)
        backend->Wake();
}

BOOL PeekMessageW(LPMSG msg, HWND window, UINT first, UINT last, UINT remove)
{
    MSG found{};
    if (!NextMessage(&found, window, first, last, remove & PM_REMOVE))
        return FALSE;
    if (msg)
        *msg = found;
    return TRUE;
}

BOOL GetMessageW(LPMSG msg, HWND window, UINT first, UINT last)
{
    for (;;) {
        MSG found{};
        if (NextMessage(&found, window, first, last, true)) {
            if (msg)
                *msg = found;
            return found.message != WM_QUIT;
        }
        QueueWentIdle();
        HostBackend* backend = Wm().backend;
        if (!backend || !backend->WaitForInput(MillisecondsToNextTimer()))
            PostQuitMessage(0);
    }
}

BOOL WaitMessage()
{
    MSG found{};
    if (NextMessage(&found, nullptr, 0, 0, false))
        return TRUE;
    QueueWentIdle();
    HostBackend* backend = Wm().backend;
    if (!backend || !backend->WaitForInput(MillisecondsToNextTimer()))
        PostQuitMessage(0);
    return TRUE;
}

BOOL TranslateMessage(const MSG* msg)
{
    if (!msg || msg->message != WM_KEYDOWN)
        return FALSE;
    wchar_t ch = CharacterForKey(*msg);
    if (!ch)
        return FALSE;
    // The character comes next, ahead of anything queued after the key.
    QueueItem item;
    item.msg = *msg;
    item.msg.message = WM_CHAR;
    item.msg.wParam = static_cast<WPARAM>(ch);
    std::lock_guard guard(Q().lock);
    Q().items.push_front(item);
    return TRUE;
}

LRESULT DispatchMessageW(const MSG* msg)
{
    if (!msg)
        return 0;
    if (msg->message == WM_TIMER && msg->lParam) {
        auto proc = reinterpret_cast<TIMERPROC>(msg->lParam);
        proc(msg->hwnd, WM_TIMER, msg->wParam, GetTickCount());
        return 0;
    }
    if (!msg->hwnd)
        return 0;
    return SendTo(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

LONG GetMessageTime()
{
    std::lock_guard guard(Q().lock);
    return static_cast<LONG>(Q().lastTime);
}

DWORD GetMessagePos()
{
    POINT p;
    {
        std::lock_guard guard(Q().lock);
        p = Q().lastPoint;
    }
    return static_cast<DWORD>(MAKELONG(p.x, p.y));
}

UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT elapse, TIMERPROC proc)
{
    if (window && !IsWindow(window))
        return 0;
    auto& q = Q();
    if (!window)
        id = q.nextThreadTimerId++;
    std::uint64_t due = NowMs() + std::max<UINT>(elapse, 1);
    for (Timer& t : q.timers) {
        if (t.window == window && t.id == id) {
            t.elapse = elapse;
            t.proc = proc;
            t.due = due;
            return window ? (id ? id : 1) : id;
        }
    }
    q.timers.push_back({window, id, elapse, proc, due});
    // A window's timer answers with its own id (non-zero even for id 0); a timer without a window
    // gets a new id.
    return window ? (id ? id : 1) : id;
}

BOOL KillTimer(HWND window, UINT_PTR id)
{
    auto& q = Q();
    auto it = std::find_if(q.timers.begin(), q.timers.end(),
                           [&](const Timer& t) { return t.window == window && t.id == id; });
    if (it == q.timers.end())
        return FALSE;
    q.timers.erase(it);
    return TRUE;
}

DWORD GetTickCount() { return static_cast<DWORD>(NowMs()); }

UINT GetDoubleClickTime() { return 500; }

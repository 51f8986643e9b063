// Input: where stylus and key input goes, double clicks, capture, focus and activation.
#include <cstdlib>
#include <cwctype>

#include "platform/text/character_locale.h"
#include "platform/win32_controls.h"
#include "platform/window/window_manager.h"

namespace platform {
namespace {

// Turns queued stylus and key input into window messages and keeps capture, focus and activation
// in step. A message is first worked out from the state at hand, and only a call with commit then
// moves the button, key and double-click state on, so the same input can be looked at before it is
// taken. That state is the single object behind In(); focus, activation and both kinds of capture
// live in Wm(). Activation and focus changes send messages whose handlers may change them again,
// so the functions compare the state after sending.
struct InputState {
    bool buttonDown = false;
    HWND lastDownWindow = nullptr;
    DWORD lastDownTime = 0;
    POINT lastDownPoint{};
    bool keys[256] = {};
    // The character that came with the latest committed key press; CharacterForKey hands it out
    // once and then clears it.
    UINT pendingCharKey = 0;
    wchar_t pendingChar = 0;
};

InputState& In()
{
    static InputState state;
    return state;
}

Window* TopLevelOf(Window* w)
{
    while (w && w->parent && !IsTopLevel(w))
        w = WindowFromHandle(w->parent);
    return w;
}

WPARAM ModifierFlags()
{
    WPARAM flags = 0;
    if (In().keys[VK_SHIFT])
        flags |= MK_SHIFT;
    if (In().keys[VK_CONTROL])
        flags |= MK_CONTROL;
    return flags;
}

void CommitStylus(const RawInput& input, DWORD time, Window* w, bool doubleClick)
{
    auto& in = In();
    if (input.action == StylusAction::Down) {
        in.buttonDown = true;
        // A third press after a double click starts over instead of making another one.
        in.lastDownWindow = doubleClick ? nullptr : w->handle;
        in.lastDownTime = time;
        in.lastDownPoint = input.screenPoint;
        Window* top = TopLevelOf(w);
        // The caller has already filled in the message, so the WM_ACTIVATE handlers run before the
        // press reaches its window.
        if (top && !top->noActivate && Wm().active != top->handle)
            ActivateWindow(top->handle, WA_CLICKACTIVE);
    } else if (input.action == StylusAction::Up) {
        in.buttonDown = false;
    }
}

// Stylus input on a window's frame: WM_NCLBUTTONDOWN, WM_NCMOUSEMOVE, WM_NCLBUTTONUP with the hit-test
// code in wParam and the screen point in lParam.
bool NonClientMessage(Window* w, LRESULT hit, const RawInput& input, DWORD time, MSG* out, bool commit)
{
    *out = MSG{};
    out->hwnd = w->handle;
    out->message = input.action == StylusAction::Down ? WM_NCLBUTTONDOWN
        : input.action == StylusAction::Up            ? WM_NCLBUTTONUP
                                                      : WM_NCMOUSEMOVE;
    out->wParam = static_cast<WPARAM>(hit);
    out->lParam = MAKELPARAM(input.screenPoint.x, input.screenPoint.y);
    out->time = time;
    out->pt = input.screenPoint;
    if (commit)
        CommitStylus(input, time, w, false);
    return true;
}

// Looks for the receiver in a fixed order: the window tracking a press in its frame, the capture
// window, then the window under the point. The first two get the input wherever the stylus is,
// without the checks for disabled windows.
bool ResolveStylus(const RawInput& input, DWORD time, MSG* out, bool commit)
{
    auto& in = In();
    POINT screen = input.screenPoint;
    if (Window* tracked = WindowFromHandle(Wm().nonClientCapture))
        return NonClientMessage(tracked, Wm().nonClientCaptureHit, input, time, out, commit);
    HWND target = Wm().capture;
    Window* w = WindowFromHandle(target);
    if (!w) {
        target = WindowFromPoint(screen);
        w = WindowFromHandle(target);
        if (!w || target == Wm().desktop)
            return false;
        Window* top = TopLevelOf(w);
        // A disabled window (the owner of a modal box) takes no stylus input.
        if ((w->style & WS_DISABLED) || !top || (top->style & WS_DISABLED))
            return false;
        RECT client = ClientRectOnScreen(w);
        if (!PtInRect(&client, screen)) {
            // In the frame only the scroll bars take the stylus.
            LRESULT hit = SendTo(target, WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y));
            if (hit != HTVSCROLL && hit != HTHSCROLL)
                return false;
            return NonClientMessage(w, hit, input, time, out, commit);
        }
    }
    POINT origin = ClientOriginOnScreen(w);
    // With capture the point may lie outside the client area: origin 50 and screen 40 give x =
    // -10, so readers of lParam must take its words as signed.
    int x = screen.x - origin.x;
    int y = screen.y - origin.y;

    UINT message = WM_MOUSEMOVE;
    WPARAM buttons = in.buttonDown ? MK_LBUTTON : 0;
    bool doubleClick = false;
    if (input.action == StylusAction::Down) {
        message = WM_LBUTTONDOWN;
        buttons = MK_LBUTTON;
        // The subtraction is unsigned and survives the wrap of the tick count: 0x10 - 0xFFFFFFF0
        // is 32 ms. The allowed distance is half the metric to either side, so a metric of 4
        // accepts 2 pixels.
        if (w->windowClass && (w->windowClass->info.style & CS_DBLCLKS) && in.lastDownWindow == target &&
            time - in.lastDownTime <= GetDoubleClickTime() &&
            std::abs(screen.x - in.lastDownPoint.x) <= GetSystemMetrics(SM_CXDOUBLECLK) / 2 &&
            std::abs(screen.y - in.lastDownPoint.y) <= GetSystemMetrics(SM_CYDOUBLECLK) / 2) {
            message = WM_LBUTTONDBLCLK;
            doubleClick = true;
        }
    } else if (input.action == StylusAction::Up) {
        message = WM_LBUTTONUP;
        buttons = 0;
    }
    *out = MSG{};
    out->hwnd = target;
    out->message = message;
    out->wParam = buttons | ModifierFlags();
    out->lParam = MAKELPARAM(x, y);
    out->time = time;
    out->pt = screen;

    // Committing comes last because the button flag and the double-click test above need the state
    // from before this input.
    if (commit)
        CommitStylus(input, time, w, doubleClick);
    return true;
}

// Keys go to the focus window, or to the active one when nothing has the focus; without a live
// target the input makes no message.
bool ResolveKey(const RawInput& input, DWORD time, MSG* out, bool commit)
{
    auto& in = In();
    HWND target = Wm().focus ? Wm().focus : Wm().active;
    if (!WindowFromHandle(target))
        return false;
    *out = MSG{};
    out->hwnd = target;
    out->message = input.down ? WM_KEYDOWN : WM_KEYUP;
    out->wParam = input.virtualKey;
    // Read before the commit below overwrites it; codes from 256 up have no entry and count as not
    // held.
    bool wasDown = input.virtualKey < 256 && in.keys[input.virtualKey];
    DWORD flags = 1; // repeat count
    // Bit 30 says the key was already down, bit 31 that it is going up: a first press gives
    // 0x00000001, a repeat 0x40000001, a release 0xC0000001.
    if (wasDown)
        flags |= 0x40000000;
    if (!input.down)
        flags |= 0xC0000000;
    out->lParam = static_cast<LPARAM>(flags);
    out->time = time;
    if (commit && input.virtualKey < 256) {
        in.keys[input.virtualKey] = input.down;
        if (input.down) {
            in.pendingCharKey = input.virtualKey;
            in.pendingChar = input.character;
        }
    }
    return true;
}

} // namespace

bool ResolveInput(const RawInput& input, DWORD time, MSG* out, bool commit)
{
    return input.isKey ? ResolveKey(input, time, out, commit) : ResolveStylus(input, time, out, commit);
}

// Prefers the character that came with the press and otherwise derives one from the key code and
// the held modifiers. Reading the stored one clears it, so a second call for the same press uses
// the derived one.
wchar_t CharacterForKey(const MSG& keyDown)
{
    auto& in = In();
    UINT vk = static_cast<UINT>(keyDown.wParam);
    if (in.pendingCharKey == vk && in.pendingChar) {
        wchar_t ch = in.pendingChar;
        in.pendingChar = 0;
        return ch;
    }
    bool shift = in.keys[VK_SHIFT];
    // Ctrl with a letter types that letter's control character (Ctrl+C is 3), as the platform's
    // keyboard does; edit controls take their clipboard keys from them.
    if (vk >= 'A' && vk <= 'Z' && in.keys[VK_CONTROL])
        return static_cast<wchar_t>(vk - 'A' + 1);
    if (vk >= 'A' && vk <= 'Z')
        return static_cast<wchar_t>(shift ? vk : LowerCase(static_cast<wchar_t>(vk)));
    if (vk >= '0' && vk <= '9')
        return static_cast<wchar_t>(vk);
    switch (vk) {
    case VK_SPACE:
        return L' ';
    case VK_RETURN:
        return L'\r';
    case VK_BACK:
        return 8;
    case VK_ESCAPE:
        return 27;
    case VK_TAB:
        return L'\t';
    default:
        return 0;
    }
}

void ResetInputState() { In() = InputState{}; }

// Frame tracking is dropped without a message, while ordinary capture goes through ReleaseCapture
// so that its holder hears WM_CAPTURECHANGED.
void ReleaseCaptureOf(HWND window)
{
    HWND tracked = Wm().nonClientCapture;
    if (tracked && (tracked == window || IsChild(window, tracked)))
        Wm().nonClientCapture = nullptr;
    HWND capture = Wm().capture;
    if (capture && (capture == window || IsChild(window, capture)))
        ReleaseCapture();
}

void ForgetFocusOf(HWND window)
{
    HWND focus = Wm().focus;
    if (focus && (focus == window || IsChild(window, focus)))
        SetFocus(nullptr);
}

// The old window hears first that it lost activation, then the new one that it has it (its
// DefWindowProc then takes the keyboard); the keyboard then leaves the old window even when the
// new one did not take it, as it belongs to the active window.
HWND ActivateWindow(HWND window, WPARAM how)
{
    auto& state = Wm();
    HWND old = IsWindow(state.active) ? state.active : nullptr;
    Window* w = WindowFromHandle(window);
    // A refusal changes nothing and still returns the active window, so callers that need to know
    // must compare Wm().active.
    if (!w || !IsTopLevel(w) || w->noActivate || w->destroying)
        return old;
    if (old == window)
        return old;
    if (old)
        SendTo(old, WM_ACTIVATE, WA_INACTIVE, reinterpret_cast<LPARAM>(window));
    state.active = window;
    SendTo(window, WM_ACTIVATE, how, reinterpret_cast<LPARAM>(old));
    // The handlers may have activated another window meanwhile; the focus then belongs to that
    // change and is left alone.
    if (state.active == window && state.focus && state.focus != window && !IsChild(window, state.focus))
        SetFocus(nullptr);
    return old;
}

void HandOnActivation(HWND leaving, HWND owner)
{
    auto& state = Wm();
    if (state.active != leaving)
        return;
    Window* next = WindowFromHandle(owner);
    if (next && !next->destroying && !next->noActivate && IsTopLevel(next)) {
        ActivateWindow(owner, WA_ACTIVE);
        // ActivateWindow has then already sent WA_INACTIVE to the leaving window; a second one
        // must not follow.
        if (state.active != leaving)
            return;
    }
    SendTo(leaving, WM_ACTIVATE, WA_INACTIVE, 0);
    if (state.active == leaving)
        state.active = nullptr;
}

} // namespace platform

using namespace platform;

HWND SetCapture(HWND window)
{
    HWND old = Wm().capture;
    if (!IsWindow(window) || old == window)
        return old;
    Wm().capture = window;
    if (old)
        SendTo(old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(window));
    return old;
}

BOOL ReleaseCapture()
{
    HWND old = Wm().capture;
    // Cleared first, so a handler that releases the capture again finds nothing and the calls end.
    Wm().capture = nullptr;
    if (old)
        SendTo(old, WM_CAPTURECHANGED, 0, 0);
    return TRUE;
}

HWND GetCapture() { return IsWindow(Wm().capture) ? Wm().capture : nullptr; }

HWND SetFocus(HWND window)
{
    auto& state = Wm();
    HWND old = IsWindow(state.focus) ? state.focus : nullptr;
    if (!window) {
        state.focus = nullptr;
        if (old)
            SendTo(old, WM_KILLFOCUS, 0, 0);
        return old;
    }
    Window* w = WindowFromHandle(window);
    if (!w || w->destroying || (w->style & WS_DISABLED) || w->noActivate)
        return nullptr;
    if (old == window)
        return old;
    Window* top = w;
    while (top && !IsTopLevel(top))
        top = WindowFromHandle(top->parent);
    // Activation comes first, as its handlers may move the focus themselves. If they already gave
    // it to this window the work is done; otherwise the old focus is read again so that
    // WM_KILLFOCUS goes to the current holder.
    if (top && state.active != top->handle) {
        SetActiveWindow(top->handle);
        if (state.focus == window)
            return old;
        old = IsWindow(state.focus) ? state.focus : nullptr;
    }
    state.focus = window;
    if (old)
        SendTo(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(window), 0);
    // A WM_KILLFOCUS handler may have moved the focus on; this window must then not be told that
    // it has it.
    if (state.focus == window)
        SendTo(window, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
    return old;
}

HWND GetFocus() { return IsWindow(Wm().focus) ? Wm().focus : nullptr; }

HWND SetActiveWindow(HWND window) { return ActivateWindow(window, WA_ACTIVE); }

HWND GetActiveWindow() { return IsWindow(Wm().active) ? Wm().active : nullptr; }

BOOL SetForegroundWindow(HWND window)
{
    Window* w = WindowFromHandle(window);
    if (!w)
        return FALSE;
    while (!IsTopLevel(w))
        w = WindowFromHandle(w->parent);
    SetActiveWindow(w->handle);
    return TRUE;
}

HWND GetForegroundWindow() { return GetActiveWindow(); }

// Reports committed input only. The high bit makes the SHORT negative (0x8000 is -32768); the
// toggle bit is never set.
SHORT GetKeyState(int virtualKey)
{
    if (virtualKey == VK_LBUTTON)
        return In().buttonDown ? static_cast<SHORT>(0x8000) : 0;
    if (virtualKey < 0 || virtualKey > 255)
        return 0;
    return In().keys[virtualKey] ? static_cast<SHORT>(0x8000) : 0;
}

SHORT GetAsyncKeyState(int virtualKey) { return GetKeyState(virtualKey); }

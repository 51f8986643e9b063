// Stylus tracking on a scroll bar: arrows and the track repeat while held, the thumb follows the
// stylus (SB_THUMBTRACK) and lands with SB_THUMBPOSITION; every press ends with SB_ENDSCROLL.
#include "platform/system_controls/scroll_tracking.h"

#include "platform/window/window_manager.h"

namespace platform {
namespace {

constexpr UINT kFirstRepeatMs = 400;
constexpr UINT kRepeatMs = 100;

// The state of one press. A null window means that no press is going on, and assigning a fresh
// Tracking ends one.
struct Tracking {
    HWND window = nullptr;
    int bar = SB_VERT;
    ScrollPart part = ScrollPart::None;
    bool over = false; // the stylus is over the pressed part
    int grab = 0;      // where the thumb was taken, from its leading edge
    POINT last{};
    UINT_PTR timer = 0;
};

Tracking g_tracking;

// The last test keeps a null window from matching the idle state, whose window is null too.
bool Tracks(HWND window, int bar) { return g_tracking.window == window && g_tracking.bar == bar && window; }

// Only arrow and track presses are turned into codes here; the thumb sends its own codes from the
// move and end functions.
int CodeOf(ScrollPart part)
{
    switch (part) {
    case ScrollPart::LineUp:
        return SB_LINEUP;
    case ScrollPart::LineDown:
        return SB_LINEDOWN;
    case ScrollPart::PageUp:
        return SB_PAGEUP;
    case ScrollPart::PageDown:
        return SB_PAGEDOWN;
    default:
        return SB_ENDSCROLL;
    }
}

// WM_HSCROLL/WM_VSCROLL: a control tells its parent, a standard bar its own window.
void Notify(HWND window, int bar, int code, int pos)
{
    UINT message = IsVerticalBar(window, bar) ? WM_VSCROLL : WM_HSCROLL;
    // Only the low 16 bits of the position fit in the message, so 70000 arrives as 4464.
    // ScrollBarData::Fill gives the full value under SIF_TRACKPOS.
    WPARAM wParam = MAKEWPARAM(code, static_cast<WORD>(pos));
    // SendMessageW returns after the handler has run, and the handler may end the press or destroy
    // the window. Callers must check their state again afterwards.
    if (bar == SB_CTL) {
        if (HWND parent = GetParent(window))
            SendMessageW(parent, message, wParam, reinterpret_cast<LPARAM>(window));
    } else {
        SendMessageW(window, message, wParam, 0);
    }
}

// The layout is worked out anew on each call, since a handler may have changed the range or moved
// the window. The data pointer leads to the bar's own data, so writes through it change the bar.
bool LayoutNow(HWND window, int bar, ScrollBarLayout* layout, ScrollBarData** data)
{
    RECT rect;
    *data = ScrollDataOf(window, bar);
    if (!*data || !ScrollBarRectOnScreen(window, bar, &rect))
        return false;
    *layout = LayoutScrollBar(rect, IsVerticalBar(window, bar), **data);
    return true;
}

void StopTimer()
{
    if (g_tracking.timer)
        KillTimer(nullptr, g_tracking.timer);
    g_tracking.timer = 0;
}

void CALLBACK Repeat(HWND, UINT, UINT_PTR, DWORD)
{
    // The timer is stopped first and set again after the message, so a slow handler gets no
    // further repeat from it while it runs. This is also where the long first delay gives way to
    // the short one.
    StopTimer();
    HWND window = g_tracking.window;
    int bar = g_tracking.bar;
    ScrollBarLayout layout;
    ScrollBarData* data = nullptr;
    if (!IsWindow(window) || !LayoutNow(window, bar, &layout, &data))
        return;
    // A page press stops once the thumb reaches the stylus.
    g_tracking.over = ScrollPartAt(layout, g_tracking.last) == g_tracking.part;
    // While the stylus is off the part no message goes out, but the timer keeps running, so
    // repeats resume when it comes back.
    if (g_tracking.over)
        Notify(window, bar, CodeOf(g_tracking.part), 0);
    // The handler may have ended the press; a timer set then would go on for nobody.
    if (Tracks(window, bar))
        g_tracking.timer = SetTimer(nullptr, 0, kRepeatMs, Repeat);
}

} // namespace

void BeginScrollTracking(HWND window, int bar, POINT screen)
{
    // There is one tracking state, so an earlier press is dropped before it is overwritten and its
    // timer lost.
    CancelScrollTracking(g_tracking.window);
    ScrollBarLayout layout;
    ScrollBarData* data = nullptr;
    if (!IsWindowEnabled(window) || !LayoutNow(window, bar, &layout, &data) || data->disabled || !data->HasRange())
        return; // a bar with nothing to scroll takes no press
    ScrollPart part = ScrollPartAt(layout, screen);
    if (part == ScrollPart::None)
        return;
    // The press is recorded before any message goes out, so that the checks after the message can
    // tell whether it is still on.
    g_tracking = Tracking{window, bar, part, true, 0, screen, 0};
    if (part == ScrollPart::Thumb) {
        // A thumb starting at 66 and pressed at 70 gives a grab of 4; a stylus at 90 then puts the
        // leading edge at 86.
        g_tracking.grab = (layout.vertical ? screen.y - layout.thumb.top : screen.x - layout.thumb.left);
        data->tracking = true;
        // Starting from pos keeps the thumb in place until the stylus moves.
        data->trackPos = data->pos;
        return;
    }
    RedrawScrollBar(window, bar);
    Notify(window, bar, CodeOf(part), 0);
    if (Tracks(window, bar))
        g_tracking.timer = SetTimer(nullptr, 0, kFirstRepeatMs, Repeat);
}

void MoveScrollTracking(HWND window, int bar, POINT screen)
{
    if (!Tracks(window, bar))
        return;
    // Repeat tests this point, as the timer brings no stylus position of its own.
    g_tracking.last = screen;
    ScrollBarLayout layout;
    ScrollBarData* data = nullptr;
    if (!LayoutNow(window, bar, &layout, &data))
        return;
    if (g_tracking.part != ScrollPart::Thumb) {
        bool over = ScrollPartAt(layout, screen) == g_tracking.part;
        // An arrow or track press is redrawn only when the stylus crosses the edge of its part.
        if (over != g_tracking.over) {
            g_tracking.over = over;
            RedrawScrollBar(window, bar);
        }
        return;
    }
    int along = layout.vertical ? screen.y : screen.x;
    int pos = ScrollPosForThumbAt(layout, *data, along - g_tracking.grab);
    // A move too small to reach another position sends nothing.
    if (pos == data->trackPos)
        return;
    // Stored before the message, so a handler that asks for SIF_TRACKPOS gets the new position.
    // The program itself has to set pos.
    data->trackPos = pos;
    RedrawScrollBar(window, bar);
    Notify(window, bar, SB_THUMBTRACK, pos);
}

void EndScrollTracking(HWND window, int bar)
{
    if (!Tracks(window, bar))
        return;
    StopTimer();
    ScrollPart part = g_tracking.part;
    // The press is over before the closing messages go out, so a handler that starts or cancels
    // tracking does not meet the old one.
    g_tracking = Tracking{};
    if (part == ScrollPart::Thumb) {
        if (ScrollBarData* data = ScrollDataOf(window, bar)) {
            // The data still counts as tracking during this message, so SIF_TRACKPOS gives the
            // dropped position.
            Notify(window, bar, SB_THUMBPOSITION, data->trackPos);
            // Looked up again because the handler may have destroyed the window and its data.
            if ((data = ScrollDataOf(window, bar)))
                data->tracking = false;
        }
    }
    if (!IsWindow(window))
        return;
    RedrawScrollBar(window, bar);
    Notify(window, bar, SB_ENDSCROLL, 0);
}

void CancelScrollTracking(HWND window)
{
    // Callers may pass null or a window that is not tracked; nothing happens then.
    if (!window || g_tracking.window != window)
        return;
    StopTimer();
    int bar = g_tracking.bar;
    g_tracking = Tracking{};
    if (Wm().nonClientCapture == window)
        Wm().nonClientCapture = nullptr;
    // The thumb belongs to pos again, and no message is sent or redraw asked for here.
    if (ScrollBarData* data = ScrollDataOf(window, bar))
        data->tracking = false;
}

ScrollPart PressedScrollPart(HWND window, int bar)
{
    // The part stops looking pushed while the stylus is away from it, though the press goes on.
    if (!Tracks(window, bar) || !g_tracking.over || g_tracking.part == ScrollPart::Thumb)
        return ScrollPart::None;
    return g_tracking.part;
}

void TrackStandardScrollBar(HWND window, UINT message, int bar, POINT screen)
{
    switch (message) {
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK:
        BeginScrollTracking(window, bar, screen);
        // The capture is taken only if the press was accepted and outlived the first message,
        // which BeginScrollTracking has already sent.
        if (Tracks(window, bar)) {
            Wm().nonClientCapture = window;
            Wm().nonClientCaptureHit = bar == SB_VERT ? HTVSCROLL : HTHSCROLL;
        }
        break;
    case WM_NCMOUSEMOVE:
        MoveScrollTracking(window, bar, screen);
        break;
    case WM_NCLBUTTONUP:
        // The capture is let go before EndScrollTracking, whose messages run program code.
        if (Wm().nonClientCapture == window)
            Wm().nonClientCapture = nullptr;
        EndScrollTracking(window, bar);
        break;
    default:
        break;
    }
}

} // namespace platform

// The "SCROLLBAR" class: a scroll bar as a child window (SBS_HORZ or SBS_VERT) that reports to its
// parent with WM_HSCROLL/WM_VSCROLL, the control in lParam. A fresh control has the range 0 to 0.
#include <cwchar>

#include "platform/system_controls/control_look.h"
#include "platform/system_controls/scroll_bar_control.h"
#include "platform/system_controls/scroll_tracking.h"

namespace platform {
namespace {

struct ScrollControlState {
    ScrollBarData data;
};

// Tracking works in screen coordinates, as ScrollBarRectOnScreen does. The macros keep the sign,
// which matters while the stylus is captured and moves left of or above the control.
POINT ScreenPoint(HWND window, LPARAM lParam)
{
    POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    ClientToScreen(window, &p);
    return p;
}

void Paint(HWND window)
{
    ControlPaint paint(window);
    ScrollBarData* data = ScrollControlData(window);
    if (paint.Dc() && data) {
        bool vertical = IsVerticalBar(window, SB_CTL);
        PaintScrollBar(paint.Dc(), LayoutScrollBar(paint.Client(), vertical, *data), *data,
                       IsWindowEnabled(window) != FALSE, PressedScrollPart(window, SB_CTL));
    }
}

// Unlike a standard bar, a control without a range never hides itself; it only becomes disabled
// when SIF_DISABLENOSCROLL asks for it. Returns the position after Apply.
int SetInfo(HWND window, const SCROLLINFO& info, BOOL redraw)
{
    ScrollBarData* data = ScrollControlData(window);
    if (!data)
        return 0;
    data->Apply(info);
    data->disabled = !data->HasRange() && (info.fMask & SIF_DISABLENOSCROLL);
    if (redraw)
        InvalidateRect(window, nullptr, FALSE);
    return data->pos;
}

LRESULT CALLBACK ScrollBarProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    ScrollBarData* data = ScrollControlData(window);
    switch (message) {
    case WM_NCCREATE:
        // The state is attached before the default handling, so later messages find it.
        AttachControlState<ScrollControlState>(window);
        return DefWindowProcW(window, message, wParam, lParam);
    case WM_NCDESTROY:
        // Tracking is stopped before the state it works on is freed.
        CancelScrollTracking(window);
        FreeControlState<ScrollControlState>(window);
        return 0;
    case WM_ERASEBKGND:
        // Claims the background as erased, leaving all drawing to WM_PAINT and avoiding a flash in
        // between.
        return 1;
    case WM_PAINT:
        Paint(window);
        return 0;
    case WM_ENABLE:
        InvalidateRect(window, nullptr, FALSE);
        return 0;
    case WM_LBUTTONDOWN:
    // A double click starts tracking like a single press, so the second of two quick taps on an
    // arrow is not lost.
    case WM_LBUTTONDBLCLK:
        // Captured before tracking begins, so moves and the release reach the control even when
        // the stylus leaves it.
        SetCapture(window);
        BeginScrollTracking(window, SB_CTL, ScreenPoint(window, lParam));
        return 0;
    case WM_MOUSEMOVE:
        if (GetCapture() == window)
            MoveScrollTracking(window, SB_CTL, ScreenPoint(window, lParam));
        return 0;
    case WM_LBUTTONUP:
        // Tracking ends before the capture is released. ReleaseCapture then sends
        // WM_CAPTURECHANGED, which calls EndScrollTracking a second time, so that function has to
        // accept a call with nothing going on.
        EndScrollTracking(window, SB_CTL);
        if (GetCapture() == window)
            ReleaseCapture();
        return 0;
    case WM_CAPTURECHANGED:
        // lParam is the window that gains the capture; taking it again for this same window does
        // not end the tracking.
        if (reinterpret_cast<HWND>(lParam) != window)
            EndScrollTracking(window, SB_CTL);
        return 0;
    case SBM_SETSCROLLINFO:
        return lParam ? SetInfo(window, *reinterpret_cast<const SCROLLINFO*>(lParam), static_cast<BOOL>(wParam)) : 0;
    case SBM_GETSCROLLINFO:
        if (!data || !lParam)
            return FALSE;
        data->Fill(reinterpret_cast<SCROLLINFO*>(lParam));
        return TRUE;
    case SBM_SETPOS: {
        // Both this message and the range messages answer with the position from before the
        // change, so it is read first.
        int previous = data ? data->pos : 0;
        SCROLLINFO info{sizeof(info), SIF_POS, 0, 0, 0, static_cast<int>(wParam), 0};
        SetInfo(window, info, static_cast<BOOL>(lParam));
        return previous;
    }
    case SBM_GETPOS:
        return data ? data->pos : 0;
    case SBM_SETRANGE:
    case SBM_SETRANGEREDRAW: {
        int previous = data ? data->pos : 0;
        SCROLLINFO info{sizeof(info), SIF_RANGE, static_cast<int>(wParam), static_cast<int>(lParam), 0, 0, 0};
        // The two range messages differ only in whether the control is redrawn.
        SetInfo(window, info, message == SBM_SETRANGEREDRAW);
        return previous;
    }
    case SBM_GETRANGE:
        if (data && wParam)
            *reinterpret_cast<int*>(wParam) = data->min;
        if (data && lParam)
            *reinterpret_cast<int*>(lParam) = data->max;
        return 0;
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

} // namespace

// The state is read as a ScrollControlState, so the window must first prove to be a scroll bar.
// The procedure is the quick test; the name serves when another procedure has taken its place.
ScrollBarData* ScrollControlData(HWND control)
{
    if (GetWindowLongW(control, GWL_WNDPROC) != reinterpret_cast<LONG_PTR>(&ScrollBarProc)) {
        // A subclassed control still keeps its state; check the class by name.
        wchar_t name[16];
        // Sixteen characters hold "SCROLLBAR" and its terminator; a longer class name is cut to
        // fifteen and still can't match.
        if (!GetClassNameW(control, name, 16) || wcscasecmp(name, WC_SCROLLBARW) != 0)
            return nullptr;
    }
    auto* state = ControlStateOf<ScrollControlState>(control);
    return state ? &state->data : nullptr;
}

void RegisterScrollBarClass() { RegisterControlClass(WC_SCROLLBARW, ScrollBarProc, 0); }

} // namespace platform

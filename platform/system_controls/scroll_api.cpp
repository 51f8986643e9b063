// The scroll bar calls: SetScrollInfo and its kin for a window's standard bars and for scroll bar
// controls, and the standard bars' place and looks in the frame.
#include <algorithm>

#include "platform/system_controls/scroll_tracking.h"
#include "platform/window/window_manager.h"

namespace platform {
namespace {

// A window's two standard bars; a fresh bar has the range 0 to 100.
struct StandardBars {
    // Indexed by the bar's own constant: SB_HORZ is 0 and SB_VERT is 1.
    ScrollBarData bars[2];
    StandardBars()
    {
        for (ScrollBarData& b : bars)
            b.max = 100;
    }
};

// The bars are made at the first request, so a window that never scrolls carries none. The cast is
// unchecked, so nothing but a StandardBars may be stored in the window's scrollBars.
StandardBars* BarsOf(Window* w)
{
    if (!w->scrollBars)
        w->scrollBars = std::make_shared<StandardBars>();
    return static_cast<StandardBars*>(w->scrollBars.get());
}

// Anything other than SB_VERT is taken as horizontal, so callers sort out SB_CTL and SB_BOTH
// first.
DWORD StyleBit(int bar) { return bar == SB_VERT ? WS_VSCROLL : WS_HSCROLL; }

// Standard bar rectangles in window coordinates, given the frame's inner rectangle.
RECT StandardBarRect(const Window* w, int bar, const RECT& inner)
{
    int cx = GetSystemMetrics(SM_CXVSCROLL);
    int cy = GetSystemMetrics(SM_CYHSCROLL);
    // With both bars shown each stops short of the corner they would share. For an inner rectangle
    // of 200 by 100 and bars 12 thick, the vertical one covers x 188 to 200 and y 0 to 88, the
    // horizontal one x 0 to 188 and y 88 to 100.
    bool both = (w->style & WS_VSCROLL) && (w->style & WS_HSCROLL);
    if (bar == SB_VERT)
        return {inner.right - cx, inner.top, inner.right, inner.bottom - (both ? cy : 0)};
    return {inner.left, inner.bottom - cy, inner.right - (both ? cx : 0), inner.bottom};
}

// The frame's inner rectangle (borders and edges taken off, scroll bars still in), window coordinates.
RECT InnerFrameRect(const Window* w)
{
    // The scroll bar styles are masked out so that the insets leave the bars' own space inside the
    // rectangle.
    RECT insets = FrameInsets(w->style & ~(WS_VSCROLL | WS_HSCROLL), w->exStyle);
    return {insets.left, insets.top, (w->rect.right - w->rect.left) - insets.right,
            (w->rect.bottom - w->rect.top) - insets.bottom};
}

// Shows or hides a standard bar; the client area changes, so the window hears WM_SIZE.
void ShowStandardBar(HWND window, int bar, bool show)
{
    Window* w = WindowFromHandle(window);
    DWORD bit = StyleBit(bar);
    // Nothing happens when the bar is already in the wanted state. This also lets a WM_SIZE
    // handler that sets the same range again come to rest instead of sending itself another
    // WM_SIZE.
    if (!w || ((w->style & bit) != 0) == show)
        return;
    // Measured before the style changes, as the comparison below decides whether WM_SIZE is sent.
    RECT before = ClientSize(w);
    if (show)
        w->style |= bit;
    else
        w->style &= ~bit;
    SetWindowPos(window, nullptr, 0, 0, w->rect.right - w->rect.left, w->rect.bottom - w->rect.top,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    // The window keeps its size, so the move says nothing of the client area that changed.
    if ((w = WindowFromHandle(window))) {
        // The window was looked up again because SetWindowPos sends messages, and a handler may
        // have destroyed it meanwhile.
        RECT after = ClientSize(w);
        if (after.right != before.right || after.bottom != before.bottom)
            SendMessageW(window, WM_SIZE, SIZE_RESTORED, MAKELPARAM(after.right, after.bottom));
    }
}

bool IsStandardBar(int bar) { return bar == SB_HORZ || bar == SB_VERT; }

} // namespace

// Null for a missing window and for values such as SB_BOTH, which would index past the two bars.
// For SB_CTL the window is the control itself.
ScrollBarData* ScrollDataOf(HWND window, int bar)
{
    if (bar == SB_CTL)
        return ScrollControlData(window);
    Window* w = WindowFromHandle(window);
    if (!w || !IsStandardBar(bar))
        return nullptr;
    return &BarsOf(w)->bars[bar];
}

bool IsVerticalBar(HWND window, int bar)
{
    if (bar == SB_CTL)
        return (GetWindowLongW(window, GWL_STYLE) & SBS_VERT) != 0;
    return bar == SB_VERT;
}

// On false the rectangle is left untouched, which includes a standard bar that is not shown.
bool ScrollBarRectOnScreen(HWND window, int bar, RECT* rect)
{
    Window* w = WindowFromHandle(window);
    if (!w)
        return false;
    if (bar == SB_CTL) {
        *rect = ClientRectOnScreen(w);
        return true;
    }
    if (!(w->style & StyleBit(bar)))
        return false;
    // Standard bars are laid out in window coordinates, so the window's origin, not the client
    // area's, moves them to the screen.
    POINT origin = WindowOriginOnScreen(w);
    *rect = RectOffset(StandardBarRect(w, bar, InnerFrameRect(w)), origin.x, origin.y);
    return true;
}

// A control is invalidated and paints later through WM_PAINT. A standard bar is drawn at once, on
// a window DC, because it lies outside the client area.
void RedrawScrollBar(HWND window, int bar)
{
    if (bar == SB_CTL) {
        InvalidateRect(window, nullptr, FALSE);
        return;
    }
    Window* w = WindowFromHandle(window);
    if (!w || !(w->style & StyleBit(bar)) || !IsShowing(w))
        return;
    HDC dc = GetWindowDC(window);
    if (!dc)
        return;
    RECT rect = StandardBarRect(w, bar, InnerFrameRect(w));
    PaintScrollBar(dc, LayoutScrollBar(rect, bar == SB_VERT, BarsOf(w)->bars[bar]), BarsOf(w)->bars[bar],
                   !(w->style & WS_DISABLED), PressedScrollPart(window, bar));
    ReleaseDC(window, dc);
}

void PaintStandardScrollBars(HWND window, HDC windowDc, const RECT& inner)
{
    Window* w = WindowFromHandle(window);
    if (!w)
        return;
    bool enabled = !(w->style & WS_DISABLED);
    for (int bar : {SB_VERT, SB_HORZ}) {
        if (!(w->style & StyleBit(bar)))
            continue;
        RECT rect = StandardBarRect(w, bar, inner);
        const ScrollBarData& data = BarsOf(w)->bars[bar];
        PaintScrollBar(windowDc, LayoutScrollBar(rect, bar == SB_VERT, data), data, enabled,
                       PressedScrollPart(window, bar));
    }
    // With both bars shown, neither covers the square where they meet, so it is filled here. The
    // system brush is shared and must not be deleted.
    if ((w->style & WS_VSCROLL) && (w->style & WS_HSCROLL)) {
        RECT corner{inner.right - GetSystemMetrics(SM_CXVSCROLL), inner.bottom - GetSystemMetrics(SM_CYHSCROLL),
                    inner.right, inner.bottom};
        HBRUSH face = GetSysColorBrush(COLOR_BTNFACE);
        FillRect(windowDc, &corner, face);
    }
}

} // namespace platform

using namespace platform;

// Returns the position after the change, which Apply may have made different from the one asked
// for. Controls get the call as a message and handle it in their window procedure.
int SetScrollInfo(HWND window, int bar, LPCSCROLLINFO info, BOOL redraw)
{
    if (!info)
        return 0;
    if (bar == SB_CTL)
        return static_cast<int>(SendMessageW(window, SBM_SETSCROLLINFO, redraw, reinterpret_cast<LPARAM>(info)));
    ScrollBarData* data = ScrollDataOf(window, bar);
    if (!data)
        return 0;
    data->Apply(*info);
    // Copied now because ShowStandardBar sends messages: a handler may set the bar again or
    // destroy the window, and data must not be read after that.
    int pos = data->pos;
    // Only a new range or page can show or hide the bar; a change of position alone leaves it as
    // it is. Without a range to scroll, SIF_DISABLENOSCROLL keeps the bar visible but disabled,
    // and without that flag it is hidden.
    if (info->fMask & (SIF_RANGE | SIF_PAGE)) {
        bool needed = data->HasRange();
        data->disabled = !needed && (info->fMask & SIF_DISABLENOSCROLL);
        Window* w = WindowFromHandle(window);
        bool shown = w && (w->style & StyleBit(bar));
        if (needed || data->disabled) {
            if (!shown) {
                ShowStandardBar(window, bar, true);
                return pos;
            }
        } else if (shown) {
            ShowStandardBar(window, bar, false);
            return pos;
        }
    }
    if (redraw)
        RedrawScrollBar(window, bar);
    return pos;
}

BOOL GetScrollInfo(HWND window, int bar, LPSCROLLINFO info)
{
    if (!info)
        return FALSE;
    if (bar == SB_CTL)
        return static_cast<BOOL>(SendMessageW(window, SBM_GETSCROLLINFO, 0, reinterpret_cast<LPARAM>(info)));
    ScrollBarData* data = ScrollDataOf(window, bar);
    if (!data)
        return FALSE;
    data->Fill(info);
    return TRUE;
}

int SetScrollPos(HWND window, int bar, int pos, BOOL redraw)
{
    ScrollBarData* data = ScrollDataOf(window, bar);
    if (!data)
        return 0;
    // Read before the call, since SetScrollInfo returns the new position while this function
    // returns the old one.
    int previous = data->pos;
    SCROLLINFO info{sizeof(info), SIF_POS, 0, 0, 0, pos, 0};
    SetScrollInfo(window, bar, &info, redraw);
    return previous;
}

// Zero also stands for a missing bar, so it can't be told from a real position 0.
int GetScrollPos(HWND window, int bar)
{
    ScrollBarData* data = ScrollDataOf(window, bar);
    return data ? data->pos : 0;
}

BOOL SetScrollRange(HWND window, int bar, int minPos, int maxPos, BOOL redraw)
{
    if (!ScrollDataOf(window, bar))
        return FALSE;
    // Goes through SetScrollInfo with SIF_RANGE, so setting a range can also show or hide a
    // standard bar and thereby resize the client area.
    SCROLLINFO info{sizeof(info), SIF_RANGE, minPos, maxPos, 0, 0, 0};
    SetScrollInfo(window, bar, &info, redraw);
    return TRUE;
}

BOOL GetScrollRange(HWND window, int bar, int* minPos, int* maxPos)
{
    ScrollBarData* data = ScrollDataOf(window, bar);
    if (!data)
        return FALSE;
    // Either pointer may be null when the caller wants only one end.
    if (minPos)
        *minPos = data->min;
    if (maxPos)
        *maxPos = data->max;
    return TRUE;
}

BOOL ShowScrollBar(HWND window, int bar, BOOL show)
{
    if (!WindowFromHandle(window))
        return FALSE;
    if (bar == SB_CTL) {
        ShowWindow(window, show ? SW_SHOWNA : SW_HIDE);
        return TRUE;
    }
    // SB_BOTH changes the bars one after the other, so the window may hear WM_SIZE twice. The
    // second call looks the window up afresh, in case the first one's messages destroyed it.
    if (bar == SB_VERT || bar == SB_BOTH)
        ShowStandardBar(window, SB_VERT, show != FALSE);
    if (bar == SB_HORZ || bar == SB_BOTH)
        ShowStandardBar(window, SB_HORZ, show != FALSE);
    return TRUE;
}

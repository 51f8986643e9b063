// The scroll bars of the layer seen from the window manager and from the scroll bar control: where
// each bar's data lives, where it is on the screen, and the stylus tracking that turns a press on
// an arrow, the track or the thumb into WM_HSCROLL/WM_VSCROLL. One bar is tracked at a time, as
// there is one stylus. Internal to the platform layer.
#pragma once

#include "platform/system_controls/scroll_bar_model.h"
#include "platform/win32_controls.h"

namespace platform {

// The data of a window's standard bar (SB_HORZ, SB_VERT) or of a scroll bar control (SB_CTL);
// null for a window that is gone, or a control of another class. Standard bars are made on demand.
ScrollBarData* ScrollDataOf(HWND window, int bar);
// The bar's rectangle on the screen (for SB_CTL, the control's client area).
bool ScrollBarRectOnScreen(HWND window, int bar, RECT* rect);
bool IsVerticalBar(HWND window, int bar);
// Draws the bar again: a standard bar at once, a control through its next paint.
void RedrawScrollBar(HWND window, int bar);

// DefWindowProc's non-client stylus messages for a standard bar.
void TrackStandardScrollBar(HWND window, UINT message, int bar, POINT screen);
// The scroll bar control's own stylus messages (client coordinates turned to screen ones).
void BeginScrollTracking(HWND window, int bar, POINT screen);
void MoveScrollTracking(HWND window, int bar, POINT screen);
void EndScrollTracking(HWND window, int bar);
// The press ends without more messages (the capture went elsewhere, the window went away).
void CancelScrollTracking(HWND window);
// The part drawn pushed in while the stylus holds it.
ScrollPart PressedScrollPart(HWND window, int bar);

// The frame painter's part: both standard bars of a window, inside the frame's inner rectangle
// (window coordinates) on a DC of the whole window.
void PaintStandardScrollBars(HWND window, HDC windowDc, const RECT& inner);

// The scroll bar control's data (scroll_bar_control.cpp); null for another class.
ScrollBarData* ScrollControlData(HWND control);

} // namespace platform

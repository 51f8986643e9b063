// The press state machine that every pressable thing of the layer shares: push buttons, check
// boxes, statics and edits, the screen's message box buttons, the soft keys, the done button and
// the lists (whose one item is the list itself; the rows it runs over are the list's affair). It
// knows only which item the stylus went down on and whether the stylus is over that item now; what
// the item looks like is the caller's.
//
//   idle --Down(item)--> pressed (captured; shown pressed while the stylus is over the item)
//   pressed --Move(item)--> pressed, entering or leaving the item
//   pressed --Up(item)--> idle, "clicked" only when lifted over the pressed item
//   pressed --Cancel (capture lost, window disabled)--> idle, never clicked
//
// Usage from a window procedure, with the window's own hit test giving the item (-1: none):
//   WM_LBUTTONDOWN:    if (tracker.Down(window, ItemAt(pt))) repaint the item;
//   WM_MOUSEMOVE:      if (tracker.Move(ItemAt(pt))) repaint the pressed item;
//   WM_LBUTTONUP:      if (tracker.Up(ItemAt(pt)) == PressResult::Clicked) act on the item;
//   WM_CAPTURECHANGED: if (tracker.Cancel()) repaint.
#pragma once

#include "platform/win32_window.h"

namespace platform {

// Whether the press being handled still goes on: the stylus is down, or its release waits in the
// queue. A handler that runs a loop of its own before it passes a press on (a tap-and-hold menu, a
// question) may have let the release go by inside that loop; a press begun after it would keep the
// stylus captured for a release that never comes, and take the next tap meant for another window.
bool PressStillGoing();

enum class PressResult {
    None,      // nothing was pressed
    Clicked,   // lifted over the item it went down on
    Cancelled, // lifted elsewhere, or the press was cancelled
};

class PressTracker {
public:
    // A press on item (-1 presses nothing and returns false). With a window, the window takes the
    // stylus capture until the press ends.
    bool Down(HWND window, int item);
    // The stylus moved over item; true when the pressed look changes (entering or leaving).
    bool Move(int item);
    // The stylus was lifted over item; the press ends and the capture is given back.
    PressResult Up(int item);
    // Ends a press without a click (the capture went elsewhere); true when one was going on.
    bool Cancel();

    bool IsPressed() const { return m_item >= 0; }
    int PressedItem() const { return m_item; }
    // Pressed and the stylus over the pressed item: the item is drawn pressed.
    bool IsShownPressed() const { return m_item >= 0 && m_over; }

private:
    void Finish();

    HWND m_window = nullptr;
    int m_item = -1;
    bool m_over = false;
    bool m_ending = false; // giving the capture back, which itself reports a capture change
};

} // namespace platform

// What the system's controls share: their state kept with the window, the font, the colours the
// parent chooses through WM_CTLCOLOR*, notifications to the parent, and the platform's look
// (flat 3-D edges, a dotted focus frame, sizes for a stylus). Internal to the platform layer.
#pragma once

#include <string>

#include "platform/win32_controls.h"
#include "platform/win32_gdi.h"

namespace platform {

// Every control keeps one state object in its window's first extra slot; the class's cbWndExtra
// must be kControlExtraBytes. The object is made at WM_NCCREATE (AttachControlState) and freed at
// WM_NCDESTROY (FreeControlState); in between ControlStateOf finds it. A window of the layer whose
// state outlives it lends the object instead (LendControlState). GWL_USERDATA is never used: it
// belongs to the program.
constexpr int kControlExtraBytes = sizeof(void*);

// Registers a control class whose windows keep their state object.
void RegisterControlClass(LPCWSTR name, WNDPROC proc, UINT style);

template <class State>
State* ControlStateOf(HWND window)
{
    return reinterpret_cast<State*>(GetWindowLongW(window, 0));
}

// Makes the window's state object; `init` fills it in (from the window, its creation record)
// before the object is attached, so no message ever finds a state half made.
template <class State, class Init>
State* AttachControlState(HWND window, Init&& init)
{
    auto* state = new State();
    init(*state);
    SetWindowLongW(window, 0, reinterpret_cast<LONG_PTR>(state));
    return state;
}

template <class State>
State* AttachControlState(HWND window)
{
    return AttachControlState<State>(window, [](State&) {});
}

// Points the slot at an object the window does not own and never frees, for state that must outlive
// the window: a modal box's answer, read after the box has gone, or an object that destroys its
// own window. ControlStateOf finds it as it finds an attached one.
template <class State>
void LendControlState(HWND window, State* state)
{
    SetWindowLongW(window, 0, reinterpret_cast<LONG_PTR>(state));
}

// The slot is emptied before the object goes, so that nothing its destruction sets off finds it.
template <class State>
void FreeControlState(HWND window)
{
    State* state = ControlStateOf<State>(window);
    SetWindowLongW(window, 0, 0);
    delete state;
}

// The font a control draws with: the one given by WM_SETFONT, or the default GUI face.
HFONT ControlFontOrDefault(HFONT font);

// A control's WM_PAINT: BeginPaint on construction, EndPaint when it goes; Dc() is null when
// there is nothing to draw on.
class ControlPaint {
public:
    explicit ControlPaint(HWND window);
    ~ControlPaint();
    ControlPaint(const ControlPaint&) = delete;
    ControlPaint& operator=(const ControlPaint&) = delete;
    HDC Dc() const { return m_dc; }
    const RECT& Client() const { return m_client; }

private:
    HWND m_window;
    PAINTSTRUCT m_ps{};
    HDC m_dc;
    RECT m_client{};
};

std::wstring WindowTextOf(HWND window);
// The press tracker's item for a control that is one item: 0 when the client point of a mouse
// message's lParam lies in the client area, -1 (nothing) otherwise.
int PressItemAt(HWND window, LPARAM lParam);

// Sets the default text and background colours for the kind of WM_CTLCOLOR* message, then lets the
// parent change them; returns the parent's brush, or the default brush when the parent gives none.
HBRUSH ControlColors(HWND control, HDC dc, UINT ctlColorMessage);

// WM_COMMAND to the parent with the control's id and the code.
void NotifyParent(HWND control, UINT code);

// Pixels per 96-dpi pixel on this screen (1 or 2), for sizes meant for a stylus.
int LookScale();

void FillSolid(HDC dc, const RECT& r, COLORREF color);
// A one-pixel frame, top-left in one colour, bottom-right in another.
void FrameTwoTone(HDC dc, const RECT& r, COLORREF topLeft, COLORREF bottomRight);
// A raised (buttons, thumbs) or sunken (pressed buttons, check boxes) edge of two pixels.
void DrawControlEdge(HDC dc, const RECT& r, bool sunken);
// The dotted frame of the control that has the keyboard.
void DrawFocusFrame(HDC dc, const RECT& r);

RECT Inset(const RECT& r, int by);

} // namespace platform

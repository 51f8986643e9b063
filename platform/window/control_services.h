// What the window manager asks of the system's controls without knowing them: the classes every
// screen registers when it starts, and the standard scroll bars that a window's frame paints and
// DefWindowProc tracks. The controls fill the table in (system_controls/register_controls.h)
// before a screen starts; an empty entry is skipped. Internal to the platform layer.
#pragma once

#include "platform/win32.h"

namespace platform {

struct SystemControlServices {
    // Registers the control classes on the screen being started.
    void (*registerClasses)() = nullptr;
    // Both standard bars of a window, inside the frame's inner rectangle (window coordinates).
    void (*paintStandardScrollBars)(HWND window, HDC windowDc, const RECT& inner) = nullptr;
    // DefWindowProc's non-client stylus messages on a standard bar (SB_HORZ or SB_VERT).
    void (*trackStandardScrollBar)(HWND window, UINT message, int bar, POINT screen) = nullptr;
};

void SetSystemControlServices(const SystemControlServices& services);
const SystemControlServices& SystemControls();

} // namespace platform

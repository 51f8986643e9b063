// The close of the program's window as the host asks for it: the real window's close button, and
// the headless screen's step that stands for it.
#pragma once

#include "platform/win32_types.h"

namespace platform {

// The window a close or a minimise of the host's window is meant for: the framework's main window,
// or else the program's first top-level window that is not the shell's; null without one.
HWND ProgramMainWindow();

// Posts WM_CLOSE to ProgramMainWindow; without one, the quit. While the framework's application
// starts, before its main window exists, the close waits for that window (HoldProgramClose).
void RequestProgramClose();

} // namespace platform

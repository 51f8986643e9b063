// Where the window layer meets the GDI layer: screen DCs, frames, backgrounds and the shell's looks.
#include "platform/window/window_manager.h"

namespace platform {

HDC CreateScreenSurfaceDC(POINT, const std::vector<RECT>&)
{
    return nullptr;
}

void DeleteScreenSurfaceDC(HDC) {}

void ScreenSurfaceChanged() {}

void PaintFrame(Window*) {}

void EraseBackground(Window*, HDC) {}

void PaintTaskBar(HDC, const RECT&) {}

void PaintSipButton(HDC, const RECT&) {}

} // namespace platform

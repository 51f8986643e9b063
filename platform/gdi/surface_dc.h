// Device contexts on the pixel buffers that windows are shown in, for the window system and the
// host screens, and the display settings the host gives the GDI.
#pragma once

#include <cstdint>
#include "platform/geometry/rect_region.h"
#include "platform/win32_types.h"

namespace platform {

// A pixel buffer the platform draws on: 32 bits per pixel, blue-green-red-unused, rows top-down.
struct PixelSurface {
    int width = 0;
    int height = 0;
    int stride = 0;
    std::uint8_t* bits = nullptr;
};

// A DC that draws on `target` (which it does not own) with the client origin at `origin` (surface
// coordinates) and drawing limited to `visible` (surface coordinates, right/bottom exclusive; the
// part of the window not covered by other windows). Released with DeleteDC. GetDeviceCaps
// HORZRES/VERTRES give the surface size.
HDC CreateSurfaceDC(PixelSurface* target, POINT origin, RectRegion visible);
// Moves/limits an existing surface DC (used when a DC is reused, e.g. BeginPaint narrows to the
// update area). The program's own clip rectangles are dropped.
void SetSurfaceDCVisible(HDC dc, POINT origin, RectRegion visible);

// The box (surface coordinates) around everything drawn through a surface DC since it was made,
// empty when nothing was drawn.
RECT SurfaceDCTouched(HDC dc);

// The colour of a surface pixel, or CLR_INVALID outside the surface.
COLORREF SurfacePixel(const PixelSurface& surface, int x, int y);

// Dots per inch of the display (LOGPIXELSX/LOGPIXELSY); 96 until the host sets it.
void SetDisplayDpi(int dpi);
int DisplayDpi();

} // namespace platform

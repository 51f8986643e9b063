// Device contexts on window surfaces, and the display settings the host hands to the GDI.
#include "platform/gdi/surface_dc.h"

#include <cstring>

#include "platform/gdi/device_context.h"
#include "platform/win32_gdi.h"

namespace platform {
namespace {

int g_displayDpi = 96;

} // namespace

// Starts from an ordinary new context and turns it into one on `target`. The surface is held by
// pointer, so it must outlive the DC.
HDC CreateSurfaceDC(PixelSurface* target, POINT origin, RectRegion visible)
{
    if (target == nullptr)
        return nullptr;
    auto* context = NewDeviceContext();
    if (context == nullptr)
        return nullptr;
    // A window DC has no bitmap of its own to give back.
    ReleaseObject(context->state.bitmap);
    // Cleared after the release, since the pointer is needed to give the bitmap back.
    context->state.bitmap = nullptr;
    context->surface = target;
    context->surfaceOrigin = origin;
    context->visible = std::move(visible);
    return HandleFromDc(context);
}

void SetSurfaceDCVisible(HDC dc, POINT origin, RectRegion visible)
{
    // Unknown handles and memory DCs are left untouched.
    DeviceContext* context = DcFromHandle(dc);
    if (context == nullptr || context->IsMemory())
        return;
    context->surfaceOrigin = origin;
    context->visible = std::move(visible);
    context->state.hasClip = false;
    context->state.clip.Clear();
    // Called last, when the origin, the visible region and the dropped clip are all in place.
    context->ClipChanged();
}

COLORREF SurfacePixel(const PixelSurface& surface, int x, int y)
{
    if (surface.bits == nullptr || x < 0 || y < 0 || x >= surface.width || y >= surface.height)
        return CLR_INVALID;
    std::uint32_t pixel;
    // Stride counts bytes and each pixel takes four: with a stride of 1280, pixel (2, 3) lies at 3
    // * 1280 + 8 = 3848. The copy avoids an unaligned read.
    std::memcpy(&pixel, surface.bits + static_cast<std::ptrdiff_t>(y) * surface.stride + x * 4, 4);
    return ColorRefFromPixel(pixel & 0xFFFFFF);
}

void SetDisplayDpi(int dpi)
{
    // Zero and negative values keep the previous setting.
    if (dpi > 0)
        g_displayDpi = dpi;
}

int DisplayDpi() { return g_displayDpi; }

} // namespace platform

namespace platform {

RECT SurfaceDCTouched(HDC dc)
{
    DeviceContext* context = DcFromHandle(dc);
    return context != nullptr ? context->touched : RECT{0, 0, 0, 0};
}

} // namespace platform

// The object behind an HDC: what it draws on, its selected objects, colours, origin and clip.
//
// Three coordinate spaces meet here. Logical coordinates are what the program passes. Device
// coordinates are logical plus the viewport origin; a program's clip rectangles are kept in them.
// Target coordinates address the pixel buffer: device plus the window's origin on a surface DC,
// the same as device on a memory DC. Every primitive converts to target coordinates, intersects
// with Clip() and returns early when nothing is left.
#pragma once

#include <vector>

#include "platform/gdi/gdi_object.h"
#include "platform/gdi/pixel_format.h"
#include "platform/gdi/surface_dc.h"
#include "platform/geometry/rect_region.h"

namespace platform {

struct DcState {
    GdiBitmap* bitmap = nullptr;
    GdiPen* pen = nullptr;
    GdiBrush* brush = nullptr;
    GdiFont* font = nullptr;
    GdiPalette* palette = nullptr;
    COLORREF textColor = 0x000000;
    COLORREF bkColor = 0xFFFFFF;
    int bkMode = OPAQUE;
    int stretchMode = BLACKONWHITE;
    POINT viewportOrg{0, 0};
    POINT position{0, 0};   // current position for LineTo, logical
    bool hasClip = false; // a program clip is set
    RectRegion clip;      // device coordinates
};

struct DeviceContext : HandleObject {
    DeviceContext();
    ~DeviceContext() override;
    DeviceContext(const DeviceContext&) = delete;
    DeviceContext& operator=(const DeviceContext&) = delete;

    DcState state;
    std::vector<DcState> saved;

    // A surface DC draws on a window's pixel buffer; a memory DC on its selected bitmap.
    PixelSurface* surface = nullptr;
    POINT surfaceOrigin{0, 0};
    RectRegion visible; // target coordinates

    // The DC's handle in the table, set when it is registered.
    HDC handle = nullptr;

    // On a surface DC, the box (target coordinates) around every pixel drawn so far, so that
    // releasing the DC presents only what changed. Every primitive reports what it wrote.
    RECT touched{0, 0, 0, 0};
    void Touch(const RECT& r)
    {
        if (surface == nullptr || r.left >= r.right || r.top >= r.bottom)
            return;
        if (touched.left >= touched.right || touched.top >= touched.bottom) {
            touched = r;
            return;
        }
        touched.left = r.left < touched.left ? r.left : touched.left;
        touched.top = r.top < touched.top ? r.top : touched.top;
        touched.right = r.right > touched.right ? r.right : touched.right;
        touched.bottom = r.bottom > touched.bottom ? r.bottom : touched.bottom;
    }

    bool IsMemory() const { return surface == nullptr; }
    // The pixel buffer; a deferred bitmap gets its memory here (GdiBitmap::Pixels).
    RasterTarget Target() const;
    // The buffer's size, without making a deferred bitmap's memory.
    SIZE TargetSize() const;
    // The selected bitmap while its pixels are still deferred, else null.
    GdiBitmap* DeferredBitmap() const
    {
        return surface == nullptr && state.bitmap != nullptr && state.bitmap->deferred ? state.bitmap : nullptr;
    }
    // Logical to target coordinates.
    int OffsetX() const { return state.viewportOrg.x + surfaceOrigin.x; }
    int OffsetY() const { return state.viewportOrg.y + surfaceOrigin.y; }
    // Where drawing may touch (target coordinates).
    const RectRegion& Clip();
    void ClipChanged() { m_clipValid = false; }

private:
    bool m_clipValid = false;
    RectRegion m_clip;
};

// A new DC under a new handle (null when the table is full); DeleteDC frees it.
DeviceContext* NewDeviceContext();
DeviceContext* DcFromHandle(HDC dc);
inline HDC HandleFromDc(const DeviceContext* dc) { return dc ? dc->handle : nullptr; }

// Selection bookkeeping shared with SaveDC/RestoreDC: every held reference counts.
void HoldObject(GdiObject* object);
void ReleaseObject(GdiObject* object);

// The stock objects a new DC starts with.
GdiBitmap* StockMonoBitmap();
GdiPen* StockPen(int index);
GdiBrush* StockBrush(int index);
GdiFont* StockFont(int index);
GdiPalette* StockPalette();

} // namespace platform

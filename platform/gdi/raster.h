// Clipped pixel work shared by the raster operations, the line drawing and the text.
// All coordinates here are target coordinates (see device_context.h).
#pragma once

#include <vector>

#include "platform/gdi/device_context.h"
#include "platform/gdi/pixel_format.h"

namespace platform {

// Coordinates are kept within +-2^30 so that sums of two of them cannot overflow; no surface
// comes near that size, so the clamp changes nothing that could be drawn.
constexpr long long kCoordinateLimit = 1LL << 30;
LONG ClampCoordinate(long long value);

// A logical rectangle moved to target coordinates and put in order.
RECT TargetRect(const DeviceContext& dc, const RECT& logical);

// Fills a rectangle with one colour, clipped to the DC.
void FillTargetRect(DeviceContext& dc, const RECT& rect, Pixel color);

// Fills the pixels x0 <= x < x1 of row y, clipped to the DC.
void FillTargetSpan(DeviceContext& dc, int y, int x0, int x1, Pixel color);

// Fills runs of single rows in one colour, with the target and clip looked up once: for shapes
// drawn row by row.
class SpanFiller {
public:
    SpanFiller(DeviceContext& dc, Pixel color);
    void Fill(int y, int x0, int x1);
    // The box around everything the DC may touch.
    const RECT& Bounds() const { return m_bounds; }

private:
    DeviceContext& m_dc;
    RasterTarget m_target;
    const RowCodec& m_codec;
    const RectRegion& m_clip;
    RECT m_bounds;
    Pixel m_color;
};

// Blends a grey coverage mask (255 = fully covered) of the colour at (x, y), clipped to the DC and
// to `limit` as well when it is given.
void BlendCoverage(DeviceContext& dc, int x, int y, const std::uint8_t* coverage, int width, int height, int pitch,
                   Pixel color, const RECT* limit);

// A span buffer that lives as long as the thread, so that drawing does not allocate.
Pixel* SpanBuffer(int index, int count);

} // namespace platform

// Clipped fills, spans and coverage blending on any pixel format.
#include "platform/gdi/raster.h"

#include <algorithm>
#include <cstring>

namespace platform {

LONG ClampCoordinate(long long value)
{
    return static_cast<LONG>(std::clamp<long long>(value, -kCoordinateLimit, kCoordinateLimit));
}

RECT TargetRect(const DeviceContext& dc, const RECT& logical)
{
    long long dx = dc.OffsetX(), dy = dc.OffsetY();
    RECT r{ClampCoordinate(std::min(logical.left, logical.right) + dx),
           ClampCoordinate(std::min(logical.top, logical.bottom) + dy),
           ClampCoordinate(std::max(logical.left, logical.right) + dx),
           ClampCoordinate(std::max(logical.top, logical.bottom) + dy)};
    return r;
}

Pixel* SpanBuffer(int index, int count)
{
    thread_local std::vector<Pixel> buffers[3];
    std::vector<Pixel>& buffer = buffers[index];
    if (static_cast<int>(buffer.size()) < count)
        buffer.resize(static_cast<size_t>(count));
    return buffer.data();
}

namespace {

// Whether the rectangle, inside the DC's clip, covers every pixel of the bitmap.
bool CoversWholeBitmap(DeviceContext& dc, const RECT& rect, const GdiBitmap& bitmap)
{
    long long covered = 0;
    for (const RECT& clip : dc.Clip()) { // disjoint, inside the bitmap
        RECT r;
        if (IntersectRects(rect, clip, r))
            covered += static_cast<long long>(r.right - r.left) * (r.bottom - r.top);
    }
    return covered == static_cast<long long>(bitmap.width) * bitmap.height;
}

// Whether the fill below may use the processor's string store: x86 has one, and the sanitizers
// cannot see inside it (the plain row copies stay checked there).
#if defined(__x86_64__) && !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define SCRIVELARK_STRING_STORE 0
#endif
#endif
#ifndef SCRIVELARK_STRING_STORE
#define SCRIVELARK_STRING_STORE 1
#endif
#else
#define SCRIVELARK_STRING_STORE 0
#endif

// Fills the rows of `r` as one run of 32-bit words when they lie end to end in memory (the whole
// width of the target), and says whether it did. The string store writes a long run a cache line
// at a time without first reading the lines in, as memset does for its long fills; a row at a
// time, each row's lines are read before they are written, which costs a third more on a
// canvas-sized fill.
bool FillContiguousRows(const RasterTarget& target, const RowCodec& codec, const RECT& r, Pixel color)
{
#if SCRIVELARK_STRING_STORE
    int count = r.right - r.left, rows = r.bottom - r.top;
    if (WholeBytesPerPixel(target.format) != 4 || rows < 2 || static_cast<long long>(count) * 4 != target.stride)
        return false;
    std::uint8_t* first = target.RowAt(r.top) + static_cast<std::ptrdiff_t>(r.left) * 4;
    codec.fill(target, target.RowAt(r.top), r.left, 1, color);
    std::uint32_t word;
    std::memcpy(&word, first, sizeof word);
    std::uint8_t* start = std::min(target.RowAt(r.top), target.RowAt(r.bottom - 1)) + static_cast<std::ptrdiff_t>(r.left) * 4;
    std::size_t words = static_cast<std::size_t>(count) * static_cast<std::size_t>(rows);
    asm volatile("rep stosl" : "+D"(start), "+c"(words) : "a"(word) : "memory");
    return true;
#else
    (void)target, (void)codec, (void)r, (void)color;
    return false;
#endif
}

} // namespace

void FillTargetRect(DeviceContext& dc, const RECT& rect, Pixel color)
{
    if (GdiBitmap* deferred = dc.DeferredBitmap(); deferred != nullptr && CoversWholeBitmap(dc, rect, *deferred)) {
        deferred->deferredColor = color;
        return;
    }
    RasterTarget target = dc.Target();
    if (target.Empty())
        return;
    const RowCodec& codec = CodecFor(target.format);
    int bytes = WholeBytesPerPixel(target.format);
    for (const RECT& clip : dc.Clip()) {
        RECT r;
        if (!IntersectRects(rect, clip, r))
            continue;
        dc.Touch(r);
        if (FillContiguousRows(target, codec, r, color))
            continue;
        int count = r.right - r.left;
        codec.fill(target, target.RowAt(r.top), r.left, count, color);
        if (bytes == 0) {
            for (int y = r.top + 1; y < r.bottom; ++y)
                codec.fill(target, target.RowAt(y), r.left, count, color);
            continue;
        }
        // The other rows are copies of the first: one wide copy a row instead of a fill.
        const std::uint8_t* first = target.RowAt(r.top) + static_cast<std::ptrdiff_t>(r.left) * bytes;
        for (int y = r.top + 1; y < r.bottom; ++y)
            std::memcpy(target.RowAt(y) + static_cast<std::ptrdiff_t>(r.left) * bytes, first,
                        static_cast<std::size_t>(count) * bytes);
    }
}

void FillTargetSpan(DeviceContext& dc, int y, int x0, int x1, Pixel color)
{
    if (x0 >= x1)
        return;
    FillTargetRect(dc, RECT{x0, y, x1, y + 1}, color);
}

SpanFiller::SpanFiller(DeviceContext& dc, Pixel color)
    : m_dc(dc),
      m_target(dc.Target()),
      m_codec(CodecFor(m_target.format)),
      m_clip(dc.Clip()),
      m_bounds(m_clip.Bounds()),
      m_color(color)
{
    if (m_target.Empty())
        m_bounds = RECT{0, 0, 0, 0};
}

void SpanFiller::Fill(int y, int x0, int x1)
{
    if (y < m_bounds.top || y >= m_bounds.bottom || x0 >= x1)
        return;
    for (const RECT& clip : m_clip) {
        if (y < clip.top || y >= clip.bottom)
            continue;
        int left = std::max<int>(x0, clip.left), right = std::min<int>(x1, clip.right);
        if (left < right) {
            m_dc.Touch(RECT{left, y, right, y + 1});
            m_codec.fill(m_target, m_target.RowAt(y), left, right - left, m_color);
        }
    }
}

void BlendCoverage(DeviceContext& dc, int x, int y, const std::uint8_t* coverage, int width, int height, int pitch,
                   Pixel color, const RECT* limit)
{
    RasterTarget target = dc.Target();
    if (target.Empty() || width <= 0 || height <= 0)
        return;
    const RowCodec& codec = CodecFor(target.format);
    RECT area{x, y, x + width, y + height};
    if (limit != nullptr && !IntersectRects(area, *limit, area))
        return;
    int cr = static_cast<int>((color >> 16) & 0xFF), cg = static_cast<int>((color >> 8) & 0xFF),
        cb = static_cast<int>(color & 0xFF);
    for (const RECT& clip : dc.Clip()) {
        RECT r;
        if (!IntersectRects(area, clip, r))
            continue;
        dc.Touch(r);
        int count = r.right - r.left;
        Pixel* span = SpanBuffer(0, count);
        for (int row = r.top; row < r.bottom; ++row) {
            const std::uint8_t* mask = coverage + static_cast<std::ptrdiff_t>(row - y) * pitch + (r.left - x);
            std::uint8_t* line = target.RowAt(row);
            codec.read(target, line, r.left, count, span);
            for (int i = 0; i < count; ++i) {
                int a = mask[i];
                if (a == 0)
                    continue;
                if (a == 255) {
                    span[i] = color;
                    continue;
                }
                Pixel d = span[i];
                int dr = static_cast<int>((d >> 16) & 0xFF), dg = static_cast<int>((d >> 8) & 0xFF),
                    db = static_cast<int>(d & 0xFF);
                dr += ((cr - dr) * a + 127) / 255;
                dg += ((cg - dg) * a + 127) / 255;
                db += ((cb - db) * a + 127) / 255;
                span[i] = (static_cast<Pixel>(dr) << 16) | (static_cast<Pixel>(dg) << 8) | static_cast<Pixel>(db);
            }
            codec.write(target, line, r.left, count, span);
        }
    }
}

} // namespace platform

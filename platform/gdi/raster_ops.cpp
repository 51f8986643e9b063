// Block transfers and pixel access: PatBlt, FillRect, BitBlt, the DIB transfers,
// SetPixel and GetPixel.
//
// A transfer converts each source row to Pixels once (through the colour table of a palettised
// source, or the text and background colours for a monochrome device bitmap, as the platform
// does), applies the raster operation and writes the row in the destination's format.
#include <algorithm>
#include <cstring>

#include "platform/gdi/raster.h"
#include "platform/win32_gdi.h"

namespace platform {
namespace {

// x, y, width, height as a rectangle, without overflowing.
RECT LogicalRect(int x, int y, long long width, long long height)
{
    return RECT{ClampCoordinate(x), ClampCoordinate(y), ClampCoordinate(x + width), ClampCoordinate(y + height)};
}

BYTE Rop3(DWORD rop) { return static_cast<BYTE>((rop >> 16) & 0xFF); }
bool UsesSource(BYTE rop3) { return ((rop3 >> 2) & 0x33) != (rop3 & 0x33); }
bool UsesPattern(BYTE rop3) { return ((rop3 >> 4) & 0x0F) != (rop3 & 0x0F); }
bool UsesDestination(BYTE rop3) { return ((rop3 >> 1) & 0x55) != (rop3 & 0x55); }

// Any of the 256 ternary operations, bit by bit: bit (P<<2 | S<<1 | D) of the code is the result.
void ApplyRop(BYTE rop3, Pixel pattern, const Pixel* source, Pixel* destination, int count)
{
    for (int i = 0; i < count; ++i) {
        Pixel s = source != nullptr ? source[i] : 0;
        Pixel d = destination[i];
        Pixel result = 0;
        for (int bit = 0; bit < 8; ++bit) {
            if (((rop3 >> bit) & 1) == 0)
                continue;
            result |= ((bit & 4) ? pattern : ~pattern) & ((bit & 2) ? s : ~s) & ((bit & 1) ? d : ~d);
        }
        destination[i] = result & 0xFFFFFF;
    }
}

// How the source's Pixels are turned into the destination's colours before the operation.
struct SourceMapping {
    bool monoToColor = false; // black -> destination text colour, white -> destination background
    Pixel foreground = 0, background = 0;
    bool colorToMono = false; // the source background colour -> white, everything else -> black
    Pixel sourceBackground = 0;

    void Apply(Pixel* span, int count) const
    {
        if (monoToColor) {
            for (int i = 0; i < count; ++i)
                span[i] = span[i] == 0 ? foreground : background;
        } else if (colorToMono) {
            for (int i = 0; i < count; ++i)
                span[i] = span[i] == sourceBackground ? 0xFFFFFF : 0;
        }
    }
};

SourceMapping MappingFor(const DcState& destination, const RasterTarget& destTarget, const RasterTarget& source,
                         COLORREF sourceBackground)
{
    SourceMapping m;
    bool destMono = destTarget.format == PixelFormat::Mono1;
    if (source.monochromeDevice && !destMono) {
        m.monoToColor = true;
        m.foreground = PixelFromColorRef(destination.textColor);
        m.background = PixelFromColorRef(destination.bkColor);
    } else if (destTarget.monochromeDevice && source.format != PixelFormat::Mono1) {
        m.colorToMono = true;
        m.sourceBackground = PixelFromColorRef(sourceBackground);
    }
    return m;
}

Pixel PatternColor(const DeviceContext& dc)
{
    return dc.state.brush != nullptr ? PixelFromColorRef(dc.state.brush->color) : 0;
}

bool PatternIsNull(const DeviceContext& dc) { return dc.state.brush == nullptr || dc.state.brush->style == BS_NULL; }

// One row of a transfer: `count` destination pixels starting at (x, y), whose source Pixels are
// already in `source` (null when the operation does not read a source).
void WriteRow(const RasterTarget& target, const RowCodec& codec, int x, int y, int count, BYTE rop3, Pixel pattern,
              const Pixel* source)
{
    std::uint8_t* row = target.RowAt(y);
    if (rop3 == 0xCC) {
        codec.write(target, row, x, count, source);
        return;
    }
    if (!UsesDestination(rop3) && !UsesSource(rop3)) {
        Pixel value = 0;
        ApplyRop(rop3, pattern, nullptr, &value, 1);
        codec.fill(target, row, x, count, value);
        return;
    }
    Pixel* destination = SpanBuffer(1, count);
    codec.read(target, row, x, count, destination);
    ApplyRop(rop3, pattern, source, destination, count);
    codec.write(target, row, x, count, destination);
}

// A plain copy between two targets of one direct-colour format moves the bytes as they are.
bool CopiesBytes(const RasterTarget& source, const RasterTarget& target, BYTE rop3)
{
    return rop3 == 0xCC && source.format == target.format && WholeBytesPerPixel(target.format) != 0 &&
        std::memcmp(source.masks, target.masks, sizeof source.masks) == 0;
}

// Copies the source rectangle at (sx, sy) onto the destination at `rect` (target coordinates),
// clipped at both targets' edges and at the destination's clip.
void Transfer(DeviceContext& dest, const RECT& rect, const RasterTarget& source, int sx, int sy, DWORD rop,
              COLORREF sourceBackground)
{
    RasterTarget target = dest.Target();
    if (target.Empty())
        return;
    BYTE rop3 = Rop3(rop);
    bool readsSource = UsesSource(rop3);
    if (UsesPattern(rop3) && PatternIsNull(dest))
        return;
    if (readsSource && source.Empty())
        return;
    const RowCodec& destCodec = CodecFor(target.format);
    const RowCodec& sourceCodec = CodecFor(source.format);
    SourceMapping mapping = MappingFor(dest.state, target, source, sourceBackground);
    Pixel pattern = PatternColor(dest);
    RECT reach = rect;
    if (readsSource) {
        // The part of the rectangle whose source pixels exist.
        RECT sourceBounds{rect.left - sx, rect.top - sy, rect.left - sx + source.width, rect.top - sy + source.height};
        if (!IntersectRects(rect, sourceBounds, reach))
            return;
    }
    // Copies within one buffer run from the far end when the destination lies below the source.
    bool sameBuffer = readsSource && source.bits == target.bits;
    bool upward = sameBuffer && rect.top > sy;
    int byteCopy = readsSource && CopiesBytes(source, target, rop3) ? WholeBytesPerPixel(target.format) : 0;
    for (const RECT& clip : dest.Clip()) {
        RECT r;
        if (!IntersectRects(reach, clip, r))
            continue;
        dest.Touch(r);
        int count = r.right - r.left;
        if (byteCopy != 0) {
            for (int i = 0; i < r.bottom - r.top; ++i) {
                int y = upward ? r.bottom - 1 - i : r.top + i;
                const std::uint8_t* from = source.RowAt(y - rect.top + sy) + (r.left - rect.left + sx) * byteCopy;
                std::memmove(target.RowAt(y) + r.left * byteCopy, from, static_cast<size_t>(count) * byteCopy);
            }
            continue;
        }
        for (int i = 0; i < r.bottom - r.top; ++i) {
            int y = upward ? r.bottom - 1 - i : r.top + i;
            Pixel* span = nullptr;
            if (readsSource) {
                span = SpanBuffer(0, count);
                int srcX = r.left - rect.left + sx;
                int srcY = y - rect.top + sy;
                sourceCodec.read(source, source.RowAt(srcY), srcX, count, span);
                mapping.Apply(span, count);
            }
            WriteRow(target, destCodec, r.left, y, count, rop3, pattern, span);
        }
    }
}

// Nearest-neighbour scaling of (sx, sy, sw, sh) onto `rect`; negative source sizes mirror.
void StretchTransfer(DeviceContext& dest, const RECT& rect, bool mirrorX, bool mirrorY, const RasterTarget& source,
                     int sx, int sy, int sw, int sh, DWORD rop, COLORREF sourceBackground)
{
    RasterTarget target = dest.Target();
    int dw = rect.right - rect.left, dh = rect.bottom - rect.top;
    if (target.Empty() || dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0)
        return;
    BYTE rop3 = Rop3(rop);
    if (!UsesSource(rop3)) {
        Transfer(dest, rect, source, 0, 0, rop, sourceBackground);
        return;
    }
    if (source.Empty() || (UsesPattern(rop3) && PatternIsNull(dest)))
        return;
    const RowCodec& destCodec = CodecFor(target.format);
    const RowCodec& sourceCodec = CodecFor(source.format);
    SourceMapping mapping = MappingFor(dest.state, target, source, sourceBackground);
    Pixel pattern = PatternColor(dest);
    auto sourceX = [&](int i) {
        int k = mirrorX ? dw - 1 - i : i;
        return sx + static_cast<int>((static_cast<long long>(2 * k + 1) * sw) / (2LL * dw));
    };
    auto sourceY = [&](int j) {
        int k = mirrorY ? dh - 1 - j : j;
        return sy + static_cast<int>((static_cast<long long>(2 * k + 1) * sh) / (2LL * dh));
    };
    Pixel* row = SpanBuffer(2, source.width);
    for (const RECT& clip : dest.Clip()) {
        RECT r;
        if (!IntersectRects(rect, clip, r))
            continue;
        // Destination columns whose source column exists form one run.
        int first = r.left, last = r.right;
        while (first < last && (sourceX(first - rect.left) < 0 || sourceX(first - rect.left) >= source.width))
            ++first;
        while (last > first && (sourceX(last - 1 - rect.left) < 0 || sourceX(last - 1 - rect.left) >= source.width))
            --last;
        int count = last - first;
        if (count <= 0)
            continue;
        dest.Touch(RECT{first, r.top, last, r.bottom});
        for (int y = r.top; y < r.bottom; ++y) {
            int srcY = sourceY(y - rect.top);
            if (srcY < 0 || srcY >= source.height)
                continue;
            sourceCodec.read(source, source.RowAt(srcY), 0, source.width, row);
            Pixel* span = SpanBuffer(0, count);
            for (int i = 0; i < count; ++i)
                span[i] = row[sourceX(first + i - rect.left)];
            mapping.Apply(span, count);
            WriteRow(target, destCodec, first, y, count, rop3, pattern, span);
        }
    }
}

RasterTarget SourceTargetOf(DeviceContext* source) { return source != nullptr ? source->Target() : RasterTarget{}; }

// A DIB given as a header and bits: the scan lines [startScan, startScan + scanLines) as a target,
// with `bandTop` the picture row (from the top) of the target's first row.
bool DibBand(const DeviceContext& dc, const BITMAPINFO* info, UINT usage, const void* bits, UINT startScan,
             UINT scanLines, RasterTarget& band, int& bandTop, std::vector<RGBQUAD>& table)
{
    if (info == nullptr || bits == nullptr)
        return false;
    const BITMAPINFOHEADER& h = info->bmiHeader;
    if (h.biSize < sizeof(BITMAPINFOHEADER) || h.biWidth <= 0 || h.biHeight == 0 || h.biPlanes != 1)
        return false;
    if (h.biCompression != BI_RGB && h.biCompression != BI_BITFIELDS)
        return false;
    int bpp = h.biBitCount;
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32)
        return false;
    if (h.biHeight == INT32_MIN)
        return false;
    int height = h.biHeight < 0 ? -h.biHeight : h.biHeight;
    if (startScan >= static_cast<UINT>(height))
        return false;
    int lines = static_cast<int>(std::min<UINT>(scanLines, static_cast<UINT>(height) - startScan));
    if (lines <= 0)
        return false;
    DWORD masks[3] = {0, 0, 0};
    const auto* afterHeader = reinterpret_cast<const std::uint8_t*>(info) + h.biSize;
    table.clear();
    if (h.biCompression == BI_BITFIELDS) {
        std::memcpy(masks, afterHeader, sizeof masks);
    } else if (bpp <= 8) {
        size_t colors = h.biClrUsed ? std::min<size_t>(h.biClrUsed, 1u << bpp) : (1u << bpp);
        if (usage == DIB_PAL_COLORS) {
            // Indexes into the DC's selected palette.
            const auto* indexes = reinterpret_cast<const WORD*>(afterHeader);
            const std::vector<RGBQUAD>& entries = dc.state.palette->entries;
            for (size_t i = 0; i < colors; ++i)
                table.push_back(indexes[i] < entries.size() ? entries[indexes[i]] : RGBQUAD{0, 0, 0, 0});
        } else {
            const auto* quads = reinterpret_cast<const RGBQUAD*>(afterHeader);
            table.assign(quads, quads + colors);
        }
    }
    band.format = FormatFor(bpp, masks);
    if (bpp == 16 && (masks[0] | masks[1] | masks[2]) == 0) {
        masks[0] = 0x7C00;
        masks[1] = 0x03E0;
        masks[2] = 0x001F;
    }
    std::memcpy(band.masks, masks, sizeof masks);
    band.width = h.biWidth;
    band.height = lines;
    long long stride = ((static_cast<long long>(h.biWidth) * bpp + 31) / 32) * 4;
    if (stride > kCoordinateLimit)
        return false;
    band.stride = static_cast<int>(stride);
    band.bits = const_cast<std::uint8_t*>(static_cast<const std::uint8_t*>(bits));
    band.colorTable = table.data();
    band.colorCount = static_cast<int>(table.size());
    band.bottomUp = h.biHeight > 0;
    bandTop = band.bottomUp ? height - static_cast<int>(startScan) - lines : static_cast<int>(startScan);
    return true;
}

// A plain copy from a bitmap that is still one colour throughout is a fill of the part of the
// rectangle that the source covers. A monochrome destination maps colours through the source's
// background colour instead, so it takes the ordinary copy.
bool CopyFromDeferredBitmap(DeviceContext& dest, const RECT& rect, DeviceContext* src, int sx, int sy, DWORD rop)
{
    GdiBitmap* source = src != nullptr ? src->DeferredBitmap() : nullptr;
    if (source == nullptr || rop != SRCCOPY)
        return false;
    if (dest.IsMemory() && dest.state.bitmap != nullptr && dest.state.bitmap->bitsPerPixel == 1)
        return false;
    RECT sourceBounds{rect.left - sx, rect.top - sy, rect.left - sx + source->width, rect.top - sy + source->height};
    RECT reach;
    if (IntersectRects(rect, sourceBounds, reach))
        FillTargetRect(dest, reach, source->deferredColor);
    return true;
}

// A palettised device bitmap takes the colours of the first picture of its depth written into it.
void AdoptColorTable(DeviceContext& dc, const BITMAPINFO* info, const std::vector<RGBQUAD>& table)
{
    GdiBitmap* bitmap = dc.IsMemory() ? dc.state.bitmap : nullptr;
    if (bitmap == nullptr || !bitmap->colorTableProvisional || table.empty())
        return;
    if (bitmap->bitsPerPixel != info->bmiHeader.biBitCount)
        return;
    bitmap->colorTable = table;
    bitmap->colorTable.resize(static_cast<size_t>(1) << bitmap->bitsPerPixel, RGBQUAD{0, 0, 0, 0});
    bitmap->colorTableProvisional = false;
}

// DIB source rectangles are measured from the picture's lower-left corner when it is bottom-up.
int DibTopRow(const BITMAPINFO* info, int sourceY, int height)
{
    int pictureHeight = info->bmiHeader.biHeight;
    return pictureHeight > 0 ? pictureHeight - (sourceY + height) : sourceY;
}

} // namespace
} // namespace platform

using namespace platform;

BOOL PatBlt(HDC dc, int x, int y, int width, int height, DWORD rop)
{
    DeviceContext* context = DcFromHandle(dc);
    if (context == nullptr)
        return FALSE;
    if (UsesSource(Rop3(rop)))
        return FALSE;
    RECT rect = TargetRect(*context, LogicalRect(x, y, width, height));
    Transfer(*context, rect, RasterTarget{}, 0, 0, rop, 0);
    return TRUE;
}

int FillRect(HDC dc, const RECT* rect, HBRUSH brush)
{
    DeviceContext* context = DcFromHandle(dc);
    if (context == nullptr || rect == nullptr)
        return 0;
    GdiBrush* object = BrushFromHandle(brush);
    if (object == nullptr) {
        // A system colour index plus one stands for that colour's brush.
        auto value = reinterpret_cast<std::uintptr_t>(brush);
        if (value == 0 || value > 64)
            return 0;
        object = BrushFromHandle(GetSysColorBrush(static_cast<int>(value) - 1));
        if (object == nullptr)
            return 0;
    }
    if (object->style == BS_NULL)
        return 1;
    if (rect->left >= rect->right || rect->top >= rect->bottom)
        return 1;
    FillTargetRect(*context, TargetRect(*context, *rect), PixelFromColorRef(object->color));
    return 1;
}

BOOL BitBlt(HDC destination, int x, int y, int width, int height, HDC source, int sourceX, int sourceY, DWORD rop)
{
    DeviceContext* dest = DcFromHandle(destination);
    if (dest == nullptr)
        return FALSE;
    DeviceContext* src = DcFromHandle(source);
    if (UsesSource(Rop3(rop)) && src == nullptr)
        return FALSE;
    if (width < 0) {
        x = ClampCoordinate(static_cast<long long>(x) + width);
        sourceX = ClampCoordinate(static_cast<long long>(sourceX) + width);
        width = ClampCoordinate(-static_cast<long long>(width));
    }
    if (height < 0) {
        y = ClampCoordinate(static_cast<long long>(y) + height);
        sourceY = ClampCoordinate(static_cast<long long>(sourceY) + height);
        height = ClampCoordinate(-static_cast<long long>(height));
    }
    RECT rect = TargetRect(*dest, LogicalRect(x, y, width, height));
    int sx = src != nullptr ? ClampCoordinate(static_cast<long long>(sourceX) + src->OffsetX()) : 0;
    int sy = src != nullptr ? ClampCoordinate(static_cast<long long>(sourceY) + src->OffsetY()) : 0;
    if (CopyFromDeferredBitmap(*dest, rect, src, sx, sy, rop))
        return TRUE;
    Transfer(*dest, rect, SourceTargetOf(src), sx, sy, rop, src != nullptr ? src->state.bkColor : 0);
    return TRUE;
}

int SetDIBitsToDevice(HDC dc, int x, int y, DWORD width, DWORD height, int sourceX, int sourceY, UINT startScan,
                      UINT scanLines, const void* bits, const BITMAPINFO* info, UINT usage)
{
    DeviceContext* context = DcFromHandle(dc);
    if (context == nullptr)
        return 0;
    RasterTarget band;
    int bandTop = 0;
    std::vector<RGBQUAD> table;
    if (!DibBand(*context, info, usage, bits, startScan, scanLines, band, bandTop, table))
        return 0;
    int w = static_cast<int>(std::min<DWORD>(width, 0x7FFFFFFF)),
        h = static_cast<int>(std::min<DWORD>(height, 0x7FFFFFFF));
    AdoptColorTable(*context, info, table);
    RECT rect = TargetRect(*context, LogicalRect(x, y, w, h));
    int top = DibTopRow(info, sourceY, h);
    Transfer(*context, rect, band, sourceX, top - bandTop, SRCCOPY, 0);
    return band.height;
}

int StretchDIBits(HDC dc, int x, int y, int width, int height, int sourceX, int sourceY, int sourceWidth,
                  int sourceHeight, const void* bits, const BITMAPINFO* info, UINT usage, DWORD rop)
{
    DeviceContext* context = DcFromHandle(dc);
    if (context == nullptr)
        return 0;
    RasterTarget band;
    int bandTop = 0;
    std::vector<RGBQUAD> table;
    if (info == nullptr)
        return 0;
    int pictureHeight = info->bmiHeader.biHeight < 0 ? -info->bmiHeader.biHeight : info->bmiHeader.biHeight;
    if (!DibBand(*context, info, usage, bits, 0, static_cast<UINT>(pictureHeight), band, bandTop, table))
        return 0;
    AdoptColorTable(*context, info, table);
    bool mirrorX = (width < 0) != (sourceWidth < 0);
    bool mirrorY = (height < 0) != (sourceHeight < 0);
    int sw = sourceWidth < 0 ? -sourceWidth : sourceWidth;
    int sh = sourceHeight < 0 ? -sourceHeight : sourceHeight;
    int sx = sourceWidth < 0 ? sourceX + sourceWidth : sourceX;
    int sy = sourceHeight < 0 ? sourceY + sourceHeight : sourceY;
    RECT rect = TargetRect(*context, LogicalRect(x, y, width, height));
    StretchTransfer(*context, rect, mirrorX, mirrorY, band, sx, DibTopRow(info, sy, sh), sw, sh, rop, 0);
    return sh;
}

COLORREF SetPixel(HDC dc, int x, int y, COLORREF color)
{
    DeviceContext* context = DcFromHandle(dc);
    if (context == nullptr)
        return CLR_INVALID;
    RasterTarget target = context->Target();
    int tx = x + context->OffsetX(), ty = y + context->OffsetY();
    for (const RECT& clip : context->Clip()) {
        if (tx < clip.left || tx >= clip.right || ty < clip.top || ty >= clip.bottom)
            continue;
        const RowCodec& codec = CodecFor(target.format);
        Pixel value = PixelFromColorRef(color & 0xFFFFFF);
        context->Touch(RECT{tx, ty, tx + 1, ty + 1});
        codec.write(target, target.RowAt(ty), tx, 1, &value);
        // The colour actually stored, which a palettised bitmap may have had to approximate.
        codec.read(target, target.RowAt(ty), tx, 1, &value);
        return ColorRefFromPixel(value);
    }
    return CLR_INVALID;
}

COLORREF GetPixel(HDC dc, int x, int y)
{
    DeviceContext* context = DcFromHandle(dc);
    if (context == nullptr)
        return CLR_INVALID;
    RasterTarget target = context->Target();
    int tx = x + context->OffsetX(), ty = y + context->OffsetY();
    for (const RECT& clip : context->Clip()) {
        if (tx < clip.left || tx >= clip.right || ty < clip.top || ty >= clip.bottom)
            continue;
        Pixel value = 0;
        CodecFor(target.format).read(target, target.RowAt(ty), tx, 1, &value);
        return ColorRefFromPixel(value);
    }
    return CLR_INVALID;
}

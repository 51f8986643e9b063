// Pixel formats of the raster surfaces and their row routines.
//
// Inside the raster code a colour is a Pixel, 0x00RRGGBB: a blue-green-red-unused pixel read as a
// little-endian 32-bit number. Each format has one routine to read, write and fill a run of a row;
// callers pick the routines once per operation, never per pixel.
#pragma once

#include <cstdint>

#include "platform/gdi/gdi_object.h"

namespace platform {

using Pixel = std::uint32_t;

constexpr Pixel PixelFromColorRef(COLORREF color)
{
    return ((color & 0xFFu) << 16) | (color & 0xFF00u) | ((color >> 16) & 0xFFu);
}
constexpr COLORREF ColorRefFromPixel(Pixel pixel)
{
    return ((pixel & 0xFFu) << 16) | (pixel & 0xFF00u) | ((pixel >> 16) & 0xFFu);
}

enum class PixelFormat { Mono1, Indexed4, Indexed8, Masked16, Bgr24, Bgrx32, Masked32 };

// A pixel buffer as the raster routines see it: a selected bitmap or a window surface.
struct RasterTarget {
    PixelFormat format = PixelFormat::Bgrx32;
    int width = 0;
    int height = 0;
    int stride = 0;
    std::uint8_t* bits = nullptr;
    bool bottomUp = false;
    const RGBQUAD* colorTable = nullptr;
    int colorCount = 0;
    DWORD masks[3] = {0, 0, 0}; // red, green, blue for the masked formats
    // A monochrome device bitmap: BitBlt maps it through the DCs' text and background colours.
    bool monochromeDevice = false;

    std::uint8_t* RowAt(int y) const
    {
        int stored = bottomUp ? height - 1 - y : y;
        return bits + static_cast<std::ptrdiff_t>(stored) * stride;
    }
    bool Empty() const { return bits == nullptr || width <= 0 || height <= 0; }
};

struct RowCodec {
    void (*read)(const RasterTarget& target, const std::uint8_t* row, int x, int count, Pixel* out);
    void (*write)(const RasterTarget& target, std::uint8_t* row, int x, int count, const Pixel* in);
    void (*fill)(const RasterTarget& target, std::uint8_t* row, int x, int count, Pixel value);
};

const RowCodec& CodecFor(PixelFormat format);

// Bytes per pixel of a direct-colour format whose pixels can be moved as bytes; 0 for the
// palettised formats (their colour tables may differ) and for those narrower than a byte.
int WholeBytesPerPixel(PixelFormat format);

// The format of a bitmap with this depth and these masks (masks of 0 mean the defaults).
PixelFormat FormatFor(int bitsPerPixel, const DWORD masks[3]);
// Makes a deferred bitmap's pixel memory (GdiBitmap::Pixels); the target is empty when that fails.
RasterTarget TargetFromBitmap(GdiBitmap& bitmap);

// The colour-table entry nearest to a colour (squared distance over the three channels).
int NearestIndex(const RGBQUAD* table, int count, Pixel color);

// The standard colour tables: black and white, the sixteen basic colours, and an eight-bit table
// (the sixteen basic colours, a 6x6x6 colour cube and a grey ramp).
void DefaultColorTable(int bitsPerPixel, std::vector<RGBQUAD>& table);

} // namespace platform

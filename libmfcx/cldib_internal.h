// Helpers shared by the sources of CLDIB; not for use outside the imaging library.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/win32_types.h"

class CLDIB;

namespace cldib_detail {

// The consistency check of the bitmap class: shows the assertion box for the class's source and the
// given line, then lets the caller go on.
bool CldibAssert(int line);

// Lines the assertion box names for each guarded operation. They identify the check to whoever
// reads the box, so they stay fixed whatever the layout of the sources.
enum AssertLine : int {
    kLineSetColorTable = 757,
    kLineDrawEmpty = 792,
    kLineDrawNoPalette = 798,
    kLineFlipVertical = 873,
    kLineGetSize = 1212,
    kLineGetWidth = 1220,
    kLineGetHeight = 1223,
    kLineGetBits = 1226,
    kLineGetBitCount = 1232,
    kLineGetHeader = 1235,
    kLineIsBottomUp = 1238,
    kLineGetPixelAddress = 1241,
    kLineGetImageSize = 1244,
};

// Bytes per row: rows are padded to whole 4-byte words. 64-bit so that no header can overflow it.
inline std::int64_t StrideOf(std::int64_t width, int bitCount)
{
    return ((static_cast<std::int64_t>(bitCount) * width + 31) / 32) * 4;
}

inline std::int64_t RowsOf(LONG height) { return height < 0 ? -static_cast<std::int64_t>(height) : height; }

// Bytes of pixel memory a header asks for; headers from files may ask for more than any memory
// holds, so the product saturates instead of overflowing.
inline std::int64_t ImageBytesOf(std::int64_t width, int bitCount, LONG height)
{
    std::int64_t stride = StrideOf(width, bitCount);
    std::int64_t rows = RowsOf(height);
    if (stride <= 0 || rows == 0)
        return 0;
    return rows > INT64_MAX / stride ? INT64_MAX : stride * rows;
}

// True when Create would not refuse a picture of this size and depth for its size alone.
bool PictureSizeAllowed(int width, int height, WORD bitCount);

// Number of RGBQUAD slots behind the 40-byte header that a BMP file of this header carries:
// the colour table below 16 bits per pixel (biClrUsed may shorten it), the three channel masks of
// a bit-field picture, nothing otherwise.
int FileTableEntries(const BITMAPINFOHEADER& header);

// The area-averaging shrink of a 24-bit picture into `result`, a 24-bit picture of the new size,
// either handed over one row at a time from the top (AddRow: each output row is written once its
// last source row has been added) or whole (ShrinkPicture). Both give the same pixels.
class RowShrinker {
public:
    virtual ~RowShrinker() = default;
    // Null for a size the shrink refuses: not smaller or equal in each direction, or empty.
    static std::unique_ptr<RowShrinker> Make(int width, int height, int newWidth, int newHeight);
    virtual void AddRow(const BYTE* row, CLDIB& result) = 0;
    // `source` has the size given to Make; a shrinker that has been handed rows is not used here.
    virtual void ShrinkPicture(const CLDIB& source, CLDIB& result) = 0;
};

} // namespace cldib_detail

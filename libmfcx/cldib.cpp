// CLDIB's life cycle, geometry, row addressing and pixel operations.
#include "libmfcx/cldib.h"

#include <cstdlib>
#include <cstring>

#include "lib/nobug.h"
#include "libmfcx/cldib_internal.h"
#include "platform/bitmap_limits.h"
#include "platform/win32_gdi.h"

namespace cldib_detail {

bool CldibAssert(int line) { return AssertionFailed("libmfcx/cldib.cpp", line); }

// The order of the tests matters: INT32_MIN is turned away before the height is negated, because
// its positive value does not fit an int. The byte count must fit the 32-bit size field of the
// header.
bool PictureSizeAllowed(int width, int height, WORD bitCount)
{
    return width >= 1 && height != 0 && height != INT32_MIN && ImageBytesOf(width, bitCount, height) <= UINT32_MAX &&
        platform::DibSectionSizeAllowed(width, height < 0 ? -height : height, bitCount);
}

} // namespace cldib_detail

using namespace cldib_detail;

namespace {

// Reads through the pointer unchecked, so callers rule out a null block first.
const BITMAPINFOHEADER& HeaderOf(const BYTE* block) { return *reinterpret_cast<const BITMAPINFOHEADER*>(block); }

} // namespace

CLDIB::CLDIB() : m_pHeader(nullptr), m_pColorTable(nullptr), m_pBits(nullptr), m_hSection(nullptr) {}

CLDIB::~CLDIB() { Free(); }

// Leaves the object empty and may be repeated, as Create and the destructor both rely on. The
// colour table goes with the header block and the pixels go with the section, so neither is
// released separately.
void CLDIB::Free()
{
    std::free(m_pHeader);
    if (m_hSection != nullptr)
        DeleteObject(m_hSection);
    m_pHeader = nullptr;
    m_pColorTable = nullptr;
    m_pBits = nullptr;
    m_hSection = nullptr;
}

// The old picture is given up before anything is tested, so a failed call leaves the object empty.
// The members are set only once block and section both exist, so it is never half built.
BOOL CLDIB::Create(int width, int height, WORD bitCount)
{
    Free();
    // Width and rows below 1 make no picture; the section would refuse them, but the sizes below
    // must not be computed from them either.
    if (width < 1 || height == 0 || height == INT32_MIN)
        return FALSE;
    // Four bytes for each possible pixel value: 8 bits give 4 << 8 = 1024 bytes, or 256 entries.
    // From 16 bits on there is no table.
    size_t tableBytes = bitCount < 16 ? (size_t{4} << bitCount) : 0;
    // Zeroed memory makes the colour table start out black and leaves biClrUsed at 0, which means
    // a full table for the depth.
    auto* block = static_cast<BYTE*>(std::calloc(1, sizeof(BITMAPINFOHEADER) + tableBytes));
    if (block == nullptr)
        return FALSE;
    std::int64_t imageBytes = ImageBytesOf(width, bitCount, height);
    if (imageBytes > UINT32_MAX) {
        std::free(block);
        return FALSE;
    }
    auto& header = *reinterpret_cast<BITMAPINFOHEADER*>(block);
    header.biSize = sizeof(BITMAPINFOHEADER);
    header.biWidth = width;
    header.biHeight = height;
    header.biPlanes = 1;
    header.biBitCount = bitCount;
    header.biCompression = BI_RGB;
    header.biSizeImage = static_cast<DWORD>(imageBytes);

    void* bits = nullptr;
    HBITMAP section =
        CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(block), DIB_RGB_COLORS, &bits, nullptr, 0);
    if (section == nullptr || bits == nullptr) {
        if (section != nullptr)
            DeleteObject(section);
        std::free(block);
        return FALSE;
    }
    m_pHeader = block;
    m_pColorTable = tableBytes ? reinterpret_cast<RGBQUAD*>(block + sizeof(BITMAPINFOHEADER)) : nullptr;
    m_pBits = static_cast<BYTE*>(bits);
    m_hSection = section;
    return TRUE;
}

int CLDIB::GetWidth() const
{
    // The report does not end the call, so the empty object still has to be turned away before the
    // header is read.
    if (m_pHeader == nullptr) {
        CldibAssert(kLineGetWidth);
        return 0;
    }
    return HeaderOf(m_pHeader).biWidth;
}

int CLDIB::GetHeight() const
{
    if (m_pHeader == nullptr) {
        CldibAssert(kLineGetHeight);
        return 0;
    }
    return static_cast<int>(RowsOf(HeaderOf(m_pHeader).biHeight));
}

WORD CLDIB::GetBitCount() const
{
    if (m_pHeader == nullptr) {
        CldibAssert(kLineGetBitCount);
        return 0;
    }
    return HeaderOf(m_pHeader).biBitCount;
}

int CLDIB::GetStride() const { return static_cast<int>(StrideOf(GetWidth(), GetBitCount())); }

BYTE* CLDIB::GetBits() const
{
    if (m_pBits == nullptr)
        CldibAssert(kLineGetBits);
    return m_pBits;
}

BITMAPINFO* CLDIB::GetHeader() const
{
    if (m_pHeader == nullptr)
        CldibAssert(kLineGetHeader);
    return reinterpret_cast<BITMAPINFO*>(m_pHeader);
}

// Derived from the depth alone, not from the entries held: 8 bits give 256, 24 bits give 16777216.
// An empty object gives 0 without a report.
DWORD CLDIB::GetNumColors() const
{
    if (m_pHeader == nullptr)
        return 0;
    WORD bitCount = HeaderOf(m_pHeader).biBitCount;
    if (bitCount < 32)
        return DWORD{1} << bitCount;
    // 32 bits count as 24 bits of colour; shifting a 32-bit DWORD by 32 would also be undefined.
    return bitCount == 32 ? 0x1000000 : 0;
}

// Unlike GetNumColors, gives 0 from 16 bits on, where pixels hold colours and not table indexes.
int CLDIB::GetPaletteEntries() const
{
    if (m_pHeader == nullptr)
        return 0;
    WORD bitCount = HeaderOf(m_pHeader).biBitCount;
    return bitCount < 16 ? 1 << bitCount : 0;
}

BYTE* CLDIB::GetScanLine(int y) const
{
    if (m_pHeader == nullptr || m_pBits == nullptr)
        return nullptr;
    const BITMAPINFOHEADER& header = HeaderOf(m_pHeader);
    std::int64_t stride = StrideOf(header.biWidth, header.biBitCount);
    // Bottom-up pictures store the last row first: of 10 rows, y = 0 is stored row 9 and y = 9 is
    // stored row 0. y is not checked, and the 64-bit types keep the product with the stride from
    // overflowing.
    std::int64_t row = header.biHeight > 0 ? RowsOf(header.biHeight) - y - 1 : y;
    return m_pBits + row * stride;
}

BYTE* CLDIB::GetPixelAddress(int x, int y) const
{
    if (m_pHeader == nullptr) {
        CldibAssert(kLineGetPixelAddress);
        return nullptr;
    }
    // Multiplying before dividing keeps depths below 8 right: at 1 bit, x = 10 gives byte 1, and
    // the caller must pick the bit within it. At 24 bits, x = 3 gives byte 9.
    return GetScanLine(y) + static_cast<std::int64_t>(x) * HeaderOf(m_pHeader).biBitCount / 8;
}

SIZE CLDIB::GetSize() const
{
    if (m_pHeader == nullptr) {
        CldibAssert(kLineGetSize);
        return SIZE{0, 0};
    }
    const BITMAPINFOHEADER& header = HeaderOf(m_pHeader);
    return SIZE{header.biWidth, static_cast<LONG>(RowsOf(header.biHeight))};
}

bool CLDIB::IsBottomUp() const
{
    if (m_pHeader == nullptr) {
        CldibAssert(kLineIsBottomUp);
        return false;
    }
    return HeaderOf(m_pHeader).biHeight > 0;
}

// Worked out from the geometry instead of being read from biSizeImage.
DWORD CLDIB::GetImageSize() const
{
    if (m_pHeader == nullptr) {
        CldibAssert(kLineGetImageSize);
        return 0;
    }
    const BITMAPINFOHEADER& header = HeaderOf(m_pHeader);
    return static_cast<DWORD>(StrideOf(header.biWidth, header.biBitCount) * RowsOf(header.biHeight));
}

// y is compared with the row count, not with biHeight, which is negative for top-down pictures. An
// empty object contains no point and is not reported.
bool CLDIB::IsInside(int x, int y) const
{
    if (m_pHeader == nullptr)
        return false;
    const BITMAPINFOHEADER& header = HeaderOf(m_pHeader);
    return x >= 0 && x < header.biWidth && y >= 0 && y < RowsOf(header.biHeight);
}

void CLDIB::SetColorTable(const RGBQUAD* entries)
{
    // Pictures of 16 bits and more have no colour table; a bit-field picture keeps its channel masks
    // where the table would be, and those are not colours.
    if (m_pColorTable == nullptr || HeaderOf(m_pHeader).biBitCount >= 16 || entries == nullptr) {
        CldibAssert(kLineSetColorTable);
        return;
    }
    // A table loaded from a file may be shorter than the depth allows; never write past it.
    DWORD count = GetNumColors();
    // The smaller count wins, and entries must hold at least that many: an 8-bit picture with room
    // for 16 colours takes 16, not 256.
    DWORD held = static_cast<DWORD>(FileTableEntries(HeaderOf(m_pHeader)));
    if (held < count)
        count = held;
    std::memcpy(m_pColorTable, entries, count * sizeof(RGBQUAD));
}

// Returns the depth, so a caller can tell a written pixel (24) from a call that did nothing. Bytes
// are stored blue, green, red, and each channel keeps only its low 8 bits: 256 becomes 0.
int CLDIB::SetPixelRGB(int x, int y, int r, int g, int b)
{
    WORD bitCount = GetBitCount();
    if (bitCount == 24) {
        BYTE* pixel = GetPixelAddress(x, y);
        pixel[0] = static_cast<BYTE>(b);
        pixel[1] = static_cast<BYTE>(g);
        pixel[2] = static_cast<BYTE>(r);
    }
    return bitCount;
}

// At other depths r, g and b are left untouched, so check for a result of 24 before using them.
int CLDIB::GetPixelRGB(int x, int y, int* r, int* g, int* b) const
{
    WORD bitCount = GetBitCount();
    if (bitCount == 24) {
        const BYTE* pixel = GetPixelAddress(x, y);
        *b = pixel[0];
        *g = pixel[1];
        *r = pixel[2];
    }
    return bitCount;
}

// The low byte of value is blue: 0x112233 stores 33, 22, 11. A COLORREF has red there, so passing
// one would swap red and blue. The top byte is dropped.
void CLDIB::SetPixel(int x, int y, DWORD value)
{
    if (GetBitCount() != 24)
        return;
    BYTE* pixel = GetPixelAddress(x, y);
    pixel[0] = static_cast<BYTE>(value);
    pixel[1] = static_cast<BYTE>(value >> 8);
    pixel[2] = static_cast<BYTE>(value >> 16);
}

RGBQUAD CLDIB::GetPixel(int x, int y) const
{
    if (GetBitCount() != 24)
        return RGBQUAD{0, 0, 0, 0};
    const BYTE* pixel = GetPixelAddress(x, y);
    // RGBQUAD lists blue, green, red as the pixel does, so the bytes go over in order. The black
    // given for other depths cannot be told from a black pixel.
    return RGBQUAD{pixel[0], pixel[1], pixel[2], 0};
}

// Bitmap creation and the generic object calls (DeleteObject, GetObject).
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#include "platform/bitmap_limits.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/gdi_object.h"
#include "platform/gdi/pixel_format.h"
#include "platform/gdi/pixel_memory.h"
#include "platform/win32_gdi.h"

namespace platform {

// Creates device bitmaps and DIB sections, and answers the calls that take GDI handles of several
// kinds: deletion, description and type. The creators check the size through StrideWithinLimit,
// get a registered object from AllocateBitmap, and fill in the colour table or masks before
// handing out the handle. A 32-bit bitmap made without initial bits starts with no pixel memory,
// so code that touches its pixels has to go through Pixels() first. The object owns its memory,
// which goes with the destructor.
GdiBitmap::~GdiBitmap() { FreePixelMemory(bits); }

// A failed allocation leaves the bitmap deferred with its colour kept, so a later call tries
// again.
std::uint8_t* GdiBitmap::Pixels()
{
    if (!deferred)
        return bits;
    // Only 32-bit bitmaps are deferred, and their rows need no padding, so width * height * 4 is
    // the same size as stride * height.
    std::size_t pixels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    bits = AllocatePixelMemory(pixels * 4);
    if (bits == nullptr)
        return nullptr;
    deferred = false;
    // Skipping the fill for colour 0 relies on AllocatePixelMemory handing out zeroed memory.
    if (deferredColor != 0)
        std::fill_n(reinterpret_cast<std::uint32_t*>(bits), pixels, deferredColor);
    return bits;
}

namespace {

bool ValidDepth(int bitsPerPixel)
{
    switch (bitsPerPixel) {
    case 1:
    case 4:
    case 8:
    case 16:
    case 24:
    case 32:
        return true;
    default:
        return false;
    }
}

// Bitmaps larger than this are refused, as a device would refuse them for lack of memory.
constexpr std::int64_t kLargestBitmapBytes = 512ll * 1024 * 1024;

// The bytes of one row, or 0 for a size or depth no bitmap has or one over the limit.
std::int64_t StrideWithinLimit(int width, int height, int bitsPerPixel, int rowAlignment)
{
    if (width <= 0 || height <= 0 || !ValidDepth(bitsPerPixel))
        return 0;
    std::int64_t rowBits = static_cast<std::int64_t>(width) * bitsPerPixel;
    // Rounds up to whole alignment units: 10 pixels of 24 bits are 240 bits, which make 32 bytes
    // at an alignment of 4 and 30 bytes at 2.
    std::int64_t stride = ((rowBits + rowAlignment * 8 - 1) / (rowAlignment * 8)) * rowAlignment;
    // Compared before multiplying: sizes read from files can overflow the product.
    return stride > kLargestBitmapBytes / height ? 0 : stride;
}

constexpr int kDibRowAlignment = 4;

// With `deferPixels`, the memory is made on first use (GdiBitmap::Pixels); only for 32 bits.
GdiBitmap* AllocateBitmap(int width, int height, int bitsPerPixel, int rowAlignment, bool deferPixels = false)
{
    std::int64_t stride = StrideWithinLimit(width, height, bitsPerPixel, rowAlignment);
    if (stride == 0)
        return nullptr;
    // Cannot overflow: the stride was held to at most the limit divided by height.
    std::int64_t total = stride * height;
    // Other depths get their memory at once even when asked to defer, because Pixels() counts 4
    // bytes a pixel.
    bool defer = deferPixels && bitsPerPixel == 32;
    auto* bits = defer ? nullptr : AllocatePixelMemory(static_cast<size_t>(total));
    if (bits == nullptr && !defer)
        return nullptr;
    auto* bitmap = NewGdiObject<GdiBitmap>();
    if (bitmap == nullptr) {
        // The bits belong to no object yet, so no destructor would free them.
        FreePixelMemory(bits);
        return nullptr;
    }
    bitmap->bits = bits;
    bitmap->deferred = defer;
    bitmap->width = width;
    bitmap->height = height;
    bitmap->bitsPerPixel = bitsPerPixel;
    bitmap->stride = static_cast<int>(stride);
    return bitmap;
}

} // namespace

// Applies the same test as CreateDIBSection without allocating. It wants the height already made
// positive, since a negative one is refused, and a true answer does not promise that the memory
// can be had.
bool DibSectionSizeAllowed(int width, int height, int bitsPerPixel)
{
    return StrideWithinLimit(width, height, bitsPerPixel, kDibRowAlignment) != 0;
}

} // namespace platform

using platform::GdiBitmap;

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits)
{
    if (planes != 1)
        return nullptr;
    // Device bitmaps keep word-aligned rows, which is also how their initial bits are laid out.
    GdiBitmap* bitmap =
        platform::AllocateBitmap(width, height, static_cast<int>(bitsPerPixel), 2, /*deferPixels=*/bits == nullptr);
    if (bitmap == nullptr)
        return nullptr;
    // Initial bits rule out deferral, so the memory exists here. The caller must supply height
    // rows of stride bytes: a 17-pixel monochrome row takes 4 bytes, not 3.
    if (bits != nullptr)
        std::memcpy(bitmap->bits, bits, static_cast<size_t>(bitmap->stride) * height);
    platform::DefaultColorTable(static_cast<int>(bitsPerPixel), bitmap->colorTable);
    bitmap->colorTableProvisional = bitsPerPixel == 4 || bitsPerPixel == 8;
    return platform::HandleFromObject(bitmap);
}

HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height)
{
    platform::DeviceContext* context = platform::DcFromHandle(dc);
    // A null dc is accepted and gives the display's depth; only a handle that names no DC fails.
    if (dc != nullptr && context == nullptr)
        return nullptr;
    // A memory DC that still has its first, monochrome bitmap makes monochrome bitmaps.
    bool monochrome = context != nullptr && context->IsMemory() && context->state.bitmap != nullptr &&
        context->state.bitmap->bitsPerPixel == 1;
    // A zero on either side gives a 1 by 1 monochrome bitmap rather than a failure. Otherwise a
    // negative size is refused by StrideWithinLimit.
    if (width == 0 || height == 0)
        return CreateBitmap(1, 1, 1, 1, nullptr);
    return CreateBitmap(width, height, 1, monochrome ? 1 : platform::kDisplayBitsPerPixel, nullptr);
}

HBITMAP CreateDIBSection(HDC, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section, DWORD offset)
{
    if (bits != nullptr)
        *bits = nullptr;
    if (info == nullptr || section != nullptr || offset != 0)
        return nullptr;
    const BITMAPINFOHEADER& header = info->bmiHeader;
    if (header.biSize < sizeof(BITMAPINFOHEADER) || header.biPlanes != 1)
        return nullptr;
    if (header.biCompression != BI_RGB && header.biCompression != BI_BITFIELDS)
        return nullptr;
    if (header.biCompression == BI_BITFIELDS && header.biBitCount != 16 && header.biBitCount != 32)
        return nullptr;
    // This value has no positive counterpart in an int, so the negation below would overflow.
    if (header.biHeight == INT32_MIN)
        return nullptr;
    int height = header.biHeight < 0 ? -header.biHeight : header.biHeight;
    // Not deferred: the caller is given the pixel address at the end and may write there without
    // any further call.
    GdiBitmap* bitmap = platform::AllocateBitmap(header.biWidth, height, header.biBitCount, platform::kDibRowAlignment);
    if (bitmap == nullptr)
        return nullptr;
    bitmap->dibSection = true;
    bitmap->bottomUp = header.biHeight > 0;
    if (header.biBitCount <= 8 && usage == DIB_RGB_COLORS) {
        // Zero means a full table, 256 entries at 8 bits. A larger count is cut to that: 300 at 4
        // bits becomes 16.
        size_t colors = header.biClrUsed ? header.biClrUsed : (1u << header.biBitCount);
        if (colors > (1u << header.biBitCount))
            colors = 1u << header.biBitCount;
        // The table follows the header, whose size says where it ends.
        const auto* table =
            reinterpret_cast<const RGBQUAD*>(reinterpret_cast<const std::uint8_t*>(info) + header.biSize);
        bitmap->colorTable.assign(table, table + colors);
    }
    // Reached when usage is not DIB_RGB_COLORS: what follows the header is then not read as
    // colours.
    if (header.biBitCount <= 8 && bitmap->colorTable.empty())
        platform::DefaultColorTable(header.biBitCount, bitmap->colorTable);
    // BI_RGB leaves the masks at 0, which TargetFromBitmap and FormatFor take as 5-5-5 at 16 bits
    // and the display's layout at 32.
    if (header.biCompression == BI_BITFIELDS) {
        DWORD masks[3];
        std::memcpy(masks, reinterpret_cast<const std::uint8_t*>(info) + header.biSize, sizeof masks);
        bitmap->redMask = masks[0];
        bitmap->greenMask = masks[1];
        bitmap->blueMask = masks[2];
    }
    if (bits != nullptr)
        *bits = bitmap->bits;
    return platform::HandleFromObject(bitmap);
}

BOOL DeleteObject(HGDIOBJ handle)
{
    platform::GdiObject* object = platform::ObjectFromHandle(handle);
    if (object == nullptr)
        return FALSE;
    // Tested before the selection count, so deleting a stock object succeeds even while a DC holds
    // it.
    if (object->stock)
        return TRUE;
    // The platform refuses to delete an object that a DC still has selected.
    if (object->selectedCount > 0)
        return FALSE;
    // The returned reference is dropped at once, which destroys the object unless something else
    // still shares it.
    platform::RemoveGdiObject(handle);
    return TRUE;
}

namespace {

// GetObject's contract: the size needed without a buffer, the description when it fits, else 0.
template <typename T>
int CopyDescription(const T& description, int size, void* out)
{
    if (out == nullptr)
        return sizeof(T);
    // The cast keeps the comparison signed; otherwise a negative size would turn into a huge one
    // and pass.
    if (size < static_cast<int>(sizeof(T)))
        return 0;
    std::memcpy(out, &description, sizeof(T));
    return sizeof(T);
}

} // namespace

int GetObjectW(HGDIOBJ handle, int size, void* out)
{
    if (GdiBitmap* bitmap = platform::BitmapFromHandle(handle)) {
        if (out == nullptr)
            return sizeof(BITMAP);
        if (size < static_cast<int>(sizeof(BITMAP)))
            return 0;
        BITMAP description{};
        description.bmType = 0;
        description.bmWidth = bitmap->width;
        description.bmHeight = bitmap->height;
        description.bmWidthBytes = bitmap->stride;
        description.bmPlanes = 1;
        description.bmBitsPixel = static_cast<WORD>(bitmap->bitsPerPixel);
        // Only a DIB section shares its address; a device bitmap may have no pixel memory yet.
        description.bmBits = bitmap->dibSection ? bitmap->bits : nullptr;
        std::memcpy(out, &description, sizeof description);
        return sizeof(BITMAP);
    }
    if (platform::GdiPen* pen = platform::PenFromHandle(handle)) {
        LOGPEN description{static_cast<UINT>(pen->style), POINT{pen->width, 0}, pen->color};
        return CopyDescription(description, size, out);
    }
    if (platform::GdiBrush* brush = platform::BrushFromHandle(handle)) {
        LOGBRUSH description{brush->style, brush->color, 0};
        return CopyDescription(description, size, out);
    }
    if (platform::GdiFont* font = platform::FontFromHandle(handle))
        return CopyDescription(font->logFont, size, out);
    if (platform::GdiPalette* palette = platform::PaletteFromHandle(handle)) {
        // A palette answers with its number of entries.
        WORD count = static_cast<WORD>(palette->entries.size());
        return CopyDescription(count, size, out);
    }
    return 0;
}

DWORD GetObjectType(HGDIOBJ handle)
{
    // DCs have their own lookup, so they are tried before the GDI objects.
    if (platform::DcFromHandle(reinterpret_cast<HDC>(handle)) != nullptr) {
        auto* context = platform::DcFromHandle(reinterpret_cast<HDC>(handle));
        return context->IsMemory() ? OBJ_MEMDC : OBJ_DC;
    }
    platform::GdiObject* object = platform::ObjectFromHandle(handle);
    if (object == nullptr)
        return 0;
    switch (object->kind) {
    case platform::GdiKind::Bitmap:
        return OBJ_BITMAP;
    case platform::GdiKind::Pen:
        return OBJ_PEN;
    case platform::GdiKind::Brush:
        return OBJ_BRUSH;
    case platform::GdiKind::Font:
        return OBJ_FONT;
    case platform::GdiKind::Palette:
        return OBJ_PAL;
    case platform::GdiKind::Region:
        return OBJ_REGION;
    }
    return 0;
}

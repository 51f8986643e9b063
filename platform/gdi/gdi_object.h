// The objects behind GDI handles. Internal to the platform layer: program code sees only handles.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/win32_types.h"

namespace platform {

enum class GdiKind { Bitmap, Pen, Brush, Font, Palette, Region };

struct GdiObject {
    explicit GdiObject(GdiKind kind) : kind(kind) {}
    virtual ~GdiObject() = default;
    GdiObject(const GdiObject&) = delete;
    GdiObject& operator=(const GdiObject&) = delete;

    const GdiKind kind;
    // Stock objects are never deleted; DeleteObject on them succeeds and does nothing.
    bool stock = false;
    // How many DCs have this object selected; a selected bitmap cannot be deleted.
    int selectedCount = 0;
};

inline HGDIOBJ HandleFromObject(GdiObject* object)
{
    return reinterpret_cast<HGDIOBJ>(object);
}
inline GdiObject* ObjectFromHandle(HGDIOBJ handle)
{
    return reinterpret_cast<GdiObject*>(handle);
}

// A bitmap: device bitmaps (CreateBitmap, CreateCompatibleBitmap) and DIB sections.
// Rows are kept as the creator laid them out: device bitmaps top-down, DIB sections in their
// header's order (bottom-up for a positive height). RowAt(y) always addresses row y from the top.
struct GdiBitmap : GdiObject {
    GdiBitmap() : GdiObject(GdiKind::Bitmap) {}
    ~GdiBitmap() override;

    int width = 0;
    int height = 0;
    int bitsPerPixel = 0;
    int stride = 0;            // bytes per stored row
    bool bottomUp = false;
    bool dibSection = false;
    std::vector<RGBQUAD> colorTable;  // for 1, 4 and 8 bits per pixel
    std::uint8_t* bits = nullptr;     // owned

    std::uint8_t* RowAt(int y) const
    {
        int stored = bottomUp ? height - 1 - y : y;
        return bits + static_cast<std::ptrdiff_t>(stored) * stride;
    }
};

GdiBitmap* BitmapFromHandle(HGDIOBJ handle);  // null when the handle is not a bitmap

// The display's depth: device bitmaps and the screen are 32 bits per pixel, blue-green-red-unused.
constexpr int kDisplayBitsPerPixel = 32;

} // namespace platform

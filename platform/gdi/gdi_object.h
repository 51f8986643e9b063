// The objects behind GDI handles. Internal to the platform layer: program code sees only handles.
//
// Every live object sits in the layer's handle table, which owns it: a stale handle (its object
// deleted), a handle of another kind or one deleted twice is refused instead of followed.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/geometry/rect_region.h"
#include "platform/handles/handle_table.h"
#include "platform/win32_gdi.h"
#include "platform/win32_types.h"

namespace platform {

enum class GdiKind { Bitmap, Pen, Brush, Font, Palette, Region };

struct GdiObject : HandleObject {
    explicit GdiObject(GdiKind kind) : kind(kind) {}
    ~GdiObject() override = default;
    GdiObject(const GdiObject&) = delete;
    GdiObject& operator=(const GdiObject&) = delete;

    const GdiKind kind;
    // Stock objects are never deleted; DeleteObject on them succeeds and does nothing.
    bool stock = false;
    // How many DCs (or their saved states) hold this object; a held object cannot be deleted.
    int selectedCount = 0;
    // The object's handle in the table, set when it is registered.
    HGDIOBJ handle = nullptr;
};

// Registers a new object under a new handle; the table owns it from then on and DeleteObject
// frees it. Null when the table is full.
GdiObject* AddGdiObject(std::shared_ptr<GdiObject> object);
template <typename T>
T* NewGdiObject()
{
    return static_cast<T*>(AddGdiObject(std::make_shared<T>()));
}
// Takes the object out of the table; it goes with the caller's reference.
std::shared_ptr<GdiObject> RemoveGdiObject(HGDIOBJ handle);

inline HGDIOBJ HandleFromObject(const GdiObject* object) { return object ? object->handle : nullptr; }
// Null unless the handle names a live object.
GdiObject* ObjectFromHandle(HGDIOBJ handle);

// A bitmap: device bitmaps (CreateBitmap, CreateCompatibleBitmap) and DIB sections.
// Rows are kept as the creator laid them out: device bitmaps top-down, DIB sections in their
// header's order (bottom-up for a positive height). RowAt(y) always addresses row y from the top.
struct GdiBitmap : GdiObject {
    GdiBitmap() : GdiObject(GdiKind::Bitmap) {}
    ~GdiBitmap() override;

    int width = 0;
    int height = 0;
    int bitsPerPixel = 0;
    int stride = 0; // bytes per stored row
    bool bottomUp = false;
    bool dibSection = false;
    std::vector<RGBQUAD> colorTable; // for 1, 4 and 8 bits per pixel
    // A palettised device bitmap has no colours of its own until a picture of its depth is written
    // into it; it then takes that picture's colour table, as a realised palette would give it.
    bool colorTableProvisional = false;
    // Channel masks for 16 and 32 bits per pixel (0x7C00/0x03E0/0x001F and 0xFF0000/0xFF00/0xFF by default).
    DWORD redMask = 0, greenMask = 0, blueMask = 0;
    std::uint8_t* bits = nullptr; // owned; null while the pixels are deferred
    // A display-depth device bitmap gets its pixel memory when it is first drawn on other than by
    // a fill of all of it, or read (Pixels()). Until then it is one colour throughout: black, or
    // the colour of the last fill that covered it whole; copying from it is a fill with that colour.
    // Surfaces that stay plain (a backdrop, a fresh canvas) then cost no memory.
    bool deferred = false;
    std::uint32_t deferredColor = 0; // 0x00RRGGBB, as the 32-bit pixel is stored

    // The pixel memory, made now when deferred; null when it cannot be had.
    std::uint8_t* Pixels();

    std::uint8_t* RowAt(int y) const
    {
        int stored = bottomUp ? height - 1 - y : y;
        return bits + static_cast<std::ptrdiff_t>(stored) * stride;
    }
};

GdiBitmap* BitmapFromHandle(HGDIOBJ handle); // null when the handle is not a bitmap

struct GdiPen : GdiObject {
    GdiPen() : GdiObject(GdiKind::Pen) {}
    int style = 0; // PS_SOLID, PS_DASH, PS_NULL...
    int width = 1;
    COLORREF color = 0;
};

struct GdiBrush : GdiObject {
    GdiBrush() : GdiObject(GdiKind::Brush) {}
    UINT style = 0; // BS_SOLID or BS_NULL
    COLORREF color = 0;
};

struct GdiPalette : GdiObject {
    GdiPalette() : GdiObject(GdiKind::Palette) {}
    std::vector<RGBQUAD> entries;
};

struct GdiRegion : GdiObject {
    GdiRegion() : GdiObject(GdiKind::Region) {}
    RectRegion area;
};

struct FontFace; // platform/gdi/font_cache.h

struct GdiFont : GdiObject {
    GdiFont() : GdiObject(GdiKind::Font) {}
    LOGFONTW logFont{};
    FontFace* face = nullptr; // resolved on first use; owned by the face cache
};

GdiPen* PenFromHandle(HGDIOBJ handle);
GdiBrush* BrushFromHandle(HGDIOBJ handle);
GdiPalette* PaletteFromHandle(HGDIOBJ handle);
GdiRegion* RegionFromHandle(HGDIOBJ handle);
GdiFont* FontFromHandle(HGDIOBJ handle);

// The display's depth: device bitmaps and the screen are 32 bits per pixel, blue-green-red-unused.
constexpr int kDisplayBitsPerPixel = 32;

} // namespace platform

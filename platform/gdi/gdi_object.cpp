// GDI objects in the layer's handle table, so that every call can refuse a handle that names nothing.
#include "platform/gdi/gdi_object.h"
#include "platform/gdi/surface_dc.h"

namespace platform {
namespace {

// Keeps the link between GDI handles and the objects behind them. AddGdiObject puts an object into
// the handle table and records its handle in it, RemoveGdiObject hands the table's reference back,
// and the lookups resolve a handle in between. Typed compares the object's kind before it casts,
// so a handle of another kind gives null.
template <typename T>
T* Typed(HGDIOBJ handle, GdiKind kind)
{
    GdiObject* object = ObjectFromHandle(handle);
    if (object == nullptr || object->kind != kind)
        return nullptr;
    return static_cast<T*>(object);
}

} // namespace

GdiObject* AddGdiObject(std::shared_ptr<GdiObject> object)
{
    if (!object)
        return nullptr;
    std::uintptr_t handle = AddHandle(HandleKind::GdiObject, object);
    if (handle == 0)
        return nullptr;
    object->handle = reinterpret_cast<HGDIOBJ>(handle);
    // The table's reference keeps this pointer valid until the object is removed.
    return object.get();
}

std::shared_ptr<GdiObject> RemoveGdiObject(HGDIOBJ handle)
{
    return std::static_pointer_cast<GdiObject>(RemoveHandle(HandleValue(handle), HandleKind::GdiObject));
}

GdiObject* ObjectFromHandle(HGDIOBJ handle)
{
    // Only GDI objects are ever registered under this kind.
    return static_cast<GdiObject*>(PeekHandle(HandleValue(handle), HandleKind::GdiObject));
}

// The type must be the one whose constructor sets this kind, since Typed casts on the kind alone.
GdiBitmap* BitmapFromHandle(HGDIOBJ handle) { return Typed<GdiBitmap>(handle, GdiKind::Bitmap); }
GdiPen* PenFromHandle(HGDIOBJ handle) { return Typed<GdiPen>(handle, GdiKind::Pen); }
GdiBrush* BrushFromHandle(HGDIOBJ handle) { return Typed<GdiBrush>(handle, GdiKind::Brush); }
GdiPalette* PaletteFromHandle(HGDIOBJ handle) { return Typed<GdiPalette>(handle, GdiKind::Palette); }
GdiRegion* RegionFromHandle(HGDIOBJ handle) { return Typed<GdiRegion>(handle, GdiKind::Region); }
GdiFont* FontFromHandle(HGDIOBJ handle) { return Typed<GdiFont>(handle, GdiKind::Font); }

} // namespace platform

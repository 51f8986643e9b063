// The registry of live GDI objects, so that every call can refuse a handle that names nothing.
#include "platform/gdi/gdi_object.h"
#include "platform/gdi/surface_dc.h"

#include <mutex>
#include <unordered_set>

namespace platform {
namespace {

struct Registry {
    std::mutex lock;
    std::unordered_set<const GdiObject*> live;
};

Registry& TheRegistry()
{
    static Registry* registry = new Registry; // outlives every static object that may still hold handles
    return *registry;
}

GdiHandleReleasedHook g_releasedHook = nullptr;

template <typename T>
T* Typed(HGDIOBJ handle, GdiKind kind)
{
    GdiObject* object = ObjectFromHandle(handle);
    if (object == nullptr || object->kind != kind)
        return nullptr;
    return static_cast<T*>(object);
}

} // namespace

GdiObject::GdiObject(GdiKind kind) : kind(kind)
{
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> guard(registry.lock);
    registry.live.insert(this);
}

GdiObject::~GdiObject()
{
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> guard(registry.lock);
    registry.live.erase(this);
}

GdiObject* ObjectFromHandle(HGDIOBJ handle)
{
    if (handle == nullptr)
        return nullptr;
    auto* object = reinterpret_cast<GdiObject*>(handle);
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> guard(registry.lock);
    return registry.live.count(object) ? object : nullptr;
}

int LiveGdiObjects()
{
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> guard(registry.lock);
    return static_cast<int>(registry.live.size());
}

void SetGdiHandleReleasedHook(GdiHandleReleasedHook hook) { g_releasedHook = hook; }

void NotifyGdiHandleReleased(const void* handle)
{
    if (g_releasedHook != nullptr)
        g_releasedHook(handle);
}

GdiBitmap* BitmapFromHandle(HGDIOBJ handle) { return Typed<GdiBitmap>(handle, GdiKind::Bitmap); }
GdiPen* PenFromHandle(HGDIOBJ handle) { return Typed<GdiPen>(handle, GdiKind::Pen); }
GdiBrush* BrushFromHandle(HGDIOBJ handle) { return Typed<GdiBrush>(handle, GdiKind::Brush); }
GdiPalette* PaletteFromHandle(HGDIOBJ handle) { return Typed<GdiPalette>(handle, GdiKind::Palette); }
GdiRegion* RegionFromHandle(HGDIOBJ handle) { return Typed<GdiRegion>(handle, GdiKind::Region); }
GdiFont* FontFromHandle(HGDIOBJ handle) { return Typed<GdiFont>(handle, GdiKind::Font); }

} // namespace platform

// The layer's one table of handles: windows, GDI objects and device contexts, kernel objects,
// registry keys, sockets, menus, cursors, icons, image lists, accelerator tables and resources.
// Internal to the platform layer.
//
// A handle is a slot number and the slot's generation: when an object goes, its slot's generation
// moves on, so a stale handle, a handle of another kind or one closed twice is refused instead of
// naming whatever object took the slot next. Handle values fit in 31 bits, so they survive being
// carried in an int, and are never 0 or INVALID_HANDLE_VALUE. The table is safe to use from any
// thread; an object found stays alive for as long as the caller holds the returned pointer.
//
// The generation in a handle value wraps after a couple of thousand uses of its slot, so the same
// value can come back for another object. Every registration also gets a serial number that never
// repeats: whatever is kept beside a handle (platform/handles/handle_side_table.h) is stamped with
// it, and a handle that came back never finds what was kept for its earlier object.
#pragma once

#include <cstdint>
#include <memory>

namespace platform {

enum class HandleKind : std::uint8_t {
    Window = 1,
    GdiObject,
    DeviceContext,
    Kernel,
    RegistryKey,
    Socket,
    Menu,
    Cursor,
    Icon,
    ImageList,
    Accelerators,
    Resource,
    Other,
};

class HandleObject {
public:
    virtual ~HandleObject() = default;
};

// Registers the object under a new handle of the kind.
std::uintptr_t AddHandle(HandleKind kind, std::shared_ptr<HandleObject> object);
// The live object behind the handle, or null when the handle is stale, foreign or of another kind.
std::shared_ptr<HandleObject> FindHandle(std::uintptr_t handle, HandleKind kind);
// The same without taking a reference, for kinds whose objects are only ever removed on the
// caller's own thread (windows and GDI objects on the UI thread): the pointer stays good until the
// caller itself removes the handle.
HandleObject* PeekHandle(std::uintptr_t handle, HandleKind kind);
// Removes the handle and returns its object (null, and nothing removed, when it was not live).
std::shared_ptr<HandleObject> RemoveHandle(std::uintptr_t handle, HandleKind kind);
// The kind of a live handle, or no value (HandleKind{}) for anything else.
HandleKind KindOfHandle(std::uintptr_t handle);
// How many handles of the kind are live (tests show that a path leaves nothing behind).
int CountHandles(HandleKind kind);
// The registration serial of a live handle of the kind, or 0 for anything else.
std::uint64_t HandleSerial(std::uintptr_t handle, HandleKind kind);

// Called with every handle just removed and its kind, outside the table's lock and on whichever
// thread removed it, so that the framework's wrapper maps can set aside what they held for it.
// There is one hook; setting it again replaces it.
using HandleRemovedHook = void (*)(std::uintptr_t handle, HandleKind kind);
void SetHandleRemovedHook(HandleRemovedHook hook);

template <typename T>
std::shared_ptr<T> FindHandleOf(std::uintptr_t handle, HandleKind kind)
{
    return std::dynamic_pointer_cast<T>(FindHandle(handle, kind));
}

template <typename Handle>
std::uintptr_t HandleValue(Handle handle)
{
    return reinterpret_cast<std::uintptr_t>(handle);
}

} // namespace platform

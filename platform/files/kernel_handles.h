// Kernel objects: files, searches, events and whatever other services of the layer hand out as a
// HANDLE. They live in the layer's one handle table (platform/handles/handle_table.h) under the
// kernel kind, so a closed handle, one closed twice or a handle of another kind (a window, a GDI
// object, a socket) is refused. Handles are never 0 or INVALID_HANDLE_VALUE and fit in an int.
#pragma once

#include <memory>

#include "platform/handles/handle_table.h"
#include "platform/win32_types.h"

namespace platform {

class KernelObject : public HandleObject {};

HANDLE AddKernelObject(std::shared_ptr<KernelObject> object);
std::shared_ptr<KernelObject> FindKernelObject(HANDLE handle);
// Removes the handle; false when it was not a live kernel handle.
bool RemoveKernelObject(HANDLE handle);

template <typename T>
std::shared_ptr<T> FindKernelObjectOf(HANDLE handle)
{
    return std::dynamic_pointer_cast<T>(FindKernelObject(handle));
}

} // namespace platform

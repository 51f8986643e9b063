// The system's table of kernel objects: files, searches and whatever other services of the layer
// hand out as a HANDLE. A handle is a small number, never 0 or INVALID_HANDLE_VALUE, so that it
// survives being carried in an int.
#pragma once

#include <memory>

#include "platform/win32_types.h"

namespace platform {

class KernelObject {
public:
    virtual ~KernelObject() = default;
};

HANDLE AddKernelObject(std::shared_ptr<KernelObject> object);
std::shared_ptr<KernelObject> FindKernelObject(HANDLE handle);
// Removes the handle; false when it was not in the table.
bool RemoveKernelObject(HANDLE handle);

template <typename T>
std::shared_ptr<T> FindKernelObjectOf(HANDLE handle)
{
    return std::dynamic_pointer_cast<T>(FindKernelObject(handle));
}

} // namespace platform

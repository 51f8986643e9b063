#include "platform/files/kernel_handles.h"

namespace platform {

HANDLE AddKernelObject(std::shared_ptr<KernelObject> object)
{
    return reinterpret_cast<HANDLE>(AddHandle(HandleKind::Kernel, std::move(object)));
}

std::shared_ptr<KernelObject> FindKernelObject(HANDLE handle)
{
    return std::static_pointer_cast<KernelObject>(FindHandle(HandleValue(handle), HandleKind::Kernel));
}

bool RemoveKernelObject(HANDLE handle)
{
    // The object goes with the last reference, outside the table's lock: its destructor may close
    // host resources.
    return RemoveHandle(HandleValue(handle), HandleKind::Kernel) != nullptr;
}

} // namespace platform

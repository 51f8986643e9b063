#include "platform/files/kernel_handles.h"

#include <map>
#include <mutex>

namespace platform {
namespace {

struct KernelTable {
    std::mutex lock;
    std::map<std::intptr_t, std::shared_ptr<KernelObject>> objects;
    std::intptr_t next = 0x100;
};

KernelTable& Table()
{
    static KernelTable table;
    return table;
}

} // namespace

HANDLE AddKernelObject(std::shared_ptr<KernelObject> object)
{
    KernelTable& table = Table();
    std::lock_guard guard(table.lock);
    // Numbers are reused only after the whole positive int range went round.
    for (;;) {
        std::intptr_t value = table.next;
        table.next = table.next >= 0x7FFFFFF0 ? 0x100 : table.next + 4;
        if (!table.objects.count(value)) {
            table.objects.emplace(value, std::move(object));
            return reinterpret_cast<HANDLE>(value);
        }
    }
}

std::shared_ptr<KernelObject> FindKernelObject(HANDLE handle)
{
    KernelTable& table = Table();
    std::lock_guard guard(table.lock);
    auto found = table.objects.find(reinterpret_cast<std::intptr_t>(handle));
    return found == table.objects.end() ? nullptr : found->second;
}

bool RemoveKernelObject(HANDLE handle)
{
    std::shared_ptr<KernelObject> removed;
    KernelTable& table = Table();
    {
        std::lock_guard guard(table.lock);
        auto found = table.objects.find(reinterpret_cast<std::intptr_t>(handle));
        if (found == table.objects.end())
            return false;
        removed = std::move(found->second);
        table.objects.erase(found);
    }
    // The object is destroyed outside the lock: its destructor may close host resources.
    return true;
}

} // namespace platform

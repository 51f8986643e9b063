// Where the framework's wrapper maps meet the handle table and the idle step.
#include "platform/afx/handle_map.h"

#include <array>
#include <atomic>

namespace {

constexpr std::size_t kKinds = static_cast<std::size_t>(platform::HandleKind::Other) + 1;

// The map that watches each kind of handle. Maps register once and are never destroyed.
std::array<std::atomic<CHandleMapBase*>, kKinds>& Watchers()
{
    static std::array<std::atomic<CHandleMapBase*>, kKinds> watchers{};
    return watchers;
}

void HandleRemoved(std::uintptr_t handle, platform::HandleKind kind)
{
    auto index = static_cast<std::size_t>(kind);
    if (index >= kKinds)
        return;
    if (CHandleMapBase* map = Watchers()[index].load())
        map->HandleGone(handle);
}

} // namespace

void CHandleMapBase::Register(platform::HandleKind kind, CHandleMapBase* map)
{
    platform::SetHandleRemovedHook(&HandleRemoved);
    Watchers()[static_cast<std::size_t>(kind)] = map;
}

void AfxFreeTemporaryObjects()
{
    for (auto& watcher : Watchers()) {
        if (CHandleMapBase* map = watcher.load())
            map->FreeTemporaries();
    }
}

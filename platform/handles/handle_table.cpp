#include "platform/handles/handle_table.h"

#include <mutex>
#include <vector>

namespace platform {
namespace {

// Slot numbers take the low bits and the generation the bits above, below bit 31.
constexpr int kSlotBits = 20;
constexpr std::uintptr_t kSlotMask = (std::uintptr_t{1} << kSlotBits) - 1;
constexpr std::uintptr_t kGenerationLimit = std::uintptr_t{1} << (31 - kSlotBits);

struct Slot {
    std::shared_ptr<HandleObject> object;
    HandleKind kind{};
    std::uintptr_t generation = 1;
};

struct Table {
    std::mutex lock;
    std::vector<Slot> slots{Slot{}}; // slot 0 is never used, so no handle is 0
    std::vector<std::uintptr_t> freeSlots;
};

Table& T()
{
    static Table table;
    return table;
}

// The slot behind a live handle, with the table locked by the caller.
Slot* LiveSlot(Table& t, std::uintptr_t handle)
{
    std::uintptr_t index = handle & kSlotMask;
    std::uintptr_t generation = handle >> kSlotBits;
    if (index == 0 || index >= t.slots.size())
        return nullptr;
    Slot& slot = t.slots[index];
    if (!slot.object || slot.generation != generation)
        return nullptr;
    return &slot;
}

} // namespace

std::uintptr_t AddHandle(HandleKind kind, std::shared_ptr<HandleObject> object)
{
    if (!object)
        return 0;
    Table& t = T();
    std::lock_guard guard(t.lock);
    std::uintptr_t index;
    if (!t.freeSlots.empty()) {
        index = t.freeSlots.back();
        t.freeSlots.pop_back();
    } else {
        if (t.slots.size() > kSlotMask)
            return 0;
        index = t.slots.size();
        t.slots.emplace_back();
    }
    Slot& slot = t.slots[index];
    slot.object = std::move(object);
    slot.kind = kind;
    return (slot.generation << kSlotBits) | index;
}

std::shared_ptr<HandleObject> FindHandle(std::uintptr_t handle, HandleKind kind)
{
    Table& t = T();
    std::lock_guard guard(t.lock);
    Slot* slot = LiveSlot(t, handle);
    if (!slot || slot->kind != kind)
        return nullptr;
    return slot->object;
}

std::shared_ptr<HandleObject> RemoveHandle(std::uintptr_t handle, HandleKind kind)
{
    Table& t = T();
    std::shared_ptr<HandleObject> object;
    {
        std::lock_guard guard(t.lock);
        Slot* slot = LiveSlot(t, handle);
        if (!slot || slot->kind != kind)
            return nullptr;
        object = std::move(slot->object);
        slot->object.reset();
        slot->kind = HandleKind{};
        // A generation that wraps starts again at 1, never 0, so the handle value is never 0.
        slot->generation = slot->generation + 1 < kGenerationLimit ? slot->generation + 1 : 1;
        t.freeSlots.push_back(handle & kSlotMask);
    }
    // The object is destroyed by the caller's last reference, outside the lock, so that its
    // destructor may use the table.
    return object;
}

HandleKind KindOfHandle(std::uintptr_t handle)
{
    Table& t = T();
    std::lock_guard guard(t.lock);
    Slot* slot = LiveSlot(t, handle);
    return slot ? slot->kind : HandleKind{};
}

int CountHandles(HandleKind kind)
{
    Table& t = T();
    std::lock_guard guard(t.lock);
    int count = 0;
    for (const Slot& slot : t.slots)
        count += slot.object && slot.kind == kind;
    return count;
}

} // namespace platform

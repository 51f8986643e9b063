#include "platform/handles/handle_table.h"

#include <atomic>
#include <deque>
#include <mutex>
#include <vector>

namespace platform {
namespace {

// Slot numbers take the low bits and the generation the bits above, below bit 31.
constexpr int kSlotBits = 20;
constexpr std::uintptr_t kSlotMask = (std::uintptr_t{1} << kSlotBits) - 1;
constexpr std::uintptr_t kGenerationLimit = std::uintptr_t{1} << (31 - kSlotBits);
// A freed slot waits until this many others are free before it is used again, oldest first, so
// that a generation wraps (and an old handle could name a new object) only after millions of closes.
constexpr std::size_t kReuseAfterFree = 4096;

struct Slot {
    std::shared_ptr<HandleObject> object;
    HandleKind kind{};
    std::uintptr_t generation = 1;
    std::uint64_t serial = 0; // of the registration that holds the slot
};

struct Table {
    std::mutex lock;
    std::uint64_t lastSerial = 0;
    std::vector<Slot> slots{Slot{}};      // slot 0 is never used, so no handle is 0
    std::deque<std::uintptr_t> freeSlots; // oldest first
};

Table& T()
{
    // Never destroyed: objects still registered when the program ends may hold each other (a DC
    // its selected objects), and static objects of other files may still close handles then.
    static Table* table = new Table;
    return *table;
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

std::atomic<HandleRemovedHook> g_removedHook{nullptr};

} // namespace

std::uintptr_t AddHandle(HandleKind kind, std::shared_ptr<HandleObject> object)
{
    if (!object)
        return 0;
    Table& t = T();
    std::lock_guard guard(t.lock);
    std::uintptr_t index;
    bool grow = t.freeSlots.size() < kReuseAfterFree && t.slots.size() <= kSlotMask;
    if (grow) {
        index = t.slots.size();
        t.slots.emplace_back();
    } else if (!t.freeSlots.empty()) {
        index = t.freeSlots.front();
        t.freeSlots.pop_front();
    } else {
        return 0; // every slot is taken
    }
    Slot& slot = t.slots[index];
    slot.object = std::move(object);
    slot.kind = kind;
    slot.serial = ++t.lastSerial;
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
        slot->serial = 0;
        // A generation that wraps starts again at 1, never 0, so the handle value is never 0.
        slot->generation = slot->generation + 1 < kGenerationLimit ? slot->generation + 1 : 1;
        t.freeSlots.push_back(handle & kSlotMask);
    }
    if (HandleRemovedHook hook = g_removedHook.load())
        hook(handle, kind);
    // The object is destroyed by the caller's last reference, outside the lock, so that its
    // destructor may use the table.
    return object;
}

HandleObject* PeekHandle(std::uintptr_t handle, HandleKind kind)
{
    Table& t = T();
    std::lock_guard guard(t.lock);
    Slot* slot = LiveSlot(t, handle);
    if (!slot || slot->kind != kind)
        return nullptr;
    return slot->object.get();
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

std::uint64_t HandleSerial(std::uintptr_t handle, HandleKind kind)
{
    Table& t = T();
    std::lock_guard guard(t.lock);
    Slot* slot = LiveSlot(t, handle);
    return slot && slot->kind == kind ? slot->serial : 0;
}

void SetHandleRemovedHook(HandleRemovedHook hook) { g_removedHook = hook; }

} // namespace platform

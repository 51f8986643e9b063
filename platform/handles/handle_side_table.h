// What a part of the layer keeps beside handles it does not own (a dialog's state, a done
// button's target, a menu bar, a window DC's window). Internal to the platform layer.
//
// Each entry is stamped with its handle's registration serial (platform/handles/handle_table.h),
// so an entry is found only while the object it was kept for lives: when that object is gone
// without its entry being removed (a window tree forgotten at the screen's end) and its handle
// value comes back for another object, the newcomer finds nothing. Stale entries are dropped as
// they are met. Used on one thread, like the windows it mostly serves.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <utility>

#include "platform/handles/handle_table.h"

namespace platform {

template <typename Value>
class HandleSideTable {
public:
    explicit HandleSideTable(HandleKind kind) : m_kind(kind) {}

    // The entry kept for the live object behind the handle, or null.
    template <typename Handle>
    Value* Find(Handle handle)
    {
        std::uintptr_t key = HandleValue(handle);
        auto found = m_entries.find(key);
        if (found == m_entries.end())
            return nullptr;
        if (found->second.serial != HandleSerial(key, m_kind)) {
            m_entries.erase(found);
            return nullptr;
        }
        return &found->second.value;
    }

    // The entry for the live object behind the handle, made fresh when there is none; null when
    // the handle names no live object of the table's kind.
    template <typename Handle>
    Value* Add(Handle handle)
    {
        std::uintptr_t key = HandleValue(handle);
        std::uint64_t serial = HandleSerial(key, m_kind);
        if (serial == 0)
            return nullptr;
        Entry& entry = m_entries[key];
        if (entry.serial != serial)
            entry = Entry{serial, Value{}};
        return &entry.value;
    }

    template <typename Handle>
    void Remove(Handle handle)
    {
        m_entries.erase(HandleValue(handle));
    }

    // Calls fn(handle, value) for each entry whose object lives, in no particular order, until fn
    // returns true; returns that handle value, or 0.
    template <typename Fn>
    std::uintptr_t FindIf(Fn&& fn)
    {
        for (auto it = m_entries.begin(); it != m_entries.end();) {
            if (it->second.serial != HandleSerial(it->first, m_kind)) {
                it = m_entries.erase(it);
                continue;
            }
            if (fn(it->first, it->second.value))
                return it->first;
            ++it;
        }
        return 0;
    }

private:
    struct Entry {
        std::uint64_t serial = 0;
        Value value{};
    };

    HandleKind m_kind;
    std::unordered_map<std::uintptr_t, Entry> m_entries;
};

} // namespace platform

// The framework's maps from handles to wrapper objects: one map of this one kind for windows (CWnd),
// GDI objects (CGdiObject and its classes), device contexts (CDC) and menus (CMenu). Internal to the
// platform layer.
//
// A handle owned by a framework object (Attach) maps to that object while it is attached. Any other
// handle met through FromHandle gets a temporary wrapper, and every temporary lives by one rule: it
// stays valid until the idle step of the outermost loop frees it, whatever happens to its handle
// meanwhile. When the handle goes first, the temporary leaves the map (so that a later FromHandle
// of the same value gets a wrapper of its own) but lives on, holding its stale handle, which every
// call refuses.
#pragma once

#include <cstdint>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "platform/afx/afx_hooks.h"
#include "platform/handles/handle_table.h"

// What every map offers the handle table's removal hook and the idle step.
class CHandleMapBase {
public:
    virtual ~CHandleMapBase() = default;
    // The handle is gone: its temporary is set aside until the idle step.
    virtual void HandleGone(std::uintptr_t handle) = 0;
    virtual void FreeTemporaries() = 0;

protected:
    // Watches the kind's handles for removal; one map per kind.
    static void Register(platform::HandleKind kind, CHandleMapBase* map);
};

template <typename Handle, typename Wrapper>
class CHandleMap final : public CHandleMapBase {
public:
    struct Traits {
        // A new temporary wrapper holding the handle, or null when the handle cannot have one.
        Wrapper* (*make)(Handle handle);
        // Takes the handle out of a temporary before it is freed, so freeing it touches nothing.
        void (*letGo)(Wrapper* wrapper);
        // When the handle goes, an attached owner lets go of it as well (a CMenu whose menu was
        // destroyed with its parent); other owners keep their stale handle.
        bool ownersLetGo = false;
    };

    // Maps are made once and never destroyed: handles may still go while the program ends.
    CHandleMap(platform::HandleKind kind, Traits traits) : m_traits(traits) { Register(kind, this); }

    // The attached owner, else the temporary, made now when there is none yet; null for a null
    // handle or one the traits cannot wrap.
    Wrapper* FromHandle(Handle handle)
    {
        if (handle == nullptr)
            return nullptr;
        std::lock_guard guard(m_lock);
        if (auto found = m_permanent.find(handle); found != m_permanent.end())
            return found->second;
        if (auto found = m_temporary.find(handle); found != m_temporary.end())
            return found->second;
        Wrapper* made = m_traits.make(handle);
        if (made != nullptr) {
            m_temporary[handle] = made;
            AfxInstallHooks(); // so that the idle step frees it, even without an application object
        }
        return made;
    }

    Wrapper* LookupPermanent(Handle handle)
    {
        std::lock_guard guard(m_lock);
        auto found = m_permanent.find(handle);
        return found == m_permanent.end() ? nullptr : found->second;
    }

    void SetPermanent(Handle handle, Wrapper* owner)
    {
        std::lock_guard guard(m_lock);
        m_permanent[handle] = owner;
    }

    // Forgets the owner, when it is the one attached to the handle.
    void RemovePermanent(Handle handle, const Wrapper* owner)
    {
        std::lock_guard guard(m_lock);
        auto found = m_permanent.find(handle);
        if (found != m_permanent.end() && found->second == owner)
            m_permanent.erase(found);
    }

    void HandleGone(std::uintptr_t value) override
    {
        Handle handle = reinterpret_cast<Handle>(value);
        std::lock_guard guard(m_lock);
        if (auto found = m_temporary.find(handle); found != m_temporary.end()) {
            m_released.push_back(found->second);
            m_temporary.erase(found);
        }
        if (m_traits.ownersLetGo) {
            if (auto found = m_permanent.find(handle); found != m_permanent.end()) {
                m_traits.letGo(found->second);
                m_permanent.erase(found);
            }
        }
    }

    void FreeTemporaries() override
    {
        std::vector<Wrapper*> freeing;
        {
            std::lock_guard guard(m_lock);
            freeing.swap(m_released);
            for (auto& [handle, wrapper] : m_temporary)
                freeing.push_back(wrapper);
            m_temporary.clear();
        }
        // Outside the lock: a wrapper's destructor may come back to the map.
        for (Wrapper* wrapper : freeing) {
            m_traits.letGo(wrapper);
            delete wrapper;
        }
    }

private:
    Traits m_traits;
    std::mutex m_lock; // GDI handles may be deleted on any thread
    std::unordered_map<Handle, Wrapper*> m_permanent;
    std::unordered_map<Handle, Wrapper*> m_temporary;
    std::vector<Wrapper*> m_released; // temporaries whose handle went before the idle step
};

// The classes CoCreateInstance can make, and the reference counting every object of the layer
// shares.
#pragma once

#include <atomic>
#include <functional>

#include "platform/win32_com.h"

namespace platform::com {

// Makes an object of a class and answers the interface asked for.
using ClassFactory = std::function<HRESULT(REFIID interfaceId, void** object)>;

// Registers (or, with an empty factory, removes) a class. The layer registers its own classes
// when first asked; a test may put a factory of its own in place of one and remove it again.
void RegisterComClass(REFCLSID classId, ClassFactory factory);

// A reference-counted object of the layer with one interface (its id `Own`): the last Release
// deletes it.
template <typename Interface, const IID& Own>
class RefCounted : public Interface {
public:
    HRESULT QueryInterface(REFIID interfaceId, void** object) override
    {
        if (!object)
            return E_POINTER;
        if (interfaceId == IID_IUnknown || interfaceId == Own) {
            *object = static_cast<Interface*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return ++m_refs; }
    ULONG Release() override
    {
        ULONG left = --m_refs;
        if (left == 0)
            delete this;
        return left;
    }

protected:
    virtual ~RefCounted() = default;

private:
    std::atomic<ULONG> m_refs{1};
};

} // namespace platform::com

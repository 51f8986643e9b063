// A device of the neighbourhood as the OBEX object hands it out: its properties, read through
// IPropertyBag from any thread while discovery updates them.
#pragma once

#include <mutex>

#include "platform/com/com_classes.h"
#include "platform/obex/obex_registry.h"
#include "platform/win32_obex.h"
#include "platform/win32_registry.h"

namespace platform::obex {

class DeviceBag final : public com::RefCounted<IPropertyBag, IID_IPropertyBag> {
public:
    explicit DeviceBag(PeerProperties properties) : m_properties(std::move(properties)) {}

    HRESULT Read(LPCOLESTR name, VARIANT* value, IErrorLog* errorLog) override;

    // True when the properties differ from the ones held (which are then replaced).
    bool Update(const PeerProperties& properties);
    PeerProperties Properties();

private:
    std::mutex m_lock;
    PeerProperties m_properties;
};

// The IObex object, for the class table.
HRESULT CreateObexObject(REFIID interfaceId, void** object);
HRESULT CreateHeaderCollection(REFIID interfaceId, void** object);
// A device bound to a neighbourhood device's address.
HRESULT CreateObexDevice(const PeerProperties& properties, IObexDevice** device);
// Asks every running discovery to look at the registry again and waits until each has told its
// sinks what it found.
void RescanRunningDiscoveries();

} // namespace platform::obex

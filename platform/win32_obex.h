// OBEX object exchange and the Bluetooth radio.
//
// The OBEX object (CLSID_Obex) finds the devices of the neighbourhood on a thread of its own once
// StartDeviceEnum runs, and tells every sink advised at its IObexSink connection point about each
// device that arrives, leaves or changes, handing over the device's property bag ("Name",
// "Address", "ServiceUUID", ...). BindToDevice turns a bag into an IObexDevice that connects,
// puts objects and disconnects; each call blocks until the device has answered, and a device that
// stops answering fails the call after a bounded wait.
//
// Here the neighbourhood is the device registry (see platform/obex/obex_registry.h for the keys)
// and a device is an OBEX server reachable over TCP, spoken to with the real protocol.
#pragma once

#include "platform/win32_com.h"
#include "platform/win32_types.h"

extern const CLSID CLSID_Obex;
extern const CLSID CLSID_HeaderCollection;
extern const IID IID_IObex;
extern const IID IID_IObexSink;
extern const IID IID_IObexDevice;
extern const IID IID_IHeaderCollection;

// The OBEX object-push service class.
extern const GUID CLSID_OBEXObjectPushServiceClass_UUID;

enum OBEX_EVENT {
    OE_QUERY_PASSWORD = 0,
    OE_DEVICE_ARRIVAL = 5,
    OE_DEVICE_DEPARTURE = 6,
    OE_DEVICE_UPDATE = 7,
};

#define OBEX_E_NOT_INITIALIZED ((HRESULT)0x86000001L)
#define OBEX_E_CONNECTION_NOT_ACCEPTED ((HRESULT)0x86000002L)
#define OBEX_E_TIMEOUT ((HRESULT)0x86000003L)
#define OBEX_E_DISCONNECTED ((HRESULT)0x86000004L)
#define OBEX_E_REFUSED ((HRESULT)0x86000005L)

// Headers of an OBEX request, in the order they were added.
struct IHeaderCollection : IUnknown {
    virtual HRESULT AddName(LPCWSTR name) = 0;
    virtual HRESULT AddLength(unsigned long length) = 0;
};

struct IObexDevice : IUnknown {
    // Opens the link and the OBEX session (no password support: a password must be null).
    virtual HRESULT Connect(LPCWSTR password, DWORD capability, IHeaderCollection* headers) = 0;
    virtual HRESULT Disconnect(IHeaderCollection* headers) = 0;
    // Starts a put with the headers; the object's bytes go through the stream, whose Commit ends it.
    virtual HRESULT Put(IHeaderCollection* headers, IStream** stream) = 0;
};

struct IObexSink : IUnknown {
    virtual HRESULT Notify(OBEX_EVENT event, IUnknown* first, IUnknown* second) = 0;
};

struct IObex : IUnknown {
    virtual HRESULT Initialize() = 0;
    virtual HRESULT Shutdown() = 0;
    virtual HRESULT StartDeviceEnum() = 0;
    virtual HRESULT StopDeviceEnum() = 0;
    virtual HRESULT BindToDevice(IPropertyBag* device, IObexDevice** bound) = 0;
};

// The Bluetooth radio: off, on and connectable, or on and discoverable.
#define BTH_POWER_OFF 0
#define BTH_CONNECTABLE 1
#define BTH_DISCOVERABLE 2
int BthGetMode(DWORD* mode);
int BthSetMode(DWORD mode);

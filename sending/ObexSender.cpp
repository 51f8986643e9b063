// The OBEX sender's discovery steps and its sink.
#include "sending/ObexSender.h"

#include "sending/ObexConnection.h"

namespace {

void DebugBox(const wchar_t* text) { MessageBoxW(nullptr, text, L"Debug", MB_OK); }

} // namespace

ObexSender::ObexSender()
{
    m_tick = GetTickCount();
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
}

ObexSender::~ObexSender()
{
    // The order matters: discovery stops first so that no more devices are added, then the device
    // references go while the OBEX object still exists, and the object is shut down last.
    if (_pIObex) {
        StopDiscovery();
        ReleaseDevices();
        _pIObex->Shutdown();
        Sleep(100);
        _pIObex->Release();
        _pIObex = nullptr;
    }
    // Bags still held for the picker are COM objects too, so they are released before
    // CoUninitialize.
    ReleaseListed();
    CoUninitialize();
    // Only a mode that TurnOnRadio read is given back: a picker closed before its first step never
    // touched the radio.
    if (m_radioSaved)
        BthSetMode(m_savedRadioMode);
}

// Returns true when the radio was already on, in which case the picker goes straight to InitObex.
// Otherwise the radio is switched on and m_tick marks the start of the wait. The state is
// kWaitForRadio in both cases; InitObex moves it on when it succeeds.
bool ObexSender::TurnOnRadio()
{
    m_savedRadioMode = 0;
    BthGetMode(&m_savedRadioMode);
    m_radioSaved = true;
    // A radio that is merely connectable counts as on, and its mode is left alone.
    bool wasOn = m_savedRadioMode != BTH_POWER_OFF;
    if (!wasOn)
        BthSetMode(BTH_DISCOVERABLE);
    m_state = kWaitForRadio;
    m_tick = GetTickCount();
    return wasOn;
}

bool ObexSender::InitObex()
{
    // An existing OBEX object is kept, and false here means that nothing was created. On failure
    // below, the state stays as it was.
    if (_pIObex)
        return false;
    HRESULT hr =
        CoCreateInstance(CLSID_Obex, nullptr, CLSCTX_INPROC_SERVER, IID_IObex, reinterpret_cast<void**>(&_pIObex));
    if (FAILED(hr) || !_pIObex) {
        _pIObex = nullptr;
        DebugBox(L"Error Init OBEX");
        return false;
    }
    m_refs = 1;
    _pIObex->Initialize();
    m_state = kObexReady;
    m_tick = GetTickCount();
    return true;
}

// The result names the step that failed: -1 no OBEX object, -2 no connection point container, -3
// no connection point for the sink, -4 Advise refused. After success the container and the point
// stay held until UnadviseSink.
int ObexSender::AdviseSink()
{
    if (!_pIObex) {
        DebugBox(L"_pIObex is NULL !");
        return -1;
    }
    HRESULT hr = _pIObex->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(&m_container));
    if (FAILED(hr) || !m_container) {
        m_container = nullptr;
        DebugBox(L"Error Setup Obex Sink");
        return -2;
    }
    hr = m_container->FindConnectionPoint(IID_IObexSink, &m_point);
    if (FAILED(hr) || !m_point) {
        m_point = nullptr;
        DebugBox(L"Error Setup Obex Sink (2)");
        m_container->Release();
        m_container = nullptr;
        return -3;
    }
    // The cookie identifies this subscription and is needed again by Unadvise.
    if (FAILED(m_point->Advise(static_cast<IObexSink*>(this), &m_cookie)))
        return -4;
    return 0;
}

int ObexSender::UnadviseSink()
{
    if (!_pIObex) {
        DebugBox(L"_pIObex is NULL !");
        return -1;
    }
    // The subscription is ended while the point is still held; the members are then cleared, so a
    // repeated call finds nothing to undo.
    if (m_point) {
        m_point->Unadvise(m_cookie);
        Sleep(100);
        m_point->Release();
        m_point = nullptr;
    }
    if (m_container) {
        m_container->Release();
        m_container = nullptr;
    }
    return 0;
}

bool ObexSender::StartDiscovery()
{
    if (!_pIObex)
        return false;
    if (!m_discovering) {
        // Devices of an earlier run are dropped before the sink is attached, so none that the new
        // run reports can be lost here.
        ReleaseDevices();
        // The sink is attached before the enumeration starts, or the first arrivals could go
        // unheard.
        if (AdviseSink() == 0 && _pIObex->StartDeviceEnum() >= 0)
            m_discovering = true;
    }
    // The state advances whether or not the start succeeded, so the picker's timer does not call
    // this again; the return value tells the outcome.
    m_state = kDiscovering;
    m_tick = GetTickCount();
    return m_discovering;
}

void ObexSender::StopDiscovery()
{
    if (!_pIObex)
        return;
    // The state changes even when no discovery runs, so timer ticks that still come in find no
    // step to do.
    m_state = kStopped;
    m_tick = GetTickCount();
    if (m_discovering) {
        // The enumeration is stopped first and the sink detached after it, the reverse of the
        // start.
        _pIObex->StopDeviceEnum();
        UnadviseSink();
        m_discovering = false;
    }
}

void ObexSender::ReleaseDevices()
{
    // Notify may be changing the list on its own thread, so the list is emptied under the lock.
    std::lock_guard guard(m_devicesLock);
    while (!m_devices.empty()) {
        m_devices.back()->Release();
        m_devices.pop_back();
    }
}

HRESULT ObexSender::QueryInterface(REFIID interfaceId, void** object)
{
    if (!object)
        return E_POINTER;
    if (interfaceId == IID_IObexSink || interfaceId == IID_IUnknown) {
        *object = static_cast<IObexSink*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

// The sender lives on its creator's stack: the count only tells, it never deletes.
ULONG ObexSender::AddRef() { return static_cast<ULONG>(InterlockedIncrement(&m_refs)); }

ULONG ObexSender::Release() { return static_cast<ULONG>(InterlockedDecrement(&m_refs)); }

HRESULT ObexSender::Notify(OBEX_EVENT event, IUnknown* first, IUnknown*)
{
    // The bag obtained here carries a reference that is given back at the end of this call; a
    // handler that keeps the bag must take its own.
    IPropertyBag* bag = nullptr;
    if (first && FAILED(first->QueryInterface(IID_IPropertyBag, reinterpret_cast<void**>(&bag))))
        bag = nullptr;
    switch (event) {
    case OE_DEVICE_ARRIVAL:
        if (bag)
            OnDeviceArrival(bag);
        break;
    case OE_DEVICE_DEPARTURE:
        if (bag)
            OnDeviceDeparture(bag);
        break;
    case OE_DEVICE_UPDATE:
        // The update handler does not touch the bag, so it is called even when there is none.
        OnDeviceUpdate(bag);
        break;
    default: // a password query, or anything else: nothing to do
        break;
    }
    if (bag)
        bag->Release();
    return S_OK;
}

int ObexSender::OnDeviceArrival(IPropertyBag* bag)
{
    std::lock_guard guard(m_devicesLock);
    // This reference belongs to m_devices and is released on departure or by ReleaseDevices.
    bag->AddRef();
    m_devices.push_back(bag);
    m_changed = true;
    return static_cast<int>(m_devices.size());
}

// Devices are matched by pointer, not by name or address. Returns the index the device had, or -1
// when it was not in the list; the picker is told to rebuild in either case.
int ObexSender::OnDeviceDeparture(IPropertyBag* bag)
{
    std::lock_guard guard(m_devicesLock);
    m_changed = true;
    for (size_t i = 0; i < m_devices.size(); ++i) {
        if (m_devices[i] == bag) {
            m_devices[i]->Release();
            m_devices.erase(m_devices.begin() + static_cast<std::ptrdiff_t>(i));
            return static_cast<int>(i);
        }
    }
    return -1;
}

int ObexSender::OnDeviceUpdate(IPropertyBag*)
{
    std::lock_guard guard(m_devicesLock);
    // Nothing is stored: the flag alone makes the picker read the properties of the listed devices
    // afresh.
    m_changed = true;
    return 0;
}

// Bluetooth OBEX object push up to a bound device: switches the radio on when it is off, finds
// the devices around through the platform's OBEX object (listening to its discovery as an
// IObexSink), lets the user pick one in a small modal picker and binds it. When the sender goes
// it stops discovery, shuts the OBEX object down and gives the radio its former mode again.
//
// The platform calls Notify on a thread of its own while the picker's timer reads the device
// list: the list and its changed flag are guarded by one lock, and every device the picker lists
// keeps a reference of its own for as long as it is listed, so a device that leaves in between
// never leaves an item pointing at a released bag.
#pragma once

#include <mutex>
#include <vector>

#include "platform/win32.h"

class ObexConnection;

class ObexSender : public IObexSink {
public:
    ObexSender();
    virtual ~ObexSender();
    ObexSender(const ObexSender&) = delete;
    ObexSender& operator=(const ObexSender&) = delete;

    // Runs the picker and binds the chosen device; null when the user cancels, picks nothing or
    // the device cannot be bound.
    ObexConnection* ChooseDevice(HINSTANCE instance, HWND parent);

    // IObexSink.
    HRESULT QueryInterface(REFIID interfaceId, void** object) override;
    ULONG AddRef() override;
    ULONG Release() override;
    HRESULT Notify(OBEX_EVENT event, IUnknown* first, IUnknown* second) override;

    // The steps, each usable alone.
    bool TurnOnRadio();
    bool InitObex();
    int AdviseSink();
    int UnadviseSink();
    bool StartDiscovery();
    void StopDiscovery();
    void ReleaseDevices();
    int OnDeviceArrival(IPropertyBag* bag);
    int OnDeviceDeparture(IPropertyBag* bag);
    int OnDeviceUpdate(IPropertyBag* bag);

    // The discovery states.
    enum State { kCheckRadio = 0, kWaitForRadio = 1, kObexReady = 2, kDiscovering = 3, kStopped = 4 };
    int GetState() const { return m_state; }

    static constexpr UINT_PTR kPickerTimer = 1030;
    static constexpr UINT kPickerPeriod = 400;
    static constexpr DWORD kRadioWait = 10000;
    static constexpr int kListId = 2000;

private:
    static INT_PTR PickerProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
    BOOL OnPickerInit(HWND dialog);
    void OnPickerTimer(HWND dialog);
    void OnPickerOk(HWND dialog);
    void OnPickerCancel(HWND dialog);
    // Empties the picker's list and fills it again from the device list.
    void RebuildList(HWND dialog, HWND list);
    void ReleaseListed();

    DWORD m_savedRadioMode = 0;
    bool m_radioSaved = false; // TurnOnRadio ran, so there is a mode to give back
    IObex* _pIObex = nullptr;
    LONG m_refs = 0;
    bool m_discovering = false;
    IConnectionPointContainer* m_container = nullptr;
    IConnectionPoint* m_point = nullptr;
    DWORD m_cookie = 0;

    std::mutex m_devicesLock; // guards m_devices and m_changed
    std::vector<IPropertyBag*> m_devices;
    bool m_changed = false;

    HWND m_picker = nullptr;
    IPropertyBag* m_chosen = nullptr;
    std::vector<IPropertyBag*> m_listed; // the bags the picker's items carry, one reference each
    bool m_inTimerStep = false;          // a step's message box is open; later ticks wait
    DWORD m_tick = 0;
    int m_state = kCheckRadio;
};

// The OBEX object: device discovery over the registry's neighbourhood on a thread of its own, the
// connection point its sinks are advised at, and binding to a found device.
#include <condition_variable>
#include <cstring>
#include <memory>
#include <set>
#include <thread>

#include "platform/obex/device_bag.h"
#include "platform/win32_obex.h"

const CLSID CLSID_Obex = {0x30A7BC00, 0x59B6, 0x40BB, {0xAA, 0x2B, 0x89, 0xEB, 0x49, 0xEF, 0x27, 0x4E}};
const CLSID CLSID_HeaderCollection = {0x30A7BC01, 0x59B6, 0x40BB, {0xAA, 0x2B, 0x89, 0xEB, 0x49, 0xEF, 0x27, 0x4E}};
const IID IID_IObex = {0x0C5A5B12, 0x2979, 0x42D1, {0x9E, 0x15, 0xA6, 0x3E, 0x34, 0x38, 0x3B, 0x58}};
const IID IID_IObexSink = {0x80DFC5AB, 0xBF07, 0x4612, {0xBA, 0xCE, 0xAE, 0xBC, 0x01, 0x29, 0x59, 0x0A}};
const IID IID_IObexDevice = {0x0C5A5B13, 0x2979, 0x42D1, {0x9E, 0x15, 0xA6, 0x3E, 0x34, 0x38, 0x3B, 0x58}};
const IID IID_IHeaderCollection = {0x6561D66B, 0x8CC1, 0x49F9, {0x80, 0x71, 0x63, 0x2D, 0x28, 0x8E, 0xDA, 0xF3}};
const GUID CLSID_OBEXObjectPushServiceClass_UUID = {
    0x00001105, 0x0000, 0x1000, {0x80, 0x00, 0x00, 0x80, 0x5F, 0x9B, 0x34, 0xFB}};

namespace platform::com {
// Ties each class id to the function that creates its object, so that the class table can make
// them by id.
void RegisterLayerClasses()
{
    RegisterComClass(CLSID_Obex, &obex::CreateObexObject);
    RegisterComClass(CLSID_HeaderCollection, &obex::CreateHeaderCollection);
}
} // namespace platform::com

namespace platform::obex {

HRESULT DeviceBag::Read(LPCOLESTR name, VARIANT* value, IErrorLog*)
{
    if (!name || !value)
        return E_POINTER;
    // Held until the text is copied, since an Update from the discovery thread could otherwise
    // replace the map under the iterator.
    std::lock_guard guard(m_lock);
    auto found = m_properties.find(name);
    if (found == m_properties.end())
        return E_INVALIDARG;
    // Whatever the variant held is overwritten, not freed. On the error returns above it is left
    // untouched.
    VariantInit(value);
    if (found->second.type == REG_DWORD) {
        value->vt = VT_I4;
        // The number is handed out as signed, so 4294967295 reads as -1.
        value->lVal = static_cast<LONG>(found->second.number);
        return S_OK;
    }
    value->bstrVal = SysAllocString(found->second.text.c_str());
    if (!value->bstrVal)
        return E_OUTOFMEMORY;
    // Set only after the allocation succeeded, so that running out of memory leaves the variant
    // empty and not a string with a null pointer.
    value->vt = VT_BSTR;
    return S_OK;
}

bool DeviceBag::Update(const PeerProperties& properties)
{
    // One lock covers the comparison and the replacement, so a reader sees either the old set or
    // the new one, never a mixture.
    std::lock_guard guard(m_lock);
    if (properties == m_properties)
        return false;
    m_properties = properties;
    return true;
}

PeerProperties DeviceBag::Properties()
{
    // Returns a copy, which later updates do not change.
    std::lock_guard guard(m_lock);
    return m_properties;
}

namespace {

// The registry is looked at this often, so that with the picker's own 400 ms a peer added to the
// file or taken from it shows within half a second.
constexpr auto kRescanPeriod = std::chrono::milliseconds(100);

// What the object and its discovery thread share: the advised sinks and the devices found.
struct Neighbourhood {
    // Guards the sinks, the cookie counter, the stop flag and both scan counters. Where delivering
    // is needed as well, it is taken first.
    std::mutex lock;
    std::condition_variable wake; // the thread: stop, or look again now
    std::condition_variable scanned;
    std::map<DWORD, IObexSink*> sinks;
    // Starts at 1, so that a caller's zeroed cookie does not match the first sink.
    DWORD nextCookie = 1;
    bool stop = false;
    // Numbers the requests. A waiter keeps the number it was given and is done once scansDone has
    // reached it.
    std::uint64_t scansAsked = 0;
    std::uint64_t scansDone = 0;
    std::thread thread;
    // Held while sinks are called, so that Unadvise can wait for a call in progress.
    std::recursive_mutex delivering;
    std::map<std::wstring, DeviceBag*> known; // the thread's own; each holds one reference

    void Deliver(OBEX_EVENT event, DeviceBag* bag)
    {
        // Recursive, because a sink may call Unadvise from inside Notify, on the thread that
        // already holds this mutex.
        std::lock_guard delivery(delivering);
        std::vector<IObexSink*> targets;
        {
            std::lock_guard guard(lock);
            for (auto& [cookie, sink] : sinks) {
                // Sinks are called from this copy without the lock, so that they can advise or
                // unadvise meanwhile. The extra reference keeps each alive until its turn is over,
                // even if it is unadvised in between.
                sink->AddRef();
                targets.push_back(sink);
            }
        }
        for (IObexSink* sink : targets) {
            sink->Notify(event, static_cast<IPropertyBag*>(bag), nullptr);
            sink->Release();
        }
    }

    // Compares the registry with the known devices, by name, and reports the differences,
    // departures first. With A and B known and B and C in the registry, A departs, B is reported
    // only if its properties changed, and C arrives.
    void Scan()
    {
        std::map<std::wstring, PeerProperties> peers = ReadNeighbourhood();
        for (auto it = known.begin(); it != known.end();) {
            if (peers.count(it->first)) {
                ++it;
                continue;
            }
            // The entry leaves the map first, but its reference is kept until the sinks have been
            // called with the bag.
            DeviceBag* gone = it->second;
            it = known.erase(it);
            Deliver(OE_DEVICE_DEPARTURE, gone);
            gone->Release();
        }
        for (auto& [name, properties] : peers) {
            auto found = known.find(name);
            if (found == known.end()) {
                auto* bag = new DeviceBag(properties);
                // The map takes over the reference the new bag was created with.
                known[name] = bag;
                Deliver(OE_DEVICE_ARRIVAL, bag);
            } else if (found->second->Update(properties)) {
                Deliver(OE_DEVICE_UPDATE, found->second);
            }
        }
    }

    void Run()
    {
        std::unique_lock guard(lock);
        for (;;) {
            // Ends on a stop, on an unanswered request or after the period. The result is not
            // looked at, since a timeout also means it is time to scan.
            wake.wait_for(guard, kRescanPeriod, [&] { return stop || scansAsked != scansDone; });
            if (stop)
                break;
            // Taken before the scan, so that requests made during it are not counted as answered.
            // If 3 were asked at the start and a fourth comes meanwhile, scansDone becomes 3; the
            // fourth waiter goes on waiting and the next wait ends at once.
            std::uint64_t asked = scansAsked;
            // Deliver takes this lock itself, and sinks called from the scan may need it for
            // Advise.
            guard.unlock();
            Scan();
            guard.lock();
            scansDone = asked;
            // A timed rescan counts too, so that nobody waits for a scan that already happened.
            scanned.notify_all();
        }
        guard.unlock();
        // The sinks get no departures at a stop. The map ends empty, so a later start reports each
        // device as an arrival again.
        for (auto& [name, bag] : known)
            bag->Release();
        known.clear();
    }
};

// Every neighbourhood whose discovery runs, for RescanRunningDiscoveries below.
std::mutex g_runningLock;
// Holds shared pointers, so that a rescan can copy them and go on using a neighbourhood that is
// taken out meanwhile.
std::set<std::shared_ptr<Neighbourhood>> g_running;

class ObexObject;

// Each FindConnectionPoint makes a new one of these over the same shared sinks, so a cookie from
// one is valid at another, and a point stays usable after the OBEX object is gone.
class ConnectionPoint final : public com::RefCounted<IConnectionPoint, IID_IConnectionPoint> {
public:
    explicit ConnectionPoint(std::shared_ptr<Neighbourhood> shared) : m_shared(std::move(shared)) {}

    // A sink advised twice gets two cookies and each event twice. Devices found earlier are not
    // reported to a new sink; it hears of changes from now on.
    HRESULT Advise(IUnknown* sink, DWORD* cookie) override
    {
        if (!sink || !cookie)
            return E_POINTER;
        IObexSink* obexSink = nullptr;
        if (FAILED(sink->QueryInterface(IID_IObexSink, reinterpret_cast<void**>(&obexSink))) || !obexSink)
            return E_NOINTERFACE;
        std::lock_guard guard(m_shared->lock);
        *cookie = m_shared->nextCookie++;
        m_shared->sinks[*cookie] = obexSink; // the reference QueryInterface took
        return S_OK;
    }

    HRESULT Unadvise(DWORD cookie) override
    {
        IObexSink* sink = nullptr;
        {
            std::lock_guard guard(m_shared->lock);
            auto found = m_shared->sinks.find(cookie);
            if (found == m_shared->sinks.end())
                return CONNECT_E_NOCONNECTION;
            sink = found->second;
            m_shared->sinks.erase(found);
        }
        // A call to the sink in progress ends before the sink is let go.
        {
            // Taken only after the lock above is released: Deliver holds this mutex while it takes
            // that lock, so holding both here in the other order could deadlock.
            std::lock_guard delivery(m_shared->delivering);
        }
        sink->Release();
        return S_OK;
    }

private:
    std::shared_ptr<Neighbourhood> m_shared;
};

// Controls the discovery thread and binds to what it finds. The state lives in a shared
// Neighbourhood, which the connection points and the thread hold too.
class ObexObject final : public com::RefCounted<IObex, IID_IObex>, public IConnectionPointContainer {
public:
    ObexObject() : m_shared(std::make_shared<Neighbourhood>()) {}

    HRESULT QueryInterface(REFIID interfaceId, void** object) override
    {
        if (!object)
            return E_POINTER;
        // IUnknown is answered with the IObex pointer, so that asking through either interface
        // gives the same identity.
        if (interfaceId == IID_IUnknown || interfaceId == IID_IObex)
            *object = static_cast<IObex*>(this);
        else if (interfaceId == IID_IConnectionPointContainer)
            *object = static_cast<IConnectionPointContainer*>(this);
        else {
            *object = nullptr;
            return E_NOINTERFACE;
        }
        AddRef();
        return S_OK;
    }
    // One count for both interfaces.
    ULONG AddRef() override { return RefCounted::AddRef(); }
    ULONG Release() override { return RefCounted::Release(); }

    HRESULT FindConnectionPoint(REFIID interfaceId, IConnectionPoint** point) override
    {
        if (!point)
            return E_POINTER;
        *point = nullptr;
        if (!(interfaceId == IID_IObexSink))
            return CONNECT_E_NOCONNECTION;
        *point = new ConnectionPoint(m_shared);
        return S_OK;
    }

    HRESULT Initialize() override
    {
        m_initialized = true;
        return S_OK;
    }

    HRESULT Shutdown() override
    {
        StopDeviceEnum();
        m_initialized = false;
        return S_OK;
    }

    HRESULT StartDeviceEnum() override
    {
        if (!m_initialized)
            return OBEX_E_NOT_INITIALIZED;
        // A joinable thread means discovery is already running. StopDeviceEnum joins it, which
        // makes a new start possible.
        if (m_shared->thread.joinable())
            return S_OK;
        {
            std::lock_guard guard(m_shared->lock);
            // An earlier stop left this true, and the new thread would end at once.
            m_shared->stop = false;
            // Makes the counters differ, for example 1 asked and 0 done, so that the thread's
            // first wait does not last the whole period.
            ++m_shared->scansAsked; // the first look at once
        }
        m_shared->thread = std::thread([shared = m_shared] { shared->Run(); });
        std::lock_guard running(g_runningLock);
        g_running.insert(m_shared);
        return S_OK;
    }

    HRESULT StopDeviceEnum() override
    {
        if (!m_shared->thread.joinable())
            return S_OK;
        {
            std::lock_guard running(g_runningLock);
            // Taken out first, so that no new rescan picks up a discovery that is about to end.
            g_running.erase(m_shared);
        }
        {
            std::lock_guard guard(m_shared->lock);
            m_shared->stop = true;
        }
        m_shared->wake.notify_all();
        // Frees a rescan that had already copied this neighbourhood and waits for a scan that will
        // not come.
        m_shared->scanned.notify_all();
        // Both locks are released by now; the thread needs the neighbourhood's lock to see the
        // flag and leave its loop.
        m_shared->thread.join();
        return S_OK;
    }

    HRESULT BindToDevice(IPropertyBag* device, IObexDevice** bound) override
    {
        if (!bound)
            return E_POINTER;
        *bound = nullptr;
        if (!m_initialized)
            return OBEX_E_NOT_INITIALIZED;
        // Only a bag made by this discovery code is accepted. Null and other property bags give
        // E_INVALIDARG.
        auto* bag = dynamic_cast<DeviceBag*>(device);
        if (!bag)
            return E_INVALIDARG;
        // The device is made from a copy of the properties, so a later change of address does not
        // reach it.
        return CreateObexDevice(bag->Properties(), bound);
    }

private:
    // The thread has its own hold on the shared state and would run on after the object if it were
    // not stopped here.
    ~ObexObject() { StopDeviceEnum(); }

    std::atomic<ULONG> m_refs{1};
    bool m_initialized = false;
    std::shared_ptr<Neighbourhood> m_shared;
};

} // namespace

HRESULT CreateObexObject(REFIID interfaceId, void** object)
{
    auto* created = new ObexObject();
    HRESULT hr = created->QueryInterface(interfaceId, object);
    created->Release();
    return hr;
}

void RescanRunningDiscoveries()
{
    std::vector<std::shared_ptr<Neighbourhood>> running;
    {
        std::lock_guard guard(g_runningLock);
        // Copied so that g_runningLock is free during the waits below, as starting and stopping a
        // discovery both need it.
        running.assign(g_running.begin(), g_running.end());
    }
    for (auto& shared : running) {
        std::unique_lock guard(shared->lock);
        std::uint64_t asked = ++shared->scansAsked;
        shared->wake.notify_all();
        // Waits for this request's number or a later one, so a scan that began before the request
        // is not enough. A stopped discovery ends the wait as well. The discoveries are asked and
        // awaited one after another.
        shared->scanned.wait(guard, [&] { return shared->stop || shared->scansDone >= asked; });
    }
}

} // namespace platform::obex

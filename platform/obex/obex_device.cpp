// A bound OBEX device: a TCP link to the peer's address and an OBEX session over it, the header
// collections requests carry and the stream a put's bytes go through.
#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <memory>

#include "platform/obex/device_bag.h"
#include "platform/obex/obex_session.h"
#include "platform/obex/peer_lookup.h"
#include "platform/win32_obex.h"

namespace platform::obex {
namespace {

class HeaderCollection final : public com::RefCounted<IHeaderCollection, IID_IHeaderCollection> {
public:
    // A null name leaves the collection as it was. Headers are kept in the order they were added.
    HRESULT AddName(LPCWSTR name) override
    {
        if (!name)
            return E_POINTER;
        m_headers.push_back(NameHeader(name));
        return S_OK;
    }
    HRESULT AddLength(unsigned long length) override
    {
        m_headers.push_back(LengthHeader(static_cast<std::uint32_t>(length)));
        return S_OK;
    }
    const std::vector<RequestHeader>& Headers() const { return m_headers; }

private:
    std::vector<RequestHeader> m_headers;
};

// The cast gives null for a null pointer and for a collection of some other class, so both count
// as "no headers" and no error is raised. The reference returned points into the collection and is
// good only while that lives and is not added to.
const std::vector<RequestHeader>& HeadersOf(IHeaderCollection* headers)
{
    static const std::vector<RequestHeader> none;
    auto* collection = dynamic_cast<HeaderCollection*>(headers);
    return collection ? collection->Headers() : none;
}

// Connects a stream socket to host:port, waiting at most timeoutMs for the name and as long for each
// address; -1 when it cannot.
int ConnectSocket(const std::string& host, unsigned short port, int timeoutMs)
{
    addrinfo* found = LookUpPeer(host, port, timeoutMs);
    if (!found)
        return -1;
    int connected = -1;
    // Addresses are tried in the order the lookup gave them, and the first that connects ends the
    // loop. With a timeout of 5000 ms and three silent addresses this takes up to 15 seconds after
    // the lookup.
    for (addrinfo* at = found; at && connected < 0; at = at->ai_next) {
        // Non-blocking, so that connect returns at once and the poll below sets the limit on the
        // wait. The socket is still non-blocking when the session gets it.
        int fd = ::socket(at->ai_family, at->ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK, at->ai_protocol);
        if (fd < 0)
            continue;
        int r = ::connect(fd, at->ai_addr, at->ai_addrlen);
        if (r < 0 && errno == EINPROGRESS) {
            pollfd p{fd, POLLOUT, 0};
            int error = 0;
            socklen_t length = sizeof(error);
            // A refused connection also wakes the poll, so SO_ERROR decides whether the link
            // stands. A timeout makes poll return 0, r stays -1 and the socket is closed below.
            if (::poll(&p, 1, timeoutMs) == 1 && getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) == 0 &&
                error == 0)
                r = 0;
        }
        if (r == 0)
            connected = fd;
        else
            ::close(fd);
    }
    freeaddrinfo(found);
    return connected;
}

class ObexDevice;

class PutStream final : public com::RefCounted<IStream, IID_IStream> {
public:
    PutStream(ObexDevice* device, ObexSession* session);
    HRESULT Write(const void* data, ULONG size, ULONG* written) override;
    HRESULT Commit(DWORD flags) override;

private:
    // Private, so that users let the stream go through Release and cannot delete it directly.
    ~PutStream() override;
    ObexDevice* m_device;
    ObexSession* m_session;
    // Set by the first Commit whatever its result; from then on Write and Commit both answer
    // STG_E_REVERTED.
    bool m_committed = false;
};

class ObexDevice final : public com::RefCounted<IObexDevice, IID_IObexDevice> {
public:
    ObexDevice(std::string host, unsigned short port) : m_host(std::move(host)), m_port(port) {}

    HRESULT Connect(LPCWSTR password, DWORD, IHeaderCollection* headers) override
    {
        // Any non-null password is refused, an empty one too, before a socket is opened.
        if (password)
            return E_NOTIMPL;
        // Connecting again over a working session succeeds without sending anything, and the
        // headers passed are not used.
        if (m_session && !m_session->Broken())
            return S_OK;
        m_session.reset();
        int timeout = ResponseTimeoutMs();
        int socket = ConnectSocket(m_host, m_port, timeout);
        if (socket < 0)
            return OBEX_E_CONNECTION_NOT_ACCEPTED;
        m_session = std::make_unique<ObexSession>(socket, timeout);
        HRESULT hr = m_session->Connect(HeadersOf(headers));
        // A session that failed its OBEX connect is dropped, so that Put and Disconnect then
        // answer OBEX_E_DISCONNECTED.
        if (FAILED(hr))
            m_session.reset();
        return hr;
    }

    HRESULT Disconnect(IHeaderCollection* headers) override
    {
        if (!m_session)
            return OBEX_E_DISCONNECTED;
        HRESULT hr = m_session->Disconnect(HeadersOf(headers));
        // Open put streams hold plain pointers to the session, so it is destroyed here only when
        // there are none, even if the disconnect request failed.
        if (m_openStreams == 0)
            m_session.reset();
        return hr;
    }

    HRESULT Put(IHeaderCollection* headers, IStream** stream) override
    {
        if (!stream)
            return E_POINTER;
        *stream = nullptr;
        if (!m_session)
            return OBEX_E_DISCONNECTED;
        // The put begins before the stream exists, so on failure the caller gets the session's
        // error and a null stream.
        HRESULT hr = m_session->BeginPut(HeadersOf(headers));
        if (FAILED(hr))
            return hr;
        *stream = new PutStream(this, m_session.get());
        return S_OK;
    }

    // A put stream keeps the device, and with it the session, while it lives.
    void StreamOpened()
    {
        AddRef();
        ++m_openStreams;
    }
    void StreamClosed()
    {
        // The count goes down first, because Release may destroy the device and m_openStreams with
        // it.
        --m_openStreams;
        Release();
    }

private:
    std::string m_host;
    unsigned short m_port;
    std::unique_ptr<ObexSession> m_session;
    int m_openStreams = 0;
};

PutStream::PutStream(ObexDevice* device, ObexSession* session) : m_device(device), m_session(session)
{
    m_device->StreamOpened();
}

// Releasing the stream does not end the put: EndPut is called from Commit alone.
PutStream::~PutStream() { m_device->StreamClosed(); }

// The count written is all or nothing: it is zero from the start and becomes size only once the
// session took the whole block. Null data is accepted when size is 0.
HRESULT PutStream::Write(const void* data, ULONG size, ULONG* written)
{
    if (written)
        *written = 0;
    if (m_committed)
        return STG_E_REVERTED;
    if (size && !data)
        return E_POINTER;
    HRESULT hr = m_session->WritePut(static_cast<const std::uint8_t*>(data), size);
    // The session's own error is replaced here, whereas Commit passes it on as it is.
    if (FAILED(hr))
        return STG_E_WRITEFAULT;
    if (written)
        *written = size;
    return S_OK;
}

HRESULT PutStream::Commit(DWORD)
{
    if (m_committed)
        return STG_E_REVERTED;
    // Set before EndPut runs, so a commit that failed cannot be tried again.
    m_committed = true;
    return m_session->EndPut();
}

} // namespace

HRESULT CreateHeaderCollection(REFIID interfaceId, void** object)
{
    auto* created = new HeaderCollection();
    HRESULT hr = created->QueryInterface(interfaceId, object);
    // Gives up the reference held since creation. After a successful query the caller's reference
    // remains; after a failed one the object goes away here.
    created->Release();
    return hr;
}

HRESULT CreateObexDevice(const PeerProperties& properties, IObexDevice** device)
{
    auto address = properties.find(L"Address");
    std::string host;
    unsigned short port = 0;
    // The address must be there, be a string and parse into host and port; otherwise *device is
    // not written. Nothing is sent yet, since the link is made in Connect.
    if (address == properties.end() || address->second.type != REG_SZ ||
        !ParsePeerAddress(address->second.text, host, port))
        return E_INVALIDARG;
    *device = new ObexDevice(host, port);
    return S_OK;
}

} // namespace platform::obex

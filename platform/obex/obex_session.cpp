// The OBEX client session over libopenobex's custom transport: the library frames and parses
// packets, this file moves the bytes over the socket with bounded waits and turns the library's
// events into results.
#include "platform/obex/obex_session.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>

#include "platform/obex/obex_library.h"
#include "platform/win32_obex.h"
#include "platform/win32_text.h"

namespace platform::obex {
namespace {

std::atomic<int> g_responseTimeoutMs{10000};

// Bytes handed over are sent once this many wait: enough for the largest packet, so the library
// never has to send a short packet in the middle of an object.
constexpr std::size_t kSendThreshold = OBEX_MAXIMUM_MTU;

int WaitFor(int socket, short events, int timeoutMs)
{
    pollfd p{socket, events, 0};
    for (;;) {
        int r = ::poll(&p, 1, timeoutMs);
        if (r < 0 && errno == EINTR)
            continue;
        return r;
    }
}

} // namespace

int ResponseTimeoutMs() { return g_responseTimeoutMs.load(); }
void SetResponseTimeoutMs(int ms) { g_responseTimeoutMs.store(ms); }

RequestHeader NameHeader(const std::wstring& name)
{
    // UTF-16 big-endian with its terminator, as the protocol carries texts.
    RequestHeader header;
    header.id = OBEX_HDR_NAME;
    auto unit = [&](unsigned u) {
        header.data.push_back(static_cast<std::uint8_t>(u >> 8));
        header.data.push_back(static_cast<std::uint8_t>(u & 0xFF));
    };
    for (char16_t u : Utf16FromWide(name))
        unit(u);
    unit(0);
    return header;
}

RequestHeader LengthHeader(std::uint32_t length)
{
    RequestHeader header;
    header.id = OBEX_HDR_LENGTH;
    header.value = length;
    return header;
}

ObexSession::ObexSession(int socket, int timeoutMs) : ObexSession(socket, timeoutMs, LoadObexLibrary()) {}

ObexSession::ObexSession(int socket, int timeoutMs, const ObexLibrary* library)
    : m_socket(socket), m_timeoutMs(timeoutMs), m_obex(library)
{
    // Without the library the session fails as when the library cannot make one.
    m_handle = m_obex ? m_obex->Init(OBEX_TRANS_CUSTOM, &ObexSession::OnEvent, 0) : nullptr;
    if (!m_handle) {
        Break(E_OUTOFMEMORY);
        return;
    }
    m_obex->SetUserData(m_handle, this);
    obex_ctrans_t transport{};
    transport.connect = &ObexSession::TransportConnect;
    transport.disconnect = &ObexSession::TransportDisconnect;
    transport.read = &ObexSession::TransportRead;
    transport.write = &ObexSession::TransportWrite;
    transport.handleinput = &ObexSession::TransportHandleInput;
    transport.customdata = this;
    if (m_obex->RegisterCTransport(m_handle, &transport) < 0 ||
        m_obex->SetTransportMTU(m_handle, OBEX_MAXIMUM_MTU, OBEX_MAXIMUM_MTU) < 0 ||
        m_obex->TransportConnect(m_handle, nullptr, 0) < 0) {
        Break(E_FAIL);
        return;
    }
    m_obex->SetTimeout(m_handle, timeoutMs);
}

ObexSession::~ObexSession()
{
    if (m_handle)
        m_obex->Cleanup(m_handle);
    if (m_socket >= 0)
        ::close(m_socket);
}

void ObexSession::Break(HRESULT why)
{
    if (!m_broken)
        m_brokenBy = why;
    m_broken = true;
    m_done = true;
    m_putOpen = false;
    if (m_socket >= 0)
        ::shutdown(m_socket, SHUT_RDWR);
}

int ObexSession::TransportConnect(::obex*, void*) { return 0; }

int ObexSession::TransportDisconnect(::obex*, void*) { return 0; }

int ObexSession::TransportWrite(::obex*, void* self, std::uint8_t* data, int size)
{
    auto* session = static_cast<ObexSession*>(self);
    int sent = 0;
    while (sent < size) {
        // Sent at once while the socket has room (every packet but the largest), waited for only
        // when it is full.
        ssize_t n =
            ::send(session->m_socket, data + sent, static_cast<std::size_t>(size - sent), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (WaitFor(session->m_socket, POLLOUT, session->m_timeoutMs) <= 0)
                return -1;
            continue;
        }
        if (n <= 0)
            return -1;
        sent += static_cast<int>(n);
    }
    return sent;
}

int ObexSession::TransportRead(::obex*, void* self, std::uint8_t* buffer, int size)
{
    auto* session = static_cast<ObexSession*>(self);
    if (size <= 0)
        return 0;
    if (session->TakeWholePackets() < 0)
        return -1;
    if (session->m_ready.empty()) {
        std::uint8_t incoming[OBEX_MAXIMUM_MTU];
        for (;;) {
            ssize_t n = ::recv(session->m_socket, incoming, sizeof(incoming), MSG_DONTWAIT);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
                break;
            // The peer closing the link is an error to the library, not an empty read it would retry.
            if (n <= 0)
                return -1;
            session->m_staged.insert(session->m_staged.end(), incoming, incoming + n);
            break;
        }
        if (session->TakeWholePackets() < 0)
            return -1;
    }
    std::size_t given = std::min(session->m_ready.size(), static_cast<std::size_t>(size));
    std::copy(session->m_ready.begin(), session->m_ready.begin() + static_cast<std::ptrdiff_t>(given), buffer);
    session->m_ready.erase(session->m_ready.begin(), session->m_ready.begin() + static_cast<std::ptrdiff_t>(given));
    return static_cast<int>(given);
}

int ObexSession::TransportHandleInput(::obex*, void* self, int)
{
    // The library's own timeout comes in whole seconds; the session's bound is the one that counts.
    auto* session = static_cast<ObexSession*>(self);
    if (session->TakeWholePackets() < 0 || !session->m_ready.empty())
        return 1; // a whole packet waits, or a bad one that the read reports
    int wait = session->m_timeoutMs;
    int r = WaitFor(session->m_socket, POLLIN, wait);
    return r < 0 ? -1 : r;
}

static bool ValidResponse(const std::uint8_t* packet, std::size_t length, bool connect)
{
    // A response: its code, a 16-bit length that counts the whole packet, for a connect four
    // bytes of version, flags and packet size, then headers. Texts and byte arrays carry a 16-bit
    // length counting their own three bytes (a text is whole 16-bit units), 1-byte and 4-byte
    // values have fixed sizes; every header must end inside the packet.
    std::size_t at = connect ? 7 : 3;
    if (length < at)
        return false;
    while (at < length) {
        std::uint8_t id = packet[at];
        // The session asks for no object back, so no answer of the peer carries a body.
        if ((id & OBEX_HDR_ID_MASK) == OBEX_HDR_ID_BODY || (id & OBEX_HDR_ID_MASK) == OBEX_HDR_ID_BODY_END)
            return false;
        std::size_t size = 0;
        switch (id & OBEX_HDR_TYPE_MASK) {
        case OBEX_HDR_TYPE_UNICODE:
        case OBEX_HDR_TYPE_BYTES:
            if (at + 3 > length)
                return false;
            size = (static_cast<std::size_t>(packet[at + 1]) << 8) | packet[at + 2];
            if (size < 3 || ((id & OBEX_HDR_TYPE_MASK) == OBEX_HDR_TYPE_UNICODE && (size - 3) % 2))
                return false;
            break;
        case OBEX_HDR_TYPE_UINT8:
            size = 2;
            break;
        default:
            size = 5;
            break;
        }
        if (at + size > length)
            return false;
        at += size;
    }
    return true;
}

int ObexSession::TakeWholePackets()
{
    // The library trusts the lengths inside a packet, so it only ever sees whole packets that
    // were checked first; a packet that is not a well-formed response ends the link.
    // One packet at a time: a request ends with its final response, and what a peer sends after
    // it answers nothing that was asked.
    while (m_ready.empty()) {
        if (m_staged.size() < 3)
            return 0;
        std::size_t length = (static_cast<std::size_t>(m_staged[1]) << 8) | m_staged[2];
        if (length < 3)
            return -1;
        if (m_staged.size() < length)
            return 0;
        if (!ValidResponse(m_staged.data(), length, m_command == OBEX_CMD_CONNECT))
            return -1;
        m_ready.insert(m_ready.end(), m_staged.begin(), m_staged.begin() + static_cast<std::ptrdiff_t>(length));
        m_staged.erase(m_staged.begin(), m_staged.begin() + static_cast<std::ptrdiff_t>(length));
    }
    return 0;
}

void ObexSession::OnEvent(::obex* handle, ::obex_object* object, int, int event, int command, int response)
{
    auto* session = static_cast<ObexSession*>(LoadObexLibrary()->GetUserData(handle));
    if (session)
        session->HandleEvent(object, event, command & ~OBEX_FINAL, response & ~OBEX_FINAL);
}

void ObexSession::HandleEvent(::obex_object* object, int event, int command, int response)
{
    switch (event) {
    case OBEX_EV_REQDONE:
        m_done = true;
        m_lastResponse = response;
        if (command == OBEX_CMD_CONNECT && response == OBEX_RSP_SUCCESS) {
            std::uint8_t id = 0;
            obex_headerdata_t value{};
            std::uint32_t size = 0;
            while (m_obex->ObjectGetNextHeader(m_handle, object, &id, &value, &size) > 0) {
                if (id == OBEX_HDR_CONNECTION && size == 4) {
                    m_hasConnectionId = true;
                    m_connectionId = value.bq4;
                }
            }
        }
        break;
    case OBEX_EV_LINKERR:
        Break(OBEX_E_DISCONNECTED);
        break;
    case OBEX_EV_PARSEERR:
        Break(OBEX_E_DISCONNECTED);
        break;
    case OBEX_EV_ABORT:
        m_done = true;
        m_lastResponse = 0;
        break;
    case OBEX_EV_STREAMEMPTY:
        FeedStream(object);
        break;
    default:
        break;
    }
}

void ObexSession::FeedStream(::obex_object* object)
{
    // The library has sent all of the last block: it gets everything handed over since.
    m_given.swap(m_pending);
    m_pending.clear();
    obex_headerdata_t value{};
    value.bs = m_given.empty() ? nullptr : m_given.data();
    unsigned flags = m_ending ? OBEX_FL_STREAM_DATAEND : OBEX_FL_STREAM_DATA;
    m_obex->ObjectAddHeader(m_handle, object, OBEX_HDR_BODY, value, static_cast<std::uint32_t>(m_given.size()), flags);
}

bool ObexSession::AddHeaders(::obex_object* object, const std::vector<RequestHeader>& headers)
{
    if (m_hasConnectionId) {
        obex_headerdata_t value{};
        value.bq4 = m_connectionId;
        if (m_obex->ObjectAddHeader(m_handle, object, OBEX_HDR_CONNECTION, value, 4, 0) < 0)
            return false;
    }
    for (const RequestHeader& header : headers) {
        obex_headerdata_t value{};
        std::uint32_t size = 0;
        if ((header.id & OBEX_HDR_TYPE_MASK) == OBEX_HDR_TYPE_UINT32) {
            value.bq4 = header.value;
            size = 4;
        } else {
            value.bs = header.data.data();
            size = static_cast<std::uint32_t>(header.data.size());
        }
        if (m_obex->ObjectAddHeader(m_handle, object, header.id, value, size, 0) < 0)
            return false;
    }
    return true;
}

HRESULT ObexSession::Start(std::uint8_t command, const std::vector<RequestHeader>& headers, bool stream)
{
    if (m_broken)
        return m_brokenBy;
    if (!m_done || m_putOpen)
        return E_FAIL;
    ::obex_object* object = m_obex->ObjectNew(m_handle, command);
    if (!object)
        return E_OUTOFMEMORY;
    if (!AddHeaders(object, headers)) {
        m_obex->ObjectDelete(m_handle, object);
        return E_INVALIDARG;
    }
    if (stream) {
        obex_headerdata_t none{};
        if (m_obex->ObjectAddHeader(m_handle, object, OBEX_HDR_BODY, none, 0, OBEX_FL_STREAM_START) < 0) {
            m_obex->ObjectDelete(m_handle, object);
            return E_FAIL;
        }
    }
    m_done = false;
    m_lastResponse = 0;
    m_command = command;
    m_staged.clear(); // nothing the peer sent before the request can answer it
    m_ready.clear();
    if (m_obex->Request(m_handle, object) < 0) {
        m_done = true;
        m_obex->ObjectDelete(m_handle, object);
        return E_FAIL;
    }
    return S_OK;
}

bool ObexSession::Step()
{
    if (m_done)
        return false;
    int r = m_obex->Work(m_handle);
    if (r <= 0 && !m_done) {
        // The request cannot go on: the library lets go of it at once, without asking the peer.
        m_obex->CancelRequest(m_handle, 0);
        Break(r < 0 ? OBEX_E_DISCONNECTED : OBEX_E_TIMEOUT); // 0: the wait for the answer ran out
    }
    return !m_done;
}

HRESULT ObexSession::RunToEnd()
{
    while (Step()) {}
    return Outcome();
}

HRESULT ObexSession::Outcome() const
{
    if (m_broken)
        return m_brokenBy;
    return m_lastResponse == OBEX_RSP_SUCCESS ? S_OK : OBEX_E_REFUSED;
}

HRESULT ObexSession::Connect(const std::vector<RequestHeader>& headers)
{
    HRESULT hr = Start(OBEX_CMD_CONNECT, headers, false);
    return FAILED(hr) ? hr : RunToEnd();
}

HRESULT ObexSession::Disconnect(const std::vector<RequestHeader>& headers)
{
    if (m_putOpen) // a put left open is ended by the disconnect; its answer does not matter
        EndPut();
    HRESULT hr = Start(OBEX_CMD_DISCONNECT, headers, false);
    if (SUCCEEDED(hr))
        hr = RunToEnd();
    m_hasConnectionId = false;
    Break(OBEX_E_DISCONNECTED); // the link goes with the session
    return hr;
}

HRESULT ObexSession::BeginPut(const std::vector<RequestHeader>& headers)
{
    m_pending.clear();
    m_given.clear();
    m_ending = false;
    HRESULT hr = Start(OBEX_CMD_PUT, headers, true);
    if (SUCCEEDED(hr))
        m_putOpen = true;
    return hr;
}

HRESULT ObexSession::WritePut(const std::uint8_t* data, std::size_t size)
{
    if (!m_putOpen)
        return m_broken ? m_brokenBy : E_FAIL;
    if (m_done) // the peer answered before the object was complete: it refused it
        return OBEX_E_REFUSED;
    m_pending.insert(m_pending.end(), data, data + size);
    while (m_pending.size() >= kSendThreshold && Step()) {}
    if (m_broken)
        return m_brokenBy;
    return m_done ? OBEX_E_REFUSED : S_OK;
}

HRESULT ObexSession::EndPut()
{
    if (!m_putOpen)
        return m_broken ? m_brokenBy : E_FAIL;
    bool early = m_done;
    m_ending = true;
    HRESULT hr = RunToEnd();
    m_putOpen = false;
    m_pending.clear();
    m_given.clear();
    return early && SUCCEEDED(hr) ? OBEX_E_REFUSED : hr;
}

} // namespace platform::obex

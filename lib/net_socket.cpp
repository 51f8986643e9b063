/*
 * Wraps one Winsock handle: m_socket is either an open socket or INVALID_SOCKET, and the
 * destructor closes what is left. Startup has to succeed before any socket is created, and Create
 * or Accept must fill the object before the transfer calls are of use. ConnectAddress and
 * ConnectHost both build an IPv4 address and hand it to Connect, which switches to non-blocking
 * mode to limit the wait and then back. Error conventions differ between the methods: some return
 * the platform's result, some a negated error code, some the code itself.
 */
#include "lib/net_socket.h"

#include <cstring>

#include "lib/nobug.h"
#include "lib/utf8_convert.h"

namespace {

WSADATA g_wsaData;

// Splits milliseconds into seconds and microseconds: 2500 gives 2 and 500000. No value means an
// unlimited wait, since select needs a null pointer for that.
timeval TimeValue(int timeoutMs)
{
    timeval time;
    time.tv_sec = timeoutMs / 1000;
    time.tv_usec = (timeoutMs % 1000) * 1000;
    return time;
}

} // namespace

bool IsDottedQuad(const wchar_t* text)
{
    int dots = 0;
    int run = 0;
    for (; *text; ++text) {
        if (*text == L'.') {
            if (++dots > 3)
                return false;
            run = 0;
        } else if (*text >= L'0' && *text <= L'9') {
            if (++run > 3)
                return false;
        } else {
            return false;
        }
    }
    return true;
}

// Only the low word counts, with the major version in its low byte: 0x0202 asks for 2.2.
int NetSocket::Startup(int version) { return WSAStartup(static_cast<WORD>(version & 0xFFFF), &g_wsaData); }

int NetSocket::Cleanup() { return WSACleanup(); }

NetSocket::NetSocket() : m_socket(INVALID_SOCKET) {}

NetSocket::~NetSocket() { Close(); }

// May be called repeatedly; without a socket it returns 0. The handle is forgotten even when
// closesocket fails, so the destructor does not try it again.
int NetSocket::Close()
{
    if (m_socket == INVALID_SOCKET)
        return 0;
    int result = closesocket(m_socket);
    if (result == SOCKET_ERROR)
        DebugPrint(0, L"Err closesocket %d", WSAGetLastError());
    m_socket = INVALID_SOCKET;
    return result;
}

bool NetSocket::Create(int family, int type, int protocol)
{
    // A socket made before is closed first, so it is not lost.
    Close();
    m_socket = WSASocketW(family, type, protocol, nullptr, 0, WSA_FLAG_OVERLAPPED);
    if (m_socket == INVALID_SOCKET) {
        DebugPrint(0, L"WSASocket() Error %d", WSAGetLastError());
        return false;
    }
    SetBlocking(true);
    return true;
}

void NetSocket::SetBlocking(bool blocking)
{
    // FIONBIO switches non-blocking mode on, hence the inverted value.
    u_long mode = blocking ? 0 : 1;
    ioctlsocket(m_socket, FIONBIO, &mode);
}

bool NetSocket::Bind(int port, const wchar_t* address)
{
    if (m_socket == INVALID_SOCKET) {
        DebugPrint(0, L"Invalid Socket\n");
        return false;
    }
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_port = htons(static_cast<u_short>(port));
    // inet_addr reads numeric addresses only; no name is looked up here.
    local.sin_addr.s_addr = inet_addr(WideToUtf8(address).GetString());
    if (bind(m_socket, reinterpret_cast<const sockaddr*>(&local), sizeof local) == SOCKET_ERROR) {
        DebugPrint(0, L"Bind Error port %d, Err: %d", port, WSAGetLastError());
        return false;
    }
    return true;
}

// Shared end of both connect methods. `hostTraces` alters only the trace texts. The socket stays
// open after a failure, so closing it is left to the owner.
int NetSocket::Connect(const sockaddr_in& address, int timeoutMs, bool hostTraces)
{
    SetBlocking(false);
    int result = -1;
    if (connect(m_socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
        result = 0;
    } else if (WSAGetLastError() == WSAEWOULDBLOCK) {
        // The attempt is now under way. select reports a finished connection as writable and a
        // refused one in the third set, so both sets are watched.
        DebugPrint(0, hostTraces ? L"WSAEWOULDBLOCK" : L"WSAEWOULDBLOCK\n");
        fd_set writable, failed;
        FD_ZERO(&writable);
        FD_ZERO(&failed);
        FD_SET(m_socket, &writable);
        FD_SET(m_socket, &failed);
        timeval time = TimeValue(timeoutMs);
        int ready = select(0, nullptr, &writable, &failed, &time);
        // 0 means the time ran out and SOCKET_ERROR a failed select; either way the result stays
        // -1.
        if (ready < 1) {
            DebugPrint(0, L"select Err: %d", WSAGetLastError());
        } else if (FD_ISSET(m_socket, &writable)) {
            DebugPrint(0, L"Connect Okay");
            result = 0;
        } else if (!hostTraces) {
            DebugPrint(0, L"TimeOut");
        }
    } else if (hostTraces) {
        DebugPrint(0, L"WSAGetLastError = %d, uaddr = 0x%x", WSAGetLastError(), address.sin_addr.s_addr);
    } else {
        DebugPrint(0, L"WSAGetLastError = %d", WSAGetLastError());
    }
    // Reached on every path, so callers can go on with blocking sends and receives.
    SetBlocking(true);
    return result;
}

int NetSocket::ConnectAddress(const unsigned char* address, int port, int timeoutMs)
{
    sockaddr_in remote{};
    remote.sin_family = AF_INET;
    remote.sin_port = htons(static_cast<u_short>(port));
    // The bytes are already in network order, so they are copied without a swap.
    std::memcpy(&remote.sin_addr.s_addr, address, 4);
    return Connect(remote, timeoutMs, false);
}

// `timeoutMs` limits only the connection attempt; the name lookups before it can block for longer.
int NetSocket::ConnectHost(const wchar_t* host, int port, int timeoutMs)
{
    WideToUtf8 name(host);
    u_long address = INADDR_NONE;
    hostent* entry = nullptr;
    if (IsDottedQuad(host)) {
        address = inet_addr(name.GetString());
        if (address == INADDR_NONE)
            entry = gethostbyname(name.GetString());
        else
            entry = gethostbyaddr(reinterpret_cast<const char*>(&address), 4, AF_INET);
    } else {
        entry = gethostbyname(name.GetString());
    }
    // If the reverse lookup of a numeric address fails, `address` still holds the parsed value and
    // the connection goes ahead. After a failed name lookup it is still INADDR_NONE, which ends
    // the call below.
    if (!entry)
        DebugPrint(0, L"pHostEntry = NULL ");
    else
        std::memcpy(&address, entry->h_addr_list[0], 4);
    if (address == INADDR_NONE) {
        DebugPrint(0, L"Invalid INADDR");
        return -1;
    }
    sockaddr_in remote{};
    remote.sin_family = AF_INET;
    remote.sin_port = htons(static_cast<u_short>(port));
    remote.sin_addr.s_addr = address;
    return Connect(remote, timeoutMs, true);
}

int NetSocket::RecvTimeout(char* buffer, int size, int timeoutMs)
{
    // For SO_RCVTIMEO 0 means no limit, so a time-out of 0 waits as long as -1 does. The option
    // stays on the socket and also governs later calls of Recv.
    DWORD timeout = timeoutMs == -1 ? 0 : static_cast<DWORD>(timeoutMs);
    setsockopt(m_socket, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&timeout), sizeof timeout);
    int received = recv(m_socket, buffer, size, 0);
    if (received == SOCKET_ERROR) {
        // Saved first, because the trace call could change the last error. A time-out comes back
        // as -10060 (WSAETIMEDOUT); 0 means the peer closed the connection.
        int error = WSAGetLastError();
        DebugPrint(0, L"Error recv() %d", error);
        return -error;
    }
    return received;
}

// The count and the error travel separately: a return of 0 with `received` 0 is an orderly close
// by the peer.
int NetSocket::Recv(char* buffer, int size, int& received)
{
    int result = recv(m_socket, buffer, size, 0);
    if (result == SOCKET_ERROR) {
        received = 0;
        return WSAGetLastError();
    }
    received = result;
    return 0;
}

// Mirrors RecvTimeout, with a send time-out that likewise persists for Send. The count returned
// can be below `length`, so callers should compare the two.
int NetSocket::SendTimeout(const char* data, int length, int timeoutMs)
{
    DWORD timeout = timeoutMs == -1 ? 0 : static_cast<DWORD>(timeoutMs);
    setsockopt(m_socket, SOL_SOCKET, SO_SNDTIMEO, reinterpret_cast<const char*>(&timeout), sizeof timeout);
    int sent = send(m_socket, data, length, 0);
    if (sent == SOCKET_ERROR) {
        int error = WSAGetLastError();
        DebugPrint(0, L"Error send() %d", error);
        return -error;
    }
    return sent;
}

int NetSocket::Send(const char* data, int length, int& sent)
{
    int result = send(m_socket, data, length, 0);
    if (result == SOCKET_ERROR) {
        sent = 0;
        return WSAGetLastError();
    }
    sent = result;
    return 0;
}

// The terminating NUL is not sent.
int NetSocket::SendText(const char* text, int timeoutMs)
{
    return SendTimeout(text, static_cast<int>(std::strlen(text)), timeoutMs);
}

int NetSocket::Shutdown(int how) { return shutdown(m_socket, how); }

int NetSocket::GetPeer(std::wstring& address, int& port)
{
    sockaddr_in peer{};
    int length = sizeof peer;
    int result = getpeername(m_socket, reinterpret_cast<sockaddr*>(&peer), &length);
    // On failure `address` and `port` keep their old values.
    if (result == 0) {
        port = ntohs(peer.sin_port);
        address = Utf8ToWide(inet_ntoa(peer.sin_addr)).GetString();
    }
    return result;
}

// Returns 1 when ready, 0 on time-out and SOCKET_ERROR on failure. A listening socket counts as
// readable when a connection is pending, and a closed connection does too.
int NetSocket::Wait(int timeoutMs, bool forWriting)
{
    fd_set set;
    FD_ZERO(&set);
    FD_SET(m_socket, &set);
    timeval time = TimeValue(timeoutMs);
    return forWriting ? select(0, nullptr, &set, nullptr, &time) : select(0, &set, nullptr, nullptr, &time);
}

int NetSocket::WaitReadable(int timeoutMs) { return Wait(timeoutMs, false); }

int NetSocket::WaitWritable(int timeoutMs) { return Wait(timeoutMs, true); }

int NetSocket::BytesAvailable()
{
    u_long count = 0;
    if (ioctlsocket(m_socket, FIONREAD, &count) == SOCKET_ERROR)
        return -1;
    return static_cast<int>(count);
}

int NetSocket::Listen(int backlog)
{
    int result = listen(m_socket, backlog);
    if (result == SOCKET_ERROR)
        DebugPrint(0, L"Listen Error %d", WSAGetLastError());
    return result;
}

bool NetSocket::Accept(NetSocket& client, sockaddr* address, int* length)
{
    // Frees the client's old socket before the handle is overwritten. `client` must therefore be a
    // different object from the listening one.
    client.Close();
    client.m_socket = WSAAccept(m_socket, address, length, nullptr, 0);
    return client.m_socket != INVALID_SOCKET;
}

int NetSocket::SetKeepAlive(bool on)
{
    BOOL value = on ? 1 : 0;
    return setsockopt(m_socket, SOL_SOCKET, SO_KEEPALIVE, reinterpret_cast<const char*>(&value), sizeof value);
}

// WSAEventSelect makes the socket non-blocking, and SetBlocking(true) cannot undo that until the
// selection is cancelled with `events` 0.
int NetSocket::EventSelect(WSAEVENT event, long events)
{
    int result = WSAEventSelect(m_socket, event, events);
    if (result == SOCKET_ERROR)
        DebugPrint(0, L"WSAEventSelect Err: %d\r\n", WSAGetLastError());
    return result;
}

// Reading the record also clears it and resets `event`, so each event is reported once. 0 stands
// for both no events and a failed call.
long NetSocket::EnumNetworkEvents(WSAEVENT event)
{
    WSANETWORKEVENTS events{};
    if (WSAEnumNetworkEvents(m_socket, event, &events) == SOCKET_ERROR)
        return 0;
    return events.lNetworkEvents;
}

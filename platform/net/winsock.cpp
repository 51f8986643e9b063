// The platform's socket calls on top of the host adapter (host_sockets).
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/files/kernel_handles.h"
#include "platform/handles/handle_table.h"
#include "platform/net/host_sockets.h"
#include "platform/winsock2.h"

namespace platform {
namespace {

// Offers the Winsock calls on top of host_sockets. A SOCKET is a number in the handle table; a
// call turns it into a host descriptor through Fd, checks its arguments, hands the work to
// platform::net and leaves any error in t_wsaError, one per thread. WSAStartup has to succeed
// before socket will make anything. SocketLayer holds the start count and the event selections,
// both guarded by its lock: WSAEventSelect records what is wanted, connect and send note what has
// happened, and WSAEnumNetworkEvents combines these notes with a fresh probe of the socket.
thread_local int t_wsaError = 0;

class SocketEvent : public KernelObject {
public:
    bool m_signalled = false;
};

// What the layer remembers about a socket between two enumerations, since a probe of the host
// shows only its present state.
struct Selection {
    WSAEVENT event = nullptr;
    long mask = 0;
    // Set when connect is under way and cleared once its outcome is reported, so that FD_CONNECT
    // comes once per attempt.
    bool connectPending = false;
    // A socket is writable nearly all the time. This keeps FD_WRITE to one report until a send
    // would block.
    bool writeReported = false;
};

struct SocketLayer {
    std::mutex lock;
    int startups = 0;
    // Keyed by host descriptor, not by SOCKET. The host reuses descriptor numbers, so closesocket
    // has to remove the entry or a later socket would inherit it.
    std::map<int, Selection> selections;
};

SocketLayer& Layer()
{
    static SocketLayer layer;
    return layer;
}

// A socket in the layer's handle table: the host descriptor behind it. Only handles of this kind
// reach a descriptor, so a file's handle or a stale socket number never closes what it is not.
struct SocketObject : HandleObject {
    explicit SocketObject(int fd) : fd(fd) {}
    // Destroying the object does not close the descriptor; closesocket does, or NewSocket when the
    // table is full.
    const int fd;
};

// Gives -1 for anything that is not a live socket, which the callers report as WSAENOTSOCK.
int Fd(SOCKET s) { return net::HostDescriptor(static_cast<std::uintptr_t>(s)); }

// Registers a new descriptor; closes it again when the table is full.
SOCKET NewSocket(int fd)
{
    std::uintptr_t handle = AddHandle(HandleKind::Socket, std::make_shared<SocketObject>(fd));
    if (handle == 0) {
        net::Close(fd);
        t_wsaError = WSAEMFILE;
        return INVALID_SOCKET;
    }
    return static_cast<SOCKET>(handle);
}

// Copies the host side's last error, so it must run on the thread of the failed platform::net
// call, before another one can replace that error.
int FailWithHost()
{
    t_wsaError = net::LastSocketError();
    return SOCKET_ERROR;
}

// Returns SOCKET_ERROR for calls that yield an int. Those that yield a SOCKET, a pointer or a BOOL
// ignore the result and return their own failure value.
int Fail(int error)
{
    t_wsaError = error;
    return SOCKET_ERROR;
}

// False for a null or short address and for any family but AF_INET; bind and connect report all of
// these as WSAEFAULT.
bool ReadAddress(const sockaddr* address, int length, std::uint32_t& ip, std::uint16_t& port)
{
    if (!address || length < static_cast<int>(sizeof(sockaddr_in)))
        return false;
    sockaddr_in in;
    // Copied out because the caller's buffer need not be aligned for a sockaddr_in.
    std::memcpy(&in, address, sizeof in);
    ip = in.sin_addr.s_addr;
    port = in.sin_port;
    return in.sin_family == AF_INET;
}

void WriteAddress(sockaddr* address, int* length, std::uint32_t ip, std::uint16_t port)
{
    // Writes nothing when there is no room, without an error. Callers that owe the user an error
    // test the buffer themselves beforehand.
    if (!address || !length || *length < static_cast<int>(sizeof(sockaddr_in)))
        return;
    sockaddr_in in{};
    in.sin_family = AF_INET;
    in.sin_port = port;
    in.sin_addr.s_addr = ip;
    std::memcpy(address, &in, sizeof in);
    *length = sizeof in;
}

// Storage for the per-thread results of the lookups.
struct HostRecord {
    std::string name;
    // FillHost stores pointers into this vector, so it must not change while the returned hostent
    // is in use.
    std::vector<std::uint32_t> addresses;
    std::vector<char*> addressList;
    // A single null is an empty alias list.
    char* aliases[1] = {nullptr};
    hostent entry{};
};

// Points the hostent at the record's own storage, so name and addresses must be final before the
// call. The result lasts as long as the record stays unchanged.
hostent* FillHost(HostRecord& record)
{
    record.addressList.clear();
    // By reference, because the address of the stored element is kept; the address of a copy would
    // be dead after the pass.
    for (std::uint32_t& address : record.addresses)
        record.addressList.push_back(reinterpret_cast<char*>(&address));
    record.addressList.push_back(nullptr);
    record.entry.h_name = record.name.data();
    record.entry.h_aliases = record.aliases;
    record.entry.h_addrtype = AF_INET;
    record.entry.h_length = 4;
    record.entry.h_addr_list = record.addressList.data();
    return &record.entry;
}

} // namespace

// The cast relies on NewSocket, which registers a SocketObject for each handle of the Socket kind.
int net::HostDescriptor(std::uintptr_t socket)
{
    HandleObject* object = PeekHandle(socket, HandleKind::Socket);
    return object ? static_cast<SocketObject*>(object)->fd : -1;
}

// A socket already in the set is not added twice, and a full set stays as it is without any
// report.
void FdSetAdd(SOCKET socket, fd_set* set)
{
    for (u_int i = 0; i < set->fd_count; ++i) {
        if (set->fd_array[i] == socket)
            return;
    }
    if (set->fd_count < FD_SETSIZE)
        set->fd_array[set->fd_count++] = socket;
}

void FdSetRemove(SOCKET socket, fd_set* set)
{
    for (u_int i = 0; i < set->fd_count; ++i) {
        if (set->fd_array[i] == socket) {
            // The last element fills the gap, so the order is not kept: removing 5 from 5, 7, 9
            // leaves 9, 7 and a count of 2.
            set->fd_array[i] = set->fd_array[--set->fd_count];
            return;
        }
    }
}

} // namespace platform

using platform::Fail;
using platform::FailWithHost;
using platform::Fd;

// Plain membership is enough after select, which leaves only the ready sockets in the set.
int __WSAFDIsSet(SOCKET socket, fd_set* set)
{
    for (u_int i = 0; i < set->fd_count; ++i) {
        if (set->fd_array[i] == socket)
            return 1;
    }
    return 0;
}

// Errors are returned directly rather than through WSAGetLastError, and a refused call does not
// raise the start count.
int WSAStartup(WORD version, LPWSADATA data)
{
    if (!data)
        return WSAEFAULT;
    BYTE major = LOBYTE(version), minor = HIBYTE(version);
    if (major < 1 || (major == 1 && minor < 1))
        return WSAVERNOTSUPPORTED;
    *data = WSADATA{};
    // The major version sits in the low byte. A request above 2.2 is answered with 2.2, so 3.0
    // gets 2.2, while 1.1 gets 1.1 back.
    data->wVersion = (major > 2 || (major == 2 && minor > 2)) ? MAKEWORD(2, 2) : version;
    data->wHighVersion = MAKEWORD(2, 2);
    std::strcpy(data->szDescription, "Scrivelark sockets over the host's TCP/IP");
    std::strcpy(data->szSystemStatus, "Running");
    data->iMaxSockets = 0;
    data->iMaxUdpDg = 0;
    std::lock_guard guard(platform::Layer().lock);
    ++platform::Layer().startups;
    return 0;
}

int WSACleanup()
{
    std::lock_guard guard(platform::Layer().lock);
    // Each successful WSAStartup allows one WSACleanup: after two starts the third cleanup finds 0
    // and fails, so the count cannot go negative.
    if (platform::Layer().startups == 0)
        return Fail(WSANOTINITIALISED);
    --platform::Layer().startups;
    return 0;
}

int WSAGetLastError() { return platform::t_wsaError; }

void WSASetLastError(int error) { platform::t_wsaError = error; }

SOCKET socket(int family, int type, int protocol)
{
    {
        // The lock is held for the check alone and let go before the host is called.
        std::lock_guard guard(platform::Layer().lock);
        if (platform::Layer().startups == 0) {
            Fail(WSANOTINITIALISED);
            return INVALID_SOCKET;
        }
    }
    int fd = platform::net::Create(family, type, protocol);
    if (fd < 0) {
        FailWithHost();
        return INVALID_SOCKET;
    }
    return platform::NewSocket(fd);
}

SOCKET WSASocketW(int family, int type, int protocol, LPWSAPROTOCOL_INFOW info, GROUP, DWORD)
{
    // A socket described by a protocol info block is refused, not made from the other arguments.
    if (info) {
        Fail(WSAEINVAL);
        return INVALID_SOCKET;
    }
    // Overlapped operation is not offered; the flag changes nothing for ordinary calls.
    return socket(family, type, protocol);
}

int closesocket(SOCKET s)
{
    // Read while the handle is still in the table; after RemoveHandle the descriptor could no
    // longer be found.
    int fd = Fd(s);
    if (fd < 0)
        return Fail(WSAENOTSOCK);
    // Taken out of the table first: a second close of the same handle, even from another
    // thread, finds nothing and closes nothing.
    if (!platform::RemoveHandle(static_cast<std::uintptr_t>(s), platform::HandleKind::Socket))
        return Fail(WSAENOTSOCK);
    {
        // Erased before the descriptor is closed. Once it is closed, another thread may get the
        // same number for a new socket, and the erase would then remove that socket's selection.
        std::lock_guard guard(platform::Layer().lock);
        platform::Layer().selections.erase(fd);
    }
    return platform::net::Close(fd) == 0 ? 0 : FailWithHost();
}

int ioctlsocket(SOCKET s, long command, u_long* argument)
{
    int fd = Fd(s);
    if (fd < 0)
        return Fail(WSAENOTSOCK);
    if (!argument)
        return Fail(WSAEFAULT);
    if (command == FIONBIO) {
        {
            // A socket with selected events stays non-blocking, as on the platform.
            std::lock_guard guard(platform::Layer().lock);
            auto found = platform::Layer().selections.find(fd);
            // A mask of 0 no longer counts as a selection, so WSAEventSelect with no events has to
            // come before a return to blocking mode.
            if (*argument == 0 && found != platform::Layer().selections.end() && found->second.mask != 0)
                return Fail(WSAEINVAL);
        }
        return platform::net::SetNonBlocking(fd, *argument != 0) == 0 ? 0 : FailWithHost();
    }
    if (command == FIONREAD) {
        // The count goes through a local of the host side's type, and the caller's argument is
        // written only on success.
        std::uint32_t count = 0;
        if (platform::net::BytesReadable(fd, count) != 0)
            return FailWithHost();
        *argument = count;
        return 0;
    }
    return Fail(WSAEINVAL);
}

int bind(SOCKET s, const sockaddr* address, int length)
{
    std::uint32_t ip;
    std::uint16_t port;
    if (Fd(s) < 0)
        return Fail(WSAENOTSOCK);
    if (!platform::ReadAddress(address, length, ip, port))
        return Fail(WSAEFAULT);
    return platform::net::Bind(Fd(s), ip, port) == 0 ? 0 : FailWithHost();
}

int connect(SOCKET s, const sockaddr* address, int length)
{
    std::uint32_t ip;
    std::uint16_t port;
    if (Fd(s) < 0)
        return Fail(WSAENOTSOCK);
    if (!platform::ReadAddress(address, length, ip, port))
        return Fail(WSAEFAULT);
    if (platform::net::Connect(Fd(s), ip, port) == 0)
        return 0;
    FailWithHost();
    // The attempt goes on in the background. Only a socket that already has a selection entry
    // records this, so WSAEventSelect must come before connect for FD_CONNECT to be reported
    // later.
    if (platform::t_wsaError == WSAEWOULDBLOCK) {
        std::lock_guard guard(platform::Layer().lock);
        auto found = platform::Layer().selections.find(Fd(s));
        if (found != platform::Layer().selections.end())
            found->second.connectPending = true;
    }
    return SOCKET_ERROR;
}

int listen(SOCKET s, int backlog)
{
    if (Fd(s) < 0)
        return Fail(WSAENOTSOCK);
    return platform::net::Listen(Fd(s), backlog) == 0 ? 0 : FailWithHost();
}

SOCKET accept(SOCKET s, sockaddr* address, int* length)
{
    if (Fd(s) < 0) {
        Fail(WSAENOTSOCK);
        return INVALID_SOCKET;
    }
    // Tested before the host accepts: a failure afterwards would already have taken the connection
    // from the queue.
    if (address && (!length || *length < static_cast<int>(sizeof(sockaddr_in)))) {
        Fail(WSAEFAULT);
        return INVALID_SOCKET;
    }
    std::uint32_t ip = 0;
    std::uint16_t port = 0;
    int client = platform::net::Accept(Fd(s), ip, port);
    if (client < 0) {
        FailWithHost();
        return INVALID_SOCKET;
    }
    // With a full table NewSocket has closed the new descriptor and set the error, so the address
    // is left unwritten.
    SOCKET made = platform::NewSocket(client);
    if (made != INVALID_SOCKET)
        platform::WriteAddress(address, length, ip, port);
    return made;
}

SOCKET WSAAccept(SOCKET s, sockaddr* address, int* length, LPCONDITIONPROC condition, DWORD_PTR)
{
    if (condition) {
        Fail(WSAEOPNOTSUPP);
        return INVALID_SOCKET;
    }
    return accept(s, address, length);
}

int send(SOCKET s, const char* data, int length, int flags)
{
    if (Fd(s) < 0)
        return Fail(WSAENOTSOCK);
    // A negative length must stop here, because the host side converts it to an unsigned size.
    // Sending 0 bytes with a null pointer is allowed.
    if (length < 0 || (!data && length > 0))
        return Fail(WSAEFAULT);
    // May be less than length on a non-blocking socket; the caller sends the rest.
    int n = platform::net::Send(Fd(s), data, length, flags);
    if (n < 0) {
        FailWithHost();
        // The send buffer is full. Clearing the flag lets the next enumeration that finds room
        // report FD_WRITE again, which tells the program to go on sending.
        if (platform::t_wsaError == WSAEWOULDBLOCK) {
            std::lock_guard guard(platform::Layer().lock);
            auto found = platform::Layer().selections.find(Fd(s));
            if (found != platform::Layer().selections.end())
                found->second.writeReported = false;
        }
        return SOCKET_ERROR;
    }
    return n;
}

int recv(SOCKET s, char* buffer, int length, int flags)
{
    if (Fd(s) < 0)
        return Fail(WSAENOTSOCK);
    if (length < 0 || (!buffer && length > 0))
        return Fail(WSAEFAULT);
    int n = platform::net::Recv(Fd(s), buffer, length, flags);
    return n < 0 ? FailWithHost() : n;
}

int shutdown(SOCKET s, int how)
{
    if (Fd(s) < 0)
        return Fail(WSAENOTSOCK);
    // The host side takes any unknown value as both directions, so the range is enforced here.
    if (how < SD_RECEIVE || how > SD_BOTH)
        return Fail(WSAEINVAL);
    return platform::net::Shutdown(Fd(s), how) == 0 ? 0 : FailWithHost();
}

// Merges the three sets into one poll entry per descriptor, waits, then rewrites each set with its
// ready sockets. The first argument is ignored. When the call fails, the sets keep their contents.
int select(int, fd_set* read, fd_set* write, fd_set* except, const timeval* timeout)
{
    std::vector<platform::net::PollEntry> entries;
    auto add = [&](fd_set* set, int which) {
        if (!set)
            return true;
        for (u_int i = 0; i < set->fd_count; ++i) {
            int fd = Fd(set->fd_array[i]);
            if (fd < 0)
                return false;
            platform::net::PollEntry* entry = nullptr;
            // A socket in several sets shares one entry, and the loop in keep relies on finding at
            // most one match for a descriptor.
            for (auto& existing : entries) {
                if (existing.fd == fd)
                    entry = &existing;
            }
            if (!entry) {
                entries.push_back({fd, false, false, false, false, false, false});
                // This pointer is used before the next push_back, which may move the elements.
                entry = &entries.back();
            }
            (which == 0 ? entry->wantRead : which == 1 ? entry->wantWrite : entry->wantExcept) = true;
        }
        return true;
    };
    if (!add(read, 0) || !add(write, 1) || !add(except, 2))
        return Fail(WSAENOTSOCK);
    if (entries.empty())
        return Fail(WSAEINVAL); // the platform refuses a select without sockets
    int timeoutMs = -1;
    if (timeout) {
        // 2 seconds and 500000 microseconds make 2500 ms. The sum is 64 bits wide so that large
        // values do not overflow before they are capped. Less than 1000 microseconds rounds down
        // to 0, a check without waiting, whereas a null timeout waits without limit.
        long long ms = static_cast<long long>(timeout->tv_sec) * 1000 + timeout->tv_usec / 1000;
        timeoutMs = ms < 0 ? 0 : ms > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int>(ms);
    }
    if (platform::net::Poll(entries, timeoutMs) < 0)
        return FailWithHost();
    int count = 0;
    auto keep = [&](fd_set* set, int which) {
        if (!set)
            return;
        // Collected in a fresh set because the old one is still being read. It cannot overflow, as
        // each socket of the old set is added at most once.
        fd_set result{};
        for (u_int i = 0; i < set->fd_count; ++i) {
            int fd = Fd(set->fd_array[i]);
            for (const auto& entry : entries) {
                if (entry.fd != fd)
                    continue;
                bool ready = which == 0 ? entry.read : which == 1 ? entry.write : entry.except;
                if (ready) {
                    result.fd_array[result.fd_count++] = set->fd_array[i];
                    // Counted per set, so a socket ready for both reading and writing adds 2 to
                    // the result.
                    ++count;
                }
            }
        }
        *set = result;
    };
    keep(read, 0);
    keep(write, 1);
    keep(except, 2);
    return count;
}

int setsockopt(SOCKET s, int level, int name, const char* value, int length)
{
    if (Fd(s) < 0)
        return Fail(WSAENOTSOCK);
    // The host side copies up to length bytes into an int and depends on the length being
    // positive.
    if (!value || length <= 0)
        return Fail(WSAEFAULT);
    return platform::net::SetOption(Fd(s), level, name, value, length) == 0 ? 0 : FailWithHost();
}

int getsockopt(SOCKET s, int level, int name, char* value, int* length)
{
    if (Fd(s) < 0)
        return Fail(WSAENOTSOCK);
    if (!value || !length)
        return Fail(WSAEFAULT);
    return platform::net::GetOption(Fd(s), level, name, value, length) == 0 ? 0 : FailWithHost();
}

namespace {

// getpeername and getsockname differ only in which end of the connection they ask for.
int SocketAddress(SOCKET s, sockaddr* address, int* length, int (*ask)(int fd, std::uint32_t& ip, std::uint16_t& port))
{
    if (Fd(s) < 0)
        return Fail(WSAENOTSOCK);
    // WriteAddress would skip a short buffer silently, so it is refused here, where an error can
    // still be given.
    if (!address || !length || *length < static_cast<int>(sizeof(sockaddr_in)))
        return Fail(WSAEFAULT);
    std::uint32_t ip;
    std::uint16_t port;
    if (ask(Fd(s), ip, port) != 0)
        return FailWithHost();
    platform::WriteAddress(address, length, ip, port);
    return 0;
}

} // namespace

int getpeername(SOCKET s, sockaddr* address, int* length)
{
    return SocketAddress(s, address, length, platform::net::PeerName);
}

int getsockname(SOCKET s, sockaddr* address, int* length)
{
    return SocketAddress(s, address, length, platform::net::SockName);
}

// INADDR_NONE has all bits set and is also the value of the broadcast address, so a caller cannot
// tell that address from a failure.
u_long inet_addr(const char* text)
{
    std::uint32_t address;
    if (!text || !*text || !platform::net::ParseIPv4(text, address))
        return INADDR_NONE;
    return address;
}

char* inet_ntoa(in_addr address)
{
    // One buffer per thread, overwritten by the next call on that thread; a caller that needs two
    // texts copies the first. 16 bytes hold the longest text of 15 characters and its null.
    thread_local char text[16];
    std::string formatted = platform::net::FormatIPv4(address.s_addr);
    std::strncpy(text, formatted.c_str(), sizeof text - 1);
    // strncpy writes no terminator when the source fills the whole count.
    text[sizeof text - 1] = '\0';
    return text;
}

hostent* gethostbyname(const char* name)
{
    // Kept per thread, so the returned hostent is good until the next gethostbyname on the same
    // thread. gethostbyaddr has a record of its own and does not disturb it.
    thread_local platform::HostRecord record;
    if (!name) {
        Fail(WSAEFAULT);
        return nullptr;
    }
    // LookupName appends, so the addresses of the previous call must go first.
    record.addresses.clear();
    int error = platform::net::LookupName(name, record.name, record.addresses);
    if (error != 0 || record.addresses.empty()) {
        Fail(error ? error : WSANO_DATA);
        return nullptr;
    }
    return platform::FillHost(record);
}

hostent* gethostbyaddr(const char* address, int length, int type)
{
    thread_local platform::HostRecord record;
    if (!address || length != 4 || type != AF_INET) {
        Fail(WSAEFAULT);
        return nullptr;
    }
    std::uint32_t ip;
    std::memcpy(&ip, address, 4);
    int error = platform::net::LookupAddress(ip, record.name);
    if (error != 0) {
        Fail(error);
        return nullptr;
    }
    // The address asked about is the only one in the answer.
    record.addresses.assign(1, ip);
    return platform::FillHost(record);
}

// Swaps the bytes, which is right for a little-endian host: 0x1234 gives 0x12 | 0x3400 = 0x3412. A
// second swap restores the value, so ntohs is the same function.
u_short htons(u_short value) { return static_cast<u_short>((value >> 8) | (value << 8)); }

u_short ntohs(u_short value) { return htons(value); }

u_long htonl(u_long value)
{
    // Each byte moves to its mirrored place: 0x12345678 gives 0x78000000 | 0x560000 | 0x3400 |
    // 0x12 = 0x78563412.
    return ((value & 0xFF) << 24) | ((value & 0xFF00) << 8) | ((value >> 8) & 0xFF00) | (value >> 24);
}

u_long ntohl(u_long value) { return htonl(value); }

WSAEVENT WSACreateEvent() { return platform::AddKernelObject(std::make_shared<platform::SocketEvent>()); }

BOOL WSACloseEvent(WSAEVENT event)
{
    // The type is checked so that a handle to another kind of kernel object is not removed through
    // this call.
    if (!platform::FindKernelObjectOf<platform::SocketEvent>(event)) {
        Fail(WSAEINVAL);
        return FALSE;
    }
    platform::RemoveKernelObject(event);
    return TRUE;
}

BOOL WSAResetEvent(WSAEVENT event)
{
    auto object = platform::FindKernelObjectOf<platform::SocketEvent>(event);
    if (!object) {
        Fail(WSAEINVAL);
        return FALSE;
    }
    object->m_signalled = false;
    return TRUE;
}

int WSAEventSelect(SOCKET s, WSAEVENT event, long events)
{
    int fd = Fd(s);
    if (fd < 0)
        return Fail(WSAENOTSOCK);
    // With no events the call ends a selection, and the event handle does not matter.
    if (events != 0 && !platform::FindKernelObjectOf<platform::SocketEvent>(event))
        return Fail(WSAEINVAL);
    // Happens even when a selection is ended: the socket stays non-blocking until ioctlsocket
    // changes it.
    if (platform::net::SetNonBlocking(fd, true) != 0)
        return FailWithHost();
    std::lock_guard guard(platform::Layer().lock);
    platform::Selection& selection = platform::Layer().selections[fd];
    selection.event = event;
    selection.mask = events;
    // A new selection hears about writability afresh. connectPending is left alone, so a connect
    // under way still gets its FD_CONNECT.
    selection.writeReported = false;
    return 0;
}

// Works out the events at the time of the call from a probe and the remembered flags. FD_READ and
// FD_ACCEPT repeat while their condition lasts; FD_CONNECT and FD_WRITE are reported once and then
// wait for connect or send to arm them again.
int WSAEnumNetworkEvents(SOCKET s, WSAEVENT event, LPWSANETWORKEVENTS events)
{
    int fd = Fd(s);
    if (fd < 0)
        return Fail(WSAENOTSOCK);
    if (!events)
        return Fail(WSAEFAULT);
    platform::net::SocketState state;
    if (!platform::net::ProbeSocket(fd, state))
        return Fail(WSAENOTSOCK);
    *events = WSANETWORKEVENTS{};
    std::lock_guard guard(platform::Layer().lock);
    // A socket without a selection gets an empty one here, and its mask of 0 hides every event.
    platform::Selection& selection = platform::Layer().selections[fd];
    long found = 0;
    if (state.listening) {
        if (state.readable)
            found |= FD_ACCEPT;
    } else {
        // Writable means that the connect succeeded, an error that it failed; the code goes along
        // with the event, 0 for success.
        if (selection.connectPending && (state.writable || state.error)) {
            found |= FD_CONNECT;
            events->iErrorCode[FD_CONNECT_BIT] = state.pendingError;
            // Cleared before the tests below, so a successful connect can report FD_CONNECT and
            // FD_WRITE in the same call.
            selection.connectPending = false;
        }
        std::uint32_t available = 0;
        platform::net::BytesReadable(fd, available);
        // The host also calls a stream readable at its end, when no bytes are left; that case
        // belongs to FD_CLOSE.
        if (state.readable && available > 0)
            found |= FD_READ;
        // Held back while unread bytes remain, so the program reads everything before it hears of
        // the close. A failed connect hangs up as well, and in that call FD_CONNECT alone tells of
        // it.
        if (state.hangup && available == 0 && !selection.connectPending && !(found & FD_CONNECT))
            found |= FD_CLOSE;
        if (state.writable && !state.error && !selection.writeReported && !selection.connectPending) {
            found |= FD_WRITE;
            selection.writeReported = true;
        }
    }
    // The mask is applied last, so the flags above change even for events that were not selected.
    events->lNetworkEvents = found & selection.mask;
    if (auto object = platform::FindKernelObjectOf<platform::SocketEvent>(event))
        object->m_signalled = false;
    return 0;
}

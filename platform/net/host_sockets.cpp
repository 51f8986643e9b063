// The host side of the sockets: POSIX calls and errno turned into the platform's codes.
#include "platform/net/host_sockets.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform::net {
namespace {

// Carries out socket work on host descriptors: the platform's numbers are translated on the way
// in, a POSIX call does the work, and its result is translated on the way out. Most calls return
// -1 on failure and leave the platform's code in t_error, which LastSocketError hands out. That
// value is per thread and success does not clear it, so it has to be read right after the failed
// call, on the same thread. The two name lookups return their error code directly instead. Poll
// and ProbeSocket turn the host's readiness bits into flags for select and for the event
// enumeration.
thread_local int t_error = 0;

// An errno without a case of its own falls to 10022, the same code as EINVAL. EWOULDBLOCK needs no
// case because on Linux it equals EAGAIN, and a second label with the same value would not
// compile.
int CodeFromErrno(int error)
{
    switch (error) {
    case EINTR:
        return 10004;
    case EACCES:
    case EPERM:
        return 10013;
    case EFAULT:
        return 10014;
    case EINVAL:
        return 10022;
    case EMFILE:
    case ENFILE:
        return 10024;
    case EAGAIN:
        return 10035;
    case EINPROGRESS:
        return 10035; // the platform reports a connect under way as "would block"
    case EALREADY:
        return 10037;
    case ENOTSOCK:
    case EBADF:
        return 10038;
    case EDESTADDRREQ:
        return 10039;
    case EMSGSIZE:
        return 10040;
    case EPROTOTYPE:
        return 10041;
    case ENOPROTOOPT:
        return 10042;
    case EPROTONOSUPPORT:
        return 10043;
    case ESOCKTNOSUPPORT:
        return 10044;
    case EOPNOTSUPP:
        return 10045;
    case EAFNOSUPPORT:
        return 10047;
    case EADDRINUSE:
        return 10048;
    case EADDRNOTAVAIL:
        return 10049;
    case ENETDOWN:
        return 10050;
    case ENETUNREACH:
        return 10051;
    case ECONNABORTED:
        return 10053;
    case ECONNRESET:
        return 10054;
    case ENOBUFS:
    case ENOMEM:
        return 10055;
    case EISCONN:
        return 10056;
    case ENOTCONN:
        return 10057;
    case EPIPE:
    case ESHUTDOWN:
        return 10058;
    case ETIMEDOUT:
        return 10060;
    case ECONNREFUSED:
        return 10061;
    case EHOSTUNREACH:
        return 10065;
    default:
        return 10022;
    }
}

// Has to follow the failed call directly, since another library call in between may change errno.
// The -1 lets callers return the result as their own.
int Fail()
{
    t_error = CodeFromErrno(errno);
    return -1;
}

bool IsNonBlocking(int fd)
{
    int flags = ::fcntl(fd, F_GETFL);
    return flags >= 0 && (flags & O_NONBLOCK);
}

// A blocking socket whose time-out ran out reports "timed out", not "would block".
int FailTransfer(int fd)
{
    // Saved first because the fcntl inside IsNonBlocking may overwrite errno; it is put back
    // before Fail reads it.
    int error = errno;
    if ((error == EAGAIN || error == EWOULDBLOCK) && !IsNonBlocking(fd)) {
        t_error = 10060;
        return -1;
    }
    errno = error;
    return Fail();
}

// Address and port are already in network order and are stored as they come; swapping them here
// would reverse them twice.
sockaddr_in Address(std::uint32_t address, std::uint16_t port)
{
    sockaddr_in in{};
    in.sin_family = AF_INET;
    in.sin_port = port;
    in.sin_addr.s_addr = address;
    return in;
}

// Translates a platform option into the host's level and name. On false the outputs are not to be
// used: hostName is unset, and hostLevel may be set or not.
bool HostOption(int level, int name, int& hostLevel, int& hostName)
{
    if (level == 0xffff) {
        hostLevel = SOL_SOCKET;
        switch (name) {
        case 0x0004:
            hostName = SO_REUSEADDR;
            return true;
        case 0x0008:
            hostName = SO_KEEPALIVE;
            return true;
        case 0x0020:
            hostName = SO_BROADCAST;
            return true;
        case 0x1001:
            hostName = SO_SNDBUF;
            return true;
        case 0x1002:
            hostName = SO_RCVBUF;
            return true;
        case 0x1005:
            hostName = SO_SNDTIMEO;
            return true;
        case 0x1006:
            hostName = SO_RCVTIMEO;
            return true;
        case 0x1007:
            hostName = SO_ERROR;
            return true;
        case 0x1008:
            hostName = SO_TYPE;
            return true;
        default:
            return false;
        }
    }
    if (level == 6 && name == 0x0001) {
        hostLevel = IPPROTO_TCP;
        hostName = TCP_NODELAY;
        return true;
    }
    return false;
}

} // namespace

int LastSocketError() { return t_error; }

int Create(int family, int type, int protocol)
{
    if (family != 2) {
        t_error = 10047;
        return -1;
    }
    // Types other than 1 and 2 become -1 and are refused before the host is asked, so raw sockets
    // cannot be made here.
    int hostType = type == 1 ? SOCK_STREAM : type == 2 ? SOCK_DGRAM : -1;
    if (hostType < 0) {
        t_error = 10044;
        return -1;
    }
    // Close-on-exec keeps the descriptor from leaking into programs that this process starts.
    // Accept asks for the same.
    int fd = ::socket(AF_INET, hostType | SOCK_CLOEXEC, protocol);
    if (fd < 0)
        return Fail();
    return fd;
}

int Close(int fd) { return ::close(fd) == 0 ? 0 : Fail(); }

int SetNonBlocking(int fd, bool nonBlocking)
{
    // The flags are read first and written back with one bit changed, so the descriptor's other
    // status flags survive.
    int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0)
        return Fail();
    flags = nonBlocking ? (flags | O_NONBLOCK) : (flags & ~O_NONBLOCK);
    return ::fcntl(fd, F_SETFL, flags) == 0 ? 0 : Fail();
}

// On failure count keeps its old value, so callers start it at 0.
int BytesReadable(int fd, std::uint32_t& count)
{
    int available = 0;
    if (::ioctl(fd, FIONREAD, &available) != 0)
        return Fail();
    count = static_cast<std::uint32_t>(available);
    return 0;
}

int Bind(int fd, std::uint32_t address, std::uint16_t port)
{
    sockaddr_in in = Address(address, port);
    return ::bind(fd, reinterpret_cast<sockaddr*>(&in), sizeof in) == 0 ? 0 : Fail();
}

// On a non-blocking socket a connect under way also returns -1, with 10035 in t_error. The caller
// has to tell that from a real failure.
int Connect(int fd, std::uint32_t address, std::uint16_t port)
{
    sockaddr_in in = Address(address, port);
    return ::connect(fd, reinterpret_cast<sockaddr*>(&in), sizeof in) == 0 ? 0 : Fail();
}

int Listen(int fd, int backlog) { return ::listen(fd, backlog) == 0 ? 0 : Fail(); }

int Accept(int fd, std::uint32_t& address, std::uint16_t& port)
{
    // The peer's address is copied out only after success; on failure the caller's variables are
    // unchanged.
    sockaddr_in in{};
    socklen_t length = sizeof in;
    int client = ::accept4(fd, reinterpret_cast<sockaddr*>(&in), &length, SOCK_CLOEXEC);
    if (client < 0)
        return Fail();
    address = in.sin_addr.s_addr;
    port = in.sin_port;
    return client;
}

int Send(int fd, const void* data, int length, int flags)
{
    // MSG_NOSIGNAL makes a send to a closed connection fail with EPIPE, reported as 10058; without
    // it SIGPIPE would end the process by default. Flag bits other than 1 are dropped.
    int hostFlags = MSG_NOSIGNAL | ((flags & 1) ? MSG_OOB : 0);
    ssize_t n = ::send(fd, data, static_cast<size_t>(length), hostFlags);
    return n >= 0 ? static_cast<int>(n) : FailTransfer(fd);
}

int Recv(int fd, void* buffer, int length, int flags)
{
    int hostFlags = ((flags & 1) ? MSG_OOB : 0) | ((flags & 2) ? MSG_PEEK : 0);
    // A result of 0 for a non-empty buffer on a stream means that the peer has finished sending.
    // It is passed on as a success, not as an error.
    ssize_t n = ::recv(fd, buffer, static_cast<size_t>(length), hostFlags);
    return n >= 0 ? static_cast<int>(n) : FailTransfer(fd);
}

int Shutdown(int fd, int how)
{
    // Any value other than 0 and 1 closes both directions, so the caller checks the range
    // beforehand.
    int hostHow = how == 0 ? SHUT_RD : how == 1 ? SHUT_WR : SHUT_RDWR;
    return ::shutdown(fd, hostHow) == 0 ? 0 : Fail();
}

int PeerName(int fd, std::uint32_t& address, std::uint16_t& port)
{
    sockaddr_in in{};
    socklen_t length = sizeof in;
    if (::getpeername(fd, reinterpret_cast<sockaddr*>(&in), &length) != 0)
        return Fail();
    address = in.sin_addr.s_addr;
    port = in.sin_port;
    return 0;
}

int SockName(int fd, std::uint32_t& address, std::uint16_t& port)
{
    sockaddr_in in{};
    socklen_t length = sizeof in;
    if (::getsockname(fd, reinterpret_cast<sockaddr*>(&in), &length) != 0)
        return Fail();
    address = in.sin_addr.s_addr;
    port = in.sin_port;
    return 0;
}

int SetOption(int fd, int level, int name, const void* value, int length)
{
    int hostLevel, hostName;
    if (!HostOption(level, name, hostLevel, hostName)) {
        t_error = 10042;
        return -1;
    }
    // Time-outs are handled apart because the host wants a timeval where the platform passes a
    // single number.
    if (hostLevel == SOL_SOCKET && (hostName == SO_RCVTIMEO || hostName == SO_SNDTIMEO)) {
        // The platform gives milliseconds in a DWORD; 0 means no time-out.
        if (length < 4) {
            t_error = 10014;
            return -1;
        }
        std::uint32_t ms;
        std::memcpy(&ms, value, 4);
        timeval time{};
        // 1500 ms becomes tv_sec 1 and tv_usec 500 * 1000 = 500000. The remainder stays below one
        // second, as the host requires.
        time.tv_sec = ms / 1000;
        time.tv_usec = (ms % 1000) * 1000;
        return ::setsockopt(fd, hostLevel, hostName, &time, sizeof time) == 0 ? 0 : Fail();
    }
    // Starting from 0 lets a value shorter than four bytes fill just the low part on a
    // little-endian host: a one-byte 1 arrives as 1. The caller must pass a positive length, since
    // a negative one would become a huge size in the copy.
    int number = 0;
    std::memcpy(&number, value, length < 4 ? static_cast<size_t>(length) : 4);
    return ::setsockopt(fd, hostLevel, hostName, &number, sizeof number) == 0 ? 0 : Fail();
}

int GetOption(int fd, int level, int name, void* value, int* length)
{
    int hostLevel, hostName;
    if (!HostOption(level, name, hostLevel, hostName)) {
        t_error = 10042;
        return -1;
    }
    // Every option is answered as four bytes, so a smaller buffer is refused before anything is
    // written.
    if (!length || *length < 4) {
        t_error = 10014;
        return -1;
    }
    std::uint32_t result = 0;
    if (hostLevel == SOL_SOCKET && (hostName == SO_RCVTIMEO || hostName == SO_SNDTIMEO)) {
        timeval time{};
        socklen_t size = sizeof time;
        if (::getsockopt(fd, hostLevel, hostName, &time, &size) != 0)
            return Fail();
        // The way back from SetOption: 1 second and 500000 microseconds give 1000 + 500 = 1500 ms.
        result = static_cast<std::uint32_t>(time.tv_sec * 1000 + time.tv_usec / 1000);
    } else {
        int number = 0;
        socklen_t size = sizeof number;
        if (::getsockopt(fd, hostLevel, hostName, &number, &size) != 0)
            return Fail();
        // SO_ERROR yields an errno and SO_TYPE the host's socket type, so both are turned back
        // into the platform's numbers. Reading SO_ERROR also clears it on the host.
        if (hostName == SO_ERROR)
            number = number ? CodeFromErrno(number) : 0;
        else if (hostName == SO_TYPE)
            number = number == SOCK_STREAM ? 1 : 2;
        result = static_cast<std::uint32_t>(number);
    }
    std::memcpy(value, &result, 4);
    *length = 4;
    return 0;
}

// Fills read, write and except for each entry and returns how many of these flags are set: a
// socket both readable and writable adds 2. A time-out gives 0 with all flags false.
int Poll(std::vector<PollEntry>& entries, int timeoutMs)
{
    std::vector<pollfd> fds(entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        fds[i].fd = entries[i].fd;
        fds[i].events = static_cast<short>((entries[i].wantRead ? POLLIN : 0) | (entries[i].wantWrite ? POLLOUT : 0) |
                                           (entries[i].wantExcept ? POLLPRI : 0));
    }
    int result;
    // A signal that interrupts the wait is not an error to the caller, so the poll is started
    // again.
    do {
        result = ::poll(fds.data(), fds.size(), timeoutMs < 0 ? -1 : timeoutMs);
    } while (result < 0 && errno == EINTR);
    if (result < 0)
        return Fail();
    int count = 0;
    for (size_t i = 0; i < entries.size(); ++i) {
        short got = fds[i].revents;
        // A descriptor that is not open fails the whole call; the entries before it have their
        // flags filled in by then.
        if (got & POLLNVAL) {
            t_error = 10038;
            return -1;
        }
        PollEntry& entry = entries[i];
        // A failed connect shows as an exception, not as writability, as on the platform.
        bool failed = (got & POLLERR) != 0;
        // Hang-up and error count as readable because a recv would return at once, with 0 or with
        // the error. The host reports both bits even though events does not ask for them.
        entry.read = entry.wantRead && (got & (POLLIN | POLLHUP | POLLERR));
        entry.write = entry.wantWrite && (got & POLLOUT) && !failed;
        entry.except = entry.wantExcept && ((got & POLLPRI) || failed);
        count += entry.read + entry.write + entry.except;
    }
    return count;
}

// inet_aton also accepts fewer than four parts, and octal or hexadecimal numbers. The output is
// written on success only.
bool ParseIPv4(const char* text, std::uint32_t& address)
{
    in_addr parsed{};
    if (!text || ::inet_aton(text, &parsed) == 0)
        return false;
    address = parsed.s_addr;
    return true;
}

std::string FormatIPv4(std::uint32_t address)
{
    in_addr in{};
    in.s_addr = address;
    // INET_ADDRSTRLEN is 16: four groups of three digits, three dots and the terminating null.
    char text[INET_ADDRSTRLEN] = {};
    ::inet_ntop(AF_INET, &in, text, sizeof text);
    return text;
}

// Appends to addresses without clearing it, so the caller empties the list first. Failures come
// back as the return value and do not touch t_error.
int LookupName(const std::string& name, std::string& canonical, std::vector<std::uint32_t>& addresses)
{
    addrinfo hints{};
    hints.ai_family = AF_INET;
    // Without a socket type getaddrinfo lists an address once for each type it supports.
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_CANONNAME;
    addrinfo* found = nullptr;
    int result = ::getaddrinfo(name.c_str(), nullptr, &hints, &found);
    if (result != 0)
        return result == EAI_AGAIN ? 11002 : result == EAI_FAIL ? 11003 : 11001;
    // Only the first entry carries the canonical name; the name asked for stands in when there is
    // none.
    canonical = found->ai_canonname ? found->ai_canonname : name;
    for (addrinfo* item = found; item; item = item->ai_next) {
        auto address = reinterpret_cast<sockaddr_in*>(item->ai_addr)->sin_addr.s_addr;
        bool seen = false;
        for (std::uint32_t known : addresses)
            seen = seen || known == address;
        if (!seen)
            addresses.push_back(address);
    }
    ::freeaddrinfo(found);
    return 0;
}

int LookupAddress(std::uint32_t address, std::string& name)
{
    sockaddr_in in = Address(address, 0);
    char host[NI_MAXHOST] = {};
    // NI_NAMEREQD turns an address without a name into an error; otherwise the host would return
    // the number as text and it would pass for a name.
    int result = ::getnameinfo(reinterpret_cast<sockaddr*>(&in), sizeof in, host, sizeof host, nullptr, 0, NI_NAMEREQD);
    if (result != 0)
        return result == EAI_AGAIN ? 11002 : 11001;
    name = host;
    return 0;
}

bool ProbeSocket(int fd, SocketState& state)
{
    state = {};
    // Asks without waiting. POLLRDHUP is included so that a peer which has merely finished sending
    // shows as a hang-up too.
    pollfd entry{fd, static_cast<short>(POLLIN | POLLOUT | POLLRDHUP), 0};
    if (::poll(&entry, 1, 0) < 0 || (entry.revents & POLLNVAL))
        return false;
    int listening = 0;
    socklen_t size = sizeof listening;
    ::getsockopt(fd, SOL_SOCKET, SO_ACCEPTCONN, &listening, &size);
    state.listening = listening != 0;
    state.readable = (entry.revents & POLLIN) != 0;
    state.writable = (entry.revents & POLLOUT) != 0;
    state.hangup = (entry.revents & (POLLHUP | POLLRDHUP)) != 0;
    state.error = (entry.revents & POLLERR) != 0;
    // Reading SO_ERROR takes the error off the socket, so it is read only when poll reports one,
    // and a later probe may find 0.
    if (state.error) {
        int error = 0;
        size = sizeof error;
        ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size);
        state.pendingError = error ? CodeFromErrno(error) : 0;
    }
    return true;
}

} // namespace platform::net

// The host's BSD sockets behind the platform's Winsock calls, in plain types so that neither side
// sees the other's headers. Numbers going in are the platform's (families, option names); errors
// coming out are the platform's (WSAE... codes), through LastSocketError.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform::net {

int LastSocketError();

// The host descriptor behind a live socket handle of the layer (a SOCKET's value), or -1 for
// anything else: every socket call of the layer reaches the host through it.
int HostDescriptor(std::uintptr_t socket);

int Create(int family, int type, int protocol);
int Close(int fd);
int SetNonBlocking(int fd, bool nonBlocking);
int BytesReadable(int fd, std::uint32_t& count);
// Addresses and ports in network order.
int Bind(int fd, std::uint32_t address, std::uint16_t port);
int Connect(int fd, std::uint32_t address, std::uint16_t port);
int Listen(int fd, int backlog);
int Accept(int fd, std::uint32_t& address, std::uint16_t& port);
int Send(int fd, const void* data, int length, int flags);
int Recv(int fd, void* buffer, int length, int flags);
int Shutdown(int fd, int how);
int PeerName(int fd, std::uint32_t& address, std::uint16_t& port);
int SockName(int fd, std::uint32_t& address, std::uint16_t& port);
int SetOption(int fd, int level, int name, const void* value, int length);
int GetOption(int fd, int level, int name, void* value, int* length);

struct PollEntry {
    int fd;
    bool wantRead, wantWrite, wantExcept;
    bool read, write, except;
};
// Milliseconds; negative waits without limit. Returns the number of entries with an event, or -1.
int Poll(std::vector<PollEntry>& entries, int timeoutMs);

bool ParseIPv4(const char* text, std::uint32_t& address);
std::string FormatIPv4(std::uint32_t address);
// Returns 0 or a WSA error (WSAHOST_NOT_FOUND ...).
int LookupName(const std::string& name, std::string& canonical, std::vector<std::uint32_t>& addresses);
int LookupAddress(std::uint32_t address, std::string& name);

// Pending events of a socket for WSAEnumNetworkEvents: readable, writable, hung up, error, listening.
struct SocketState {
    bool readable, writable, hangup, error, listening;
    int pendingError; // the platform's code of a failed connect
};
bool ProbeSocket(int fd, SocketState& state);

} // namespace platform::net

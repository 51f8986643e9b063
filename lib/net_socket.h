// One TCP/IPv4 socket of the platform: creation, blocking mode, bind, connect with a time-out,
// send and receive with time-outs, listen and accept, readiness waits and event selection.
// Diagnostics go to DebugPrint.
#pragma once

#include <string>

#include "platform/winsock2.h"

// True when the text holds only digits and dots, no run of more than 3 digits and at most 3 dots.
bool IsDottedQuad(const wchar_t* text);

class NetSocket {
public:
    static int Startup(int version);
    static int Cleanup();

    NetSocket();
    ~NetSocket();
    NetSocket(const NetSocket&) = delete;
    NetSocket& operator=(const NetSocket&) = delete;

    int Close();
    bool Create(int family, int type, int protocol);
    void SetBlocking(bool blocking);
    bool Bind(int port, const wchar_t* address);
    // `address` points at 4 bytes in network order. 0 on success, -1 on failure or time-out; the
    // socket is blocking again afterwards.
    int ConnectAddress(const unsigned char* address, int port, int timeoutMs);
    int ConnectHost(const wchar_t* host, int port, int timeoutMs);
    // Bytes received, or minus the error code. -1 as the time-out waits without limit.
    virtual int RecvTimeout(char* buffer, int size, int timeoutMs);
    int Recv(char* buffer, int size, int& received);
    int SendTimeout(const char* data, int length, int timeoutMs);
    int Send(const char* data, int length, int& sent);
    int SendText(const char* text, int timeoutMs);
    int Shutdown(int how);
    int GetPeer(std::wstring& address, int& port);
    int WaitReadable(int timeoutMs);
    int WaitWritable(int timeoutMs);
    int BytesAvailable();
    int Listen(int backlog);
    bool Accept(NetSocket& client, sockaddr* address, int* length);
    int SetKeepAlive(bool on);
    int EventSelect(WSAEVENT event, long events);
    long EnumNetworkEvents(WSAEVENT event);

    SOCKET Handle() const { return m_socket; }

private:
    int Connect(const sockaddr_in& address, int timeoutMs, bool hostTraces);
    int Wait(int timeoutMs, bool forWriting);

    SOCKET m_socket;
};

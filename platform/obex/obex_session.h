// One OBEX client session over a connected stream socket, spoken through libopenobex: connect, put
// objects whose bytes arrive in pieces, disconnect. This is the one place the layer meets the
// library; its callbacks and return codes become HRESULTs here.
//
// Every wait for the peer is bounded: a peer that stays silent for the response timeout while an
// answer is due fails the call with OBEX_E_TIMEOUT, and the session is broken from then on (later
// calls fail at once). A peer that closes the link or sends what cannot be parsed breaks it too.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/win32_types.h"

struct obex;
struct obex_object;

namespace platform::obex {

struct ObexLibrary;

// One request header as the application gives it.
struct RequestHeader {
    std::uint8_t id = 0;            // the OBEX header id (its type in the two high bits)
    std::vector<std::uint8_t> data; // unicode (UTF-16BE with terminator) and byte headers
    std::uint32_t value = 0;        // 32-bit headers
};
RequestHeader NameHeader(const std::wstring& name);
RequestHeader LengthHeader(std::uint32_t length);

// How long a due answer may keep the caller waiting, in milliseconds (10 s unless changed).
int ResponseTimeoutMs();
void SetResponseTimeoutMs(int ms);

class ObexSession {
public:
    // Takes the socket (closed with the session). timeoutMs bounds each wait for the peer.
    ObexSession(int socket, int timeoutMs);
    // The same over `library` as LoadObexLibrary gives it: nullptr when the library could not be
    // loaded, and every call then fails.
    ObexSession(int socket, int timeoutMs, const ObexLibrary* library);
    ~ObexSession();
    ObexSession(const ObexSession&) = delete;
    ObexSession& operator=(const ObexSession&) = delete;

    HRESULT Connect(const std::vector<RequestHeader>& headers);
    HRESULT Disconnect(const std::vector<RequestHeader>& headers);

    // A put: Begin sends the headers, Write hands over bytes (buffered up to a packet's worth and
    // sent as the peer asks for them), End sends the rest and waits for the final answer. Write
    // fails once the peer has refused or ended the put early.
    HRESULT BeginPut(const std::vector<RequestHeader>& headers);
    HRESULT WritePut(const std::uint8_t* data, std::size_t size);
    HRESULT EndPut();

    bool Broken() const { return m_broken; }
    // The final response of the last request (0 before any).
    int LastResponse() const { return m_lastResponse; }

private:
    static void OnEvent(::obex* handle, ::obex_object* object, int mode, int event, int command, int response);
    static int TransportWrite(::obex* handle, void* self, std::uint8_t* data, int size);
    static int TransportRead(::obex* handle, void* self, std::uint8_t* buffer, int size);
    static int TransportHandleInput(::obex* handle, void* self, int timeout);
    static int TransportConnect(::obex* handle, void* self);
    static int TransportDisconnect(::obex* handle, void* self);

    void HandleEvent(::obex_object* object, int event, int command, int response);
    void FeedStream(::obex_object* object);
    bool AddHeaders(::obex_object* object, const std::vector<RequestHeader>& headers);
    HRESULT Start(std::uint8_t command, const std::vector<RequestHeader>& headers, bool stream);
    // One step of the library's work; false once the request cannot go on.
    bool Step();
    HRESULT RunToEnd();
    HRESULT Outcome() const;
    void Break(HRESULT why);
    // Moves the whole, well-formed packets read so far to the bytes the library may have; -1 for
    // a packet that is not a response.
    int TakeWholePackets();

    int m_socket = -1;
    int m_timeoutMs = 0;
    const ObexLibrary* m_obex = nullptr;
    ::obex* m_handle = nullptr;
    bool m_broken = false;
    HRESULT m_brokenBy = 0;
    bool m_done = true;
    int m_lastResponse = 0;
    std::uint8_t m_command = 0;
    std::vector<std::uint8_t> m_staged; // read, not yet a whole packet
    std::vector<std::uint8_t> m_ready;  // whole packets checked, for the library
    bool m_hasConnectionId = false;
    std::uint32_t m_connectionId = 0;

    // The put's body: bytes handed over and not yet given to the library, and the block the
    // library is sending from (left untouched until it asks for more).
    bool m_putOpen = false;
    bool m_ending = false;
    std::vector<std::uint8_t> m_pending;
    std::vector<std::uint8_t> m_given;
};

} // namespace platform::obex

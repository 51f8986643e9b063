// Peers for the OBEX tests: Debian's obex_test as a receiving server that is not ours, and small
// stand-in peers that misbehave on purpose. The test program runs in a private network namespace
// of its own when the system lets it (so obex_test's fixed port 650 is free in every test);
// otherwise it uses the host's loopback and takes a lock file around each use of port 650.
#pragma once

#include <sys/types.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/win32.h"

namespace obex_test_support {

// Whether the program got its own network namespace; how it did, for the log.
bool InPrivateNetwork();

// obex_test -i serving one OBEX session on 127.0.0.1:650, writing what it receives into its folder.
class ObexTestServer {
public:
    explicit ObexTestServer(const std::string& folder);
    ~ObexTestServer();
    // False when obex_test could not be started or did not listen in time.
    bool Listening() const { return m_listening; }
    // Waits (bounded) for obex_test to finish its session, then ends it.
    void Finish();

private:
    pid_t m_pid = -1;
    int m_input = -1;
    int m_lock = -1;
    bool m_listening = false;
};

// A TCP peer on an ephemeral loopback port that answers as told.
class StandInPeer {
public:
    enum class Behaviour {
        Silent,      // accepts the link and never answers
        SilentOnPut, // accepts the session, then never answers the put
        Garbage,     // answers every request with bytes that are no OBEX response
        CloseMidPut, // accepts the session, then closes the link on the put's second packet
        RefuseAtEnd, // accepts the session and every packet, then refuses the finished object
        AcceptAll,   // accepts everything (and counts the put's body bytes)
    };
    explicit StandInPeer(Behaviour behaviour);
    ~StandInPeer();
    unsigned short Port() const { return m_port; }
    std::wstring Address() const { return L"127.0.0.1:" + std::to_wstring(m_port); }
    // What the put carried, once the peer is done (after the device disconnected).
    std::size_t BodyBytes() const { return m_bodyBytes; }
    bool SawEndOfBody() const { return m_sawEndOfBody; }
    std::wstring Name() const;

private:
    void Serve();
    void Account(const std::vector<std::uint8_t>& packet);
    Behaviour m_behaviour;
    int m_listener = -1;
    int m_wake[2] = {-1, -1};
    unsigned short m_port = 0;
    std::thread m_thread;
    std::atomic<std::size_t> m_bodyBytes{0};
    std::atomic<bool> m_sawEndOfBody{false};
    mutable std::mutex m_nameLock;
    std::wstring m_name;
};

// Binds a device at the address through the platform's OBEX object, as the sender does with a
// device it found. Null when binding fails.
IObexDevice* BindAddress(const std::wstring& address);

// Writes `size` bytes of a fixed pseudo-random pattern into the device file; returns them.
std::vector<std::uint8_t> WriteDeviceFile(const std::wstring& devicePath, std::size_t size);
std::vector<std::uint8_t> ReadHostFile(const std::string& path);

} // namespace obex_test_support

/*
 * Runs the far ends of an OBEX link for the tests: obex_test as a child process driven through its
 * standard input, and an in-process TCP peer whose own thread answers one link. Before main the
 * program tries to enter a private network namespace; the result decides whether a later server
 * takes a fresh namespace or a lock file for port 650. The in-process peer shares its wake pipe
 * and totals between two threads, so its thread starts last and is joined before the descriptors
 * close. The remaining helpers bind a device and make or read test files.
 */
#include "tests/obex/obex_peers.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <linux/if.h>
#include <netinet/in.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

#include "platform/device.h"
#include "platform/obex/device_bag.h"

namespace obex_test_support {
namespace {

bool WriteText(const char* path, const std::string& text)
{
    // No O_CREAT: the targets are kernel files that already exist. An id map has to arrive in a
    // single write, so a short write counts as failure.
    int fd = ::open(path, O_WRONLY);
    if (fd < 0)
        return false;
    bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ::close(fd);
    return ok;
}

bool LoopbackUp()
{
    int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    ifreq request{};
    std::strcpy(request.ifr_name, "lo");
    bool ok = ::ioctl(fd, SIOCGIFFLAGS, &request) == 0;
    request.ifr_flags |= IFF_UP;
    ok = ok && ::ioctl(fd, SIOCSIFFLAGS, &request) == 0;
    ::close(fd);
    return ok;
}

// Runs before main, while the program has one thread: a new network namespace (as root, or as
// root of a new user namespace) with its loopback up.
bool EnterPrivateNetworkNow()
{
    if (::unshare(CLONE_NEWNET) == 0)
        return LoopbackUp();
    // Taken before the unshare: in a new user namespace without a map both calls would return the
    // overflow id, while the maps must name the outside ids.
    uid_t uid = ::getuid();
    gid_t gid = ::getgid();
    if (::unshare(CLONE_NEWUSER | CLONE_NEWNET) != 0)
        return false;
    // An unprivileged process may write gid_map only after setgroups is denied, so this goes
    // first. For uid 1000 the uid map reads "0 1000 1": one id, 1000 outside and 0 inside.
    WriteText("/proc/self/setgroups", "deny");
    WriteText("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1");
    WriteText("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1");
    return LoopbackUp();
}

const bool g_privateNetwork = EnterPrivateNetworkNow();

// Reads the kernel's socket tables instead of connecting, since a trial connection would use up
// the one session obex_test serves. 0x028A is 2 * 256 + 138 = 650.
bool Port650Listening()
{
    for (const char* table : {"/proc/net/tcp", "/proc/net/tcp6"}) {
        std::ifstream in(table);
        std::string line;
        while (std::getline(in, line)) {
            // "sl local_address rem_address st": the local port in hex after the colon, state 0A.
            if (line.find(":028A ") != std::string::npos && line.find(" 0A ") != std::string::npos)
                return true;
        }
    }
    return false;
}

void WaitMs(int ms) { ::poll(nullptr, 0, ms); }

} // namespace

bool InPrivateNetwork() { return g_privateNetwork; }

// Each early return leaves Listening() false, and the members set so far tell Finish what to
// release.
ObexTestServer::ObexTestServer(const std::string& folder)
{
    // Each server gets a network of its own, so that the port of the one before is free again.
    if (g_privateNetwork && (::unshare(CLONE_NEWNET) != 0 || !LoopbackUp()))
        return;
    if (!g_privateNetwork) {
        // flock blocks until the previous holder lets go. O_CLOEXEC keeps the descriptor out of
        // obex_test, where an inherited copy would hold the lock after Finish closed this one.
        m_lock = ::open("/tmp/scrivelark-obex-port-650.lock", O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        if (m_lock >= 0)
            ::flock(m_lock, LOCK_EX);
    }
    // Both ends close on exec and only the dup2 copy on descriptor 0 survives, so obex_test sees
    // end of input once the parent closes m_input.
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0)
        return;
    m_pid = ::fork();
    if (m_pid == 0) {
        ::dup2(pipeFds[0], 0);
        // Opened before the chdir, so that a relative folder still names the same place.
        int log = ::open((folder + "/obex_test.log").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (log >= 0) {
            ::dup2(log, 1);
            ::dup2(log, 2);
        }
        if (::chdir(folder.c_str()) != 0)
            ::_exit(127);
        ::execlp("obex_test", "obex_test", "-i", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(pipeFds[0]);
    m_input = pipeFds[1];
    if (m_pid < 0)
        return;
    if (::write(m_input, "s\n", 2) != 2)
        return;
    // At most 1000 looks with 5 ms between them; when they run out, m_listening stays false.
    for (int waited = 0; waited < 5000; waited += 5) {
        if (Port650Listening()) {
            m_listening = true;
            break;
        }
        int status = 0;
        if (::waitpid(m_pid, &status, WNOHANG) == m_pid) {
            // The child is already reaped, so its id is dropped: the kernel may reuse it, and
            // Finish would then kill a stranger.
            m_pid = -1;
            break;
        }
        WaitMs(5);
    }
}

// May run twice, from the test and from the destructor: each handle returns to -1 once released,
// so the second run has nothing to do.
void ObexTestServer::Finish()
{
    if (m_pid > 0) {
        // Back at its prompt after the session, obex_test ends on "q".
        if (m_input >= 0 && ::write(m_input, "q\n", 2) != 2) {}
        for (int waited = 0; waited < 3000; waited += 5) {
            int status = 0;
            if (::waitpid(m_pid, &status, WNOHANG) == m_pid) {
                m_pid = -1;
                break;
            }
            WaitMs(5);
        }
        if (m_pid > 0) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
            m_pid = -1;
        }
    }
    if (m_input >= 0)
        ::close(m_input);
    m_input = -1;
    // Released only after the child is reaped, so the next holder does not meet this obex_test on
    // the port.
    if (m_lock >= 0)
        ::close(m_lock);
    m_lock = -1;
}

ObexTestServer::~ObexTestServer() { Finish(); }

StandInPeer::StandInPeer(Behaviour behaviour) : m_behaviour(behaviour)
{
    m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // The port stays zero, which lets the kernel pick a free one; getsockname then writes it back
    // into address.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    ::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    ::listen(m_listener, 4);
    ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length);
    m_port = ntohs(address.sin_port);
    if (::pipe2(m_wake, O_CLOEXEC) != 0)
        m_wake[0] = m_wake[1] = -1;
    // Started last, because Serve reads the listener, the wake pipe and the behaviour without a
    // lock. A client that connects earlier waits in the listen queue.
    m_thread = std::thread([this] { Serve(); });
}

StandInPeer::~StandInPeer()
{
    // Nobody reads this byte, so the pipe stays readable and every later wait in Serve fails as
    // well.
    if (m_wake[1] >= 0 && ::write(m_wake[1], "x", 1) != 1) {}
    m_thread.join();
    ::close(m_listener);
    ::close(m_wake[0]);
    ::close(m_wake[1]);
}

std::wstring StandInPeer::Name() const
{
    std::lock_guard guard(m_nameLock);
    return m_name;
}

void StandInPeer::Account(const std::vector<std::uint8_t>& packet)
{
    // Headers after the opcode and length: texts and byte arrays carry a 16-bit length that
    // counts their own three bytes, 1-byte and 4-byte values have fixed sizes.
    std::size_t at = 3;
    while (at < packet.size()) {
        std::uint8_t id = packet[at];
        std::size_t size = 0;
        switch (id & 0xC0) {
        case 0x00:
        case 0x40:
            if (at + 3 > packet.size())
                return;
            size = (packet[at + 1] << 8) | packet[at + 2];
            // A size below 3 cannot cover the header's own bytes, and 0 would keep the loop on the
            // same header forever.
            if (size < 3 || at + size > packet.size())
                return;
            break;
        case 0x80:
            size = 2;
            break;
        default:
            size = 5;
            break;
        }
        // An end-of-body header 49 00 03 has size 3: it adds 0 bytes but still sets the flag.
        if (id == 0x48 || id == 0x49)
            m_bodyBytes += size - 3;
        if (id == 0x49)
            m_sawEndOfBody = true;
        if (id == 0x01) {
            std::wstring name;
            // Characters are two bytes, high byte first, and zeros are dropped. In 01 00 07 00 61
            // 00 00 the first pair gives "a" and the second is the terminator.
            for (std::size_t i = at + 3; i + 1 < at + size; i += 2)
                if (wchar_t c = static_cast<wchar_t>((packet[i] << 8) | packet[i + 1]))
                    name.push_back(c);
            std::lock_guard guard(m_nameLock);
            m_name = name;
        }
        at += size;
    }
}

void StandInPeer::Serve()
{
    // Waits for the link or for the end of the test.
    auto wait = [&](int fd) {
        pollfd fds[2] = {{fd, POLLIN, 0}, {m_wake[0], POLLIN, 0}};
        return ::poll(fds, 2, -1) > 0 && (fds[0].revents & (POLLIN | POLLHUP)) && !(fds[1].revents & POLLIN);
    };
    if (!wait(m_listener))
        return;
    int link = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
    if (link < 0)
        return;
    // Reads one OBEX packet (opcode, 16-bit length, the rest); false when the link ends.
    auto readPacket = [&](std::vector<std::uint8_t>& packet) {
        packet.clear();
        // Three bytes reveal the full length: after 80 00 07, want grows from 3 to 7 and four more
        // are read. Asking for no more than want leaves the next packet in the socket.
        std::size_t want = 3;
        while (packet.size() < want) {
            if (!wait(link))
                return false;
            std::uint8_t buffer[4096];
            std::size_t room = std::min(sizeof(buffer), want - packet.size());
            ssize_t n = ::recv(link, buffer, room, 0);
            if (n <= 0)
                return false;
            packet.insert(packet.end(), buffer, buffer + n);
            if (packet.size() >= 3)
                want = std::max<std::size_t>(3, (packet[1] << 8) | packet[2]);
        }
        return true;
    };
    auto send = [&](std::initializer_list<std::uint8_t> bytes) {
        std::vector<std::uint8_t> data(bytes);
        // Without MSG_NOSIGNAL, writing to a link the device has closed would raise SIGPIPE and
        // end the test program.
        return ::send(link, data.data(), data.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(data.size());
    };
    std::vector<std::uint8_t> packet;
    int puts = 0;
    while (readPacket(packet)) {
        std::uint8_t opcode = packet[0];
        // Reading goes on, so the device meets silence on an open link and not a close.
        if (m_behaviour == Behaviour::Silent)
            continue;
        if (m_behaviour == Behaviour::Garbage) {
            send({0x7E, 0x00, 0x02, 0xFF, 0x13});
            continue;
        }
        if ((opcode & 0x7F) == 0x00) { // connect: success, version 1.0, no flags, packets up to 0x2000
            send({0xA0, 0x00, 0x07, 0x10, 0x00, 0x20, 0x00});
            continue;
        }
        if ((opcode & 0x7F) == 0x02) {
            ++puts;
            // Counted before any reply, so a device that has the final answer can rely on complete
            // totals.
            Account(packet);
            if (m_behaviour == Behaviour::SilentOnPut)
                continue;
            if (m_behaviour == Behaviour::CloseMidPut && puts == 2)
                break;
            // The top bit marks the last packet: 0x02 is answered with "continue", 0x82 with the
            // verdict on the whole object.
            bool final = opcode & 0x80;
            if (!final)
                send({0x90, 0x00, 0x03});
            else if (m_behaviour == Behaviour::RefuseAtEnd)
                send({0xC3, 0x00, 0x03}); // forbidden
            else
                send({0xA0, 0x00, 0x03});
            continue;
        }
        send({0xA0, 0x00, 0x03}); // disconnect and anything else: success
    }
    ::close(link);
}

IObexDevice* BindAddress(const std::wstring& address)
{
    platform::obex::PeerProperties properties;
    properties[L"Address"] = platform::obex::PeerValue{REG_SZ, address, 0};
    IObexDevice* device = nullptr;
    if (FAILED(platform::obex::CreateObexDevice(properties, &device)))
        return nullptr;
    return device;
}

// The seed is mixed with the size, so each size has its own repeatable bytes, and a lost or
// swapped chunk shows up in a comparison. The stream closes on return, before the caller uses the
// file.
std::vector<std::uint8_t> WriteDeviceFile(const std::wstring& devicePath, std::size_t size)
{
    std::vector<std::uint8_t> bytes(size);
    std::uint32_t state = 0x12345678u ^ static_cast<std::uint32_t>(size);
    for (auto& byte : bytes) {
        state = state * 1103515245u + 12345u;
        byte = static_cast<std::uint8_t>(state >> 16);
    }
    std::ofstream out(platform::HostPathFromDevicePath(devicePath), std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return bytes;
}

// A missing file gives an empty vector, the same as an empty file; callers that care must check
// existence first.
std::vector<std::uint8_t> ReadHostFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace obex_test_support

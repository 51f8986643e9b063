/*
 * Lets one process hold a device root through a file lock and has later starts signal that process
 * instead. ClaimDeviceRoot either takes the lock and opens an abstract socket, or finds the lock
 * taken and sends a request to that socket. The holder's listener thread checks the request and
 * posts a message to a hidden window, so the window work happens in WindowProc on the claiming
 * thread. Both sides compute the socket name from the same root, and the State destructor stops
 * the thread before releasing what it uses.
 */
#include "platform/shell/single_instance.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "platform/device.h"
#include "platform/system_controls/control_look.h"

namespace platform {
namespace {

constexpr const wchar_t* kWindowClass = L"ScrivelarkInstance";
constexpr UINT kComeForward = WM_APP + 0x3A1;
constexpr char kRequest[] = "front\n";
constexpr char kReply[] = "ok\n";

// Resolves links and relative parts, so that two spellings of one folder hash to the same socket
// name. When realpath fails, the root is used as written.
std::string CanonicalRoot()
{
    const std::string& root = DeviceRoot();
    char resolved[PATH_MAX];
    if (!root.empty() && ::realpath(root.c_str(), resolved))
        return resolved;
    return root;
}

// The socket's name in the abstract namespace: nothing in the file system to go stale, and a name
// of fixed length whatever the device root's path.
sockaddr_un SocketAddress(socklen_t* length)
{
    std::uint64_t hash = 14695981039346656037ull; // FNV-1a
    for (unsigned char c : CanonicalRoot()) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    // The name is at most 11 + 16 + 1 + 10 = 38 characters, which fits this buffer and sun_path.
    // The user id keeps the names of different users apart.
    char name[80];
    int n = std::snprintf(name, sizeof name, "scrivelark-%016llx-%u", static_cast<unsigned long long>(hash),
                          static_cast<unsigned>(::geteuid()));
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The terminator is not copied or counted: an abstract name is exactly as many bytes as the
    // address length says, so both sides must pass the same length.
    std::memcpy(address.sun_path + 1, name, static_cast<size_t>(n)); // sun_path[0] = 0: abstract
    *length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + static_cast<size_t>(n));
    return address;
}

// A timeout, a failed or interrupted poll, and a hang-up without data all count as not readable.
bool WaitReadable(int fd, int timeoutMs)
{
    pollfd p{fd, POLLIN, 0};
    return ::poll(&p, 1, timeoutMs) == 1 && (p.revents & POLLIN);
}

// An abstract name has no file permissions to keep other users out, so the user id the kernel
// recorded for the connection is compared instead.
bool PeerIsSameUser(int connection)
{
    ucred credentials{};
    socklen_t size = sizeof credentials;
    return ::getsockopt(connection, SOL_SOCKET, SO_PEERCRED, &credentials, &size) == 0 &&
        credentials.uid == ::geteuid();
}

// The program runs on without the guard, but two programs could then share one device folder
// unnoticed: the user is told why.
void ReportNoGuard(const std::string& lockPath, int error)
{
    std::fprintf(stderr,
                 "scrivelark: cannot lock %s (%s); a second start on this device folder will not be noticed\n",
                 lockPath.c_str(), std::strerror(error));
}

} // namespace

struct SingleInstance::State {
    int lockFd = -1;
    int listenFd = -1;
    int stopFd = -1;
    HWND window = nullptr;
    WindowToFront windowToFront;
    std::thread listener;
    std::atomic<int> activations{0};

    static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
    {
        if (message == kComeForward) {
            auto* state = ControlStateOf<State>(hwnd);
            if (state) {
                if (state->windowToFront)
                    BringWindowToFront(state->windowToFront());
                ++state->activations;
            }
            return 0;
        }
        return ::DefWindowProcW(hwnd, message, wParam, lParam);
    }

    // Must run on the thread that dispatches messages, since a window's posted messages go to the
    // thread that created it. The class is registered only if it is not there yet, so a later
    // instance in the same process can reuse it.
    bool MakeWindow()
    {
        WNDCLASSW existing;
        if (!::GetClassInfoW(nullptr, kWindowClass, &existing))
            RegisterControlClass(kWindowClass, &State::WindowProc, 0);
        window = ::CreateWindowExW(0, kWindowClass, L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
        if (!window)
            return false;
        // The state owns the window and destroys it when it goes.
        LendControlState(window, this);
        return true;
    }

    // Each connection may carry one request; a request from another user, or anything but the
    // request itself, is dropped unanswered.
    void Listen()
    {
        for (;;) {
            // The wait needs no timeout, because the destructor's write to stopFd also wakes it.
            pollfd fds[2] = {{listenFd, POLLIN, 0}, {stopFd, POLLIN, 0}};
            if (::poll(fds, 2, -1) < 0) {
                if (errno == EINTR)
                    continue;
                return;
            }
            if (fds[1].revents)
                return;
            int connection = ::accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC);
            if (connection < 0)
                continue;
            char request[sizeof kRequest] = {};
            // The user is checked before anything is read, and the one-second wait limits how long
            // a silent peer can hold up this one-at-a-time loop. All six bytes of the request must
            // arrive in a single recv. The reply says that the message was posted, not that the
            // window has already moved.
            if (PeerIsSameUser(connection) && WaitReadable(connection, 1000) &&
                ::recv(connection, request, sizeof request - 1, 0) == static_cast<ssize_t>(sizeof kRequest - 1) &&
                std::memcmp(request, kRequest, sizeof kRequest - 1) == 0) {
                ::PostMessageW(window, kComeForward, 0, 0);
                (void)!::send(connection, kReply, sizeof kReply - 1, MSG_NOSIGNAL);
            }
            ::close(connection);
        }
    }

    ~State()
    {
        // The thread is joined first because it still polls the descriptors and posts to the
        // window that are released below.
        if (listener.joinable()) {
            std::uint64_t one = 1;
            (void)!::write(stopFd, &one, sizeof one);
            listener.join();
        }
        // The lock is closed last, so the socket name is already free when another start can get
        // the lock.
        for (int fd : {listenFd, stopFd, lockFd}) {
            if (fd >= 0)
                ::close(fd);
        }
        if (window)
            ::DestroyWindow(window);
    }
};

SingleInstance::SingleInstance() : m_state(std::make_unique<State>()) {}

SingleInstance::~SingleInstance() = default;

int SingleInstance::ActivationsHandled() const { return m_state->activations.load(); }

SingleInstance::Claim SingleInstance::ClaimDeviceRoot(WindowToFront window)
{
    State& s = *m_state;
    if (DeviceRoot().empty())
        return Claim::Unavailable;
    std::string lockPath = DeviceRoot() + "/.scrivelark.lock";
    // Without O_CLOEXEC a program started from here would inherit the descriptor and could keep
    // the lock held after this process ends. O_NOFOLLOW makes the open fail if the lock's name is
    // a symbolic link.
    s.lockFd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (s.lockFd < 0) {
        ReportNoGuard(lockPath, errno);
        return Claim::Unavailable;
    }
    socklen_t length = 0;
    sockaddr_un address = SocketAddress(&length);
    if (::flock(s.lockFd, LOCK_EX | LOCK_NB) != 0) {
        // Saved at once, because close may change errno.
        int error = errno;
        bool taken = error == EWOULDBLOCK;
        ::close(s.lockFd);
        s.lockFd = -1;
        if (!taken) {
            ReportNoGuard(lockPath, error);
            return Claim::Unavailable;
        }
        // The first instance may still be starting: give it a moment to listen.
        for (int attempt = 0; attempt < 40; ++attempt) {
            // Each attempt uses a new socket; 40 refused attempts with 50 ms pauses take about two
            // seconds.
            int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
            if (fd < 0)
                break;
            if (::connect(fd, reinterpret_cast<sockaddr*>(&address), length) == 0) {
                // Waits up to two seconds for an answer, but the result is Second whether or not
                // one comes.
                char reply[sizeof kReply] = {};
                if (::send(fd, kRequest, sizeof kRequest - 1, MSG_NOSIGNAL) > 0 && WaitReadable(fd, 2000))
                    (void)!::recv(fd, reply, sizeof reply - 1, 0);
                ::close(fd);
                break;
            }
            ::close(fd);
            ::usleep(50 * 1000);
        }
        return Claim::Second;
    }
    s.windowToFront = std::move(window);
    // Without a listener this instance still runs; a second start then just ends.
    s.listenFd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    s.stopFd = ::eventfd(0, EFD_CLOEXEC);
    // The window exists before the thread starts, so the listener has a target from its first
    // request. If a step fails, no thread is started and the destructor releases whatever was
    // opened.
    if (s.listenFd >= 0 && s.stopFd >= 0 && ::bind(s.listenFd, reinterpret_cast<sockaddr*>(&address), length) == 0 &&
        ::listen(s.listenFd, 4) == 0 && s.MakeWindow())
        s.listener = std::thread([&s] { s.Listen(); });
    return Claim::First;
}

namespace {
// Not owned: the setter only stores the pointer, so it must be set back to null before the claim
// is destroyed.
SingleInstance* g_launcherClaim = nullptr;
}

SingleInstance* LauncherClaim() { return g_launcherClaim; }

void SetLauncherClaim(SingleInstance* claim) { g_launcherClaim = claim; }

void BringWindowToFront(HWND window)
{
    if (!window || !::IsWindow(window))
        return;
    if (::IsIconic(window))
        ::ShowWindow(window, SW_RESTORE);
    else if (!::IsWindowVisible(window))
        ::ShowWindow(window, SW_SHOW);
    ::SetForegroundWindow(window);
    ::BringWindowToTop(window);
}

} // namespace platform

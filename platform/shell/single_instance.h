// One program per device root. The first instance holds a lock on a file in the device root
// (flock, so a crashed instance leaves no lock behind) and listens on a local socket named after
// the device root; a second start finds the lock taken, asks the first one through the socket to
// bring its window to the front, and ends. Only a peer of the same user is listened to.
//
// The listener runs on a thread of its own and never touches windows: it posts a message to a
// hidden window of the user-interface thread, whose procedure asks for the window to bring forward
// and brings it to the front there. Internal to the platform layer.
#pragma once

#include <functional>
#include <memory>

#include "platform/win32_window.h"

namespace platform {

class SingleInstance {
public:
    // The window to bring forward, asked on the user-interface thread when a second start asks.
    using WindowToFront = std::function<HWND()>;

    SingleInstance();
    ~SingleInstance(); // releases the lock and stops listening
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    enum class Claim {
        First,       // this instance holds the device root now
        Second,      // another instance holds it; it was asked to come to the front
        Unavailable, // the lock could not be made (no device root, a read-only folder): run anyway
    };
    // Call on the user-interface thread.
    Claim ClaimDeviceRoot(WindowToFront window);

    // How many requests to come forward this instance has carried out.
    int ActivationsHandled() const;

private:
    struct State;
    std::unique_ptr<State> m_state;
};

// The claim a launcher holds on the device root for the whole run: it claims before it mounts
// anything and lets go only after it has unmounted it again, so that a second start never touches
// what the running one mounted. While it is held, the framework's main takes no claim of its own
// (it would find the lock taken by its own launcher); without one (a test that runs the framework's
// main itself) the framework's main claims the device root. Null when none is held.
SingleInstance* LauncherClaim();
void SetLauncherClaim(SingleInstance* claim);

// Brings a top-level window to the front: restored when minimised or hidden, then foreground.
void BringWindowToFront(HWND window);

} // namespace platform

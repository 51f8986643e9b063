// The real window: shows the device screen in an SDL window and feeds the mouse, touch and the
// keyboard into the message queue. Only sdl_*.cpp files see SDL itself.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/screen/host_screen.h"
#include "platform/launcher.h"

namespace platform {

// How much input the window has put into the queue; once the program is idle, all of it has been
// handled.
struct InputCounts {
    unsigned lifts = 0;       // stylus lifts (left-button releases that ended a press in the window)
    unsigned keyReleases = 0; // key releases: one for each key with a virtual key, and one for each
                              // character typed by a key without one
    unsigned closes = 0;      // requests to close the window
};

struct SdlScreenHooks {
    std::function<void()> closeRequested;       // the user closed the window
    std::function<void(InputCounts)> inputIdle; // input handled and the screen shown
    std::function<void(bool)> minimized;        // the window was minimised (true) or restored (false)
};

// Opens the window for the device screen; null with a message in *error when there is no display.
// A scale that would make the window larger than the display becomes the largest that fits, and
// *notice says so.
std::unique_ptr<HostBackend> OpenSdlScreen(const LaunchOptions& options, SdlScreenHooks hooks, std::string* error,
                                           std::string* notice);

} // namespace platform

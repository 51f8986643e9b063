// The system's controls offered to the window manager: the classes every screen registers and the
// standard scroll bars. Whatever starts a screen installs them first. Internal to the platform
// layer.
#pragma once

namespace platform {

void InstallSystemControls();

} // namespace platform

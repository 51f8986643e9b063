// The system's "BUTTON" window class. Internal to the platform layer.
#pragma once

namespace platform {

void RegisterButtonClass();

} // namespace platform

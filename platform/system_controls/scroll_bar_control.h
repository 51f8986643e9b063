// The system's "SCROLLBAR" window class. Internal to the platform layer.
#pragma once

namespace platform {

void RegisterScrollBarClass();

} // namespace platform

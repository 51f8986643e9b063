// The system's "STATIC" window class. Internal to the platform layer.
#pragma once

namespace platform {

void RegisterStaticClass();

} // namespace platform

// The system's "EDIT" window class. Internal to the platform layer.
#pragma once

namespace platform {

void RegisterEditClass();

} // namespace platform

// Registers the system's control classes when the screen starts. Internal to the platform layer.
#pragma once

namespace platform {

void RegisterSystemControlClasses();

} // namespace platform

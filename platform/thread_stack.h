// Where the calling thread's stack ends, for code that recurses on data from outside and must stop
// well before the end instead of relying on a fixed depth that suits only one stack size.
#pragma once

#include <cstdint>

namespace platform {

// The lowest address the calling thread's stack may grow down to, above its guard area; 0 when the
// host cannot tell. Found once per thread.
std::uintptr_t ThreadStackLowest();

} // namespace platform

// The pixel memory of bitmaps. Every block comes zeroed, as a new bitmap's pixels are black.
//
// A small block comes from the C heap. A large one (a camera picture is tens of megabytes) is
// mapped on its own, with transparent huge pages where the system offers them, and the last large
// block freed is kept for the next request of about its size: a user who takes or opens several
// pictures in a row pays for the kernel's fresh pages once, not at every picture. No more than
// one block is kept, and it is given back before a larger one is mapped, so the peak stays what
// the pictures themselves need.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform {

// `bytes` zeroed bytes, or null when the memory cannot be had.
std::uint8_t* AllocatePixelMemory(std::size_t bytes);

// Gives back a block from AllocatePixelMemory (null is allowed).
void FreePixelMemory(std::uint8_t* bits);

} // namespace platform

// The pixel memory of bitmaps. Every block comes zeroed, as a new bitmap's pixels are black.
//
// A small block comes from the C heap. A larger one (a canvas-sized picture is about a megabyte, a
// camera picture tens of them) is mapped on its own, with transparent huge pages where the system
// offers them, and the last few such blocks freed are kept for the next requests of about their
// sizes: a user who takes or opens several pictures in a row, each shrunk, turned and shown at the
// canvas's size, pays for the kernel's fresh pages once, not at every picture. A request that no
// kept block suits first gives all of them back, so the peak stays what the pictures themselves
// need.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform {

// `bytes` zeroed bytes, or null when the memory cannot be had.
std::uint8_t* AllocatePixelMemory(std::size_t bytes);

// Gives back a block from AllocatePixelMemory (null is allowed).
void FreePixelMemory(std::uint8_t* bits);

} // namespace platform

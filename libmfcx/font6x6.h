// The built-in 6 x 6 bitmap font of CLDIB's text members.
#pragma once

#include <cstddef>

constexpr int kFont6x6FirstCode = 32;
constexpr int kFont6x6Glyphs = 224; // character codes 32 to 255
constexpr int kFont6x6Size = 6;     // glyph width and height in pixels, one byte per row
constexpr std::size_t kFont6x6Bytes = kFont6x6Glyphs * kFont6x6Size;

extern const unsigned char Font6x6[kFont6x6Bytes];

// BMP files built byte by byte for the reader's tests: a file header, a 40-byte info header, an
// optional table, an optional gap and the pixel rows, with the offsets filled in unless a test
// overrides them to break the file.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/win32_types.h"

namespace cldib_test {

inline void Put16(std::vector<std::uint8_t>& bytes, size_t at, std::uint16_t value)
{
    bytes[at] = static_cast<std::uint8_t>(value);
    bytes[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

inline void Put32(std::vector<std::uint8_t>& bytes, size_t at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

inline std::uint32_t Get32(const std::vector<std::uint8_t>& bytes, size_t at)
{
    return std::uint32_t{bytes[at]} | std::uint32_t{bytes[at + 1]} << 8 | std::uint32_t{bytes[at + 2]} << 16 |
        std::uint32_t{bytes[at + 3]} << 24;
}

// Offsets of the fields tests change.
enum BmpField : size_t {
    kBfType = 0,
    kBfSize = 2,
    kBfOffBits = 10,
    kBiSize = 14,
    kBiWidth = 18,
    kBiHeight = 22,
    kBiPlanes = 26,
    kBiBitCount = 28,
    kBiCompression = 30,
    kBiSizeImage = 34,
    kBiClrUsed = 46,
    kTable = 54,
};

struct BmpSpec {
    std::int32_t width = 3;
    std::int32_t height = 2;
    std::uint16_t bitCount = 24;
    std::uint32_t compression = BI_RGB;
    std::uint32_t clrUsed = 0;
    std::vector<std::uint8_t> table;  // colour entries or masks, as bytes
    size_t gap = 0;                   // bytes between the table and the pixels
    std::vector<std::uint8_t> pixels; // empty: stride x rows bytes of a counting pattern
};

inline size_t StrideFor(std::int32_t width, int bitCount)
{
    return static_cast<size_t>((bitCount * width + 31) / 32 * 4);
}

inline std::vector<std::uint8_t> PixelsFor(const BmpSpec& spec)
{
    if (!spec.pixels.empty())
        return spec.pixels;
    size_t rows = static_cast<size_t>(spec.height < 0 ? -spec.height : spec.height);
    std::vector<std::uint8_t> pixels(StrideFor(spec.width, spec.bitCount) * rows);
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = static_cast<std::uint8_t>(i * 7 + 1);
    return pixels;
}

inline std::vector<std::uint8_t> BuildBmp(const BmpSpec& spec)
{
    std::vector<std::uint8_t> pixels = PixelsFor(spec);
    size_t offBits = 54 + spec.table.size() + spec.gap;
    std::vector<std::uint8_t> bytes(offBits, 0);
    bytes[0] = 'B';
    bytes[1] = 'M';
    Put32(bytes, kBfSize, static_cast<std::uint32_t>(offBits + pixels.size()));
    Put32(bytes, kBfOffBits, static_cast<std::uint32_t>(offBits));
    Put32(bytes, kBiSize, 40);
    Put32(bytes, kBiWidth, static_cast<std::uint32_t>(spec.width));
    Put32(bytes, kBiHeight, static_cast<std::uint32_t>(spec.height));
    Put16(bytes, kBiPlanes, 1);
    Put16(bytes, kBiBitCount, spec.bitCount);
    Put32(bytes, kBiCompression, spec.compression);
    Put32(bytes, kBiSizeImage, static_cast<std::uint32_t>(pixels.size()));
    Put32(bytes, kBiClrUsed, spec.clrUsed);
    std::copy(spec.table.begin(), spec.table.end(), bytes.begin() + 54);
    bytes.insert(bytes.end(), pixels.begin(), pixels.end());
    return bytes;
}

// A colour table of n entries whose every byte differs, so that a short or shifted read shows.
inline std::vector<std::uint8_t> CountingTable(size_t entries)
{
    std::vector<std::uint8_t> table(entries * 4);
    for (size_t i = 0; i < table.size(); ++i)
        table[i] = static_cast<std::uint8_t>(255 - i % 251);
    return table;
}

inline std::vector<std::uint8_t> MaskTable(std::uint32_t red, std::uint32_t green, std::uint32_t blue)
{
    std::vector<std::uint8_t> table(12);
    Put32(table, 0, red);
    Put32(table, 4, green);
    Put32(table, 8, blue);
    return table;
}

} // namespace cldib_test

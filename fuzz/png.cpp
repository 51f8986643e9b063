// Fuzz target: PNG files through CLDIB::LoadPNG.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz/fuzz_device_root.h"
#include "libmfcx/cldib.h"

namespace {

std::uint32_t Big32(const std::uint8_t* p)
{
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

// Headers that declare pictures of many megapixels are fine inputs, but decoding them only
// measures the machine; the fuzzer skips them. IHDR's width and height sit at bytes 16 to 23.
bool DeclaresHugePicture(const std::uint8_t* data, std::size_t size)
{
    return size >= 24 && std::uint64_t{Big32(data + 16)} * Big32(data + 20) > 4'000'000;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (DeclaresHugePicture(data, size))
        return 0;
    if (!fuzzing::WriteInputFile("png", "input.png", data, size))
        return 0;

    CLDIB picture;
    if (picture.LoadPNG(L"\\input.png", RGB(255, 255, 255)) == 0) {
        volatile unsigned sum = 0;
        for (int y = 0; y < picture.GetHeight(); ++y)
            sum = sum + picture.GetScanLine(y)[picture.GetWidth() * 3 - 1];
    }
    return 0;
}

// Fuzz target: PNG files through CLDIB::LoadPNG.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "libmfcx/cldib.h"
#include "platform/device.h"

namespace {

// The loader works on device paths, so the input goes into a file of a private device root.
const std::string& FuzzFile()
{
    static const std::string path = [] {
        char folder[] = "/tmp/scrivelark-fuzz-png-XXXXXX";
        if (::mkdtemp(folder) == nullptr)
            std::abort();
        platform::SetDeviceRoot(folder);
        return std::string(folder) + "/input.png";
    }();
    return path;
}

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
    const std::string& path = FuzzFile();
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return 0;
    std::fwrite(data, 1, size, file);
    std::fclose(file);

    CLDIB picture;
    if (picture.LoadPNG(L"\\input.png", RGB(255, 255, 255)) == 0) {
        volatile unsigned sum = 0;
        for (int y = 0; y < picture.GetHeight(); ++y)
            sum = sum + picture.GetScanLine(y)[picture.GetWidth() * 3 - 1];
    }
    return 0;
}

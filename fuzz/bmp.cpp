// Fuzz target: BMP files through CLDIB::LoadBMP. A file the reader accepts must be a whole picture:
// its pixel memory readable to the end, writable again with CLDIB::SaveBMP, reading back the same,
// and usable by the transforms and the palette builder.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "fuzz/fuzz_device_root.h"
#include "libmfcx/cldib.h"
#include "platform/device.h"
#include "platform/message_box/message_box_script.h"
#include "platform/win32_gdi.h"

namespace {

// Headers may ask for up to the layer's bitmap bound (hundreds of megabytes), and making and
// clearing such a picture for every input would leave the fuzzer a few hundred inputs a second.
// Files whose header asks for more than this are left to the unit tests of that bound; the
// reader's paths are the same below it.
constexpr std::int64_t kLargestLoadedImage = 64 * 1024;

std::int64_t Little32(const std::uint8_t* bytes)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
                                     static_cast<std::uint32_t>(bytes[2]) << 16 |
                                     static_cast<std::uint32_t>(bytes[3]) << 24);
}

// The pixel bytes the info header asks for, as the reader computes them.
std::int64_t ClaimedImageBytes(const std::uint8_t* data, std::size_t size)
{
    if (size < 30)
        return 0;
    std::int64_t width = Little32(data + 18);
    std::int64_t height = Little32(data + 22);
    std::int64_t bitCount = data[28] | data[29] << 8;
    if (height < 0)
        height = -height;
    std::int64_t stride = (bitCount * width + 31) / 32 * 4;
    if (stride <= 0 || height == 0)
        return 0;
    return height > INT64_MAX / stride ? INT64_MAX : stride * height;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (ClaimedImageBytes(data, size) > kLargestLoadedImage)
        return 0;
    if (!fuzzing::WriteInputFile("bmp", "input.bmp", data, size))
        std::abort();

    CLDIB picture;
    int result = picture.LoadBMP(L"\\input.bmp");
    platform::ClearRecordedMessageBoxes();
    if (result != 0) {
        if (result != -1 || picture.IsValid())
            std::abort();
        return 0;
    }
    if (!picture.IsValid())
        return 0;

    unsigned sum = 0;
    for (DWORD i = 0; i < picture.GetImageSize(); ++i)
        sum += picture.GetBits()[i];
    for (int y = 0; y < picture.GetHeight(); ++y)
        sum += picture.GetScanLine(y)[picture.GetStride() - 1];
    if (sum == 0xFFFFFFFF)
        std::fputc(0, stderr);

    if (picture.SaveBMP(L"\\again.bmp") != 0)
        std::abort();
    CLDIB again;
    if (again.LoadBMP(L"\\again.bmp") != 0 || again.GetImageSize() != picture.GetImageSize() ||
        std::memcmp(again.GetBits(), picture.GetBits(), picture.GetImageSize()) != 0)
        std::abort();

    if (HPALETTE palette = picture.CreatePalette())
        DeleteObject(palette);
    if (picture.GetBitCount() == 24) {
        std::unique_ptr<CLDIB> small(picture.Shrink((picture.GetWidth() + 1) / 2, (picture.GetHeight() + 1) / 2));
        std::unique_ptr<CLDIB> turned(picture.Rotate(90));
        if (small == nullptr || turned == nullptr)
            std::abort();
    }
    platform::ClearRecordedMessageBoxes();
    return 0;
}

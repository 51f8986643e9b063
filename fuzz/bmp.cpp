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
#include "platform/backend/message_box_script.h"
#include "platform/device.h"
#include "platform/win32_gdi.h"

namespace {

// Pictures this large are valid results, but walking them only measures the machine.
constexpr DWORD kLargestCheckedImage = 1u << 20;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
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
    if (!picture.IsValid() || picture.GetImageSize() > kLargestCheckedImage)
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

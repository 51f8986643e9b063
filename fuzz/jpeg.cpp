// Fuzz target: JPEG files with Exif data through CLDIB::LoadJPEG and its Exif reader.
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <jpeglib.h>

#include "fuzz/fuzz_device_root.h"
#include "libmfcx/cldib.h"

namespace {

struct Failure {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
};

[[noreturn]] void Fail(j_common_ptr cinfo) { std::longjmp(reinterpret_cast<Failure*>(cinfo->err)->jump, 1); }

void Quiet(j_common_ptr) {}

// Headers that declare pictures of many megapixels are fine inputs, but decoding them only
// measures the machine; the fuzzer skips them, as the library's own fuzzers do.
bool DeclaresHugePicture(const std::uint8_t* data, std::size_t size)
{
    jpeg_decompress_struct cinfo{};
    Failure err;
    cinfo.err = jpeg_std_error(&err.pub);
    err.pub.error_exit = Fail;
    err.pub.output_message = Quiet;
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
    jpeg_read_header(&cinfo, TRUE);
    bool huge = static_cast<std::uint64_t>(cinfo.image_width) * cinfo.image_height > 4'000'000;
    jpeg_destroy_decompress(&cinfo);
    return huge;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0 || DeclaresHugePicture(data, size))
        return 0;
    if (!fuzzing::WriteInputFile("jpeg", "input.jpg", data, size))
        return 0;

    CLDIB picture;
    ExifOrientation orientation;
    if (picture.LoadJPEG(L"\\input.jpg", &orientation) == 0) {
        // Touch every row so that a short or misplaced row would show.
        volatile unsigned sum = 0;
        for (int y = 0; y < picture.GetHeight(); ++y)
            sum = sum + picture.GetScanLine(y)[picture.GetWidth() * 3 - 1];
    }
    return 0;
}

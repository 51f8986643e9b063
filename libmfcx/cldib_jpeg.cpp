// JPEG files for CLDIB through the IJG library (version 62 API), one scan line at a time.
// The library reports errors by calling an exit routine; ours jumps back into the codec function
// that made the library object, so a broken file ends one load or save with -1 and nothing else.
// No C++ object with a destructor lives between a setjmp and the library calls it guards.
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include <jpeglib.h>
#include <jerror.h>

#include "libmfcx/cldib.h"
#include "libmfcx/cldib_internal.h"
#include "libmfcx/codec_credits.h"
#include "libmfcx/exif_reader.h"
#include "libmfcx/jpeg_library.h"
#include "lib/utf8_convert.h"
#include "platform/file_replacement.h"
#include "platform/message_box.h"
#include "platform/win32_file.h"

namespace {

struct JpegErrorManager {
    jpeg_error_mgr pub; // first member: the library only knows this part
    std::jmp_buf jump;
};

[[noreturn]] void JpegErrorExit(j_common_ptr cinfo)
{
    std::longjmp(reinterpret_cast<JpegErrorManager*>(cinfo->err)->jump, 1);
}

// Warnings (data the library can step over) neither stop the operation nor reach the user.
void JpegSilentOutput(j_common_ptr) {}

void InstallErrorManager(const JpegLibrary& jpeg, JpegErrorManager& err)
{
    jpeg.std_error(&err.pub);
    err.pub.error_exit = JpegErrorExit;
    err.pub.output_message = JpegSilentOutput;
}

void SamplingFactors(int mode, int* h, int* v)
{
    switch (mode) {
    case 1:
        *h = 1;
        *v = 1;
        break; // 4:4:4
    case 2:
        *h = 2;
        *v = 1;
        break; // 4:2:2
    default:
        *h = 2;
        *v = 2;
        break; // 4:2:0
    }
}

int CompressRows(FILE* file, const CLDIB& picture, int quality, int mode)
{
    const JpegLibrary* jpeg = LoadJpegLibrary();
    if (jpeg == nullptr)
        return -1;
    jpeg_compress_struct cinfo{};
    JpegErrorManager err;
    InstallErrorManager(*jpeg, err);
    cinfo.err = &err.pub;
    if (setjmp(err.jump)) {
        jpeg->destroy_compress(&cinfo);
        return -1;
    }
    jpeg->CreateCompress(&cinfo, JPEG_LIB_VERSION, sizeof cinfo);
    jpeg->stdio_dest(&cinfo, file);

    cinfo.image_width = static_cast<JDIMENSION>(picture.GetWidth());
    cinfo.image_height = static_cast<JDIMENSION>(picture.GetHeight());
    cinfo.input_components = 3;
    // The picture's rows are blue-green-red; the library takes them as they are and writes true
    // colours into the file.
    cinfo.in_color_space = JCS_EXT_BGR;
    jpeg->set_defaults(&cinfo);
    jpeg->set_quality(&cinfo, quality, TRUE);
    SamplingFactors(mode, &cinfo.comp_info[0].h_samp_factor, &cinfo.comp_info[0].v_samp_factor);
    for (int c = 1; c < 3; ++c) {
        cinfo.comp_info[c].h_samp_factor = 1;
        cinfo.comp_info[c].v_samp_factor = 1;
    }
    jpeg->start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = picture.GetScanLine(static_cast<int>(cinfo.next_scanline));
        jpeg->write_scanlines(&cinfo, &row, 1);
    }
    jpeg->finish_compress(&cinfo);
    jpeg->destroy_compress(&cinfo);
    return 0;
}

// One CMYK row to blue-green-red. Files with an Adobe marker store the inks inverted, as the
// programs that write such files do.
void CmykRowToBgr(const JSAMPLE* in, BYTE* out, JDIMENSION width, bool inverted)
{
    for (JDIMENSION x = 0; x < width; ++x, in += 4, out += 3) {
        unsigned c = in[0], m = in[1], y = in[2], k = in[3];
        if (!inverted) {
            c = 255 - c;
            m = 255 - m;
            y = 255 - y;
            k = 255 - k;
        }
        out[0] = static_cast<BYTE>((y * k + 127) / 255);
        out[1] = static_cast<BYTE>((m * k + 127) / 255);
        out[2] = static_cast<BYTE>((c * k + 127) / 255);
    }
}

void GreyRowToBgr(const JSAMPLE* in, BYTE* out, JDIMENSION width)
{
    for (JDIMENSION x = 0; x < width; ++x, out += 3)
        out[0] = out[1] = out[2] = in[x];
}

// Decodes the file into `picture`. With `fit`, the picture is shrunk as its rows come, to the size
// `fit` gives for the file's width and height, when that is a size the shrink takes other than
// the picture's own; `shrinker` (the caller's, so that it goes whichever way the decode ends)
// then holds the shrink.
int DecompressRows(FILE* file, CLDIB& picture, const std::function<SIZE(int, int)>* fit,
                   std::unique_ptr<cldib_detail::RowShrinker>& shrinker)
{
    const JpegLibrary* jpeg = LoadJpegLibrary();
    if (jpeg == nullptr)
        return -1;
    jpeg_decompress_struct cinfo{};
    JpegErrorManager err;
    InstallErrorManager(*jpeg, err);
    cinfo.err = &err.pub;
    if (setjmp(err.jump)) {
        jpeg->destroy_decompress(&cinfo);
        return -1;
    }
    jpeg->CreateDecompress(&cinfo, JPEG_LIB_VERSION, sizeof cinfo);
    jpeg->stdio_src(&cinfo, file);
    jpeg->read_header(&cinfo, TRUE);
    // A picture that could not be made whole is refused shrunk as well, before a row is decoded:
    // a file of a few hundred bytes can claim a picture whose rows take seconds to make up.
    if (!cldib_detail::PictureSizeAllowed(static_cast<int>(cinfo.image_width), static_cast<int>(cinfo.image_height),
                                          24)) {
        jpeg->destroy_decompress(&cinfo);
        return -99;
    }
    // Colour pictures come out blue-green-red, straight into the picture's rows. Grey and CMYK
    // keep the library's output and are widened through one row buffer.
    if (cinfo.jpeg_color_space == JCS_YCbCr || cinfo.jpeg_color_space == JCS_RGB)
        cinfo.out_color_space = JCS_EXT_BGR;
    jpeg->start_decompress(&cinfo);

    const int components = cinfo.output_components;
    const bool direct = components == 3;
    if (components != 1 && components != 3 && components != 4) {
        jpeg->destroy_decompress(&cinfo); // no 24-bit form for this layout
        return -1;
    }
    const int width = static_cast<int>(cinfo.output_width), height = static_cast<int>(cinfo.output_height);
    if (fit != nullptr) {
        const SIZE size = (*fit)(width, height);
        if (size.cx != width || size.cy != height)
            shrinker = cldib_detail::RowShrinker::Make(width, height, size.cx, size.cy);
        // A shrunk picture is made as the shrink makes its pictures, bottom-up.
        if (shrinker != nullptr && !picture.Create(size.cx, size.cy, 24)) {
            jpeg->destroy_decompress(&cinfo);
            return -99;
        }
    }
    JSAMPARRAY buffer = nullptr;
    if (!direct) {
        buffer = (*cinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&cinfo), JPOOL_IMAGE,
                                            cinfo.output_width * components, 1);
    }
    // A row being shrunk is decoded into a row of its own, which the shrink then takes at once.
    // The row starts off any vector boundary: the library writes aligned rows past the cache,
    // which suits a picture read much later, not a row read straight after.
    BYTE* shrinkRow = nullptr;
    if (shrinker != nullptr) {
        shrinkRow = (*cinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&cinfo), JPOOL_IMAGE,
                                               cinfo.output_width * 3 + 64, 1)[0];
        shrinkRow += (64 - reinterpret_cast<std::uintptr_t>(shrinkRow) % 64) % 64 + 1;
    } else if (!picture.Create(width, -height, 24)) {
        jpeg->destroy_decompress(&cinfo);
        return -99;
    }
    const bool inverted = cinfo.saw_Adobe_marker;
    while (cinfo.output_scanline < cinfo.output_height) {
        BYTE* target = shrinkRow != nullptr ? shrinkRow : picture.GetScanLine(static_cast<int>(cinfo.output_scanline));
        if (direct) {
            JSAMPROW row = target;
            jpeg->read_scanlines(&cinfo, &row, 1);
        } else {
            jpeg->read_scanlines(&cinfo, buffer, 1);
            if (components == 1)
                GreyRowToBgr(buffer[0], target, cinfo.output_width);
            else
                CmykRowToBgr(buffer[0], target, cinfo.output_width, inverted);
        }
        if (shrinkRow != nullptr)
            shrinker->AddRow(target, picture);
    }
    jpeg->finish_decompress(&cinfo);
    jpeg->destroy_decompress(&cinfo);
    return 0;
}

} // namespace

int CLDIB::SaveJPEG(const wchar_t* path, int quality, int subSampling) const
{
    if (GetBitCount() != 24) {
        MessageBoxW(nullptr, L"CLDIB::SaveJPEG support 24 bit images only", L"Debug", MB_OK);
        return -1;
    }
    platform::FileReplacement replacement(path);
    FILE* file = replacement.Stream();
    if (file == nullptr)
        return -1;
    // A write error the stream noted, or data that cannot reach the disk, is a failed save, not
    // a written file.
    if (CompressRows(file, *this, quality, subSampling) != 0 || !replacement.Commit())
        return -1;
    return 0;
}

int CLDIB::LoadJPEG(const wchar_t* path, ExifOrientation* orientation) { return LoadJPEGShrunk(path, orientation, nullptr); }

int CLDIB::LoadJPEGShrunk(const wchar_t* path, ExifOrientation* orientation, const std::function<SIZE(int, int)>& fit)
{
    return LoadJPEGShrunk(path, orientation, &fit);
}

int CLDIB::LoadJPEGShrunk(const wchar_t* path, ExifOrientation* orientation, const std::function<SIZE(int, int)>* fit)
{
    // Whatever happens below, a failed load leaves the picture empty, never the previous one.
    Free();
    FILE* file = _wfopen(path, L"rb");
    if (file == nullptr)
        return -1;
    if (orientation != nullptr) {
        // The reader puts the file position back to the start when it goes.
        ExifReader reader(file);
        WORD value = 0;
        if (reader.Read() > 0 && reader.GetShort(ExifReader::kTagOrientation, &value))
            orientation->value = value;
    }
    std::unique_ptr<cldib_detail::RowShrinker> shrinker;
    int result = DecompressRows(file, *this, fit, shrinker);
    std::fclose(file);
    if (result != 0)
        Free(); // no half-decoded picture either
    return result;
}

#define SCRIVELARK_TEXT(x) #x
#define SCRIVELARK_TEXT_OF(x) SCRIVELARK_TEXT(x)

platform::LibraryCredit JpegCredit()
{
    platform::LibraryCredit credit{L"libjpeg-turbo", L"", L"https://libjpeg-turbo.org/", {}};
#ifdef LIBJPEG_TURBO_VERSION
    credit.version = Utf8ToWide(SCRIVELARK_TEXT_OF(LIBJPEG_TURBO_VERSION)).GetString();
#else
    credit.version = std::to_wstring(JPEG_LIB_VERSION);
#endif
    // The library's own copyright line, when the library can be had.
    jpeg_error_mgr errors{};
    if (const JpegLibrary* jpeg = LoadJpegLibrary(); jpeg != nullptr && jpeg->std_error(&errors) != nullptr &&
        JMSG_COPYRIGHT <= errors.last_jpeg_message && errors.jpeg_message_table[JMSG_COPYRIGHT] != nullptr)
        credit.authors.push_back(Utf8ToWide(errors.jpeg_message_table[JMSG_COPYRIGHT]).GetString());
    credit.authors.push_back(L"based in part on the work of the Independent JPEG Group");
    return credit;
}

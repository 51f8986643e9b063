// PNG files for CLDIB through libpng. The library jumps to the last target set when it meets an
// error, so each stage sets its own target and a failure ends the operation with that stage's
// code. Anything allocated after a target is set is held in a volatile pointer so that the
// clean-up after the jump sees its value. No C++ object with a destructor lives in these frames.
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <png.h>
#include <zlib.h>

#include "libmfcx/cldib.h"
#include "libmfcx/cldib_internal.h"
#include "libmfcx/codec_credits.h"
#include "lib/utf8_convert.h"
#include "platform/file_replacement.h"
#include "platform/message_box.h"
#include "platform/win32_file.h"

namespace {

struct RowBuffers {
    png_bytep volatile image = nullptr;
    png_bytepp volatile rows = nullptr;
    void Release()
    {
        std::free(image);
        std::free(rows);
        image = nullptr;
        rows = nullptr;
    }
};

// Points one row pointer per row into a block of rowBytes * height; the stage's code when out
// of memory.
int AllocateRows(RowBuffers& buffers, png_size_t rowBytes, png_uint_32 height, int imageFailure, int rowsFailure)
{
    buffers.image = static_cast<png_bytep>(std::malloc(rowBytes * height));
    if (buffers.image == nullptr)
        return imageFailure;
    buffers.rows = static_cast<png_bytepp>(std::malloc(sizeof(png_bytep) * height));
    if (buffers.rows == nullptr)
        return rowsFailure;
    for (png_uint_32 i = 0; i < height; ++i)
        buffers.rows[i] = buffers.image + i * rowBytes;
    return 0;
}

// Points one row pointer per row at the picture's own rows, top row first.
int PointRowsAtPicture(RowBuffers& buffers, const CLDIB& picture, png_uint_32 height, int rowsFailure)
{
    buffers.rows = static_cast<png_bytepp>(std::malloc(sizeof(png_bytep) * height));
    if (buffers.rows == nullptr)
        return rowsFailure;
    for (png_uint_32 i = 0; i < height; ++i)
        buffers.rows[i] = picture.GetScanLine(static_cast<int>(i));
    return 0;
}

int WriteStages(FILE* file, const CLDIB& picture, png_structp png, png_infop info, RowBuffers& buffers)
{
    const png_uint_32 width = static_cast<png_uint_32>(picture.GetWidth());
    const png_uint_32 height = static_cast<png_uint_32>(picture.GetHeight());

    if (setjmp(png_jmpbuf(png)))
        return -4;
    png_init_io(png, file);

    if (setjmp(png_jmpbuf(png)))
        return -5;
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // The library copies each row before it filters it, so it can take the picture's own
    // blue-green-red rows and turn them around in that copy: no second image in memory.
    png_set_bgr(png);
    if (int failed = PointRowsAtPicture(buffers, picture, height, -7))
        return failed;

    if (setjmp(png_jmpbuf(png)))
        return -8;
    png_write_image(png, buffers.rows);
    if (setjmp(png_jmpbuf(png)))
        return -8;
    png_write_end(png, nullptr);
    return 0;
}

struct Background {
    int red, green, blue;
};

Background BackgroundOf(png_structp png, png_infop info, COLORREF background, int bitDepth, int colorType)
{
    Background b{static_cast<int>(background & 0xFF), static_cast<int>((background >> 8) & 0xFF),
                 static_cast<int>((background >> 16) & 0xFF)};
    png_color_16p chunk = nullptr;
    if (!png_get_valid(png, info, PNG_INFO_bKGD) || !png_get_bKGD(png, info, &chunk))
        return b;
    if (bitDepth == 16) {
        b = {chunk->red >> 8, chunk->green >> 8, chunk->blue >> 8};
    } else if (colorType != PNG_COLOR_TYPE_GRAY || bitDepth == 8) {
        // For a palette picture the library has looked the entry's colour up already.
        b = {chunk->red, chunk->green, chunk->blue};
    } else {
        int g = chunk->gray;
        int grey = bitDepth == 1 ? (g != 0 ? 255 : 0) : bitDepth == 2 ? g * 85 : g * 17;
        b = {grey, grey, grey};
    }
    return b;
}

// Alpha over the background, dividing by 255 with rounding.
inline BYTE Over(int c, int a, int b)
{
    int t = c * a + b * (255 - a) + 128;
    return static_cast<BYTE>((t + (t >> 8)) >> 8);
}

void RgbaRowToBgr(const png_byte* in, BYTE* out, png_uint_32 width, const Background& bg)
{
    for (png_uint_32 x = 0; x < width; ++x, in += 4, out += 3) {
        int a = in[3];
        if (a == 255) {
            out[0] = in[2];
            out[1] = in[1];
            out[2] = in[0];
        } else if (a == 0) {
            out[0] = static_cast<BYTE>(bg.blue);
            out[1] = static_cast<BYTE>(bg.green);
            out[2] = static_cast<BYTE>(bg.red);
        } else {
            out[0] = Over(in[2], a, bg.blue);
            out[1] = Over(in[1], a, bg.green);
            out[2] = Over(in[0], a, bg.red);
        }
    }
}

void SwapRedAndBlue(BYTE* row, png_uint_32 width)
{
    for (png_uint_32 x = 0; x < width; ++x, row += 3) {
        BYTE red = row[0];
        row[0] = row[2];
        row[2] = red;
    }
}

int ReadStages(FILE* file, CLDIB& picture, COLORREF background, png_structp png, png_infop info, RowBuffers& buffers)
{
    if (setjmp(png_jmpbuf(png)))
        return -6;
    png_init_io(png, file);
    png_set_sig_bytes(png, 8);
    png_read_info(png, info);
    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    const int bitDepth = png_get_bit_depth(png, info);
    const int colorType = png_get_color_type(png, info);
    const Background bg = BackgroundOf(png, info, background, bitDepth, colorType);

    if (colorType == PNG_COLOR_TYPE_PALETTE)
        png_set_expand(png);
    if (colorType == PNG_COLOR_TYPE_GRAY && bitDepth < 8)
        png_set_expand(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS))
        png_set_expand(png); // transparency becomes an alpha channel
    if (bitDepth == 16)
        png_set_strip_16(png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(png);
    double fileGamma = 0;
    if (png_get_gAMA(png, info, &fileGamma))
        png_set_gamma(png, 2.2, fileGamma);
    // Interlaced files need no call of ours: png_read_image turns the pass handling on itself.
    png_read_update_info(png, info);
    const png_size_t rowBytes = png_get_rowbytes(png, info);
    const int channels = png_get_channels(png, info);
    // The transformations above leave 8-bit RGB or RGBA; anything else has no 24-bit form, and
    // the row length is checked because red-green-blue rows are read into the picture itself.
    if ((channels != 3 && channels != 4) || rowBytes != static_cast<png_size_t>(width) * channels)
        return -6;

    if (!picture.Create(static_cast<int>(width), -static_cast<int>(height), 24))
        return -99;
    if (channels == 3) {
        // Red-green-blue rows are as wide as the picture's: the library fills the picture's own
        // rows and the bytes are turned around in place, with no second image in memory.
        if (int failed = PointRowsAtPicture(buffers, picture, height, -9))
            return failed;
        png_read_image(png, buffers.rows);
        for (png_uint_32 i = 0; i < height; ++i)
            SwapRedAndBlue(picture.GetScanLine(static_cast<int>(i)), width);
    } else {
        if (int failed = AllocateRows(buffers, rowBytes, height, -8, -9))
            return failed;
        png_read_image(png, buffers.rows);
        for (png_uint_32 i = 0; i < height; ++i)
            RgbaRowToBgr(buffers.rows[i], picture.GetScanLine(static_cast<int>(i)), width, bg);
    }
    return 0;
}

} // namespace

int CLDIB::SavePNG(const wchar_t* path) const
{
    if (GetBitCount() != 24) {
        MessageBoxW(nullptr, L"CLDIB::SavePNG support 24 bit images only", L"Debug", MB_OK);
        return -99;
    }
    platform::FileReplacement replacement(path);
    FILE* file = replacement.Stream();
    if (file == nullptr)
        return -1;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (png == nullptr)
        return -2;
    png_infop info = png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        return -3;
    }
    RowBuffers buffers;
    int result = WriteStages(file, *this, png, info, buffers);
    png_destroy_write_struct(&png, &info);
    buffers.Release();
    if (result != 0)
        return result;
    // A write error the stream noted but the library did not see (some streams report full
    // counts for lost writes) is a failed write.
    if (std::fflush(file) != 0 || std::ferror(file) != 0)
        return -8;
    // A file that is complete but cannot take the target's name fails as an unopenable one does.
    return replacement.Commit() ? 0 : -1;
}

int CLDIB::LoadPNG(const wchar_t* path, COLORREF background)
{
    // Whatever happens below, a failed load leaves the picture empty, never the previous one.
    Free();
    FILE* file = _wfopen(path, L"rb");
    if (file == nullptr)
        return -1;
    png_byte signature[8];
    if (std::fread(signature, 1, sizeof signature, file) != sizeof signature) {
        std::fclose(file);
        return -2;
    }
    if (png_sig_cmp(signature, 0, sizeof signature) != 0) {
        std::fclose(file);
        return -3;
    }
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (png == nullptr) {
        std::fclose(file);
        return -4;
    }
    png_infop info = png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        std::fclose(file);
        return -5;
    }
    RowBuffers buffers;
    int result = ReadStages(file, *this, background, png, info, buffers);
    buffers.Release();
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(file);
    if (result != 0)
        Free(); // no half-read picture either
    return result;
}

platform::LibraryCredit PngCredit()
{
    platform::LibraryCredit credit{L"PNG Library", Utf8ToWide(png_get_libpng_ver(nullptr)).GetString(),
                                   L"http://www.libpng.org/pub/png/libpng.html", {}};
    // The notice names the authors one per line, each line beginning "Copyright".
    std::wstring notice = Utf8ToWide(png_get_copyright(nullptr)).GetString();
    std::wstring::size_type start = 0;
    while (start < notice.size()) {
        std::wstring::size_type end = notice.find(L'\n', start);
        if (end == std::wstring::npos)
            end = notice.size();
        std::wstring line = notice.substr(start, end - start);
        line.erase(0, line.find_first_not_of(L" \t"));
        line.erase(line.find_last_not_of(L" \t\r") + 1);
        if (line.compare(0, 9, L"Copyright") == 0)
            credit.authors.push_back(line);
        start = end + 1;
    }
    return credit;
}

platform::LibraryCredit ZlibCredit()
{
    return {L"zlib Library", Utf8ToWide(zlibVersion()).GetString(), L"https://zlib.net/",
            {L"(C) 1995 and later, Jean-loup Gailly and Mark Adler"}};
}

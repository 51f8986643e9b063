// CLDIB's JPEG files: sampling, true colours, orientation of rows, grey and CMYK files, Exif
// orientation, files that are broken, and pictures shrunk as they are read.
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <memory>

#include <jpeglib.h>

#include "tests/libmfcx/exif_fixture.h"
#include "tests/libmfcx/jpeg_png_test_support.h"
#include "platform/testing/write_budget.h"

using namespace codec_test;

namespace {

// The library driven directly, so the tests see the files the way any other program does.
struct JpegFailure {
    // Has to stay the first member: the library knows only the address of this part, and FailTest
    // casts that address back to the whole JpegFailure.
    jpeg_error_mgr pub;
    // Filled by setjmp in each of the two functions below before their first library call that can
    // fail; a longjmp to an unset buffer is undefined.
    std::jmp_buf jump;
};

// Stands in for the library's own error_exit, which ends the process. The library relies on this
// function not returning, so it jumps back to the caller's setjmp, which then yields 1 and takes
// the clean-up branch.
[[noreturn]] void FailTest(j_common_ptr cinfo) { std::longjmp(reinterpret_cast<JpegFailure*>(cinfo->err)->jump, 1); }

// What a decode gave. ok turns true only after the last library call, so a test checks it before
// it trusts the other fields.
struct JpegInfo {
    bool ok = false;
    int width = 0, height = 0, components = 0;
    // Indexed by component, then 0 for the horizontal and 1 for the vertical factor. Components
    // the file lacks keep 0.
    int samp[3][2] = {};
    // Rows lie top first and without padding: pixel (x, y) starts at (y * width + x) * components.
    std::vector<std::uint8_t> rgb; // decoded as red, green, blue (or grey)
};

// Reads the header for the sampling factors, then decodes row by row into one tight buffer. An
// unreadable file and a library error both come back as a JpegInfo whose ok is false.
JpegInfo DecodeWithLibrary(const std::string& hostPath)
{
    JpegInfo out;
    FILE* file = std::fopen(hostPath.c_str(), "rb");
    if (!file)
        return out;
    // Zeroed so that the error branch may call jpeg_destroy_decompress even when creation itself
    // failed: the library skips the release while the memory manager pointer is null.
    jpeg_decompress_struct cinfo{};
    JpegFailure err;
    cinfo.err = jpeg_std_error(&err.pub);
    err.pub.error_exit = FailTest;
    // Returns 0 when first reached and 1 when FailTest jumps here. It must come before
    // jpeg_create_decompress, which can already report an error.
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&cinfo);
        std::fclose(file);
        // A fresh object instead of out, which may be half filled when the jump comes.
        return JpegInfo{};
    }
    jpeg_create_decompress(&cinfo);
    jpeg_stdio_src(&cinfo, file);
    jpeg_read_header(&cinfo, TRUE);
    // The factors are known once the header is read. The bound of 3 keeps a four-component CMYK
    // file from writing past samp.
    for (int c = 0; c < cinfo.num_components && c < 3; ++c) {
        out.samp[c][0] = cinfo.comp_info[c].h_samp_factor;
        out.samp[c][1] = cinfo.comp_info[c].v_samp_factor;
    }
    // The output size and component count are final only after this call. No output colour space
    // is asked for, so the library's default applies: red, green, blue for a YCbCr file, one byte
    // per pixel for a grey one.
    jpeg_start_decompress(&cinfo);
    out.width = static_cast<int>(cinfo.output_width);
    out.height = static_cast<int>(cinfo.output_height);
    out.components = cinfo.output_components;
    out.rgb.resize(static_cast<std::size_t>(out.width) * out.height * out.components);
    // jpeg_read_scanlines advances output_scanline, which both ends the loop and places the next
    // row: with 16 pixels of 3 bytes, row 3 starts at byte 3 * 16 * 3 = 144.
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = out.rgb.data() + static_cast<std::size_t>(cinfo.output_scanline) * out.width * out.components;
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    std::fclose(file);
    out.ok = true;
    return out;
}

// Writes a solid picture with the given colour space straight through the library.
bool EncodeSolidWithLibrary(const std::string& hostPath, J_COLOR_SPACE space, int components,
                            std::vector<std::uint8_t> pixel, int width, int height)
{
    FILE* file = std::fopen(hostPath.c_str(), "wb");
    if (!file)
        return false;
    // Zeroed for the same reason as in the decoder: the error branch may destroy it before it was
    // fully created.
    jpeg_compress_struct cinfo{};
    JpegFailure err;
    cinfo.err = jpeg_std_error(&err.pub);
    err.pub.error_exit = FailTest;
    if (setjmp(err.jump)) {
        jpeg_destroy_compress(&cinfo);
        std::fclose(file);
        return false;
    }
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, file);
    cinfo.image_width = width;
    cinfo.image_height = height;
    cinfo.input_components = components;
    // Size, component count and colour space must be set before jpeg_set_defaults, which derives
    // the file's own colour space from them. JCS_UNKNOWN makes it store the components
    // unconverted, which is how the two-component file comes about.
    cinfo.in_color_space = space;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 95, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    // One row serves for the whole picture. pixel must hold exactly `components` bytes, because
    // the library reads width * components bytes from the row.
    std::vector<std::uint8_t> row;
    for (int x = 0; x < width; ++x)
        row.insert(row.end(), pixel.begin(), pixel.end());
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&cinfo, &r, 1);
    }
    // Writes out the buffered rest and the end marker, so it has to run before the file is closed.
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    std::fclose(file);
    return true;
}

// For the tests without parameters. Device(name) and Host(name) lead to the same file: the first
// is the path given to CLDIB, the second the one for the C library.
class JpegCodec : public DeviceFolder {};

// mode is the third argument of SaveJPEG; h and v are the luminance factors expected in the file.
struct SamplingCase {
    int mode;
    int h, v;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const SamplingCase& c, std::ostream* os) { *os << c.mode; }

// WithParamInterface adds just the parameter. TestWithParam would bring in a second testing::Test
// base beside the one of DeviceFolder.
class JpegSampling : public DeviceFolder, public testing::WithParamInterface<SamplingCase> {};

// The factors stand in the frame header whatever the picture's size, so 2 x 2 pixels are enough.
TEST_P(JpegSampling, WritesTheLuminanceFactorsOfTheModeAndOneByOneChrominance)
{
    const SamplingCase& c = GetParam();
    CLDIB picture;
    FillGradient(picture, 2, 2);
    ASSERT_EQ(picture.SaveJPEG(Device("s.jpg").c_str(), 100, c.mode), 0);
    JpegInfo info = DecodeWithLibrary(Host("s.jpg"));
    ASSERT_TRUE(info.ok);
    EXPECT_EQ(info.samp[0][0], c.h);
    EXPECT_EQ(info.samp[0][1], c.v);
    for (int comp = 1; comp < 3; ++comp) {
        EXPECT_EQ(info.samp[comp][0], 1);
        EXPECT_EQ(info.samp[comp][1], 1);
    }
}

// With chrominance at 1 x 1, luminance 1 x 1 means 4:4:4, 2 x 1 means 4:2:2 and 2 x 2 means 4:2:0.
INSTANTIATE_TEST_SUITE_P(Modes, JpegSampling,
                         testing::Values(SamplingCase{1, 1, 1}, SamplingCase{2, 2, 1}, SamplingCase{3, 2, 2},
                                         // Values outside 1..3 fall to 4:2:0, as the settings page may store any int.
                                         SamplingCase{0, 2, 2}, SamplingCase{7, 2, 2}));

struct ColourCase {
    const char* name;
    int r, g, b;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const ColourCase& c, std::ostream* os) { *os << c.name; }

class JpegTrueColours : public DeviceFolder, public testing::WithParamInterface<ColourCase> {};

// A solid colour loses nothing when chrominance is subsampled, so one tolerance of 3, for rounding
// in the colour conversion and quantisation, fits all three modes.
TEST_P(JpegTrueColours, FileHoldsTheColourAndLoadsItBack)
{
    const ColourCase& c = GetParam();
    for (int mode : {1, 2, 3}) {
        SCOPED_TRACE(mode);
        CLDIB picture;
        FillSolid(picture, 16, 16, c.r, c.g, c.b);
        ASSERT_EQ(picture.SaveJPEG(Device("c.jpg").c_str(), 100, mode), 0);

        // Any other program decodes red-green-blue; red first must be the picture's red.
        JpegInfo info = DecodeWithLibrary(Host("c.jpg"));
        ASSERT_TRUE(info.ok);
        ASSERT_EQ(info.components, 3);
        // The saver has to turn the picture's blue-green-red bytes round: with the Red case passed
        // on unturned, rgb[0] would be near 0 instead of 255.
        EXPECT_NEAR(info.rgb[0], c.r, 3);
        EXPECT_NEAR(info.rgb[1], c.g, 3);
        EXPECT_NEAR(info.rgb[2], c.b, 3);

        // Checked apart from the library's decode, since a saver and a loader that both swapped
        // red and blue would cancel out in a plain round trip.
        CLDIB back;
        ASSERT_EQ(back.LoadJPEG(Device("c.jpg").c_str(), nullptr), 0);
        Bgr p = PixelAt(back, 7, 7);
        EXPECT_NEAR(p.b, c.b, 3);
        EXPECT_NEAR(p.g, c.g, 3);
        EXPECT_NEAR(p.r, c.r, 3);
    }
}

// Green looks the same with red and blue swapped; Red, Blue and Orange are the cases that show a
// swap.
INSTANTIATE_TEST_SUITE_P(Colours, JpegTrueColours,
                         testing::Values(ColourCase{"Red", 255, 0, 0}, ColourCase{"Green", 0, 255, 0},
                                         ColourCase{"Blue", 0, 0, 255}, ColourCase{"Orange", 255, 128, 0}),
                         [](const testing::TestParamInfo<ColourCase>& info) { return info.param.name; });

// tolerance is the largest MaxDifference accepted between the saved and the loaded picture.
struct RoundTripCase {
    const char* name;
    int width, height;
    bool bottomUp;
    int mode;
    int tolerance;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const RoundTripCase& c, std::ostream* os) { *os << c.name; }

class JpegRoundTrip : public DeviceFolder, public testing::WithParamInterface<RoundTripCase> {};

// The loaded picture is top-down with 24 bits whichever way up the saved one was, so callers can
// count on one layout.
TEST_P(JpegRoundTrip, LoadsATopDownPictureCloseToTheSavedOne)
{
    const RoundTripCase& c = GetParam();
    CLDIB picture;
    FillGradient(picture, c.width, c.height, c.bottomUp);
    ASSERT_EQ(picture.SaveJPEG(Device("r.jpg").c_str(), 100, c.mode), 0);
    CLDIB back;
    ASSERT_EQ(back.LoadJPEG(Device("r.jpg").c_str(), nullptr), 0);
    ASSERT_EQ(back.GetWidth(), c.width);
    ASSERT_EQ(back.GetHeight(), c.height);
    EXPECT_EQ(back.GetBitCount(), 24);
    EXPECT_FALSE(back.IsBottomUp());
    EXPECT_LE(MaxDifference(picture, back), c.tolerance);
}

// A 17-pixel row has 51 bytes and is padded to 52, a 33-pixel row has 99 and is padded to 100. In
// 4:2:0 an MCU covers 16 x 16 pixels, so 33 x 21 leaves 1 column and 5 rows over. The subsampled
// modes average the gradient's chrominance, hence 12 instead of 4.
INSTANTIATE_TEST_SUITE_P(Pictures, JpegRoundTrip,
                         testing::Values(RoundTripCase{"OnePixel", 1, 1, false, 1, 4},
                                         // Widths whose rows need padding, and sizes that are no multiple of the MCU.
                                         RoundTripCase{"OddSize444", 17, 9, false, 1, 4},
                                         RoundTripCase{"OddSize420", 33, 21, false, 3, 12},
                                         RoundTripCase{"BottomUp", 40, 30, true, 1, 4},
                                         RoundTripCase{"BottomUp422", 40, 30, true, 2, 12}),
                         [](const testing::TestParamInfo<RoundTripCase>& info) { return info.param.name; });

TEST_F(JpegCodec, BottomUpPictureWritesItsTopRowFirst)
{
    CLDIB picture;
    ASSERT_TRUE(picture.Create(8, 16, 24)); // bottom-up
    // y counts from the top here although the memory starts with the bottom row. The colours
    // change at row 8, a block edge in mode 1, so no block mixes red and blue.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 8; ++x)
            picture.SetPixelRGB(x, y, y < 8 ? 255 : 0, 0, y < 8 ? 0 : 255);
    ASSERT_EQ(picture.SaveJPEG(Device("b.jpg").c_str(), 100, 1), 0);
    JpegInfo info = DecodeWithLibrary(Host("b.jpg"));
    ASSERT_TRUE(info.ok);
    EXPECT_GT(info.rgb[0], 240); // first row of the file: red
    EXPECT_LT(info.rgb[2], 15);
    // The last byte is the blue of the bottom right pixel: 8 * 16 * 3 = 384 bytes, index 383.
    EXPECT_GT(info.rgb[info.rgb.size() - 1], 240); // last row: blue
}

// The library hands over one byte per pixel for such a file, and the loader has to spread it over
// three. 13 pixels make 39 bytes, so the rows are padded as well.
TEST_F(JpegCodec, GreyFileLoadsAsThreeEqualBytes)
{
    ASSERT_TRUE(EncodeSolidWithLibrary(Host("g.jpg"), JCS_GRAYSCALE, 1, {77}, 13, 5));
    CLDIB picture;
    ASSERT_EQ(picture.LoadJPEG(Device("g.jpg").c_str(), nullptr), 0);
    ASSERT_EQ(picture.GetWidth(), 13);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 13; ++x) {
            Bgr p = PixelAt(picture, x, y);
            EXPECT_EQ(p.b, p.g);
            EXPECT_EQ(p.g, p.r);
            EXPECT_NEAR(p.r, 77, 2);
        }
}

// Four bytes per pixel are decoded but three are kept: 7 pixels give 28 bytes, while the bitmap
// row holds 21 padded to 24. Decoding straight into the row would run 4 bytes over.
TEST_F(JpegCodec, CmykFileLoadsIntoTheRowWithoutOverrunningIt)
{
    // Inverted inks, as files with the Adobe marker store them: no cyan or black, full magenta
    // and yellow, which is red.
    ASSERT_TRUE(EncodeSolidWithLibrary(Host("k.jpg"), JCS_CMYK, 4, {255, 0, 0, 255}, 7, 3));
    CLDIB picture;
    ASSERT_EQ(picture.LoadJPEG(Device("k.jpg").c_str(), nullptr), 0);
    ASSERT_EQ(picture.GetWidth(), 7);
    ASSERT_EQ(picture.GetHeight(), 3);
    // The last pixel of the last row, where a wrong step per pixel or per row would show most.
    Bgr p = PixelAt(picture, 6, 2);
    EXPECT_NEAR(p.r, 255, 4);
    EXPECT_NEAR(p.g, 0, 4);
    EXPECT_NEAR(p.b, 0, 4);
}

TEST_F(JpegCodec, TwoComponentFileIsRefused)
{
    // A layout with no 24-bit form: refused rather than squeezed into the row.
    ASSERT_TRUE(EncodeSolidWithLibrary(Host("two.jpg"), JCS_UNKNOWN, 2, {10, 20}, 5, 5));
    CLDIB picture;
    EXPECT_EQ(picture.LoadJPEG(Device("two.jpg").c_str(), nullptr), -1);
    EXPECT_TRUE(platform::RecordedMessageBoxes().empty());
}

// app0First puts a JFIF segment between SOI and the Exif segment, so the reader has to step over
// it.
struct ExifCase {
    const char* name;
    exif_fixture::Order order;
    bool app0First;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const ExifCase& c, std::ostream* os) { *os << c.name; }

class JpegExif : public DeviceFolder, public testing::WithParamInterface<ExifCase> {};

TEST_P(JpegExif, HolderGetsTheOrientationAndThePictureStillDecodes)
{
    using namespace exif_fixture;
    const ExifCase& c = GetParam();
    CLDIB picture;
    FillGradient(picture, 24, 16);
    ASSERT_EQ(picture.SaveJPEG(Device("plain.jpg").c_str(), 100, 1), 0);
    // Tag 274 with value 6 goes into the main directory; the second list becomes the Exif
    // sub-directory, here with tag 40962 alone.
    Bytes app1 = App1(c.order, {{274, 3, 1, 6}}, {{40962, 4, 1, 24}});
    Bytes segments = app1;
    if (c.app0First) {
        segments = App0Jfif();
        segments.insert(segments.end(), app1.begin(), app1.end());
    }
    // The saver writes its own JFIF segment after SOI; ours goes in front of it.
    WriteBytes("exif.jpg", SpliceAfterSoi(ReadBytes("plain.jpg"), segments));

    CLDIB plain, withExif, withoutHolder;
    ASSERT_EQ(plain.LoadJPEG(Device("plain.jpg").c_str(), nullptr), 0);
    // Starts at 0, so the 6 found after the load can only come from the file.
    ExifOrientation orientation;
    EXPECT_EQ(orientation.value, 0);
    ASSERT_EQ(withExif.LoadJPEG(Device("exif.jpg").c_str(), &orientation), 0);
    EXPECT_EQ(orientation.value, 6);
    // Exactly equal, with no tolerance: the splice adds header segments and leaves the compressed
    // data as it was.
    EXPECT_EQ(MaxDifference(plain, withExif), 0);
    // The holder is optional; a null one must not disturb the load.
    ASSERT_EQ(withoutHolder.LoadJPEG(Device("exif.jpg").c_str(), nullptr), 0);
    EXPECT_EQ(MaxDifference(plain, withoutHolder), 0);
}

INSTANTIATE_TEST_SUITE_P(ByteOrders, JpegExif,
                         testing::Values(ExifCase{"Little", exif_fixture::Order::Little, false},
                                         ExifCase{"Big", exif_fixture::Order::Big, false},
                                         ExifCase{"BigAfterApp0", exif_fixture::Order::Big, true}),
                         [](const testing::TestParamInfo<ExifCase>& info) { return info.param.name; });

TEST_F(JpegCodec, HolderKeepsItsValueWhenTheFileHasNoOrientation)
{
    using namespace exif_fixture;
    CLDIB picture;
    FillGradient(picture, 8, 8);
    ASSERT_EQ(picture.SaveJPEG(Device("plain.jpg").c_str(), 90, 3), 0);
    // This file does have an Exif segment, only without tag 274, whereas plain.jpg has none at
    // all.
    WriteBytes("other.jpg", SpliceAfterSoi(ReadBytes("plain.jpg"), App1(Order::Little, {{282, 5, 1, 0}})));
    for (const char* name : {"plain.jpg", "other.jpg"}) {
        ExifOrientation orientation;
        // Neither the initial 0 nor a value found in the files, so a reset or a stray write would
        // show.
        orientation.value = 3;
        CLDIB back;
        EXPECT_EQ(back.LoadJPEG(Device(name).c_str(), &orientation), 0) << name;
        EXPECT_EQ(orientation.value, 3) << name;
    }
}

// Only 24-bit pictures can be saved. The refusal is the one failure here that shows a box, and it
// leaves no file behind.
TEST_F(JpegCodec, EightBitPictureIsRefusedWithABoxAndNoFile)
{
    CLDIB picture;
    ASSERT_TRUE(picture.Create(4, 4, 8));
    EXPECT_EQ(picture.SaveJPEG(Device("p.jpg").c_str(), 100, 1), -1);
    // ASSERT, since the next line takes element 0.
    ASSERT_EQ(platform::RecordedMessageBoxes().size(), 1u);
    const auto& box = platform::RecordedMessageBoxes()[0].request;
    EXPECT_EQ(box.text, L"CLDIB::SaveJPEG support 24 bit images only");
    EXPECT_EQ(box.caption, L"Debug");
    EXPECT_EQ(box.owner, nullptr);
    EXPECT_EQ(box.type, static_cast<UINT>(MB_OK));
    EXPECT_FALSE(std::filesystem::exists(Host("p.jpg")));
}

// Unlike the wrong depth, a file that can't be opened is reported by the return value alone.
TEST_F(JpegCodec, SaveIntoAMissingFolderFailsQuietly)
{
    CLDIB picture;
    FillGradient(picture, 4, 4);
    EXPECT_EQ(picture.SaveJPEG(L"\\No Such Folder\\p.jpg", 100, 1), -1);
    EXPECT_TRUE(platform::RecordedMessageBoxes().empty());
}

TEST_F(JpegCodec, FullCardFailsTheSave)
{
    CLDIB picture;
    FillGradient(picture, 64, 48);
    // Nothing fits, the header fits but not the scan, and all but the last bytes fit.
    for (long long budget : {0LL, 700LL, 2000LL}) {
        SCOPED_TRACE(budget);
        // Set anew in each turn, as the save before may have used it up. The checks in the loop
        // are EXPECT because an ASSERT would leave the test with the limit still in force.
        platform::testing::SetWriteBudget(budget);
        EXPECT_EQ(picture.SaveJPEG(Device("full.jpg").c_str(), 100, 1), -1);
    }
    // Lifts the limit, without which the next save would fail too.
    platform::testing::SetWriteBudget(-1);
    ASSERT_EQ(picture.SaveJPEG(Device("fits.jpg").c_str(), 100, 1), 0);
    // Proves that the largest budget above really was too small: a file of 2000 bytes or less
    // would have fitted.
    ASSERT_GT(ReadBytes("fits.jpg").size(), 2000u);
}

// One of two sources makes the bad file: the first `keep` bytes of a freshly saved picture, or
// replacement when keep is 0.
struct BrokenJpegCase {
    const char* name;
    std::size_t keep; // bytes of a good file to keep; 0 for the replacement bytes
    Bytes replacement;
    int expected;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const BrokenJpegCase& c, std::ostream* os) { *os << c.name; }

class JpegBroken : public DeviceFolder, public testing::WithParamInterface<BrokenJpegCase> {};

TEST_P(JpegBroken, LoadEndsWithTheCodeAndTheProgramGoesOn)
{
    const BrokenJpegCase& c = GetParam();
    CLDIB picture;
    FillGradient(picture, 64, 48);
    ASSERT_EQ(picture.SaveJPEG(Device("good.jpg").c_str(), 90, 3), 0);
    Bytes good = ReadBytes("good.jpg");
    Bytes bytes = c.replacement;
    // Capped at two bytes less than the file, so at least the end marker is missing even if the
    // file is shorter than keep: with 900 bytes and a keep of 1000, 898 remain.
    if (c.keep != 0)
        bytes.assign(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(std::min(c.keep, good.size() - 2)));
    WriteBytes("bad.jpg", bytes);
    CLDIB back;
    EXPECT_EQ(back.LoadJPEG(Device("bad.jpg").c_str(), nullptr), c.expected);
    EXPECT_TRUE(platform::RecordedMessageBoxes().empty());
}

// Byte 40 lies in the first table: SOI fills bytes 0 to 1, the JFIF segment 2 to 19, and the table
// segment starts at 20. The cut scan is the one case that expects 0, since its header is whole and
// a picture can still be made.
INSTANTIATE_TEST_SUITE_P(
    Files, JpegBroken,
    testing::Values(BrokenJpegCase{"Empty", 0, {}, -1},
                    BrokenJpegCase{"PngBytes", 0, {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13}, -1},
                    BrokenJpegCase{"OnlySoi", 0, {0xFF, 0xD8}, -1},
                    // Cut inside the quantisation tables of the header.
                    BrokenJpegCase{"CutInHeader", 40, {}, -1},
                    // Cut inside the scan: the library fills the rest and only warns.
                    BrokenJpegCase{"CutInScanData", 1000, {}, 0}),
    [](const testing::TestParamInfo<BrokenJpegCase>& info) { return info.param.name; });

// Nothing is created on the way to the failure: the picture stays invalid.
TEST_F(JpegCodec, MissingFileGivesMinusOne)
{
    CLDIB picture;
    ExifOrientation orientation;
    EXPECT_EQ(picture.LoadJPEG(Device("none.jpg").c_str(), &orientation), -1);
    EXPECT_FALSE(picture.IsValid());
}

// A picture whose every pixel differs from its neighbours, so that any block or row shrunk out
// of place shows.
void FillNoise(CLDIB& picture, int width, int height)
{
    // The negative height asks for a top-down bitmap. A failed ASSERT leaves only this helper, not
    // the test that called it.
    ASSERT_TRUE(picture.Create(width, -height, 24));
    // A fixed start value gives the same pixels in every run, so a failure can be repeated.
    std::uint32_t state = 12345;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Wraps modulo 2^32 by design, as unsigned arithmetic does. Red and blue come from the
            // upper bits because the low bits of such a generator repeat quickly. Green is a plain
            // ramp, up 7 per column and 3 per row, so neighbours differ in green whatever the
            // noise gives.
            state = state * 1664525u + 1013904223u;
            picture.SetPixelRGB(x, y, static_cast<int>(state >> 24), (x * 7 + y * 3) & 0xFF, static_cast<int>(state >> 16) & 0xFF);
        }
}

// width and height are the size to shrink to, not the size of the file's picture.
struct ShrunkLoadCase {
    const char* name;
    const char* file; // made by the test: "noise.jpg", "grey.jpg" or "cmyk.jpg"
    int width, height;
};

void PrintTo(const ShrunkLoadCase& c, std::ostream* os) { *os << c.name; }

class JpegShrunkLoad : public DeviceFolder, public testing::WithParamInterface<ShrunkLoadCase> {
protected:
    // The base class comes first, since the files are written into the folder it prepares. An
    // ASSERT failing here keeps the test body from running.
    void SetUp() override
    {
        DeviceFolder::SetUp();
        CLDIB noise;
        FillNoise(noise, 53, 41);
        ASSERT_EQ(noise.SaveJPEG(Device("noise.jpg").c_str(), 90, 3), 0);
        ASSERT_TRUE(EncodeSolidWithLibrary(Host("grey.jpg"), JCS_GRAYSCALE, 1, {77}, 21, 17));
        ASSERT_TRUE(EncodeSolidWithLibrary(Host("cmyk.jpg"), JCS_CMYK, 4, {255, 40, 0, 200}, 19, 11));
    }
};

// The whole load followed by Shrink serves as the reference, and the load that shrinks while
// reading must match it byte for byte.
TEST_P(JpegShrunkLoad, GivesThePixelsOfTheWholeLoadShrunk)
{
    const ShrunkLoadCase& c = GetParam();
    const std::wstring path = Device(c.file);
    CLDIB whole;
    ASSERT_EQ(whole.LoadJPEG(path.c_str(), nullptr), 0);
    // Shrink hands over a new picture that the caller owns, or null for a size it refuses.
    std::unique_ptr<CLDIB> expected(whole.Shrink(c.width, c.height));
    ASSERT_NE(expected, nullptr);

    int askedWidth = 0, askedHeight = 0;
    CLDIB shrunk;
    // The loader calls the function with the full size of the picture and shrinks to the size it
    // returns.
    ASSERT_EQ(shrunk.LoadJPEGShrunk(path.c_str(), nullptr,
                                    [&](int width, int height) {
                                        askedWidth = width;
                                        askedHeight = height;
                                        return SIZE{c.width, c.height};
                                    }),
              0);
    EXPECT_EQ(askedWidth, whole.GetWidth());
    EXPECT_EQ(askedHeight, whole.GetHeight());
    ASSERT_EQ(shrunk.GetWidth(), c.width);
    ASSERT_EQ(shrunk.GetHeight(), c.height);
    EXPECT_EQ(shrunk.IsBottomUp(), expected->IsBottomUp());
    // Zero difference means that both ways must split the picture into the same blocks and round
    // alike, so a change to one has to be made in the other.
    EXPECT_EQ(MaxDifference(shrunk, *expected), 0);
}

// 53 columns into 17 and 41 rows into 12 don't divide evenly, so block sizes vary. 53 x 5 and 4 x
// 41 keep one side unchanged, which still counts as shrinking. Grey and CMYK files go through
// their own conversion to 24 bits first.
INSTANTIATE_TEST_SUITE_P(Sizes, JpegShrunkLoad,
                         testing::Values(ShrunkLoadCase{"UnevenBlocks", "noise.jpg", 17, 12},
                                         ShrunkLoadCase{"OneRowOfBlocks", "noise.jpg", 53, 5},
                                         ShrunkLoadCase{"OneColumnOfBlocks", "noise.jpg", 4, 41},
                                         ShrunkLoadCase{"OnePixel", "noise.jpg", 1, 1},
                                         ShrunkLoadCase{"Grey", "grey.jpg", 6, 5},
                                         ShrunkLoadCase{"Cmyk", "cmyk.jpg", 5, 4}),
                         [](const testing::TestParamInfo<ShrunkLoadCase>& info) { return info.param.name; });

// A small picture whose frame header claims another size: the scan holds far fewer rows than it
// claims, which the library makes up as grey.
struct ClaimedSizeCase {
    const char* name;
    std::uint16_t width, height;
};

void PrintTo(const ClaimedSizeCase& c, std::ostream* os) { *os << c.name; }

class JpegClaimedSize : public DeviceFolder, public testing::WithParamInterface<ClaimedSizeCase> {};

// Both loads must refuse with -99, a code distinct from the -1 of broken files. The shrunk load
// would need little memory for its 48 x 48 result, yet it has to keep the same limit.
TEST_P(JpegClaimedSize, APictureTooBigToMakeWholeIsRefusedShrunkTooBeforeItsRowsAreRead)
{
    const ClaimedSizeCase& c = GetParam();
    CLDIB small;
    FillNoise(small, 16, 16);
    ASSERT_EQ(small.SaveJPEG(Device("small.jpg").c_str(), 90, 1), 0);
    Bytes bytes = ReadBytes("small.jpg");
    size_t sof = 0;
    // Looks for the marker FF C0. The bound of sof + 9 guarantees that the bytes patched below, up
    // to sof + 8, exist.
    while (sof + 9 < bytes.size() && !(bytes[sof] == 0xFF && bytes[sof + 1] == 0xC0))
        ++sof;
    ASSERT_LT(sof + 9, bytes.size()) << "a baseline frame header";
    // FF C0, length (2), precision (1), then the height and the width, high byte first.
    bytes[sof + 5] = static_cast<std::uint8_t>(c.height >> 8);
    // For a height of 10923, which is 0x2AAB, the two bytes become 2A and AB.
    bytes[sof + 6] = static_cast<std::uint8_t>(c.height & 0xFF);
    bytes[sof + 7] = static_cast<std::uint8_t>(c.width >> 8);
    bytes[sof + 8] = static_cast<std::uint8_t>(c.width & 0xFF);
    WriteBytes("claims.jpg", bytes);

    CLDIB whole;
    EXPECT_EQ(whole.LoadJPEG(Device("claims.jpg").c_str(), nullptr), -99);
    bool asked = false;
    CLDIB shrunk;
    EXPECT_EQ(shrunk.LoadJPEGShrunk(Device("claims.jpg").c_str(), nullptr,
                                    [&](int, int) {
                                        asked = true;
                                        return SIZE{48, 48};
                                    }),
              -99);
    // The size function is the loader's first step towards a canvas, so a call to it would mean
    // the limit was checked too late.
    EXPECT_FALSE(asked) << "refused before the size for the canvas is asked, so before any row";
    EXPECT_FALSE(shrunk.IsValid());
}

// 16384 pixels make rows of 49152 bytes, and 10923 of them come to 536887296 bytes. 65500 x 2800
// needs 550200000, so it is over the limit with far fewer rows. 65500 x 65500 needs more bytes
// than 32 bits can count, so a size worked out in 32 bits would wrap.
INSTANTIATE_TEST_SUITE_P(Sizes, JpegClaimedSize,
                         testing::Values(ClaimedSizeCase{"Largest", 65500, 65500},
                                         // One row more than the largest bitmap of 24-bit rows.
                                         ClaimedSizeCase{"OneRowOverTheLimit", 16384, 10923},
                                         ClaimedSizeCase{"WideAndShort", 65500, 2800}),
                         [](const testing::TestParamInfo<ClaimedSizeCase>& info) { return info.param.name; });

// A size that can't be shrunk to is no error: the load succeeds with 0 and gives the full picture,
// so callers must look at the size they got.
TEST_F(JpegCodec, ShrunkLoadKeepsThePictureWholeForASizeTheShrinkRefuses)
{
    using namespace exif_fixture;
    CLDIB picture;
    FillNoise(picture, 30, 20);
    ASSERT_EQ(picture.SaveJPEG(Device("plain.jpg").c_str(), 90, 3), 0);
    WriteBytes("exif.jpg", SpliceAfterSoi(ReadBytes("plain.jpg"), App1(Order::Little, {{274, 3, 1, 6}})));
    CLDIB whole;
    ASSERT_EQ(whole.LoadJPEG(Device("exif.jpg").c_str(), nullptr), 0);
    // Its own size, larger, empty, smaller one way and larger the other.
    for (SIZE size : {SIZE{30, 20}, SIZE{31, 20}, SIZE{0, 10}, SIZE{10, 0}, SIZE{10, 21}}) {
        ExifOrientation orientation;
        WORD seenByFit = 0;
        CLDIB loaded;
        ASSERT_EQ(loaded.LoadJPEGShrunk(Device("exif.jpg").c_str(), &orientation,
                                        [&](int, int) {
                                            // The orientation is already in the holder when the
                                            // size is asked, so the function can allow for a
                                            // turned picture.
                                            seenByFit = orientation.value; // read before the size is asked
                                            return size;
                                        }),
                  0);
        EXPECT_EQ(seenByFit, 6);
        // Orientation 6 stands for a quarter turn, but the sides stay 30 x 20: the loader reports
        // the orientation and leaves the pixels unturned.
        ASSERT_EQ(loaded.GetWidth(), 30) << size.cx << "x" << size.cy;
        ASSERT_EQ(loaded.GetHeight(), 20);
        EXPECT_EQ(MaxDifference(loaded, whole), 0);
    }
}

} // namespace

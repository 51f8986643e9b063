// CLDIB's PNG files: byte order, the written format, transparency over the background (bKGD,
// tRNS, alpha), 16-bit and grey files, gamma, and broken files with their stage codes.
#include <csetjmp>
#include <optional>

#include <png.h>

#include "tests/libmfcx/jpeg_png_test_support.h"
#include "platform/testing/write_budget.h"

using namespace codec_test;

namespace {

// A PNG written straight through libpng, so each case states its file in PNG terms.
struct PngFile {
    // The defaults describe one 8-bit RGB pixel without optional chunks. Make leaves height at 1,
    // so a case with more rows must set it together with a matching rows buffer.
    int width = 1, height = 1, bitDepth = 8, colorType = PNG_COLOR_TYPE_RGB;
    Bytes rows; // packed rows as the file holds them, 16-bit samples big-endian
    std::vector<png_color> palette;
    // One alpha per palette entry, counted from entry 0. Entries past the end of the list stay
    // opaque, so {0} makes only entry 0 transparent.
    Bytes trnsAlpha; // palette transparency
    // The colour key: pixels equal to it at the file's own bit depth are fully transparent. It
    // serves grey and RGB files, where trnsAlpha has no meaning.
    std::optional<png_color_16> trnsColour;
    std::optional<png_color_16> bkgd;
    // Written as a gAMA chunk only when above 0, so 0 stands for a file without one.
    double gamma = 0;
    bool interlaced = false;
};

// Gives false if the file cannot be opened or libpng reports an error, so callers assert on the
// result before they load the file. rows must hold exactly height rows of equal length, because
// the row length is worked out from its size.
bool WriteWithLibrary(const std::string& hostPath, const PngFile& f)
{
    FILE* file = std::fopen(hostPath.c_str(), "wb");
    if (!file)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng does not return error codes: it jumps back here, and setjmp then gives a nonzero
    // value. The jump target has to be set before the first call that can fail, and this branch
    // frees the structures and closes the file.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, f.width, f.height, f.bitDepth, f.colorType,
                 f.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (!f.palette.empty())
        png_set_PLTE(png, info, f.palette.data(), static_cast<int>(f.palette.size()));
    // A tRNS chunk carries either palette alphas or one colour key. Whichever the case did not set
    // is passed as null.
    if (!f.trnsAlpha.empty() || f.trnsColour) {
        png_color_16 colour = f.trnsColour.value_or(png_color_16{});
        png_set_tRNS(png, info, f.trnsAlpha.empty() ? nullptr : f.trnsAlpha.data(),
                     static_cast<int>(f.trnsAlpha.size()), f.trnsColour ? &colour : nullptr);
    }
    if (f.bkgd) {
        png_color_16 b = *f.bkgd;
        png_set_bKGD(png, info, &b);
    }
    if (f.gamma > 0)
        png_set_gAMA(png, info, f.gamma);
    // This writes the chunks that come before the image data, so every png_set call for IHDR,
    // PLTE, tRNS, bKGD and gAMA has to come earlier.
    png_write_info(png, info);
    // File rows have no padding, so the division gives the packed length: the 9 by 7 RGB picture
    // has 189 bytes, which is 27 per row. Three 4-bit pixels take 2 bytes, with the last half byte
    // unused.
    std::size_t rowBytes = f.rows.size() / f.height;
    std::vector<png_bytep> rows;
    // png_bytep points to writable bytes while f is const, so the row pointers go into a copy. The
    // copy must live until png_write_image has finished.
    Bytes data = f.rows;
    for (int y = 0; y < f.height; ++y)
        rows.push_back(data.data() + y * rowBytes);
    // Takes all rows at once and makes every Adam7 pass itself, so interlaced files need no loop
    // here.
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
    return true;
}

struct PngRead {
    // Set only after the file has been read through to its end, so a true value means the other
    // fields are complete.
    bool ok = false;
    png_uint_32 width = 0, height = 0;
    int bitDepth = 0, colorType = 0, interlace = 0;
    Bytes rows;
};

// Reads a file back with libpng alone, so what SavePNG wrote is checked without relying on
// LoadPNG. No transformations are requested, which leaves rows with the samples as the file stores
// them: red, green, blue and no padding.
PngRead ReadWithLibrary(const std::string& hostPath)
{
    PngRead out;
    FILE* file = std::fopen(hostPath.c_str(), "rb");
    if (!file)
        return out;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        std::fclose(file);
        // A fresh result, because out may already hold a width or some rows when the error
        // strikes.
        return PngRead{};
    }
    png_init_io(png, file);
    png_read_info(png, info);
    out.width = png_get_image_width(png, info);
    out.height = png_get_image_height(png, info);
    out.bitDepth = png_get_bit_depth(png, info);
    out.colorType = png_get_color_type(png, info);
    out.interlace = png_get_interlace_type(png, info);
    std::size_t rowBytes = png_get_rowbytes(png, info);
    out.rows.resize(rowBytes * out.height);
    std::vector<png_bytep> rows;
    for (png_uint_32 y = 0; y < out.height; ++y)
        rows.push_back(out.rows.data() + y * rowBytes);
    png_read_image(png, rows.data());
    // Reads on to IEND, so an error in the chunks after the image data also ends in the failure
    // branch.
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(file);
    out.ok = true;
    return out;
}

// The chunk types of a PNG file in order.
std::vector<std::string> ChunkTypes(const Bytes& file)
{
    std::vector<std::string> types;
    // Skips the 8-byte PNG signature; the first chunk starts right behind it.
    std::size_t at = 8;
    // A chunk's length and type take 8 bytes. With fewer left the walk stops, so an empty or very
    // short file gives an empty list.
    while (at + 8 <= file.size()) {
        std::uint32_t length = (file[at] << 24) | (file[at + 1] << 16) | (file[at + 2] << 8) | file[at + 3];
        types.emplace_back(reinterpret_cast<const char*>(&file[at + 4]), 4);
        // The 12 bytes are length, type and checksum, 4 each; length counts only the data between
        // them. IHDR has 13 data bytes, so the walk goes from 8 to 33.
        at += 12 + length;
    }
    return types;
}

class PngCodec : public DeviceFolder {};

TEST_F(PngCodec, SavedPixelIsRedGreenBlueInAnEightBitRgbFileWithOnlyTheLibrarysChunks)
{
    CLDIB picture;
    ASSERT_TRUE(picture.Create(2, 1, 24));
    BYTE* p = picture.GetScanLine(0);
    p[0] = 1;
    p[1] = 2;
    p[2] = 3; // blue 1, green 2, red 3
    p[3] = 200;
    p[4] = 100;
    p[5] = 50;
    ASSERT_EQ(picture.SavePNG(Device("p.png").c_str()), 0);

    PngRead file = ReadWithLibrary(Host("p.png"));
    ASSERT_TRUE(file.ok);
    EXPECT_EQ(file.width, 2u);
    EXPECT_EQ(file.height, 1u);
    EXPECT_EQ(file.bitDepth, 8);
    EXPECT_EQ(file.colorType, PNG_COLOR_TYPE_RGB);
    EXPECT_EQ(file.interlace, PNG_INTERLACE_NONE);
    // The same two pixels with the order turned round: 1, 2, 3 in the picture becomes 3, 2, 1 in
    // the file. Six bytes in all also shows that no row padding was written.
    EXPECT_EQ(file.rows, (Bytes{3, 2, 1, 50, 100, 200}));
    EXPECT_EQ(ChunkTypes(ReadBytes("p.png")), (std::vector<std::string>{"IHDR", "IDAT", "IEND"}));
}

struct RoundTripCase {
    const char* name;
    int width, height;
    bool bottomUp;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const RoundTripCase& c, std::ostream* os) { *os << c.name; }

class PngRoundTrip : public DeviceFolder, public testing::WithParamInterface<RoundTripCase> {};

TEST_P(PngRoundTrip, LoadsExactlyTheSavedPixelsTopDown)
{
    const RoundTripCase& c = GetParam();
    CLDIB picture;
    FillGradient(picture, c.width, c.height, c.bottomUp);
    ASSERT_EQ(picture.SavePNG(Device("r.png").c_str()), 0);
    CLDIB back;
    // The saved file has no transparency, so this odd background must not show. If it were blended
    // in, the exact comparison below would fail.
    ASSERT_EQ(back.LoadPNG(Device("r.png").c_str(), RGB(1, 2, 3)), 0);
    // MaxDifference walks the first picture's size over both pictures, so the sizes must be proved
    // equal before it reads any rows.
    ASSERT_EQ(back.GetWidth(), c.width);
    ASSERT_EQ(back.GetHeight(), c.height);
    // Holds for the BottomUp case too: the row order in memory is not kept by the file, and
    // loading gives a top-down picture.
    EXPECT_FALSE(back.IsBottomUp());
    EXPECT_EQ(MaxDifference(picture, back), 0);
}

INSTANTIATE_TEST_SUITE_P(Pictures, PngRoundTrip,
                         testing::Values(RoundTripCase{"OnePixel", 1, 1, false},
                                         // Rows of 51 bytes: the picture pads them, the file does not.
                                         RoundTripCase{"PaddedRows", 17, 5, false},
                                         RoundTripCase{"BottomUp", 23, 11, true}),
                         [](const testing::TestParamInfo<RoundTripCase>& info) { return info.param.name; });

// Which fields count depends on the file's colour type: red, green and blue for RGB, grey for grey
// files, index for palettes. Values are given at the file's bit depth, so white is 15 in a 4-bit
// grey file.
png_color_16 Colour16(png_uint_16 r, png_uint_16 g, png_uint_16 b, png_uint_16 grey = 0, png_byte index = 0)
{
    png_color_16 c{};
    c.index = index;
    c.red = r;
    c.green = g;
    c.blue = b;
    c.gray = grey;
    return c;
}

png_color_16 Grey16(png_uint_16 grey) { return Colour16(0, 0, 0, grey); }

struct FlattenCase {
    const char* name;
    PngFile file;
    COLORREF background;
    // Blue comes first here, while the palette, the rows and RGB() name red first. An opaque file
    // pixel {10, 20, 30} is therefore expected as {30, 20, 10}.
    std::vector<Bgr> expected; // the first pixels of the top row
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const FlattenCase& c, std::ostream* os) { *os << c.name; }

// Builds a picture of a single row. The row must already be packed for the bit depth: two bytes
// per sample at 16 bits, two pixels per byte at 4 bits.
PngFile Make(int width, int bitDepth, int colorType, Bytes row)
{
    PngFile f;
    f.width = width;
    f.bitDepth = bitDepth;
    f.colorType = colorType;
    f.rows = std::move(row);
    return f;
}

// Changes a copy and returns it, so that a case with optional chunks can still be written as one
// expression inside the table.
template <typename Edit>
PngFile With(PngFile f, Edit edit)
{
    edit(f);
    return f;
}

const COLORREF kWhite = RGB(255, 255, 255);
const COLORREF kBlack = RGB(0, 0, 0);
const COLORREF kBlue = RGB(0, 0, 255);

// Each expected channel is (sample * alpha + background * (255 - alpha)) / 255, rounded, where a
// bKGD colour in the file replaces the caller's background. Most cases with bKGD pass a different
// caller's colour, so using the wrong one would change the result.
std::vector<FlattenCase> FlattenCases()
{
    return {
        {"PaletteTrnsIndexZeroOverWhite",
         With(Make(2, 8, PNG_COLOR_TYPE_PALETTE, {0, 1}),
              [](PngFile& f) {
                  // Entry 0 is green and transparent, so white shows through. Entry 1 is blue and
                  // has no alpha of its own, so it stays opaque and reads {255, 0, 0} in blue,
                  // green, red order.
                  f.palette = {{0, 255, 0}, {0, 0, 255}};
                  f.trnsAlpha = {0};
              }),
         kWhite,
         {{255, 255, 255}, {255, 0, 0}}},
        // g 100 at alpha 128 over black: 100 * 128 / 255 = 50.2, rounded.
        {"GreyAlphaHalfOverBlack", Make(1, 8, PNG_COLOR_TYPE_GRAY_ALPHA, {100, 128}), kBlack, {{50, 50, 50}}},
        {"RgbaOpaqueTransparentAndHalf",
         Make(3, 8, PNG_COLOR_TYPE_RGB_ALPHA, {10, 20, 30, 255, 10, 20, 30, 0, 200, 100, 0, 128}),
         kBlue,
         // 200*128/255 = 100.4 -> 100; 100*128/255 = 50.2 -> 50; blue: (0*128 + 255*127)/255 = 127.
         {{30, 20, 10}, {255, 0, 0}, {127, 50, 100}}},
        // The file's own background wins over the caller's.
        {"RgbaBkgdRedWins",
         With(Make(1, 8, PNG_COLOR_TYPE_RGB_ALPHA, {1, 2, 3, 0}), [](PngFile& f) { f.bkgd = Colour16(255, 0, 0); }),
         kBlue,
         {{0, 0, 255}}},
        {"Rgba16BkgdShiftedToEightBits",
         With(Make(1, 16, PNG_COLOR_TYPE_RGB_ALPHA, {0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0, 0}),
              [](PngFile& f) { f.bkgd = Colour16(0xFFFF, 0x8000, 0x0000); }),
         kBlack,
         {{0, 128, 255}}},
        // 16-bit samples lose their low byte.
        {"Rgb16Stripped",
         Make(1, 16, PNG_COLOR_TYPE_RGB, {0xAB, 0xCD, 0x12, 0x34, 0x00, 0xFF}),
         kBlack,
         {{0, 0x12, 0xAB}}},
        {"Grey4BkgdFifteenIsWhite",
         With(Make(2, 4, PNG_COLOR_TYPE_GRAY, {0x35}),
              [](PngFile& f) {
                  // The byte 0x35 holds pixels 3 and 5. Pixel 3 matches the key and takes the
                  // background, 15 * 17 = 255; pixel 5 is opaque and widens to 5 * 17 = 85.
                  f.bkgd = Grey16(15);
                  f.trnsColour = Grey16(3);
              }),
         kBlack,
         {{255, 255, 255}, {85, 85, 85}}},
        {"Grey2BkgdOne",
         With(Make(2, 2, PNG_COLOR_TYPE_GRAY, {0x40 | 0x20}), // pixels 1, 2
              [](PngFile& f) {
                  // Two-bit grey widens by 85. Pixel 1 is opaque and gives 85; pixel 2 is the key
                  // and takes background 1, which is also 85. An unscaled background would show as
                  // 1.
                  f.bkgd = Grey16(1);
                  f.trnsColour = Grey16(2);
              }),
         kBlack,
         {{85, 85, 85}, {85, 85, 85}}},
        {"Grey1BkgdOne",
         With(Make(2, 1, PNG_COLOR_TYPE_GRAY, {0x40}), // pixels 0, 1
              [](PngFile& f) {
                  // One-bit grey widens to 0 or 255. Pixel 0 is the key and takes background 1, so
                  // it turns white like its opaque neighbour, although the caller asked for black.
                  f.bkgd = Grey16(1);
                  f.trnsColour = Grey16(0);
              }),
         kBlack,
         {{255, 255, 255}, {255, 255, 255}}},
        {"Grey8BkgdAsItIs",
         With(Make(2, 8, PNG_COLOR_TYPE_GRAY, {7, 9}),
              [](PngFile& f) {
                  f.bkgd = Grey16(40);
                  f.trnsColour = Grey16(7);
              }),
         kWhite,
         {{40, 40, 40}, {9, 9, 9}}},
        {"Grey16BkgdShifted",
         With(Make(2, 16, PNG_COLOR_TYPE_GRAY, {0x12, 0x34, 0xAB, 0xCD}),
              [](PngFile& f) {
                  // The key is compared at 16 bits, before the low byte goes: 0x1234 matches and
                  // takes 0x8080 >> 8 = 128. 0xABCD does not match and becomes 0xAB.
                  f.bkgd = Grey16(0x8080);
                  f.trnsColour = Grey16(0x1234);
              }),
         kWhite,
         {{128, 128, 128}, {0xAB, 0xAB, 0xAB}}},
        {"RgbColourKey",
         With(Make(2, 8, PNG_COLOR_TYPE_RGB, {10, 20, 30, 40, 50, 60}),
              [](PngFile& f) { f.trnsColour = Colour16(10, 20, 30); }),
         RGB(7, 8, 9),
         {{9, 8, 7}, {60, 50, 40}}},
        // For a palette the library hands over the colour of the background's entry.
        {"PaletteBkgdIndex",
         With(Make(2, 8, PNG_COLOR_TYPE_PALETTE, {0, 1}),
              [](PngFile& f) {
                  f.palette = {{255, 0, 0}, {0, 255, 0}};
                  f.trnsAlpha = {0};
                  // The last argument is the palette index. Pixel 0 is transparent red and takes
                  // entry 1, green; pixel 1 is that green itself, so both match.
                  f.bkgd = Colour16(0, 0, 0, 0, 1);
              }),
         kBlue,
         {{0, 255, 0}, {0, 255, 0}}},
        {"GreyWithoutTransparency",
         Make(3, 8, PNG_COLOR_TYPE_GRAY, {0, 128, 255}),
         kBlue,
         {{0, 0, 0}, {128, 128, 128}, {255, 255, 255}}},
        {"PaletteFourBits",
         With(Make(3, 4, PNG_COLOR_TYPE_PALETTE, {0x01, 0x20}),
              [](PngFile& f) {
                  // The row bytes 0x01 and 0x20 hold indices 0, 1 and 2, high half first; the
                  // final half byte only fills the row.
                  f.palette = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}};
              }),
         kBlue,
         {{3, 2, 1}, {6, 5, 4}, {9, 8, 7}}},
    };
}

class PngFlatten : public DeviceFolder, public testing::WithParamInterface<FlattenCase> {};

TEST_P(PngFlatten, GivesTheExpectedColours)
{
    const FlattenCase& c = GetParam();
    ASSERT_TRUE(WriteWithLibrary(Host("f.png"), c.file));
    CLDIB picture;
    ASSERT_EQ(picture.LoadPNG(Device("f.png").c_str(), c.background), 0);
    ASSERT_EQ(picture.GetWidth(), c.file.width);
    // Only the listed pixels are compared, all in row 0.
    for (std::size_t x = 0; x < c.expected.size(); ++x) {
        Bgr p = PixelAt(picture, static_cast<int>(x), 0);
        EXPECT_EQ(p.b, c.expected[x].b) << "pixel " << x;
        EXPECT_EQ(p.g, c.expected[x].g) << "pixel " << x;
        EXPECT_EQ(p.r, c.expected[x].r) << "pixel " << x;
    }
}

INSTANTIATE_TEST_SUITE_P(Files, PngFlatten, testing::ValuesIn(FlattenCases()),
                         [](const testing::TestParamInfo<FlattenCase>& info) { return info.param.name; });

struct GammaCase {
    const char* name;
    double fileGamma; // 0: no gAMA chunk
    int expected;
    int tolerance;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const GammaCase& c, std::ostream* os) { *os << c.name; }

class PngGamma : public DeviceFolder, public testing::WithParamInterface<GammaCase> {};

TEST_P(PngGamma, CorrectsOnlyFilesThatCarryGama)
{
    const GammaCase& c = GetParam();
    PngFile f = Make(1, 8, PNG_COLOR_TYPE_RGB, {100, 100, 100});
    f.gamma = c.fileGamma;
    ASSERT_TRUE(WriteWithLibrary(Host("g.png"), f));
    CLDIB picture;
    ASSERT_EQ(picture.LoadPNG(Device("g.png").c_str(), kBlack), 0);
    // The three samples are equal, so looking at red is enough. The tolerance of 1 allows for
    // rounding in the correction, while a file without gAMA must come back exactly.
    EXPECT_NEAR(PixelAt(picture, 0, 0).r, c.expected, c.tolerance);
}

INSTANTIATE_TEST_SUITE_P(Files, PngGamma,
                         testing::Values(GammaCase{"NoChunk", 0, 100, 0},
                                         // Encoded for the screen's own gamma: nothing to change.
                                         GammaCase{"MatchesTheScreen", 1 / 2.2, 100, 1},
                                         // Linear samples brightened for a 2.2 screen: 255 * (100/255)^(1/2.2).
                                         GammaCase{"Linear", 1.0, 167, 1}),
                         [](const testing::TestParamInfo<GammaCase>& info) { return info.param.name; });

TEST_F(PngCodec, InterlacedFileLoadsWholeRows)
{
    // The rows start empty and are filled below, once the height is known. At 9 by 7 every one of
    // the seven Adam7 passes holds pixels, so a skipped pass would leave wrong colours.
    PngFile f = Make(9, 8, PNG_COLOR_TYPE_RGB, {});
    f.height = 7;
    f.interlaced = true;
    for (int y = 0; y < f.height; ++y)
        for (int x = 0; x < f.width; ++x)
            f.rows.insert(f.rows.end(), {static_cast<BYTE>(x * 20), static_cast<BYTE>(y * 30), 7});
    ASSERT_TRUE(WriteWithLibrary(Host("i.png"), f));
    CLDIB picture;
    ASSERT_EQ(picture.LoadPNG(Device("i.png").c_str(), kBlack), 0);
    // Red depends only on the column and green only on the row, so each pixel is unique and a
    // misplaced one is noticed. The largest values, 160 and 180, still fit a byte.
    for (int y = 0; y < f.height; ++y)
        for (int x = 0; x < f.width; ++x) {
            Bgr p = PixelAt(picture, x, y);
            ASSERT_EQ(p.r, x * 20) << x << "," << y;
            ASSERT_EQ(p.g, y * 30) << x << "," << y;
            ASSERT_EQ(p.b, 7) << x << "," << y;
        }
}

TEST_F(PngCodec, EightBitPictureIsRefusedWithABoxAndNoFile)
{
    CLDIB picture;
    ASSERT_TRUE(picture.Create(4, 4, 8));
    EXPECT_EQ(picture.SavePNG(Device("p.png").c_str()), -99);
    // SetUp cleared the record, so this one box comes from the save above. The assertion also
    // protects the index 0 below.
    ASSERT_EQ(platform::RecordedMessageBoxes().size(), 1u);
    const auto& box = platform::RecordedMessageBoxes()[0].request;
    EXPECT_EQ(box.text, L"CLDIB::SavePNG support 24 bit images only");
    EXPECT_EQ(box.caption, L"Debug");
    EXPECT_EQ(box.owner, nullptr);
    EXPECT_EQ(box.type, static_cast<UINT>(MB_OK));
    EXPECT_FALSE(std::filesystem::exists(Host("p.png")));
}

TEST_F(PngCodec, SaveIntoAMissingFolderGivesMinusOne)
{
    CLDIB picture;
    FillGradient(picture, 4, 4);
    EXPECT_EQ(picture.SavePNG(L"\\No Such Folder\\p.png"), -1);
    EXPECT_TRUE(platform::RecordedMessageBoxes().empty());
}

TEST_F(PngCodec, FullCardFailsTheSave)
{
    CLDIB picture;
    ASSERT_TRUE(picture.Create(64, -48, 24));
    // Noise, so that the compressed rows are larger than the budgets below.
    unsigned noiseState = 1;
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64 * 3; ++x)
            picture.GetScanLine(y)[x] = static_cast<BYTE>((noiseState = noiseState * 1103515245u + 12345u) >> 16);
    // Nothing fits; signature and IHDR (33 bytes) fit but the rows do not; most of the rows fit.
    for (long long budget : {0LL, 40LL, 6000LL}) {
        SCOPED_TRACE(budget);
        // Sets the allowance anew for each round, so what an earlier save used up does not count
        // against the next.
        platform::testing::SetWriteBudget(budget);
        int result = picture.SavePNG(Device("full.png").c_str());
        if (budget == 0) {
            EXPECT_TRUE(result == -5 || result == -8) << result; // the stream may report the loss late
        } else {
            EXPECT_EQ(result, -8);
        }
    }
    // Lifts the limit, so the same picture must now save. This shows that the failures came from
    // the budget and not from the picture.
    platform::testing::SetWriteBudget(-1);
    ASSERT_EQ(picture.SavePNG(Device("fits.png").c_str()), 0);
    // Proves that even the largest budget was too small for the whole file; otherwise the 6000
    // round would not test a failed write.
    ASSERT_GT(ReadBytes("fits.png").size(), 6000u);
}

struct BrokenPngCase {
    const char* name;
    // With 0 the replacement is used only if flipAt is -1. Otherwise the file keeps its full
    // length and has just the one byte changed.
    int keep;   // bytes of a good file to keep (negative: counted from the end), 0: replacement
    int flipAt; // a byte of the good file to change, or -1
    Bytes replacement;
    int expected;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const BrokenPngCase& c, std::ostream* os) { *os << c.name; }

class PngBroken : public DeviceFolder, public testing::WithParamInterface<BrokenPngCase> {};

TEST_P(PngBroken, LoadEndsWithTheStageCode)
{
    const BrokenPngCase& c = GetParam();
    CLDIB picture;
    FillGradient(picture, 64, 48);
    ASSERT_EQ(picture.SavePNG(Device("good.png").c_str()), 0);
    Bytes bytes = ReadBytes("good.png");
    // Flipping with 0x55 changes the byte whatever its value. At 18 it hits the IHDR width, which
    // fills bytes 16 to 19: 64 becomes 0x5540 while the stored checksum stays as it was.
    if (c.flipAt >= 0)
        bytes[c.flipAt] ^= 0x55;
    // Twenty bytes end inside IHDR, right after the width. A keep of -12 removes exactly the empty
    // IEND chunk, and that case expects 0, since all the rows are still there.
    if (c.keep > 0)
        bytes.resize(c.keep);
    else if (c.keep < 0)
        bytes.resize(bytes.size() + c.keep);
    else if (c.flipAt < 0)
        bytes = c.replacement;
    WriteBytes("bad.png", bytes);
    CLDIB back;
    EXPECT_EQ(back.LoadPNG(Device("bad.png").c_str(), kWhite), c.expected);
    EXPECT_TRUE(platform::RecordedMessageBoxes().empty());
}

// The first codes follow the 8-byte signature: 0 or 7 bytes are too few and give -2, while the 11
// JPEG bytes are enough but do not match and give -3. Damage found after the signature gives -6.
INSTANTIATE_TEST_SUITE_P(
    Files, PngBroken,
    testing::Values(BrokenPngCase{"Empty", 0, -1, {}, -2}, BrokenPngCase{"SevenBytes", 7, -1, {}, -2},
                    BrokenPngCase{"JpegBytes", 0, -1, {0xFF, 0xD8, 0xFF, 0xE0, 0, 16, 'J', 'F', 'I', 'F', 0}, -3},
                    BrokenPngCase{"CutInIhdr", 20, -1, {}, -6},
                    // 8 signature + 25 IHDR + some IDAT.
                    BrokenPngCase{"CutInIdat", 33 + 8 + 100, -1, {}, -6},
                    BrokenPngCase{"CutBeforeIend", -12, -1, {}, 0},
                    // A changed width no longer matches the IHDR checksum.
                    BrokenPngCase{"IhdrChecksum", 0, 18, {}, -6},
                    // Damaged compressed data.
                    BrokenPngCase{"IdatData", 0, 33 + 8 + 40, {}, -6}),
    [](const testing::TestParamInfo<BrokenPngCase>& info) { return info.param.name; });

TEST_F(PngCodec, MissingFileGivesMinusOne)
{
    CLDIB picture;
    EXPECT_EQ(picture.LoadPNG(Device("none.png").c_str(), kWhite), -1);
    EXPECT_FALSE(picture.IsValid());
}

} // namespace

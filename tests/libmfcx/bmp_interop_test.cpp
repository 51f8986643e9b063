// BMP files shared with ImageMagick, a tool nobody here wrote: the files it writes at every depth
// load with the right pixels, and the files the program writes are read by it with the right size,
// depth and pixels. Skipped where the tools are not installed.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "tests/libmfcx/bmp_fixture.h"
#include "tests/libmfcx/cldib_test_support.h"

using namespace cldib_test;

namespace {

using Bytes = std::vector<std::uint8_t>;

bool ToolsInstalled()
{
    return std::system("command -v convert >/dev/null 2>&1 && command -v identify >/dev/null 2>&1") == 0;
}

class BmpInteropTest : public DeviceRootTest {
protected:
    void SetUp() override
    {
        if (!ToolsInstalled())
            GTEST_SKIP() << "ImageMagick (convert, identify) is not installed";
        DeviceRootTest::SetUp();
    }

    // Runs a command in the device root's host folder; the paths involved are our own file names.
    int Run(const std::string& command) const
    {
        return std::system(("cd '" + m_root + "' && " + command + " 2>/dev/null").c_str());
    }

    std::string Output(const std::string& command) const
    {
        std::string text;
        FILE* pipe = popen(("cd '" + m_root + "' && " + command + " 2>/dev/null").c_str(), "r");
        if (pipe == nullptr)
            return text;
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, pipe) != nullptr)
            text += buffer;
        pclose(pipe);
        return text;
    }
};

// Reference pictures, 11 x 7 (an odd width, so that every depth has padded rows), with a given
// number of distinct colours; written as binary PPM for the tool.
std::uint32_t ReferenceRgb(int x, int y, int colours)
{
    int index = (x * 3 + y * 5) % colours;
    if (colours == 2)
        return index ? 0xFFFFFF : 0;
    return static_cast<std::uint32_t>((index * 47 % 256) << 16 | (index * 91 % 256) << 8 | (255 - index * 13 % 256));
}

constexpr int kWidth = 11, kHeight = 7;

Bytes ReferencePpm(int colours)
{
    std::string header = "P6\n" + std::to_string(kWidth) + " " + std::to_string(kHeight) + "\n255\n";
    Bytes ppm(header.begin(), header.end());
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            std::uint32_t rgb = ReferenceRgb(x, y, colours);
            ppm.push_back(static_cast<std::uint8_t>(rgb >> 16));
            ppm.push_back(static_cast<std::uint8_t>(rgb >> 8));
            ppm.push_back(static_cast<std::uint8_t>(rgb));
        }
    return ppm;
}

// The colour of pixel (x, y) of a loaded picture at depths with a table or direct bytes.
std::uint32_t DecodedRgb(const CLDIB& picture, int x, int y)
{
    const BYTE* row = picture.GetScanLine(y);
    int bits = picture.GetBitCount();
    if (bits <= 8) {
        int perByte = 8 / bits;
        int index = (row[x / perByte] >> (8 - bits * (x % perByte + 1))) & ((1 << bits) - 1);
        const RGBQUAD& e = picture.GetColorTable()[index];
        return std::uint32_t{e.rgbRed} << 16 | std::uint32_t{e.rgbGreen} << 8 | e.rgbBlue;
    }
    const BYTE* p = row + x * (bits / 8);
    return std::uint32_t{p[2]} << 16 | std::uint32_t{p[1]} << 8 | p[0];
}

struct ToolFileCase {
    const char* name;
    const char* options; // how the tool is asked to write the file
    int colours;         // in the reference picture
    int bitCount;        // of the file it writes
};

const ToolFileCase kToolFiles[] = {
    {"bilevel", "-type bilevel BMP3:", 2, 1},
    {"palette_16", "-type palette -compress none BMP3:", 12, 4},
    {"palette_256", "-type palette -compress none BMP3:", 77, 8},
    {"truecolor", "-type truecolor BMP3:", 77, 24},
    {"truecolor_alpha", "-alpha on -define bmp3:alpha=true BMP3:", 77, 32},
};

class BmpFromToolTest : public BmpInteropTest, public ::testing::WithParamInterface<ToolFileCase> {};

TEST_P(BmpFromToolTest, LoadsWithTheRightPixels)
{
    const ToolFileCase& c = GetParam();
    WriteHostFile("ref.ppm", ReferencePpm(c.colours));
    ASSERT_EQ(Run(std::string("convert ref.ppm ") + c.options + "tool.bmp"), 0);
    CLDIB picture;
    ASSERT_EQ(picture.LoadBMP(DevicePath("tool.bmp").c_str()), 0);
    ASSERT_EQ(picture.GetBitCount(), c.bitCount);
    ASSERT_EQ(picture.GetWidth(), kWidth);
    ASSERT_EQ(picture.GetHeight(), kHeight);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            ASSERT_EQ(DecodedRgb(picture, x, y), ReferenceRgb(x, y, c.colours)) << x << "," << y;
    EXPECT_TRUE(platform::RecordedMessageBoxes().empty());
}

INSTANTIATE_TEST_SUITE_P(Depths, BmpFromToolTest, ::testing::ValuesIn(kToolFiles),
                         [](const auto& info) { return std::string(info.param.name); });

// The tool's 16-bit files: the picture keeps the file's own 16-bit pixels, packed as the tool says.
TEST_F(BmpInteropTest, SixteenBitToolFilesKeepTheirPixels)
{
    struct Case {
        const char* subtype;
        int redShift, greenShift, greenBits;
    };
    const Case cases[] = {{"RGB565", 11, 5, 6}, {"RGB555", 10, 5, 5}};
    WriteHostFile("ref.ppm", ReferencePpm(77));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.subtype);
        ASSERT_EQ(Run(std::string("convert ref.ppm -define bmp:subtype=") + c.subtype + " BMP3:tool16.bmp"), 0);
        CLDIB picture;
        ASSERT_EQ(picture.LoadBMP(DevicePath("tool16.bmp").c_str()), 0);
        ASSERT_EQ(picture.GetBitCount(), 16);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const BYTE* p = picture.GetScanLine(y) + 2 * x;
                unsigned value = p[0] | p[1] << 8;
                std::uint32_t rgb = ReferenceRgb(x, y, 77);
                // The tool rounds each channel to its bits.
                auto near = [](unsigned field, unsigned bits, unsigned channel) {
                    double exact = channel * ((1u << bits) - 1) / 255.0;
                    return field + 1 >= exact && field <= exact + 1;
                };
                ASSERT_TRUE(near(value >> c.redShift & 31, 5, rgb >> 16 & 0xFF)) << x << "," << y;
                ASSERT_TRUE(near(value >> c.greenShift & ((1u << c.greenBits) - 1), c.greenBits, rgb >> 8 & 0xFF))
                    << x << "," << y;
                ASSERT_TRUE(near(value & 31, 5, rgb & 0xFF)) << x << "," << y;
            }
    }
}

// Header forms other than the 40-byte one are refused without a box: the tool's default output
// (a V5 header) and its old OS/2 form (a 12-byte header). Its run-length files pass the header and
// are refused when the pixel memory is made.
TEST_F(BmpInteropTest, OtherHeaderFormsAreRefusedQuietly)
{
    WriteHostFile("ref.ppm", ReferencePpm(77));
    for (const char* format : {"BMP:", "BMP2:"}) {
        SCOPED_TRACE(format);
        ASSERT_EQ(Run(std::string("convert ref.ppm ") + format + "other.bmp"), 0);
        CLDIB picture;
        EXPECT_EQ(picture.LoadBMP(DevicePath("other.bmp").c_str()), -1);
        EXPECT_FALSE(picture.IsValid());
    }
    EXPECT_TRUE(platform::RecordedMessageBoxes().empty());

    ASSERT_EQ(Run("convert ref.ppm -type palette -compress rle BMP3:rle.bmp"), 0);
    CLDIB picture;
    EXPECT_EQ(picture.LoadBMP(DevicePath("rle.bmp").c_str()), -1);
    EXPECT_FALSE(picture.IsValid());
    EXPECT_EQ(RecordedTexts(), std::vector<std::wstring>{L"Error CreateDIBSection"});
}

struct OwnFileCase {
    WORD bitCount;
    int height;
};

class BmpToToolTest : public BmpInteropTest, public ::testing::WithParamInterface<OwnFileCase> {};

// Files the program writes, at every depth and in both row orders, are read by the tool with the
// right size, depth and colours.
TEST_P(BmpToToolTest, ToolReadsSizeDepthAndPixels)
{
    const OwnFileCase& c = GetParam();
    const int width = 13, rows = 6;
    CLDIB picture;
    ASSERT_TRUE(picture.Create(width, c.height, c.bitCount));
    for (int i = 0; i < picture.GetPaletteEntries(); ++i)
        picture.GetColorTable()[i] =
            RGBQUAD{static_cast<BYTE>(i * 5), static_cast<BYTE>(255 - i), static_cast<BYTE>(i * 17), 0};
    for (int y = 0; y < rows; ++y) {
        BYTE* row = picture.GetScanLine(y);
        for (int i = 0; i < picture.GetStride(); ++i)
            row[i] = static_cast<BYTE>(y * 41 + i * 7 + 1);
        if (c.bitCount == 32)
            for (int x = 0; x < width; ++x)
                row[4 * x + 3] = 0; // the unused byte of an uncompressed 32-bit pixel
    }
    ASSERT_EQ(picture.SaveBMP(DevicePath("own.bmp").c_str()), 0);

    // Size, bits per channel and class: indexed depths are read as a palette of that many bits,
    // the others as direct colour of 8 bits per channel.
    std::istringstream described(Output("identify -format '%w %h %z %r' own.bmp"));
    int toolWidth = 0, toolHeight = 0, toolDepth = 0;
    std::string toolClass;
    described >> toolWidth >> toolHeight >> toolDepth >> toolClass;
    EXPECT_EQ(toolWidth, width);
    EXPECT_EQ(toolHeight, rows);
    EXPECT_EQ(toolDepth, c.bitCount <= 8 ? c.bitCount : 8);
    EXPECT_EQ(toolClass, c.bitCount <= 8 ? "PseudoClass" : "DirectClass");

    ASSERT_EQ(Run("convert own.bmp -depth 8 rgb:own.rgb"), 0);
    Bytes decoded = ReadHostFile("own.rgb");
    ASSERT_EQ(decoded.size(), static_cast<size_t>(width * rows * 3));
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < width; ++x) {
            const std::uint8_t* tool = decoded.data() + (y * width + x) * 3;
            int r, g, b;
            if (c.bitCount == 16) {
                // Five bits per channel, which the tool widens to eight.
                const BYTE* p = picture.GetScanLine(y) + 2 * x;
                unsigned v = p[0] | p[1] << 8;
                r = static_cast<int>((v >> 10 & 31) * 255 / 31);
                g = static_cast<int>((v >> 5 & 31) * 255 / 31);
                b = static_cast<int>((v & 31) * 255 / 31);
                ASSERT_NEAR(tool[0], r, 1) << x << "," << y;
                ASSERT_NEAR(tool[1], g, 1) << x << "," << y;
                ASSERT_NEAR(tool[2], b, 1) << x << "," << y;
                continue;
            }
            std::uint32_t rgb = DecodedRgb(picture, x, y);
            ASSERT_EQ(std::uint32_t{tool[0]} << 16 | std::uint32_t{tool[1]} << 8 | tool[2], rgb) << x << "," << y;
        }
}

INSTANTIATE_TEST_SUITE_P(Depths, BmpToToolTest,
                         ::testing::Values(OwnFileCase{1, 6}, OwnFileCase{4, 6}, OwnFileCase{8, 6}, OwnFileCase{16, 6},
                                           OwnFileCase{24, 6}, OwnFileCase{32, 6}, OwnFileCase{8, -6},
                                           OwnFileCase{24, -6}),
                         [](const auto& info) {
                             return std::to_string(info.param.bitCount) +
                                 (info.param.height < 0 ? "_top_down" : "_bottom_up");
                         });

} // namespace

// JPEG and PNG files checked against programs nobody here wrote: what CLDIB writes must be read
// by djpeg, pngcheck and ImageMagick with the right size, depth and sampling, and what cjpeg,
// jpegtran and ImageMagick write must load with the right pixels.
#include <sstream>

#include "tests/libmfcx/jpeg_png_test_support.h"

using namespace codec_test;

namespace {

struct Ppm {
    int width = 0, height = 0;
    Bytes rgb;
    bool ok() const { return width > 0 && rgb.size() == static_cast<std::size_t>(width) * height * 3; }
};

Ppm ReadPpm(const Bytes& file)
{
    Ppm out;
    std::string text(file.begin(), file.end());
    std::istringstream in(text);
    std::string magic;
    int maxval = 0;
    in >> magic >> out.width >> out.height >> maxval;
    if (magic != "P6" || maxval != 255)
        return Ppm{};
    std::size_t start = static_cast<std::size_t>(in.tellg()) + 1;
    out.rgb.assign(file.begin() + static_cast<std::ptrdiff_t>(start), file.end());
    return out;
}

Bytes WritePpm(const Ppm& p)
{
    std::string header = "P6\n" + std::to_string(p.width) + " " + std::to_string(p.height) + "\n255\n";
    Bytes out(header.begin(), header.end());
    out.insert(out.end(), p.rgb.begin(), p.rgb.end());
    return out;
}

// Smooth colours for the lossy cases.
Ppm GradientPpm(int width, int height)
{
    Ppm p{width, height, {}};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            p.rgb.insert(p.rgb.end(),
                         {static_cast<BYTE>(x * 255 / (width - 1)), static_cast<BYTE>(y * 255 / (height - 1)), 96});
    return p;
}

// Five flat columns of 4 pixels: red, green, blue, white, black.
Ppm BlocksPpm()
{
    const BYTE colours[5][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}, {0, 0, 0}};
    Ppm p{20, 6, {}};
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            p.rgb.insert(p.rgb.end(), colours[x / 4], colours[x / 4] + 3);
    return p;
}

// Largest difference between a loaded picture and the red-green-blue samples of a PPM.
int MaxDifferenceTo(const CLDIB& picture, const Ppm& p)
{
    int worst = 0;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            Bgr q = PixelAt(picture, x, y);
            const BYTE* s = &p.rgb[(static_cast<std::size_t>(y) * p.width + x) * 3];
            worst = std::max({worst, std::abs(q.r - s[0]), std::abs(q.g - s[1]), std::abs(q.b - s[2])});
        }
    return worst;
}

class CodecInterop : public DeviceFolder {};

// ---- files CLDIB writes, read by the tools ----

struct WrittenJpegCase {
    int mode;
    const char* sampling; // as ImageMagick reports it
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const WrittenJpegCase& c, std::ostream* os) { *os << c.mode; }

class WrittenJpeg : public DeviceFolder, public testing::WithParamInterface<WrittenJpegCase> {};

TEST_P(WrittenJpeg, DjpegAndIdentifyReadSizeSamplingAndTrueColours)
{
    SKIP_WITHOUT_TOOL("djpeg");
    SKIP_WITHOUT_TOOL("identify");
    const WrittenJpegCase& c = GetParam();
    CLDIB picture;
    FillSolid(picture, 40, 30, 255, 0, 0, /*bottomUp=*/true);
    picture.SetPixelRGB(39, 29, 0, 0, 255); // a blue corner, to see rows and columns are not swapped
    ASSERT_EQ(picture.SaveJPEG(Device("w.jpg").c_str(), 100, c.mode), 0);

    ASSERT_EQ(RunTool("djpeg -outfile " + Quote(Host("w.ppm")) + " " + Quote(Host("w.jpg"))), 0);
    Ppm decoded = ReadPpm(ReadBytes("w.ppm"));
    ASSERT_TRUE(decoded.ok());
    EXPECT_EQ(decoded.width, 40);
    EXPECT_EQ(decoded.height, 30);
    EXPECT_GT(decoded.rgb[0], 245); // red in the file, not blue
    EXPECT_LT(decoded.rgb[2], 10);

    std::string info = ToolOutput("identify -format '%w %h %z %[jpeg:sampling-factor]' " + Quote(Host("w.jpg")));
    EXPECT_EQ(info, std::string("40 30 8 ") + c.sampling);
}

INSTANTIATE_TEST_SUITE_P(Modes, WrittenJpeg,
                         testing::Values(WrittenJpegCase{1, "1x1,1x1,1x1"}, WrittenJpegCase{2, "2x1,1x1,1x1"},
                                         WrittenJpegCase{3, "2x2,1x1,1x1"}));

TEST_F(CodecInterop, PngcheckAndIdentifyAcceptTheWrittenPng)
{
    SKIP_WITHOUT_TOOL("pngcheck");
    SKIP_WITHOUT_TOOL("identify");
    CLDIB picture;
    FillGradient(picture, 37, 21, /*bottomUp=*/true);
    ASSERT_EQ(picture.SavePNG(Device("w.png").c_str()), 0);

    std::string check = ToolOutput("pngcheck -v " + Quote(Host("w.png")));
    EXPECT_NE(check.find("37 x 21 image, 24-bit RGB, non-interlaced"), std::string::npos) << check;
    EXPECT_NE(check.find("No errors detected"), std::string::npos) << check;

    EXPECT_EQ(ToolOutput("identify -format '%w %h %z' " + Quote(Host("w.png"))), "37 21 8");
    ASSERT_EQ(RunTool("convert " + Quote(Host("w.png")) + " " + Quote(Host("w.ppm"))), 0);
    Ppm decoded = ReadPpm(ReadBytes("w.ppm"));
    ASSERT_TRUE(decoded.ok());
    EXPECT_EQ(MaxDifferenceTo(picture, decoded), 0);
}

// ---- files the tools write, loaded by CLDIB ----

struct ToolJpegCase {
    const char* name;
    const char* tool;    // the program the case needs
    std::string command; // %in is the source PPM, %out the JPEG
    bool grey;
    int tolerance;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const ToolJpegCase& c, std::ostream* os) { *os << c.name; }

std::string Expand(std::string command, const std::string& in, const std::string& out)
{
    for (auto [key, value] : {std::pair<std::string, std::string>{"%in", in}, {"%out", out}}) {
        for (std::size_t at; (at = command.find(key)) != std::string::npos;)
            command.replace(at, key.size(), Quote(value));
    }
    return command;
}

class ToolJpeg : public DeviceFolder, public testing::WithParamInterface<ToolJpegCase> {};

TEST_P(ToolJpeg, LoadsWithThePixelsOfTheSource)
{
    const ToolJpegCase& c = GetParam();
    SKIP_WITHOUT_TOOL(c.tool);
    Ppm source = GradientPpm(64, 48);
    WriteBytes("src.ppm", WritePpm(source));
    ASSERT_EQ(RunTool(Expand(c.command, Host("src.ppm"), Host("t.jpg"))), 0);

    CLDIB picture;
    ASSERT_EQ(picture.LoadJPEG(Device("t.jpg").c_str(), nullptr), 0);
    ASSERT_EQ(picture.GetWidth(), 64);
    ASSERT_EQ(picture.GetHeight(), 48);
    if (c.grey) {
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 64; ++x) {
                Bgr p = PixelAt(picture, x, y);
                ASSERT_TRUE(p.b == p.g && p.g == p.r) << x << "," << y;
            }
        // Luma of the source, within the tolerance.
        const BYTE* s = &source.rgb[(10 * 64 + 50) * 3];
        int luma = (299 * s[0] + 587 * s[1] + 114 * s[2] + 500) / 1000;
        EXPECT_NEAR(PixelAt(picture, 50, 10).g, luma, c.tolerance);
    } else {
        EXPECT_LE(MaxDifferenceTo(picture, source), c.tolerance);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Tools, ToolJpeg,
    testing::Values(
        ToolJpegCase{"CjpegBaseline", "cjpeg", "cjpeg -quality 95 -outfile %out %in", false, 12},
        ToolJpegCase{"CjpegProgressive", "cjpeg", "cjpeg -quality 95 -progressive -outfile %out %in", false, 12},
        ToolJpegCase{"CjpegFullSampling", "cjpeg", "cjpeg -quality 98 -sample 1x1 -outfile %out %in", false, 6},
        ToolJpegCase{"CjpegOptimisedRestart", "cjpeg", "cjpeg -quality 95 -optimize -restart 1 -outfile %out %in",
                     false, 12},
        ToolJpegCase{"CjpegGrey", "cjpeg", "cjpeg -quality 95 -grayscale -outfile %out %in", true, 4},
        ToolJpegCase{"CjpegArithmetic", "cjpeg", "cjpeg -quality 95 -arithmetic -outfile %out %in", false, 12},
        // Four components with Adobe's inverted inks: must fit the 24-bit row.
        ToolJpegCase{"ImageMagickCmyk", "convert", "convert %in -colorspace CMYK -quality 98 -sampling-factor 1x1 %out",
                     false, 12}),
    [](const testing::TestParamInfo<ToolJpegCase>& info) { return info.param.name; });

TEST_F(CodecInterop, JpegtranProgressiveCopyLoadsLikeTheOriginal)
{
    SKIP_WITHOUT_TOOL("jpegtran");
    CLDIB picture;
    FillGradient(picture, 50, 40);
    ASSERT_EQ(picture.SaveJPEG(Device("o.jpg").c_str(), 90, 3), 0);
    ASSERT_EQ(RunTool("jpegtran -progressive -copy all -outfile " + Quote(Host("p.jpg")) + " " + Quote(Host("o.jpg"))),
              0);
    CLDIB original, progressive;
    ASSERT_EQ(original.LoadJPEG(Device("o.jpg").c_str(), nullptr), 0);
    ASSERT_EQ(progressive.LoadJPEG(Device("p.jpg").c_str(), nullptr), 0);
    // The same coefficients decode to the same pixels.
    EXPECT_EQ(MaxDifference(original, progressive), 0);
}

struct ToolPngCase {
    const char* name;
    std::string options; // ImageMagick options between source and output
    std::string format;  // output format prefix, e.g. "PNG24:"
    COLORREF background;
    // expected colour of each of the five source columns (red, green, blue, white, black)
    std::vector<Bgr> columns;
    bool grey;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const ToolPngCase& c, std::ostream* os) { *os << c.name; }

class ToolPng : public DeviceFolder, public testing::WithParamInterface<ToolPngCase> {};

TEST_P(ToolPng, LoadsWithTheExpectedPixels)
{
    SKIP_WITHOUT_TOOL("convert");
    const ToolPngCase& c = GetParam();
    WriteBytes("src.ppm", WritePpm(BlocksPpm()));
    ASSERT_EQ(RunTool("convert " + Quote(Host("src.ppm")) + " " + c.options + " " + c.format + Quote(Host("t.png"))),
              0);

    CLDIB picture;
    ASSERT_EQ(picture.LoadPNG(Device("t.png").c_str(), c.background), 0);
    ASSERT_EQ(picture.GetWidth(), 20);
    ASSERT_EQ(picture.GetHeight(), 6);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 20; ++x) {
            Bgr p = PixelAt(picture, x, y);
            const Bgr& e = c.columns[x / 4];
            if (c.grey) {
                ASSERT_TRUE(p.b == p.g && p.g == p.r) << x << "," << y;
            }
            ASSERT_NEAR(p.b, e.b, 1) << x << "," << y;
            ASSERT_NEAR(p.g, e.g, 1) << x << "," << y;
            ASSERT_NEAR(p.r, e.r, 1) << x << "," << y;
        }
}

const std::vector<Bgr> kColumns = {{0, 0, 255}, {0, 255, 0}, {255, 0, 0}, {255, 255, 255}, {0, 0, 0}};
const std::string kPlain = "-define png:exclude-chunks=bKGD,date,tIME ";

INSTANTIATE_TEST_SUITE_P(
    Files, ToolPng,
    testing::Values(ToolPngCase{"Rgb", kPlain, "PNG24:", RGB(9, 9, 9), kColumns, false},
                    ToolPngCase{"Interlaced", kPlain + "-interlace PNG", "PNG24:", RGB(9, 9, 9), kColumns, false},
                    ToolPngCase{"Palette", kPlain, "PNG8:", RGB(9, 9, 9), kColumns, false},
                    ToolPngCase{"Rgb16", kPlain + "-depth 16", "PNG48:", RGB(9, 9, 9), kColumns, false},
                    // Grey of eight bits: the colours become their luma, white and black stay.
                    ToolPngCase{"Grey",
                                kPlain + "-colorspace Gray -define png:color-type=0 -define png:bit-depth=8",
                                "",
                                RGB(9, 9, 9),
                                {{54, 54, 54}, {182, 182, 182}, {18, 18, 18}, {255, 255, 255}, {0, 0, 0}},
                                true},
                    // White made transparent in a palette file (tRNS): it takes the caller's background.
                    ToolPngCase{"PaletteTrns",
                                kPlain + "-transparent white",
                                "PNG8:",
                                RGB(10, 20, 30),
                                {{0, 0, 255}, {0, 255, 0}, {255, 0, 0}, {30, 20, 10}, {0, 0, 0}},
                                false},
                    // The same through an alpha channel.
                    ToolPngCase{"RgbaTransparentWhite",
                                kPlain + "-transparent white",
                                "PNG32:",
                                RGB(10, 20, 30),
                                {{0, 0, 255}, {0, 255, 0}, {255, 0, 0}, {30, 20, 10}, {0, 0, 0}},
                                false},
                    // The file's bKGD (green here) wins over the caller's background.
                    ToolPngCase{"RgbaWithBkgd",
                                "-define png:exclude-chunks=date,tIME -background '#00ff00' -transparent white",
                                "PNG32:",
                                RGB(10, 20, 30),
                                {{0, 0, 255}, {0, 255, 0}, {255, 0, 0}, {0, 255, 0}, {0, 0, 0}},
                                false},
                    // Half-transparent everywhere over black: (c * 128 + 128 + ...) / 255 gives 128 for 255.
                    ToolPngCase{"RgbaHalfOverBlack",
                                kPlain + "-alpha set -channel A -evaluate set 50.2% +channel",
                                "PNG32:",
                                RGB(0, 0, 0),
                                {{0, 0, 128}, {0, 128, 0}, {128, 0, 0}, {128, 128, 128}, {0, 0, 0}},
                                false}),
    [](const testing::TestParamInfo<ToolPngCase>& info) { return info.param.name; });

} // namespace

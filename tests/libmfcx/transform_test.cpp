// Copies, cut-outs, pasting, area-averaging shrink, quarter turns and the row flip.
#include <cstring>
#include <memory>
#include <random>

#include "tests/libmfcx/cldib_test_support.h"

using namespace cldib_test;

namespace {

std::unique_ptr<CLDIB> Patterned(int width, int height)
{
    auto picture = std::make_unique<CLDIB>();
    EXPECT_TRUE(picture->Create(width, height, 24));
    FillPattern(*picture);
    return picture;
}

void ExpectSamePicture(const CLDIB& a, const CLDIB& b)
{
    ASSERT_EQ(a.GetWidth(), b.GetWidth());
    ASSERT_EQ(a.GetHeight(), b.GetHeight());
    for (int y = 0; y < a.GetHeight(); ++y)
        for (int x = 0; x < a.GetWidth(); ++x)
            ASSERT_EQ(Rgb(a, x, y), Rgb(b, x, y)) << "pixel " << x << "," << y;
}

// ---- Clone and Crop ----

TEST(CldibClone, KeepsOrientationAndPixels)
{
    for (int height : {3, -3}) {
        auto source = Patterned(5, height);
        std::unique_ptr<CLDIB> copy(source->Clone());
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->GetHeader()->bmiHeader.biHeight, height);
        ExpectSamePicture(*source, *copy);
        EXPECT_NE(copy->GetBits(), source->GetBits());
    }
}

TEST(CldibClone, RefusesEmptyAndOtherDepths)
{
    EXPECT_EQ(CLDIB().Clone(), nullptr);
    CLDIB indexed;
    ASSERT_TRUE(indexed.Create(4, 4, 8));
    EXPECT_EQ(indexed.Clone(), nullptr);
    EXPECT_EQ(indexed.Crop(0, 0, 2, 2), nullptr);
    EXPECT_EQ(indexed.Shrink(2, 2), nullptr);
}

TEST(CldibCrop, CutsTheRectangleIntoABottomUpPicture)
{
    struct Case {
        int height; // of the source
        int x, y, width, rows;
    };
    const Case cases[] = {
        {6, 0, 0, 7, 6},  // whole bottom-up picture
        {-6, 0, 0, 7, 6}, // whole top-down picture gives a bottom-up copy of the same picture
        {6, 2, 1, 3, 4},
        {-6, 6, 5, 1, 1}, // the last pixel
    };
    for (const Case& c : cases) {
        auto source = Patterned(7, c.height);
        std::unique_ptr<CLDIB> cut(source->Crop(c.x, c.y, c.width, c.rows));
        ASSERT_NE(cut, nullptr);
        EXPECT_GT(cut->GetHeader()->bmiHeader.biHeight, 0);
        ASSERT_EQ(cut->GetWidth(), c.width);
        ASSERT_EQ(cut->GetHeight(), c.rows);
        for (int i = 0; i < c.rows; ++i)
            for (int j = 0; j < c.width; ++j)
                ASSERT_EQ(Rgb(*cut, j, i), PatternRgb(c.x + j, c.y + i)) << j << "," << i;
    }
}

// A rectangle that sticks out of the source (a skin strip shorter than its cells) reads black
// outside the source instead of reading past the pixel memory.
TEST(CldibCrop, PartOutsideTheSourceIsBlack)
{
    auto source = Patterned(4, 3);
    std::unique_ptr<CLDIB> cut(source->Crop(2, -1, 4, 5));
    ASSERT_NE(cut, nullptr);
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 4; ++j) {
            int sx = 2 + j, sy = -1 + i;
            bool inside = sx < 4 && sy >= 0 && sy < 3;
            ASSERT_EQ(Rgb(*cut, j, i), inside ? PatternRgb(sx, sy) : 0u) << j << "," << i;
        }
    EXPECT_EQ(source->Crop(0, 0, 0, 2), nullptr);
}

// ---- Paste ----

TEST(CldibPaste, FarEdgesDecide)
{
    struct Case {
        const char* name;
        int dx, dy, sx, sy, width, height;
        bool fits;
    };
    const Case cases[] = {
        {"last_cells", 8, 8, 0, 0, 2, 2, true},
        {"one_beyond_right_and_bottom", 9, 9, 0, 0, 2, 2, false},
        {"beyond_right_only", 9, 0, 0, 0, 2, 2, false},
        // The destination is taller, but the source rectangle reaches below the source's last row.
        {"source_rows_end", 0, 0, 0, 3, 2, 2, false},
        {"source_columns_end", 0, 0, 3, 0, 2, 2, false},
        {"whole_source", 3, 4, 0, 0, 4, 4, true},
        {"empty_rectangle", 10, 10, 4, 4, 0, 0, true},
        // Negative positions would address memory in front of a row.
        {"negative_destination", -1, 0, 0, 0, 2, 2, false},
        {"negative_source", 0, 0, 0, -1, 2, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CLDIB target;
        ASSERT_TRUE(target.Create(10, 10, 24));
        auto source = Patterned(4, -4);
        EXPECT_EQ(target.Paste(c.dx, c.dy, source.get(), c.sx, c.sy, c.width, c.height), c.fits);
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 10; ++x) {
                bool copied = c.fits && x >= c.dx && x < c.dx + c.width && y >= c.dy && y < c.dy + c.height;
                ASSERT_EQ(Rgb(target, x, y), copied ? PatternRgb(c.sx + x - c.dx, c.sy + y - c.dy) : 0u)
                    << x << "," << y;
            }
    }
}

TEST(CldibPaste, OtherDepthsCopyNothingButStillFit)
{
    CLDIB indexed;
    ASSERT_TRUE(indexed.Create(4, 4, 8));
    auto source = Patterned(2, 2);
    EXPECT_TRUE(indexed.Paste(0, 0, source.get(), 0, 0, 2, 2));
    for (DWORD i = 0; i < indexed.GetImageSize(); ++i)
        ASSERT_EQ(indexed.GetBits()[i], 0);
    EXPECT_FALSE(indexed.Paste(3, 3, source.get(), 0, 0, 2, 2));
    EXPECT_FALSE(indexed.Paste(0, 0, nullptr, 0, 0, 1, 1));
}

// ---- Shrink ----

// The mean of the source block of output pixel (X, Y): the source pixels with
// floor(x * NW / W) == X and floor(y * NH / H) == Y, truncated.
std::uint32_t BlockMean(const CLDIB& source, int newWidth, int newHeight, int X, int Y)
{
    std::uint64_t sum[3] = {}, count = 0;
    for (int y = 0; y < source.GetHeight(); ++y) {
        if (static_cast<std::int64_t>(y) * newHeight / source.GetHeight() != Y)
            continue;
        for (int x = 0; x < source.GetWidth(); ++x) {
            if (static_cast<std::int64_t>(x) * newWidth / source.GetWidth() != X)
                continue;
            RGBQUAD p = source.GetPixel(x, y);
            sum[0] += p.rgbRed, sum[1] += p.rgbGreen, sum[2] += p.rgbBlue;
            ++count;
        }
    }
    EXPECT_GT(count, 0u) << "output pixel " << X << "," << Y << " has no source pixels";
    if (count == 0)
        return 0xFFFFFFFF;
    return static_cast<std::uint32_t>(sum[0] / count << 16 | sum[1] / count << 8 | sum[2] / count);
}

TEST(CldibShrink, EveryOutputPixelIsTheTruncatedMeanOfItsBlock)
{
    struct Case {
        int width, height, newWidth, newHeight;
    };
    const Case cases[] = {
        {4, 4, 2, 2},      {6, 4, 6, 2},   // width unchanged: each output pixel averages two rows
        {6, 4, 3, 4},                      // height unchanged
        {5, 5, 2, 2},                      // blocks of 3 and 2
        {7, 3, 3, 2},      {13, 11, 1, 1}, // the whole picture in one pixel
        {100, 75, 64, 48}, {101, 37, 100, 36},
        {40, 600, 3, 2}, // blocks of 300 rows: more than 16-bit column sums hold
    };
    std::mt19937 random(7);
    for (const Case& c : cases) {
        for (int orientation : {1, -1}) {
            SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " -> " << c.newWidth << "x" << c.newHeight
                                            << (orientation < 0 ? " top-down" : ""));
            CLDIB source;
            ASSERT_TRUE(source.Create(c.width, orientation * c.height, 24));
            for (int y = 0; y < c.height; ++y)
                for (int x = 0; x < c.width; ++x)
                    source.SetPixel(x, y, random() & 0xFFFFFF);
            std::unique_ptr<CLDIB> small(source.Shrink(c.newWidth, c.newHeight));
            ASSERT_NE(small, nullptr);
            EXPECT_EQ(small->GetBitCount(), 24);
            ASSERT_EQ(small->GetWidth(), c.newWidth);
            ASSERT_EQ(small->GetHeight(), c.newHeight);
            for (int Y = 0; Y < c.newHeight; ++Y)
                for (int X = 0; X < c.newWidth; ++X)
                    ASSERT_EQ(Rgb(*small, X, Y), BlockMean(source, c.newWidth, c.newHeight, X, Y)) << X << "," << Y;
        }
    }
}

// 5 x 5 to 2 x 2: column 0 averages source columns 0 to 2 and column 1 columns 3 and 4, the same
// for rows. Distinct values per source pixel show which pixels went into which block.
TEST(CldibShrink, FiveByFiveBlocks)
{
    CLDIB source;
    ASSERT_TRUE(source.Create(5, 5, 24));
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x)
            source.SetPixelRGB(x, y, x * 10, y * 10, 0);
    std::unique_ptr<CLDIB> small(source.Shrink(2, 2));
    ASSERT_NE(small, nullptr);
    struct Expect {
        int X, Y, red, green;
    };
    const Expect blocks[] = {
        {0, 0, 10, 10}, // columns 0..2 mean 10, rows 0..2 mean 10
        {1, 0, 35, 10}, // columns 3..4 mean 35
        {0, 1, 10, 35},
        {1, 1, 35, 35},
    };
    for (const Expect& e : blocks) {
        int r, g, b;
        small->GetPixelRGB(e.X, e.Y, &r, &g, &b);
        EXPECT_EQ(r, e.red) << e.X << "," << e.Y;
        EXPECT_EQ(g, e.green) << e.X << "," << e.Y;
    }
}

TEST(CldibShrink, MeansTruncate)
{
    CLDIB source;
    ASSERT_TRUE(source.Create(4, 4, 24));
    // The top-left block holds 0, 0, 1, 1 in every channel: its mean 0.5 becomes 0.
    source.SetPixelRGB(0, 1, 1, 1, 1);
    source.SetPixelRGB(1, 1, 1, 1, 1);
    // The top-right block holds 255, 255, 255, 254: 254.75 becomes 254.
    source.SetPixelRGB(2, 0, 255, 255, 255);
    source.SetPixelRGB(3, 0, 255, 255, 255);
    source.SetPixelRGB(2, 1, 255, 255, 255);
    source.SetPixelRGB(3, 1, 254, 254, 254);
    std::unique_ptr<CLDIB> small(source.Shrink(2, 2));
    ASSERT_NE(small, nullptr);
    EXPECT_EQ(Rgb(*small, 0, 0), 0u);
    EXPECT_EQ(Rgb(*small, 1, 0), 0xFEFEFEu);
}

TEST(CldibShrink, SizesThatMakeNoSmallerPicture)
{
    for (int height : {4, -4}) {
        auto source = Patterned(6, height);
        EXPECT_EQ(source->Shrink(7, 4), nullptr);
        EXPECT_EQ(source->Shrink(6, 5), nullptr);
        EXPECT_EQ(source->Shrink(0, 2), nullptr);
        EXPECT_EQ(source->Shrink(3, -1), nullptr);
        // The same size is a copy that shows the same picture.
        std::unique_ptr<CLDIB> same(source->Shrink(6, 4));
        ASSERT_NE(same, nullptr);
        ExpectSamePicture(*source, *same);
    }
    EXPECT_EQ(CLDIB().Shrink(1, 1), nullptr);
}

// Pictures of the largest channel values, at each size where the shrink's sums must widen: blue
// and red 255, green 0, so that a sum that overflows its width shows in its own channel and a
// carry into the next channel shows in green. Every output pixel must keep those values.
TEST(CldibShrink, SumsAtTheEdgeOfEachWidthDoNotOverflow)
{
    struct Case {
        int width, height, newWidth, newHeight;
    };
    const Case cases[] = {
        {257, 1, 1, 1},     // 257 x 255: the most a block's sum holds in 16 bits
        {258, 1, 1, 1},     // one more pixel: the block's sum needs more than 16 bits
        {514, 1, 2, 1},     // two such blocks side by side: the first adds in the second's blue
        {3, 257, 1, 1},     // 257 rows: the most that 16-bit column sums hold
        {3, 258, 1, 1},     // one more row: the column sums need more than 16 bits
        {600, 40, 2, 3},    // few rows but wide blocks: 16-bit column sums, wider block sums
        {5000, 4000, 1, 1}, // the whole picture in one pixel: more than 32-bit sums hold
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " -> " << c.newWidth << "x" << c.newHeight);
        CLDIB source;
        ASSERT_TRUE(source.Create(c.width, c.height, 24));
        for (int y = 0; y < c.height; ++y) {
            BYTE* row = source.GetScanLine(y);
            for (int x = 0; x < c.width; ++x) {
                row[3 * x] = 255;     // blue
                row[3 * x + 1] = 0;   // green
                row[3 * x + 2] = 255; // red
            }
        }
        std::unique_ptr<CLDIB> small(source.Shrink(c.newWidth, c.newHeight));
        ASSERT_NE(small, nullptr);
        for (int Y = 0; Y < c.newHeight; ++Y)
            for (int X = 0; X < c.newWidth; ++X)
                ASSERT_EQ(Rgb(*small, X, Y), 0xFF00FFu) << X << "," << Y;
    }
}

// ---- Rotate and FlipVertical ----

TEST(CldibRotate, QuarterTurns)
{
    struct Case {
        int degrees;
        // Where source (x, y) of a W x H picture lands.
        int (*toX)(int x, int y, int w, int h);
        int (*toY)(int x, int y, int w, int h);
    };
    const Case cases[] = {
        {90, [](int, int y, int, int h) { return h - 1 - y; }, [](int x, int, int, int) { return x; }},
        {-90, [](int, int y, int, int) { return y; }, [](int x, int, int w, int) { return w - 1 - x; }},
    };
    for (const Case& c : cases) {
        for (int height : {2, -2}) {
            auto source = Patterned(3, height);
            std::unique_ptr<CLDIB> turned(source->Rotate(c.degrees));
            ASSERT_NE(turned, nullptr);
            ASSERT_EQ(turned->GetWidth(), 2);
            ASSERT_EQ(turned->GetHeight(), 3);
            EXPECT_GT(turned->GetHeader()->bmiHeader.biHeight, 0);
            for (int y = 0; y < 2; ++y)
                for (int x = 0; x < 3; ++x)
                    ASSERT_EQ(Rgb(*turned, c.toX(x, y, 3, 2), c.toY(x, y, 3, 2)), PatternRgb(x, y))
                        << c.degrees << " " << x << "," << y;
        }
    }
    // The corners the user sees: clockwise, the top-left goes to the top-right; counter-clockwise to
    // the bottom-left.
    auto source = Patterned(3, 2);
    std::unique_ptr<CLDIB> cw(source->Rotate(90)), ccw(source->Rotate(-90));
    EXPECT_EQ(Rgb(*cw, 1, 0), PatternRgb(0, 0));
    EXPECT_EQ(Rgb(*ccw, 0, 2), PatternRgb(0, 0));
}

TEST(CldibRotate, OtherAnglesAndDepths)
{
    auto source = Patterned(3, 2);
    for (int degrees : {0, 180, 270, -180, 45})
        EXPECT_EQ(source->Rotate(degrees), nullptr) << degrees;
    EXPECT_EQ(CLDIB().Rotate(90), nullptr);
    // Another depth turns into a black 24-bit picture of the turned size.
    CLDIB indexed;
    ASSERT_TRUE(indexed.Create(3, 2, 8));
    std::memset(indexed.GetBits(), 9, indexed.GetImageSize());
    std::unique_ptr<CLDIB> turned(indexed.Rotate(-90));
    ASSERT_NE(turned, nullptr);
    EXPECT_EQ(turned->GetBitCount(), 24);
    EXPECT_EQ(turned->GetWidth(), 2);
    EXPECT_EQ(turned->GetHeight(), 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 2; ++x)
            EXPECT_EQ(Rgb(*turned, x, y), 0u);
}

TEST(CldibFlipVertical, ChangesStorageNotPicture)
{
    for (int height : {5, -5, 4, 1}) {
        auto picture = Patterned(3, height);
        const BYTE* firstRowBefore = picture->GetScanLine(0);
        picture->FlipVertical();
        EXPECT_EQ(picture->GetHeader()->bmiHeader.biHeight, -height);
        for (int y = 0; y < picture->GetHeight(); ++y)
            for (int x = 0; x < 3; ++x)
                ASSERT_EQ(Rgb(*picture, x, y), PatternRgb(x, y)) << height << " " << x << "," << y;
        if (height != 1) {
            EXPECT_NE(picture->GetScanLine(0), firstRowBefore);
        }
    }
    CLDIB empty;
    platform::ClearRecordedMessageBoxes();
    empty.FlipVertical();
    EXPECT_FALSE(empty.IsValid());
    EXPECT_EQ(RecordedTexts(), std::vector<std::wstring>{AssertionText(873)});
}

} // namespace

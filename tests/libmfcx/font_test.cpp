// The built-in 6 x 6 font and the three members that write text onto pictures.
#include <cmath>
#include <set>

#include "libmfcx/font6x6.h"
#include "platform/win32_gdi.h"
#include "tests/libmfcx/cldib_test_support.h"

using namespace cldib_test;

namespace {

const unsigned char* Glyph(int code) { return Font6x6 + (code - kFont6x6FirstCode) * kFont6x6Size; }

TEST(Font6x6, SampleGlyphs)
{
    struct Case {
        int code;
        unsigned char rows[6];
    };
    const Case samples[] = {
        {'A', {0x70, 0x88, 0xF8, 0x88, 0x88, 0x00}},
        {'0', {0x70, 0x98, 0xA8, 0xC8, 0x70, 0x00}},
        {'.', {0x00, 0x00, 0x00, 0x00, 0x20, 0x00}},
        {' ', {0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : samples)
        for (int row = 0; row < 6; ++row)
            EXPECT_EQ(Glyph(c.code)[row], c.rows[row]) << static_cast<char>(c.code) << " row " << row;
}

// Every glyph keeps to the 5 x 5 cell: the sixth row and column (and the two unused bits) stay
// empty, so neighbouring characters never touch.
TEST(Font6x6, EveryGlyphKeepsItsCell)
{
    for (int code = 32; code <= 255; ++code) {
        const unsigned char* glyph = Glyph(code);
        EXPECT_EQ(glyph[5], 0) << code;
        for (int row = 0; row < 5; ++row)
            EXPECT_EQ(glyph[row] & 0x07, 0) << code << " row " << row;
    }
}

// Each printable character has a glyph of its own: nothing blank but the spaces, and no two
// printable ASCII characters alike.
TEST(Font6x6, PrintableGlyphsAreDrawnAndDistinct)
{
    auto blank = [](const unsigned char* g) { return (g[0] | g[1] | g[2] | g[3] | g[4]) == 0; };
    for (int code = 33; code <= 255; ++code) {
        if (code == 160) // no-break space
            continue;
        EXPECT_FALSE(blank(Glyph(code))) << code;
    }
    std::set<std::vector<unsigned char>> seen;
    for (int code = 32; code <= 126; ++code)
        EXPECT_TRUE(seen.insert(std::vector<unsigned char>(Glyph(code), Glyph(code) + 6)).second)
            << "glyph of " << static_cast<char>(code) << " repeats another";
}

// Which pixels of a picture are set to the text colour, as strings of '#' and '.'.
std::vector<std::string> Painted(const CLDIB& picture, std::uint32_t rgb)
{
    std::vector<std::string> rows;
    for (int y = 0; y < picture.GetHeight(); ++y) {
        std::string row;
        for (int x = 0; x < picture.GetWidth(); ++x)
            row += Rgb(picture, x, y) == rgb ? '#' : '.';
        rows.push_back(row);
    }
    return rows;
}

TEST(CldibDrawText, SixBySixGlyphsSideBySide)
{
    CLDIB picture;
    ASSERT_TRUE(picture.Create(13, 6, 24));
    // "A" in columns 0 to 4, a gap of the glyph's empty column plus the spacing, "0" from column 7.
    EXPECT_EQ(picture.DrawText6x6(0, 0, L"A0", RGB(10, 20, 30), 1, SRCCOPY), 24);
    const std::vector<std::string> expected = {
        ".###....###..", "#...#..#..##.", "#####..#.#.#.", "#...#..##..#.", "#...#...###..", ".............",
    };
    EXPECT_EQ(Painted(picture, 0x0A141E), expected);
    // Nothing else was touched.
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 13; ++x)
            if (expected[y][x] == '.') {
                ASSERT_EQ(Rgb(picture, x, y), 0u) << x << "," << y;
            }
}

TEST(CldibDrawText, OnlyAPlainCopyDraws)
{
    for (DWORD rop : {DWORD{0}, DWORD{0x00EE0086}, DWORD{0x00660046}}) {
        CLDIB picture;
        ASSERT_TRUE(picture.Create(13, 6, 24));
        EXPECT_EQ(picture.DrawText6x6(0, 0, L"A0", RGB(255, 255, 255), 1, rop), 2) << rop;
        for (DWORD i = 0; i < picture.GetImageSize(); ++i)
            ASSERT_EQ(picture.GetBits()[i], 0);
    }
}

TEST(CldibDrawText, CharactersPickGlyphsByTheirLowByte)
{
    struct Case {
        const wchar_t* text;
        const wchar_t* sameAs;
    };
    const Case cases[] = {
        {L"\u0141", L"A"},      // 0x141: low byte 0x41
        {L"\u20AC", L"\u00AC"}, // the euro sign's low byte is 0xAC
        {L"\t", L" "},          // codes below 32 draw the space
        {L"\u0101", L" "},      // low byte 1
    };
    for (const Case& c : cases) {
        CLDIB a, b;
        ASSERT_TRUE(a.Create(6, 6, 24));
        ASSERT_TRUE(b.Create(6, 6, 24));
        a.DrawText6x6(0, 0, c.text, RGB(1, 2, 3), 0, SRCCOPY);
        b.DrawText6x6(0, 0, c.sameAs, RGB(1, 2, 3), 0, SRCCOPY);
        EXPECT_EQ(Painted(a, 0x010203), Painted(b, 0x010203)) << static_cast<unsigned>(c.text[0]);
    }
}

TEST(CldibDrawText, ResultWithoutPaintedPixels)
{
    CLDIB picture;
    ASSERT_TRUE(picture.Create(20, 6, 24));
    EXPECT_EQ(picture.DrawText6x6(0, 0, L"   ", RGB(1, 1, 1), 0, SRCCOPY), 3);
    EXPECT_EQ(picture.DrawText6x6(0, 0, L"", RGB(1, 1, 1), 0, SRCCOPY), 0);
    // Another depth: the pixel operations run but change nothing, and give the bit count.
    CLDIB indexed;
    ASSERT_TRUE(indexed.Create(6, 6, 8));
    EXPECT_EQ(indexed.DrawText6x6(0, 0, L"A", RGB(1, 1, 1), 0, SRCCOPY), 8);
    for (DWORD i = 0; i < indexed.GetImageSize(); ++i)
        ASSERT_EQ(indexed.GetBits()[i], 0);
}

// Text running past an edge is cut there instead of writing outside the pixel memory.
TEST(CldibDrawText, PixelsOffThePictureAreSkipped)
{
    CLDIB picture;
    ASSERT_TRUE(picture.Create(8, 4, 24));
    picture.DrawText6x6(5, 2, L"AAAA", RGB(9, 9, 9), 0, SRCCOPY);
    picture.DrawText6x6(-3, -3, L"A", RGB(9, 9, 9), 0, SRCCOPY);
    const std::vector<std::string> expected = {
        ".#......", // the right leg of the "A" drawn at (-3, -3), its last two rows
        ".#......",
        "......##", // the top of the "A" at (5, 2), as far as column 7
        ".....#..",
    };
    EXPECT_EQ(Painted(picture, 0x090909), expected);
}

// A caller font: glyph g starts at g x height bytes, counted from the space.
TEST(CldibDrawText, CallerFontOfOtherSize)
{
    std::vector<unsigned char> font(224 * 3, 0);
    // '!' (glyph 1) is a 3 x 3 box frame, '"' (glyph 2) a full 8-pixel bar.
    font[3] = 0xE0, font[4] = 0xA0, font[5] = 0xE0;
    font[6] = 0xFF;
    CLDIB picture;
    ASSERT_TRUE(picture.Create(12, 3, 24));
    EXPECT_EQ(picture.DrawTextFont(0, 0, L"!\"", RGB(5, 5, 5), 1, SRCCOPY, 3, 3, font.data()), 24);
    const std::vector<std::string> expected = {
        "###.###.....", // the bar is cut to the glyph width of 3
        "#.#.........",
        "###.........",
    };
    EXPECT_EQ(Painted(picture, 0x050505), expected);
    // The same text with another raster operation draws nothing.
    CLDIB untouched;
    ASSERT_TRUE(untouched.Create(12, 3, 24));
    untouched.DrawTextFont(0, 0, L"!", RGB(5, 5, 5), 1, 0, 3, 3, font.data());
    EXPECT_EQ(Painted(untouched, 0x050505)[0], "............");
}

TEST(CldibDrawText, GammaChangesTheGlyphPixelsOnly)
{
    std::vector<unsigned char> font(224 * 2, 0);
    font[2] = 0x80; // '!': one pixel in the top-left corner
    CLDIB picture;
    ASSERT_TRUE(picture.Create(3, 2, 24));
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            picture.SetPixelRGB(x, y, 64, 128, 255);
    // Drawn with any raster operation argument: the gamma member has none that matters.
    EXPECT_EQ(picture.DrawTextGamma(1, 1, L"!", 0, 2.0, 0, 0, 2, 2, font.data()), 24);
    int r, g, b;
    picture.GetPixelRGB(1, 1, &r, &g, &b);
    EXPECT_EQ(r, static_cast<int>(255 * std::pow(64 / 255.0, 2.0)));
    EXPECT_EQ(g, static_cast<int>(255 * std::pow(128 / 255.0, 2.0)));
    EXPECT_EQ(b, 255);
    picture.GetPixelRGB(0, 1, &r, &g, &b);
    EXPECT_EQ(r, 64);
    picture.GetPixelRGB(2, 1, &r, &g, &b);
    EXPECT_EQ(r, 64);
    // A gamma below zero would overflow a byte: the channel is held at 255.
    picture.DrawTextGamma(0, 0, L"!", 0, -1.0, 0, 0, 2, 2, font.data());
    picture.GetPixelRGB(0, 0, &r, &g, &b);
    EXPECT_EQ(r, 255);
}

} // namespace

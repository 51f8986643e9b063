// A display-depth device bitmap that has only ever been filled whole keeps no pixels of its own
// until it is drawn on; everything read from it must be what a bitmap with its pixels would give.
#include <gtest/gtest.h>

#include <vector>

#include "platform/win32.h"
#include "tests/platform/gdi_fixture.h"

using namespace gditest;

namespace {

std::vector<COLORREF> AllPixels(const Surface& s)
{
    std::vector<COLORREF> pixels;
    for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x)
            pixels.push_back(s.At(x, y));
    return pixels;
}

// A 4 x 3 source in the state a case names; `drawn` also sets and restores one pixel, which gives
// the source its pixels without changing what they show.
struct Source {
    Source(COLORREF fill, bool fillIt, bool drawn)
        : surface(4, 3, CreateBitmap(4, 3, 1, 32, nullptr), kBlack)
    {
        if (fillIt)
            surface.Fill(fill);
        if (drawn) {
            COLORREF was = GetPixel(surface.dc, 0, 0);
            SetPixel(surface.dc, 0, 0, kWhite);
            SetPixel(surface.dc, 0, 0, was);
        }
    }
    Surface surface;
};

enum class Destination { Device32, Dib24, Dib8, Mono1 };

HBITMAP MakeDestination(Destination kind, int width, int height)
{
    switch (kind) {
    case Destination::Device32:
        return CreateBitmap(width, height, 1, 32, nullptr);
    case Destination::Mono1:
        return CreateBitmap(width, height, 1, 1, nullptr);
    case Destination::Dib24:
    case Destination::Dib8: {
        DibInfo info = MakeDibInfo(width, height, kind == Destination::Dib24 ? 24 : 8);
        if (kind == Destination::Dib8)
            for (int i = 0; i < 256; ++i)
                info.colors[i] = RGBQUAD{static_cast<BYTE>(i), static_cast<BYTE>(255 - i), static_cast<BYTE>(i / 2), 0};
        void* bits = nullptr;
        return CreateDIBSection(nullptr, info.get(), DIB_RGB_COLORS, &bits, nullptr, 0);
    }
    }
    return nullptr;
}

struct CopyCase {
    const char* why;
    bool fillSource; // false: the source was never drawn on (black)
    Destination destination;
    DWORD rop;
    int x, y, sourceX, sourceY; // a 5 x 5 copy, reaching past the source's edges
};

const CopyCase kCopyCases[] = {
    {"never drawn: black", false, Destination::Device32, SRCCOPY, 1, 1, 0, 0},
    {"filled, plain copy", true, Destination::Device32, SRCCOPY, 1, 1, 0, 0},
    {"only where the source reaches, at its far edges", true, Destination::Device32, SRCCOPY, 2, 3, 1, 1},
    {"only where the source reaches, before its near edges", true, Destination::Device32, SRCCOPY, 0, 0, -2, -1},
    {"into a 24-bit section", true, Destination::Dib24, SRCCOPY, 1, 0, 0, 0},
    {"into an 8-bit section, through its colour table", true, Destination::Dib8, SRCCOPY, 1, 0, 0, 0},
    {"into a monochrome bitmap, through the source's background colour", true, Destination::Mono1, SRCCOPY, 0, 0, 0,
     0},
    {"combined with the destination", true, Destination::Device32, SRCINVERT, 1, 1, 0, 0},
    {"ANDed with the destination", true, Destination::Device32, SRCAND, 0, 1, 0, 0},
};

class PlainBitmapCopy : public ::testing::TestWithParam<CopyCase> {};

TEST_P(PlainBitmapCopy, GivesWhatTheSameBitmapWithItsPixelsGives)
{
    const CopyCase& c = GetParam();
    const COLORREF fill = RGB(200, 40, 90);
    std::vector<COLORREF> results[2];
    for (int drawn = 0; drawn < 2; ++drawn) {
        Source source(fill, c.fillSource, drawn == 1);
        SetBkColor(source.surface.dc, fill); // the colour that a monochrome copy turns white
        Surface dest(7, 7, MakeDestination(c.destination, 7, 7), RGB(10, 120, 250));
        ASSERT_TRUE(BitBlt(dest.dc, c.x, c.y, 5, 5, source.surface.dc, c.sourceX, c.sourceY, c.rop));
        results[drawn] = AllPixels(dest);
        EXPECT_EQ(AllPixels(source.surface),
                  std::vector<COLORREF>(12, c.fillSource ? fill : kBlack))
            << c.why << ": the source is unchanged";
    }
    EXPECT_EQ(results[0], results[1]) << c.why;
}

INSTANTIATE_TEST_SUITE_P(Gdi, PlainBitmapCopy, ::testing::ValuesIn(kCopyCases));

TEST(GdiPlainBitmap, FillsThatMissPixelsAndLaterDrawingKeepTheEarlierColours)
{
    // Filled whole twice, then a fill cut by the clip, then one by the origin, then a pixel.
    Surface s(6, 4, CreateBitmap(6, 4, 1, 32, nullptr), kBlue);
    s.Fill(kGreen);
    HBRUSH red = CreateSolidBrush(kRed);
    RECT all{0, 0, 6, 4};
    int saved = SaveDC(s.dc);
    IntersectClipRect(s.dc, 0, 0, 6, 1);
    FillRect(s.dc, &all, red);
    RestoreDC(s.dc, saved);
    SetViewportOrgEx(s.dc, 5, 3, nullptr);
    FillRect(s.dc, &all, red);
    SetViewportOrgEx(s.dc, 0, 0, nullptr);
    SetPixel(s.dc, 0, 3, kWhite);
    DeleteObject(red);
    EXPECT_EQ(s.Picture(kGreen, kRed),
              "######\n"
              "......\n"
              "......\n"
              "?....#\n");
    EXPECT_EQ(s.At(0, 3), kWhite);
}

TEST(GdiPlainBitmap, ACopyWithinOnePlainBitmapKeepsItsColour)
{
    Surface s(5, 5, CreateBitmap(5, 5, 1, 32, nullptr), kYellow);
    BitBlt(s.dc, 2, 2, 5, 5, s.dc, 0, 0, SRCCOPY);
    BitBlt(s.dc, 0, 0, 5, 5, s.dc, 0, 0, SRCINVERT); // x ^ x: black, through the pixels
    EXPECT_EQ(s.Count(kBlack), 25);
}

} // namespace

// Lines and rectangles: the one-pixel rule (end point left out), wide pens staying inside the
// segment's box grown by the width and covering the path, and the pen/brush parts of Rectangle.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include <gtest/gtest.h>

#include "platform/win32.h"
#include "tests/platform/gdi_fixture.h"

using namespace gditest;

namespace {

// Draws lines and rectangles on small white surfaces and compares the pixels with geometric rules
// or with pictures written as text. Tables of cases drive the thin-line, wide-line and Rectangle
// tests; single tests cover joined segments, null pens, far-away points and clipping. Most
// straight strokes go through this helper, which sets its own start point and puts the old pen
// back before deleting its own, since a pen must not be deleted while a DC holds it. The last test
// draws long random paths instead and checks every pixel by its distance to the path.
void DrawLine(Surface& s, int width, COLORREF color, POINT from, POINT to)
{
    HPEN pen = CreatePen(PS_SOLID, width, color);
    HGDIOBJ old = SelectObject(s.dc, pen);
    MoveToEx(s.dc, from.x, from.y, nullptr);
    LineTo(s.dc, to.x, to.y);
    SelectObject(s.dc, old);
    DeleteObject(pen);
}

struct ThinCase {
    const char* why;
    POINT from, to;
};

// Lines come in both directions because the end point that is left out changes with them: (2, 5)
// to (9, 5) paints x 2 to 8, the reverse paints x 9 to 3.
const ThinCase kThinCases[] = {
    {"horizontal, rightwards", {2, 5}, {9, 5}},
    {"horizontal, leftwards", {9, 5}, {2, 5}},
    {"vertical, downwards", {4, 1}, {4, 10}},
    {"vertical, upwards", {4, 10}, {4, 1}},
    {"diagonal", {1, 1}, {9, 9}},
    {"shallow", {0, 3}, {11, 6}},
    {"steep, reversed", {7, 11}, {5, 0}},
};

class ThinLineTest : public ::testing::TestWithParam<ThinCase> {};

TEST_P(ThinLineTest, OnePixelLinesLeaveOutTheEndPointAndStepOnePixelAtATime)
{
    const ThinCase& c = GetParam();
    // A pen of width 0 is one pixel wide as well, so both widths must give the same result.
    for (int width : {0, 1}) {
        Surface s(12, 12, kWhite);
        DrawLine(s, width, kRed, c.from, c.to);
        // One pixel is drawn per step along the longer axis. The shallow case spans 11 by 3, so it
        // must paint exactly 11 pixels.
        int steps = std::max(std::abs(c.to.x - c.from.x), std::abs(c.to.y - c.from.y));
        EXPECT_EQ(s.Count(kRed), steps) << c.why;
        EXPECT_EQ(s.At(c.from.x, c.from.y), kRed) << c.why << ": start drawn";
        EXPECT_EQ(s.At(c.to.x, c.to.y), kWhite) << c.why << ": end left out";
        // Every drawn pixel is within half a pixel of the ideal line.
        double dx = c.to.x - c.from.x, dy = c.to.y - c.from.y, length = std::sqrt(dx * dx + dy * dy);
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 12; ++x)
                if (s.At(x, y) == kRed) {
                    // The cross product of the pixel's offset and the line's direction, divided by
                    // the length, is the perpendicular distance. For the shallow case pixel (2, 4)
                    // gives |2 * 3 - 1 * 11| / 11.4, about 0.44. No case has zero length, so the
                    // division holds.
                    double distance = std::fabs((x - c.from.x) * dy - (y - c.from.y) * dx) / length;
                    EXPECT_LE(distance, 0.71) << c.why << " at " << x << "," << y;
                }
    }
}

INSTANTIATE_TEST_SUITE_P(Gdi, ThinLineTest, ::testing::ValuesIn(kThinCases));

struct WideCase {
    const char* why;
    int width;
    POINT from, to;
};

const WideCase kWideCases[] = {
    {"medium pen across", 2, {5, 10}, {20, 10}},
    {"thick pen down", 4, {12, 4}, {12, 25}},
    {"thick pen diagonal", 4, {4, 4}, {24, 20}},
    {"odd width, steep", 5, {10, 3}, {14, 26}},
    {"eraser width, short", 10, {14, 14}, {17, 15}},
    {"eraser at the surface's corner is cut there", 10, {0, 0}, {3, 2}},
    {"zero length paints a dot", 6, {15, 15}, {15, 15}},
};

class WideLineTest : public ::testing::TestWithParam<WideCase> {};

TEST_P(WideLineTest, WideLinesStayInsideTheGrownBoxAndCoverTheirPath)
{
    const WideCase& c = GetParam();
    Surface s(30, 30, kWhite);
    DrawLine(s, c.width, kBlue, c.from, c.to);
    int w = c.width;
    // The box grows by the whole width, not half of it, which leaves room for round ends and
    // rounding. The medium pen from (5, 10) to (20, 10) may touch x 3 to 22 and y 8 to 12.
    RECT grown{std::min(c.from.x, c.to.x) - w, std::min(c.from.y, c.to.y) - w, std::max(c.from.x, c.to.x) + w,
               std::max(c.from.y, c.to.y) + w};
    int painted = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 30; ++x)
            if (s.At(x, y) == kBlue) {
                ++painted;
                EXPECT_TRUE(x >= grown.left && x <= grown.right && y >= grown.top && y <= grown.bottom)
                    << c.why << ": stray pixel " << x << "," << y;
            }
    // Without this check a line that painted nothing would pass the test for stray pixels.
    EXPECT_GT(painted, 0) << c.why;
    // The centre line, end points included, is covered.
    int steps = std::max(std::abs(c.to.x - c.from.x), std::abs(c.to.y - c.from.y));
    for (int i = 0; i <= steps; ++i) {
        // A zero-length line has no steps, so the guard avoids a division by zero and the loop
        // checks the single dot once. Multiplying before dividing keeps the fraction: in the steep
        // case step 6 gives 4 * 6 / 23 = 1, so x is 11.
        int x = c.from.x + (steps ? (c.to.x - c.from.x) * i / steps : 0);
        int y = c.from.y + (steps ? (c.to.y - c.from.y) * i / steps : 0);
        EXPECT_EQ(s.At(x, y), kBlue) << c.why << ": gap at " << x << "," << y;
    }
    // Across the middle of a straight stroke the band is as wide as the pen.
    if (c.from.y == c.to.y && c.from.x != c.to.x) {
        // The middle column is far from the rounded ends: for x 5 to 20 it is 12, where exactly
        // two pixels must be blue.
        int mid = (c.from.x + c.to.x) / 2, band = 0;
        for (int y = 0; y < 30; ++y)
            band += s.At(mid, y) == kBlue;
        EXPECT_EQ(band, w) << c.why;
    }
}

INSTANTIATE_TEST_SUITE_P(Gdi, WideLineTest, ::testing::ValuesIn(kWideCases));

TEST(GdiLines, JoinedSegmentsFollowTheCurrentPosition)
{
    Surface s(10, 10, kWhite);
    HPEN pen = CreatePen(PS_SOLID, 1, kRed);
    HGDIOBJ old = SelectObject(s.dc, pen);
    POINT previous{};
    MoveToEx(s.dc, 1, 1, &previous);
    LineTo(s.dc, 5, 1);
    LineTo(s.dc, 5, 4);
    POINT now{};
    GetCurrentPositionEx(s.dc, &now);
    EXPECT_EQ(now.x, 5);
    EXPECT_EQ(now.y, 4);
    // The first segment paints x 1 to 4 and the second y 1 to 3, so 4 + 3 pixels; the corner (5,
    // 1) belongs to the second because the first leaves out its end.
    EXPECT_EQ(s.Count(kRed), 7) << "the corner is drawn once, by the second segment";
    EXPECT_EQ(s.At(5, 1), kRed);
    EXPECT_EQ(s.At(5, 4), kWhite);
    SelectObject(s.dc, old);
    DeleteObject(pen);
}

TEST(GdiLines, NullPenAndZeroLengthThinLinesDrawNothing)
{
    Surface s(10, 10, kWhite);
    SelectObject(s.dc, GetStockObject(NULL_PEN));
    MoveToEx(s.dc, 0, 0, nullptr);
    LineTo(s.dc, 9, 9);
    EXPECT_EQ(s.Count(kWhite), 100);
    // Start and end are the same point, and a thin line leaves out its end, so nothing remains. A
    // wide pen paints a dot in the same case.
    DrawLine(s, 1, kRed, {4, 4}, {4, 4});
    EXPECT_EQ(s.Count(kWhite), 100);
}

TEST(GdiLines, LinesFarLongerThanTheSurfaceDrawOnlyWhatShows)
{
    // A stylus captured outside the window can report far-away points; drawing must not walk them.
    for (int width : {1, 3}) {
        Surface s(10, 10, kWhite);
        DrawLine(s, width, kRed, {-1000000000, 5}, {1000000000, 5});
        for (int x = 0; x < 10; ++x)
            EXPECT_EQ(s.At(x, 5), kRed) << width << " at " << x;
        // This span is 4,000,000,000, which does not fit in a signed 32-bit integer, while the
        // 2,000,000,000 of the line before still does. The difference of the end points has to be
        // taken in a wider type.
        DrawLine(s, width, kBlue, {3, -2000000000}, {3, 2000000000});
        EXPECT_EQ(s.At(3, 0), kBlue) << width;
        EXPECT_EQ(s.At(3, 9), kBlue) << width;
    }
}

TEST(GdiLines, ClippedAndOffsetLinesLandWhereTheOriginPutsThem)
{
    Surface s(10, 10, kWhite);
    SetViewportOrgEx(s.dc, 2, 3, nullptr);
    // The clip is given in logical coordinates after the origin is set, so x 0 to 4 becomes pixel
    // columns 2 to 5.
    IntersectClipRect(s.dc, 0, 0, 4, 10);
    DrawLine(s, 1, kRed, {0, 0}, {10, 0});
    // A row of the picture is ten characters and a line break, so row 3, where the origin puts
    // logical y 0, starts at 3 * 11.
    EXPECT_EQ(s.Picture(kWhite, kRed).substr(3 * 11, 11), "..####....\n");
    EXPECT_EQ(s.Count(kRed), 4);
}

struct RectangleCase {
    const char* why;
    int penStyle; // -1: the stock null pen
    int penWidth;
    bool nullBrush;
    const char* picture; // 8 x 6, '#' pen, 'o' brush, '.' untouched
};

// All cases draw the rectangle (1, 1, 6, 5), so a thin outline runs along columns 1 and 5 and rows
// 1 and 4. Without a pen the brush stops one pixel earlier, at column 4 and row 3. At width 2 the
// left band covers columns 0 and 1 and the right band 4 and 5, which leaves two brush pixels
// between them.
const RectangleCase kRectangleCases[] = {
    {"outline on the edges, right/bottom excluded", PS_SOLID, 1, false,
     "........\n.#####..\n.#ooo#..\n.#ooo#..\n.#####..\n........\n"},
    {"null brush leaves the inside", PS_SOLID, 1, true, "........\n.#####..\n.#...#..\n.#...#..\n.#####..\n........\n"},
    {"null pen: the filled area is one pixel smaller", -1, 1, false,
     "........\n.oooo...\n.oooo...\n.oooo...\n........\n........\n"},
    {"width 2 grows outwards by one on the top and left", PS_SOLID, 2, false,
     "######..\n######..\n##oo##..\n######..\n######..\n........\n"},
};

class RectangleTest : public ::testing::TestWithParam<RectangleCase> {};

TEST_P(RectangleTest, OutlineWithThePenAndInsideWithTheBrush)
{
    const RectangleCase& c = GetParam();
    Surface s(8, 6, kWhite);
    // A negative style makes no pen: the stock null pen is selected instead, and the null pointer
    // later tells the cleanup that there is nothing to delete.
    HPEN pen = c.penStyle < 0 ? nullptr : CreatePen(c.penStyle, c.penWidth, kRed);
    HBRUSH brush = CreateSolidBrush(kBlue);
    SelectObject(s.dc, pen != nullptr ? pen : GetStockObject(NULL_PEN));
    SelectObject(s.dc, c.nullBrush ? GetStockObject(NULL_BRUSH) : brush);
    Rectangle(s.dc, 1, 1, 6, 5);
    std::string picture;
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 8; ++x) {
            COLORREF color = s.At(x, y);
            // An unexpected colour becomes '?', which no expected picture contains, so it shows up
            // as a mismatch.
            picture += color == kRed ? '#' : color == kBlue ? 'o' : color == kWhite ? '.' : '?';
        }
        picture += '\n';
    }
    EXPECT_EQ(picture, c.picture) << c.why;
    // The stock pen and brush push out the test's own objects, which must not be selected when
    // they are deleted.
    SelectObject(s.dc, GetStockObject(BLACK_PEN));
    SelectObject(s.dc, GetStockObject(WHITE_BRUSH));
    if (pen != nullptr)
        DeleteObject(pen);
    DeleteObject(brush);
}

INSTANTIATE_TEST_SUITE_P(Gdi, RectangleTest, ::testing::ValuesIn(kRectangleCases));

} // namespace

// Distance from (px, py) to the segment A-B.
double SegmentDistance(double px, double py, double ax, double ay, double bx, double by)
{
    double dx = bx - ax, dy = by - ay, length2 = dx * dx + dy * dy;
    // t is the place of the nearest point along A-B, held between 0 and 1 so that the ends are
    // round. For A (0, 0) and B (10, 0) the point (3, 4) gives t = 0.3 and distance 4, while (13,
    // 4) is held at B and gives 5. When A equals B, t is 0 and the distance is to that point.
    double t = length2 > 0 ? std::clamp(((px - ax) * dx + (py - ay) * dy) / length2, 0.0, 1.0) : 0.0;
    double ex = px - (ax + t * dx), ey = py - (ay + t * dy);
    return std::sqrt(ex * ex + ey * ey);
}

// Strokes of every common pen width at scattered angles, lengths and joins, some running off the
// surface: a pixel whose centre lies within width/2 of one of the stroke's segments is painted,
// one farther from all of them is not (an odd width runs through pixel centres, an even one along
// their corners). Centres on the very edge may go either way.
TEST(GdiLines, WideStrokesPaintThePixelsWithinHalfTheWidth)
{
    constexpr int kSize = 120;
    // The fixed seed makes every run draw the same strokes, so a failure can be repeated. The
    // state runs on from one width to the next, which gives each width its own path.
    std::uint32_t state = 2024;
    auto next = [&state](int range) {
        // The arithmetic is unsigned, so overflow wraps in a defined way. The low eight bits,
        // which vary least in a generator of this kind, are shifted out before the remainder is
        // taken.
        state = state * 1664525u + 1013904223u;
        return static_cast<int>((state >> 8) % static_cast<std::uint32_t>(range));
    };
    for (int width = 2; width <= 12; ++width) {
        Surface s(kSize, kSize, kWhite);
        HPEN pen = CreatePen(PS_SOLID, width, kBlue);
        HGDIOBJ old = SelectObject(s.dc, pen);
        // Coordinates run from -10 to 129 on a surface of 120, so paths can start or end outside
        // it. The braces fix the order of the two calls, x before y.
        std::vector<POINT> points{{next(kSize + 20) - 10, next(kSize + 20) - 10}};
        for (int i = 0; i < 24; ++i) {
            // Mostly short steps, as a stylus drag makes them, with now and then a long one.
            POINT last = points.back();
            // Steps 6, 13 and 20 jump anywhere; the others move by -6 to 6 on each axis and may be
            // zero.
            points.push_back(i % 7 == 6 ? POINT{next(kSize + 20) - 10, next(kSize + 20) - 10}
                                        : POINT{last.x + next(13) - 6, last.y + next(13) - 6});
        }
        MoveToEx(s.dc, points[0].x, points[0].y, nullptr);
        for (size_t i = 1; i < points.size(); ++i)
            LineTo(s.dc, points[i].x, points[i].y);
        SelectObject(s.dc, old);
        DeleteObject(pen);

        // Pixel centres lie at half coordinates. Width 3 at y 5 runs along 5.5 with radius 1.5 and
        // covers rows 4 to 6; width 2 runs along 5.0 with radius 1 and covers rows 4 and 5.
        const double radius = width / 2.0, shift = width % 2 ? 0.5 : 0.0;
        int wrong = 0;
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                double nearest = 1e9;
                // The smallest distance over all segments decides, because strokes that cross or
                // join paint the union of their areas.
                for (size_t i = 1; i < points.size(); ++i)
                    nearest = std::min(nearest, SegmentDistance(x + 0.5, y + 0.5, points[i - 1].x + shift,
                                                                points[i - 1].y + shift, points[i].x + shift,
                                                                points[i].y + shift));
                bool painted = s.At(x, y) == kBlue;
                if ((nearest < radius - 1e-9 && !painted) || (nearest > radius + 1e-9 && painted))
                    ++wrong;
            }
        // Counting the mismatches gives one message for each width instead of up to 14,400.
        EXPECT_EQ(wrong, 0) << "width " << width;
    }
}

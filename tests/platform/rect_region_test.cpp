// The shared rectangle arithmetic: splitting a rectangle around a cut, and the regions the window
// manager and the GDI build from it.
#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "platform/gdi/device_context.h"
#include "platform/geometry/rect_region.h"

namespace {

using platform::RectRegion;
using Pixels = std::set<std::pair<int, int>>;

Pixels PixelsOf(const std::vector<RECT>& rects, bool* overlapping = nullptr)
{
    Pixels pixels;
    for (const RECT& r : rects)
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                if (!pixels.insert({x, y}).second && overlapping)
                    *overlapping = true;
    return pixels;
}

// Every cut of a small grid against a fixed rectangle: the pieces cover exactly the rectangle
// without the cut, never overlap, are never empty, and the window manager's region and the GDI's
// clip lists split the same way.
TEST(RectRegion, DifferenceCoversExactlyWhatTheCutLeaves)
{
    const RECT r{1, 1, 5, 4};
    const Pixels whole = PixelsOf({r});
    for (int left = 0; left <= 6; ++left)
        for (int right = left; right <= 6; ++right)
            for (int top = 0; top <= 5; ++top)
                for (int bottom = top; bottom <= 5; ++bottom) {
                    const RECT cut{left, top, right, bottom};
                    SCOPED_TRACE(testing::Message() << left << "," << top << "," << right << "," << bottom);
                    std::vector<RECT> pieces;
                    platform::AppendRectDifference(r, cut, pieces);
                    bool overlapping = false;
                    Pixels expected;
                    for (const auto& p : whole)
                        if (!(p.first >= left && p.first < right && p.second >= top && p.second < bottom))
                            expected.insert(p);
                    ASSERT_EQ(PixelsOf(pieces, &overlapping), expected);
                    ASSERT_FALSE(overlapping);
                    for (const RECT& piece : pieces)
                        ASSERT_FALSE(platform::RectIsEmpty(piece));

                    RectRegion region(r);
                    region.Subtract(cut);
                    ASSERT_EQ(PixelsOf(region.Rects()), expected);
                    std::vector<RECT> clip = platform::SubtractRect({r}, cut);
                    ASSERT_EQ(PixelsOf(clip), expected);
                }
}

TEST(RectRegion, AddKeepsPiecesDisjointAndCollapsesLongLists)
{
    RectRegion region;
    EXPECT_TRUE(region.Add({0, 0, 4, 4}));
    EXPECT_FALSE(region.Add({1, 1, 3, 3})); // already covered
    EXPECT_TRUE(region.Add({2, 2, 6, 6}));
    bool overlapping = false;
    EXPECT_EQ(PixelsOf(region.Rects(), &overlapping).size(), 16u + 16u - 4u);
    EXPECT_FALSE(overlapping);
    EXPECT_TRUE(region.Covers({3, 3, 6, 6}));
    EXPECT_FALSE(region.Covers({3, 3, 7, 6}));

    // A staircase of many small squares ends as its bounding box.
    RectRegion stairs;
    for (int i = 0; i <= static_cast<int>(RectRegion::kMaxPieces); ++i)
        stairs.Add({i * 2, i * 2, i * 2 + 1, i * 2 + 1});
    ASSERT_EQ(stairs.Rects().size(), 1u);
    const RECT box = stairs.Rects()[0];
    EXPECT_EQ(box.left, 0);
    EXPECT_EQ(box.bottom, static_cast<LONG>(RectRegion::kMaxPieces) * 2 + 1);
    EXPECT_EQ(platform::BoundingBox(stairs.Rects()).right, box.right);
}

} // namespace

// The shared rectangle arithmetic: splitting a rectangle around a cut, and the one region type that
// the window manager and the GDI build from it.
#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <set>
#include <utility>
#include <vector>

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
// without the cut, never overlap, are never empty, and a region cut the same way holds the same.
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
                }
}

// Random sequences of every operation on a small grid, checked pixel by pixel against a plain set:
// the region stays exact and disjoint however many pieces it takes, and never merges on its own.
TEST(RectRegion, EveryOperationIsExactAndKeepsPiecesDisjoint)
{
    std::uint32_t seed = 12345;
    auto next = [&seed](int limit) {
        seed = seed * 1103515245u + 12345u;
        return static_cast<int>((seed >> 16) % static_cast<std::uint32_t>(limit));
    };
    auto randomRect = [&] {
        int left = next(20), top = next(20);
        return RECT{left, top, left + next(8), top + next(8)};
    };
    auto contains = [](const RECT& r, const std::pair<int, int>& p) {
        return p.first >= r.left && p.first < r.right && p.second >= r.top && p.second < r.bottom;
    };
    for (int round = 0; round < 200; ++round) {
        RectRegion region;
        Pixels model;
        for (int step = 0; step < 30; ++step) {
            SCOPED_TRACE(testing::Message() << "round " << round << " step " << step);
            const RECT r = randomRect();
            switch (next(5)) {
            case 0:
            case 1: { // adding is the most common operation: it is how areas grow
                Pixels before = model;
                for (const auto& p : PixelsOf({r}))
                    model.insert(p);
                EXPECT_EQ(region.Add(r), model != before);
                break;
            }
            case 2:
                region.Subtract(r);
                for (auto it = model.begin(); it != model.end();)
                    it = contains(r, *it) ? model.erase(it) : std::next(it);
                break;
            case 3:
                region.IntersectWith(r);
                for (auto it = model.begin(); it != model.end();)
                    it = contains(r, *it) ? std::next(it) : model.erase(it);
                break;
            default: { // with a region of two pieces
                RectRegion other{randomRect(), randomRect()};
                Pixels otherPixels = PixelsOf(other.Rects());
                if (next(2) == 0) {
                    region.IntersectWith(other);
                    for (auto it = model.begin(); it != model.end();)
                        it = otherPixels.count(*it) ? std::next(it) : model.erase(it);
                } else {
                    region.Subtract(other);
                    for (auto it = model.begin(); it != model.end();)
                        it = otherPixels.count(*it) ? model.erase(it) : std::next(it);
                }
                break;
            }
            }
            bool overlapping = false;
            ASSERT_EQ(PixelsOf(region.Rects(), &overlapping), model);
            ASSERT_FALSE(overlapping);
            for (const RECT& piece : region)
                ASSERT_FALSE(platform::RectIsEmpty(piece));
            const RECT probe = randomRect();
            bool covered = true;
            for (const auto& p : PixelsOf({probe}))
                covered = covered && model.count(p);
            ASSERT_EQ(region.Covers(probe), covered);
        }
    }
}

TEST(RectRegion, MergesIntoItsBoundingBoxOnlyWhenAskedTo)
{
    // A staircase of small squares: more pieces than an area to repaint keeps.
    RectRegion stairs;
    for (int i = 0; i < 40; ++i)
        stairs.Add({i * 2, i * 2, i * 2 + 1, i * 2 + 1});
    EXPECT_EQ(stairs.PieceCount(), 40u) << "exact until told otherwise";
    EXPECT_FALSE(stairs.Covers({1, 0, 2, 1}));

    stairs.MergeToBoundsBeyond(40);
    EXPECT_EQ(stairs.PieceCount(), 40u) << "not beyond the limit yet";
    stairs.MergeToBoundsBeyond(32);
    ASSERT_EQ(stairs.PieceCount(), 1u);
    const RECT box = stairs.Rects()[0];
    EXPECT_EQ(box.left, 0);
    EXPECT_EQ(box.top, 0);
    EXPECT_EQ(box.right, 79);
    EXPECT_EQ(box.bottom, 79);
}

} // namespace

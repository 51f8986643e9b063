/*
 * Cuts, joins and shifts rectangles, and builds the region's changes on those helpers so that its
 * pieces never overlap. Splitting happens in AppendRectDifference: adding cuts the new rectangle
 * against the pieces already held and stores what remains, while subtracting cuts each held piece
 * against the rectangle removed. Where one piece can become several, the results gather in a
 * second vector that is then swapped in.
 */
#include "platform/geometry/rect_region.h"

#include <algorithm>

namespace platform {

bool RectIsEmpty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

RECT RectIntersection(const RECT& a, const RECT& b)
{
    RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
    // Rectangles that only share an edge count as apart: right 5 against left 5 gives zero width.
    // Such results become all zeros instead of inverted edges.
    if (RectIsEmpty(r))
        return RECT{0, 0, 0, 0};
    return r;
}

bool IntersectRects(const RECT& a, const RECT& b, RECT& out)
{
    out = RectIntersection(a, b);
    return !RectIsEmpty(out);
}

RECT RectUnion(const RECT& a, const RECT& b)
{
    // An empty operand must not take part in the minimum, or the zero rectangle Bounds starts from
    // would stretch every result to the origin.
    if (RectIsEmpty(a))
        return b;
    if (RectIsEmpty(b))
        return a;
    return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                std::max(a.bottom, b.bottom)};
}

bool RectContains(const RECT& outer, const RECT& inner)
{
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
        inner.bottom <= outer.bottom;
}

RECT RectOffset(RECT r, int dx, int dy)
{
    r.left += dx;
    r.right += dx;
    r.top += dy;
    r.bottom += dy;
    return r;
}

void AppendRectDifference(const RECT& r, const RECT& cut, std::vector<RECT>& out)
{
    RECT overlap = RectIntersection(r, cut);
    if (RectIsEmpty(overlap)) {
        out.push_back(r);
        return;
    }
    // Bands above and below take the full width, so the side bands span only the overlap's height
    // and no corner is stored twice. Cutting {2,3,5,6} from {0,0,10,10} gives {0,0,10,3},
    // {0,6,10,10}, {0,3,2,6} and {5,3,10,6}.
    if (r.top < overlap.top)
        out.push_back({r.left, r.top, r.right, overlap.top});
    if (overlap.bottom < r.bottom)
        out.push_back({r.left, overlap.bottom, r.right, r.bottom});
    if (r.left < overlap.left)
        out.push_back({r.left, overlap.top, overlap.left, overlap.bottom});
    if (overlap.right < r.right)
        out.push_back({overlap.right, overlap.top, r.right, overlap.bottom});
}

RECT RectRegion::Bounds() const
{
    RECT bounds{0, 0, 0, 0};
    for (const RECT& r : m_rects)
        bounds = RectUnion(bounds, r);
    return bounds;
}

std::vector<RECT> RectRegion::Uncovered(const RECT& r) const
{
    std::vector<RECT> rest;
    if (RectIsEmpty(r))
        return rest;
    rest.push_back(r);
    for (const RECT& have : m_rects) {
        std::vector<RECT> next;
        for (const RECT& piece : rest)
            AppendRectDifference(piece, have, next);
        rest.swap(next);
        if (rest.empty())
            break;
    }
    return rest;
}

// An empty r counts as covered, even by an empty region.
bool RectRegion::Covers(const RECT& r) const { return Uncovered(r).empty(); }

bool RectRegion::Add(const RECT& r)
{
    std::vector<RECT> fresh = Uncovered(r);
    if (fresh.empty())
        return false;
    m_rects.insert(m_rects.end(), fresh.begin(), fresh.end());
    return true;
}

void RectRegion::Add(const RectRegion& other)
{
    if (&other == this)
        return;
    for (const RECT& r : other.m_rects)
        Add(r);
}

void RectRegion::Subtract(const RECT& r)
{
    if (RectIsEmpty(r))
        return;
    std::vector<RECT> next;
    for (const RECT& have : m_rects)
        AppendRectDifference(have, r, next);
    m_rects.swap(next);
}

void RectRegion::Subtract(const RectRegion& other)
{
    // Subtract(r) swaps out and frees the vector the loop below would be walking.
    if (&other == this) {
        Clear();
        return;
    }
    for (const RECT& r : other.m_rects)
        Subtract(r);
}

void RectRegion::IntersectWith(const RECT& r)
{
    // In place: each piece only shrinks or goes.
    std::size_t kept = 0;
    for (const RECT& have : m_rects) {
        RECT piece;
        // kept never passes the piece being read, so writing back overwrites nothing still unread.
        if (IntersectRects(have, r, piece))
            m_rects[kept++] = piece;
    }
    m_rects.resize(kept);
}

void RectRegion::IntersectWith(const RectRegion& other)
{
    std::vector<RECT> next;
    // Both sets are disjoint, so their pairwise overlaps are too and need no pass through Add.
    for (const RECT& have : m_rects)
        for (const RECT& with : other.m_rects) {
            RECT piece;
            if (IntersectRects(have, with, piece))
                next.push_back(piece);
        }
    m_rects.swap(next);
}

void RectRegion::Offset(int dx, int dy)
{
    for (RECT& r : m_rects)
        r = RectOffset(r, dx, dy);
}

void RectRegion::MergeToBoundsBeyond(std::size_t maxPieces)
{
    // An empty region stays empty even with maxPieces 0.
    if (m_rects.size() > maxPieces) {
        RECT bounds = Bounds();
        m_rects.assign(1, bounds);
    }
}

} // namespace platform

// Rectangle arithmetic and the layer's one region type, an exact set of disjoint rectangles. The
// window manager keeps update and visible areas in it, the GDI its clip regions and region objects,
// and BeginPaint meets the two: the one place where rectangles are split and joined.
// Rectangles follow the RECT convention (right and bottom exclusive); empty ones are never stored.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <vector>

#include "platform/win32_types.h"

namespace platform {

bool RectIsEmpty(const RECT& r);
RECT RectIntersection(const RECT& a, const RECT& b);
// The overlap of a and b in out; false when they do not meet.
bool IntersectRects(const RECT& a, const RECT& b, RECT& out);
RECT RectUnion(const RECT& a, const RECT& b);
bool RectContains(const RECT& outer, const RECT& inner);
RECT RectOffset(RECT r, int dx, int dy);
// Appends the parts of r outside cut to out: r itself when they do not meet, else up to four
// bands (above, below, then left and right of the overlap), none of them empty.
void AppendRectDifference(const RECT& r, const RECT& cut, std::vector<RECT>& out);

// Every operation is exact: a region holds precisely the pixels put in it, however many pieces
// that takes. An owner that would rather have fewer pieces than an exact area (an area to repaint)
// says so with MergeToBoundsBeyond.
class RectRegion {
public:
    RectRegion() = default;
    explicit RectRegion(const RECT& r) { Add(r); }
    RectRegion(std::initializer_list<RECT> rects)
    {
        for (const RECT& r : rects)
            Add(r);
    }

    const std::vector<RECT>& Rects() const { return m_rects; }
    std::vector<RECT>::const_iterator begin() const { return m_rects.begin(); }
    std::vector<RECT>::const_iterator end() const { return m_rects.end(); }
    std::size_t PieceCount() const { return m_rects.size(); }
    bool IsEmpty() const { return m_rects.empty(); }
    RECT Bounds() const;
    void Clear() { m_rects.clear(); }

    // True when the region covers every pixel of r.
    bool Covers(const RECT& r) const;
    // Adds the part of r not covered yet; returns false when nothing was new.
    bool Add(const RECT& r);
    void Add(const RectRegion& other);
    void Subtract(const RECT& r);
    void Subtract(const RectRegion& other);
    void IntersectWith(const RECT& r);
    // Keeps the overlaps of this region's pieces with the other's, in the order of this region's
    // pieces and, within each, of the other's.
    void IntersectWith(const RectRegion& other);
    void Offset(int dx, int dy);

    // Replaces the pieces with their bounding box when there are more than maxPieces of them.
    void MergeToBoundsBeyond(std::size_t maxPieces);

private:
    // The parts of r the region does not cover yet.
    std::vector<RECT> Uncovered(const RECT& r) const;

    std::vector<RECT> m_rects;
};

} // namespace platform

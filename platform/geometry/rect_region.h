// Rectangle arithmetic and areas made of non-overlapping rectangles, shared by the window manager
// (update and visible areas) and the GDI (clip regions): the one place where rectangles are split.
// Rectangles follow the RECT convention (right and bottom exclusive); empty ones are never stored.
#pragma once

#include <vector>

#include "platform/win32_types.h"

namespace platform {

bool RectIsEmpty(const RECT& r);
RECT RectIntersection(const RECT& a, const RECT& b);
RECT RectUnion(const RECT& a, const RECT& b);
bool RectContains(const RECT& outer, const RECT& inner);
RECT RectOffset(RECT r, int dx, int dy);
// Appends the parts of r outside cut to out: r itself when they do not meet, else up to four
// bands (above, below, then left and right of the overlap), none of them empty.
void AppendRectDifference(const RECT& r, const RECT& cut, std::vector<RECT>& out);

class RectRegion {
public:
    RectRegion() = default;
    explicit RectRegion(const RECT& r) { Add(r); }

    const std::vector<RECT>& Rects() const { return m_rects; }
    bool IsEmpty() const { return m_rects.empty(); }
    RECT Bounds() const;
    void Clear() { m_rects.clear(); }

    // True when the area already covers every pixel of r.
    bool Covers(const RECT& r) const;
    // Adds the part of r not covered yet; returns false when nothing was new.
    bool Add(const RECT& r);
    void Subtract(const RECT& r);
    void IntersectWith(const RECT& r);
    void Offset(int dx, int dy);

    // Beyond this many pieces an area collapses to its bounding box: repainting a little more is
    // cheaper than keeping a long list.
    static constexpr std::size_t kMaxPieces = 32;

private:
    // The parts of r the area does not cover yet.
    std::vector<RECT> Uncovered(const RECT& r) const;

    std::vector<RECT> m_rects;
};

} // namespace platform

// The framework's geometry classes: CPoint, CSize, CRect.
// They are the system's POINT, SIZE and RECT with members; a CRect's right and bottom are
// exclusive, as every RECT's are.
#pragma once

#include <algorithm>

#include "platform/win32.h"

// Adds construction, comparison and arithmetic to the system's POINT, SIZE and RECT by deriving
// from them without new data, so the objects go straight into Win32 calls. The types work
// together: the difference of two points is a size, and a point or size added to a rectangle moves
// it. As the classes refer to each other, two are announced first and the CPoint operators that
// return them are defined once those classes are complete. The CRect operators rest on its named
// methods. Sums are plain integer arithmetic, and edges are put in order only by NormalizeRect.
class CSize;
class CRect;

// Must stay exactly as large as a POINT, with no virtual methods or extra fields, because
// CRect::TopLeft and BottomRight view a pair of edges as a CPoint.
class CPoint : public POINT {
public:
    CPoint() : POINT{0, 0} {}
    CPoint(int x0, int y0) : POINT{x0, y0} {}
    CPoint(POINT p) : POINT(p) {}
    explicit CPoint(SIZE s) : POINT{s.cx, s.cy} {}
    // Unpacks a mouse message's position with its sign, since points left of or above the primary
    // monitor are negative: a low word of 0xFFF6 gives -10, where LOWORD would give 65526.
    explicit CPoint(LPARAM packed) : POINT{GET_X_LPARAM(packed), GET_Y_LPARAM(packed)} {}

    void Offset(int dx, int dy)
    {
        x += dx;
        y += dy;
    }
    void Offset(POINT p) { Offset(p.x, p.y); }
    void Offset(SIZE s) { Offset(s.cx, s.cy); }
    void SetPoint(int x0, int y0)
    {
        x = x0;
        y = y0;
    }
    bool operator==(POINT p) const { return x == p.x && y == p.y; }
    bool operator!=(POINT p) const { return !(*this == p); }
    void operator+=(SIZE s) { Offset(s); }
    void operator-=(SIZE s) { Offset(-s.cx, -s.cy); }
    void operator+=(POINT p) { Offset(p); }
    void operator-=(POINT p) { Offset(-p.x, -p.y); }
    CPoint operator+(SIZE s) const { return CPoint(x + s.cx, y + s.cy); }
    CPoint operator-(SIZE s) const { return CPoint(x - s.cx, y - s.cy); }
    CPoint operator+(POINT p) const { return CPoint(x + p.x, y + p.y); }
    CPoint operator-() const { return CPoint(-x, -y); }
    inline CSize operator-(POINT p) const;
    inline CRect operator+(const RECT* r) const;
    inline CRect operator-(const RECT* r) const;
};

class CSize : public SIZE {
public:
    CSize() : SIZE{0, 0} {}
    CSize(int cx0, int cy0) : SIZE{cx0, cy0} {}
    CSize(SIZE s) : SIZE(s) {}
    explicit CSize(POINT p) : SIZE{p.x, p.y} {}

    void SetSize(int cx0, int cy0)
    {
        cx = cx0;
        cy = cy0;
    }
    bool operator==(SIZE s) const { return cx == s.cx && cy == s.cy; }
    bool operator!=(SIZE s) const { return !(*this == s); }
    void operator+=(SIZE s)
    {
        cx += s.cx;
        cy += s.cy;
    }
    void operator-=(SIZE s)
    {
        cx -= s.cx;
        cy -= s.cy;
    }
    CSize operator+(SIZE s) const { return CSize(cx + s.cx, cy + s.cy); }
    CSize operator-(SIZE s) const { return CSize(cx - s.cx, cy - s.cy); }
    CSize operator-() const { return CSize(-cx, -cy); }
    CPoint operator+(POINT p) const { return CPoint(cx + p.x, cy + p.y); }
    CPoint operator-(POINT p) const { return CPoint(cx - p.x, cy - p.y); }
};

inline CSize CPoint::operator-(POINT p) const { return CSize(x - p.x, y - p.y); }

class CRect : public RECT {
public:
    CRect() : RECT{0, 0, 0, 0} {}
    CRect(int l, int t, int r, int b) : RECT{l, t, r, b} {}
    CRect(const RECT& r) : RECT(r) {}
    // A null pointer gives the all-zero rectangle. The methods that take a RECT pointer, such as
    // CopyRect and InflateRect, make no such test and need a real one.
    CRect(const RECT* r) : RECT(r != nullptr ? *r : RECT{0, 0, 0, 0}) {}
    // The second argument is an extent here and a corner in the next constructor: from 10, 20 a
    // size of 30, 40 ends at 40, 60, but a bottom-right point of 30, 40 ends at 30, 40.
    CRect(POINT topLeft, SIZE size) : RECT{topLeft.x, topLeft.y, topLeft.x + size.cx, topLeft.y + size.cy} {}
    CRect(POINT topLeft, POINT bottomRight) : RECT{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y} {}

    // Negative when the edges are the wrong way round; call NormalizeRect first where that can
    // happen.
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    CSize Size() const { return CSize(Width(), Height()); }
    // A view of left and top in place, which relies on the two lying next to each other in RECT.
    // Writing through it moves that corner only, so the rectangle changes size:
    // TopLeft().Offset(5, 0) makes it 5 narrower.
    CPoint& TopLeft() { return *reinterpret_cast<CPoint*>(&left); }
    CPoint& BottomRight() { return *reinterpret_cast<CPoint*>(&right); }
    const CPoint& TopLeft() const { return *reinterpret_cast<const CPoint*>(&left); }
    const CPoint& BottomRight() const { return *reinterpret_cast<const CPoint*>(&right); }
    // The division rounds toward zero: edges 0 and 5 give 2, and -5 and 0 give -2.
    CPoint CenterPoint() const { return CPoint((left + right) / 2, (top + bottom) / 2); }

    // Hands out the rectangle itself and not a copy, so calls that fill a RECT, such as
    // CDC::GetClipBox, write straight into it.
    operator RECT*() { return this; }
    operator const RECT*() const { return this; }

    // Empty: no area (width or height zero or negative). Null: all four edges zero.
    bool IsRectEmpty() const { return left >= right || top >= bottom; }
    // Stricter than empty: 5, 5, 5, 5 is empty but not null.
    bool IsRectNull() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
    // Left and top inclusive, right and bottom exclusive.
    bool PtInRect(POINT p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }

    void SetRect(int l, int t, int r, int b)
    {
        left = l;
        top = t;
        right = r;
        bottom = b;
    }
    void SetRect(POINT topLeft, POINT bottomRight) { SetRect(topLeft.x, topLeft.y, bottomRight.x, bottomRight.y); }
    void SetRectEmpty() { SetRect(0, 0, 0, 0); }
    void CopyRect(const RECT* r) { *static_cast<RECT*>(this) = *r; }
    bool EqualRect(const RECT* r) const
    {
        return left == r->left && top == r->top && right == r->right && bottom == r->bottom;
    }

    void OffsetRect(int dx, int dy)
    {
        left += dx;
        right += dx;
        top += dy;
        bottom += dy;
    }
    void OffsetRect(POINT p) { OffsetRect(p.x, p.y); }
    void OffsetRect(SIZE s) { OffsetRect(s.cx, s.cy); }
    void MoveToX(int x)
    {
        // right has to be set first, because Width still needs the old left. Moving 10 to 30 to x
        // = 50 gives right 70 and then left 50; the other way round Width would be 30 - 50 = -20
        // and right would stay at 30.
        right = x + Width();
        left = x;
    }
    void MoveToY(int y)
    {
        // As in MoveToX, bottom comes before top because Height reads the old top.
        bottom = y + Height();
        top = y;
    }
    void MoveToXY(int x, int y)
    {
        MoveToX(x);
        MoveToY(y);
    }
    void MoveToXY(POINT p) { MoveToXY(p.x, p.y); }

    // The amounts apply on both sides, so the width grows by twice dx and the height by twice dy.
    void InflateRect(int dx, int dy) { InflateRect(dx, dy, dx, dy); }
    void InflateRect(SIZE s) { InflateRect(s.cx, s.cy); }
    // r is not an area here but four amounts, one for each edge.
    void InflateRect(const RECT* r) { InflateRect(r->left, r->top, r->right, r->bottom); }
    // Positive amounts push each edge outward: 10, 10, 20, 20 with 1, 2, 3, 4 becomes 9, 8, 23,
    // 24. The other inflate and deflate forms end up here, the latter with the signs turned.
    void InflateRect(int l, int t, int r, int b)
    {
        left -= l;
        top -= t;
        right += r;
        bottom += b;
    }
    // Nothing stops the edges from crossing: a rectangle from 0 to 10 deflated by 6 runs from 6 to
    // 4, with a width of -2, and counts as empty.
    void DeflateRect(int dx, int dy) { InflateRect(-dx, -dy); }
    void DeflateRect(SIZE s) { InflateRect(-s.cx, -s.cy); }
    void DeflateRect(const RECT* r) { InflateRect(-r->left, -r->top, -r->right, -r->bottom); }
    void DeflateRect(int l, int t, int r, int b) { InflateRect(-l, -t, -r, -b); }

    // Needed for a rectangle dragged out upward or to the left, for example: while its edges are
    // reversed, PtInRect is false for every point.
    void NormalizeRect()
    {
        if (left > right)
            std::swap(left, right);
        if (top > bottom)
            std::swap(top, bottom);
    }

    // The overlap of two rectangles and the smallest rectangle holding both (empty rectangles do
    // not count), by the system's calls: an empty result is made all zero, and the answer says
    // whether anything is left.
    bool IntersectRect(const RECT* a, const RECT* b) { return ::IntersectRect(this, a, b) != FALSE; }
    bool UnionRect(const RECT* a, const RECT* b) { return ::UnionRect(this, a, b) != FALSE; }

    bool operator==(const RECT& r) const { return EqualRect(&r); }
    bool operator!=(const RECT& r) const { return !EqualRect(&r); }
    void operator+=(POINT p) { OffsetRect(p); }
    void operator+=(SIZE s) { OffsetRect(s); }
    // With a rectangle pointer the operator resizes edge by edge, while a point or size moves the
    // whole. For the smallest rectangle around both use |=.
    void operator+=(const RECT* r) { InflateRect(r); }
    void operator-=(POINT p) { OffsetRect(-p.x, -p.y); }
    void operator-=(SIZE s) { OffsetRect(-s.cx, -s.cy); }
    void operator-=(const RECT* r) { DeflateRect(r); }
    // Without an overlap the rectangle becomes all zero and its old position is lost: 0, 0, 10, 10
    // with 20, 20, 30, 30 gives 0, 0, 0, 0.
    void operator&=(const RECT& r) { IntersectRect(this, &r); }
    // Bounds can be gathered from a default CRect, because an empty operand does not count: 0, 0,
    // 0, 0 with 5, 5, 9, 9 gives 5, 5, 9, 9.
    void operator|=(const RECT& r) { UnionRect(this, &r); }
    CRect operator+(POINT p) const
    {
        CRect r(*this);
        r.OffsetRect(p);
        return r;
    }
    CRect operator-(POINT p) const
    {
        CRect r(*this);
        r.OffsetRect(-p.x, -p.y);
        return r;
    }
    CRect operator+(SIZE s) const
    {
        CRect r(*this);
        r.OffsetRect(s);
        return r;
    }
    CRect operator-(SIZE s) const
    {
        CRect r(*this);
        r.OffsetRect(-s.cx, -s.cy);
        return r;
    }
    CRect operator+(const RECT* other) const
    {
        CRect r(*this);
        r.InflateRect(other);
        return r;
    }
    CRect operator-(const RECT* other) const
    {
        CRect r(*this);
        r.DeflateRect(other);
        return r;
    }
    CRect operator&(const RECT& other) const
    {
        CRect r;
        r.IntersectRect(this, &other);
        return r;
    }
    CRect operator|(const RECT& other) const
    {
        CRect r;
        r.UnionRect(this, &other);
        return r;
    }
};

// Moves a copy of the rectangle by this point. A null r counts as all zero, so the point 3, 4
// gives 3, 4, 3, 4.
inline CRect CPoint::operator+(const RECT* r) const { return CRect(r) + *this; }
// Also moves the rectangle, by the negated point, and does not subtract its edges from the point:
// 10, 10 minus 0, 0, 5, 5 gives -10, -10, -5, -5.
inline CRect CPoint::operator-(const RECT* r) const { return CRect(r) - *this; }

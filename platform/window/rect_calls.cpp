// The platform's rectangle helpers (right and bottom exclusive).
#include "platform/win32_window.h"
#include "platform/geometry/rect_region.h"

using namespace platform;

// Each helper checks its pointers before it touches a rectangle, and the writing ones return FALSE
// on null and leave the output alone. Coordinates are stored as given, so an inverted rectangle
// stays inverted.
BOOL SetRect(LPRECT rect, int left, int top, int right, int bottom)
{
    if (!rect)
        return FALSE;
    *rect = {left, top, right, bottom};
    return TRUE;
}

BOOL SetRectEmpty(LPRECT rect) { return SetRect(rect, 0, 0, 0, 0); }

BOOL CopyRect(LPRECT to, const RECT* from)
{
    if (!to || !from)
        return FALSE;
    *to = *from;
    return TRUE;
}

BOOL IsRectEmpty(const RECT* rect) { return !rect || RectIsEmpty(*rect); }

BOOL PtInRect(const RECT* rect, POINT point)
{
    // {0, 0, 10, 10} contains (0, 0) and (9, 9) but not (10, 10).
    return rect && point.x >= rect->left && point.x < rect->right && point.y >= rect->top && point.y < rect->bottom;
}

BOOL OffsetRect(LPRECT rect, int dx, int dy)
{
    if (!rect)
        return FALSE;
    *rect = RectOffset(*rect, dx, dy);
    return TRUE;
}

BOOL InflateRect(LPRECT rect, int dx, int dy)
{
    if (!rect)
        return FALSE;
    // Negative amounts shrink: {10, 10, 20, 20} by -6 gives left 16 and right 14, which is not put
    // in order.
    rect->left -= dx;
    rect->right += dx;
    rect->top -= dy;
    rect->bottom += dy;
    return TRUE;
}

BOOL IntersectRect(LPRECT out, const RECT* a, const RECT* b)
{
    if (!out || !a || !b)
        return FALSE;
    *out = RectIntersection(*a, *b);
    return !RectIsEmpty(*out);
}

BOOL UnionRect(LPRECT out, const RECT* a, const RECT* b)
{
    if (!out || !a || !b)
        return FALSE;
    *out = RectUnion(*a, *b);
    if (RectIsEmpty(*out))
        *out = {0, 0, 0, 0};
    return !RectIsEmpty(*out);
}

BOOL EqualRect(const RECT* a, const RECT* b)
{
    // Compares coordinates, not areas: two empty rectangles at different places differ, and so do
    // two null pointers.
    return a && b && a->left == b->left && a->top == b->top && a->right == b->right && a->bottom == b->bottom;
}

// ScrollWindowEx and ScrollWindow: a window's contents move by (dx, dy). The pixels that show move
// on the screen; what moved in from a place that did not show (covered, or under a child) and, with
// SW_INVALIDATE, the strip that the move uncovers are left for the window to paint. Children move
// along with SW_SCROLLCHILDREN, and the pending update area moves with the contents.
#include <vector>

#include "platform/scoped_hdc_state.h"
#include "platform/win32_controls.h"
#include "platform/win32_gdi.h"
#include "platform/window/window_manager.h"

namespace platform {
namespace {

// Moves the showing pixels of the client rectangle from - (dx, dy) to dest through a copy.
void MovePixels(HWND window, const RECT& dest, int dx, int dy)
{
    int width = dest.right - dest.left;
    int height = dest.bottom - dest.top;
    if (width <= 0 || height <= 0)
        return;
    HDC dc = GetDC(window);
    if (!dc)
        return;
    HDC copy = CreateCompatibleDC(dc);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, width, height);
    {
        ScopedHDCState keep(copy);
        SelectObject(copy, bitmap);
        BitBlt(copy, 0, 0, width, height, dc, dest.left - dx, dest.top - dy, SRCCOPY);
        BitBlt(dc, dest.left, dest.top, width, height, copy, 0, 0, SRCCOPY);
    }
    DeleteObject(bitmap);
    DeleteDC(copy);
    ReleaseDC(window, dc);
}

void MoveChildren(HWND window, const RECT* scroll, int dx, int dy)
{
    Window* w = WindowFromHandle(window);
    if (!w)
        return;
    std::vector<HWND> children = w->children;
    for (HWND child : children) {
        Window* c = WindowFromHandle(child);
        if (!c)
            continue;
        if (scroll && RectIsEmpty(RectIntersection(c->rect, *scroll)))
            continue;
        SetWindowPos(child, nullptr, c->rect.left + dx, c->rect.top + dy, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

} // namespace
} // namespace platform

using namespace platform;

int ScrollWindowEx(HWND window, int dx, int dy, const RECT* scroll, const RECT* clip, HRGN, LPRECT updateRect,
                   UINT flags)
{
    Window* w = WindowFromHandle(window);
    if (!w)
        return ERROR;
    RECT client = ClientSize(w);
    RECT area = scroll ? RectIntersection(*scroll, client) : client;
    RECT clipArea = clip ? RectIntersection(*clip, client) : client;
    RECT within = RectIntersection(area, clipArea);
    RECT dest = RectIntersection(RectOffset(area, dx, dy), clipArea);

    RectRegion invalid;
    if (IsShowing(w) && (dx || dy)) {
        // Destination pixels whose source did not show on the screen have to be painted anew.
        POINT origin = ClientOriginOnScreen(w);
        RectRegion visible = VisibleScreenArea(w, false);
        visible.Offset(-origin.x, -origin.y);
        RectRegion hidden(client);
        hidden.Subtract(visible);
        MovePixels(window, dest, dx, dy);
        hidden.Offset(dx, dy);
        hidden.IntersectWith(dest);
        invalid.Add(hidden);
    }
    // Whatever waited to be painted in the moved part moves with it.
    RectRegion pending;
    // A copy: the loop takes pieces out of the update area it walks over.
    const std::vector<RECT> waiting = w->update.Rects();
    for (const RECT& r : waiting) {
        RECT moving = RectIntersection(r, within);
        if (!RectIsEmpty(moving)) {
            w->update.Subtract(moving);
            pending.Add(RectIntersection(RectOffset(moving, dx, dy), dest));
        }
    }
    for (const RECT& r : pending)
        AddToUpdateArea(w, &r, false); // the erase the moved area waited for stays as it was
    // The strip the move uncovered.
    RectRegion uncovered(within);
    uncovered.Subtract(dest);
    if (flags & SW_INVALIDATE)
        invalid.Add(uncovered);
    for (const RECT& r : invalid.Rects())
        AddToUpdateArea(w, &r, (flags & SW_ERASE) != 0);
    if (updateRect)
        *updateRect = uncovered.IsEmpty() ? RECT{0, 0, 0, 0} : uncovered.Bounds();
    if (flags & SW_SCROLLCHILDREN)
        MoveChildren(window, scroll, dx, dy);
    if (uncovered.IsEmpty())
        return NULLREGION;
    return uncovered.PieceCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

BOOL ScrollWindow(HWND window, int dx, int dy, const RECT* scroll, const RECT* clip)
{
    UINT flags = SW_INVALIDATE | SW_ERASE | (scroll ? 0 : SW_SCROLLCHILDREN);
    return ScrollWindowEx(window, dx, dy, scroll, clip, nullptr, nullptr, flags) != ERROR;
}

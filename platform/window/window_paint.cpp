// Invalidation and the update area. Every invalidation, whoever asks for it, goes through
// AddToUpdateArea: clipped to the client area, skipped when the pending area already covers it,
// merged otherwise. The queue then makes one WM_PAINT when nothing else waits.
#include "platform/gdi/gdi_object.h"
#include "platform/window/window_manager.h"

namespace platform {

// Tracks what each window still has to paint and gets it painted. Invalidation adds client
// rectangles to a window's update region and may ask for erasing, validation takes them out again,
// and UpdateWindow sends WM_PAINT at once if anything is pending and the window shows.
// RedrawWindow chains these steps in that order and can then go on to the children. Handlers run
// inside these calls and may destroy windows, so handles are looked up again where they are still
// needed.
void AddToUpdateArea(Window* w, const RECT* clientRect, bool erase)
{
    RECT client = ClientSize(w);
    RECT r = clientRect ? RectIntersection(*clientRect, client) : client;
    if (RectIsEmpty(r))
        return;
    // Only ever raised here, so a later call without erasing keeps an earlier request for it.
    if (erase)
        w->erasePending = true;
    if (w->update.Add(r))
        w->update.MergeToBoundsBeyond(kPendingAreaPieces);
}

bool NeedsPaint(const Window* w) { return !w->update.IsEmpty() || w->frameDirty || w->internalPaint; }

} // namespace platform

using namespace platform;

BOOL InvalidateRect(HWND window, const RECT* rect, BOOL erase)
{
    if (!window) {
        // The platform repaints every window for a null handle.
        EnsureScreen();
        InvalidateScreenArea({0, 0, Wm().screenWidth, Wm().screenHeight});
        return TRUE;
    }
    Window* w = WindowFromHandle(window);
    if (!w)
        return FALSE;
    AddToUpdateArea(w, rect, erase != FALSE);
    return TRUE;
}

BOOL InvalidateRgn(HWND window, HRGN region, BOOL erase)
{
    if (!region)
        return InvalidateRect(window, nullptr, erase);
    Window* w = WindowFromHandle(window);
    GdiRegion* area = RegionFromHandle(region);
    if (!w || !area)
        return FALSE;
    // The region is in client coordinates.
    for (const RECT& piece : area->area)
        AddToUpdateArea(w, &piece, erase != FALSE);
    return TRUE;
}

BOOL ValidateRect(HWND window, const RECT* rect)
{
    Window* w = WindowFromHandle(window);
    if (!w)
        return FALSE;
    if (!rect) {
        // frameDirty stays as it is, so the window can still need a paint afterwards.
        w->update.Clear();
        w->erasePending = false;
        w->internalPaint = false;
    } else {
        w->update.Subtract(*rect);
        if (w->update.IsEmpty())
            w->erasePending = false;
    }
    return TRUE;
}

BOOL RedrawWindow(HWND window, const RECT* rect, HRGN, UINT flags)
{
    Window* w = WindowFromHandle(window ? window : GetDesktopWindow());
    if (!w)
        return FALSE;
    HWND handle = w->handle;
    if (flags & RDW_INVALIDATE) {
        if (flags & RDW_ALLCHILDREN) {
            // Client to screen: with the client origin at (10, 30), {0, 0, 20, 20} becomes {10,
            // 30, 30, 50}.
            RECT screen =
                rect ? RectOffset(*rect, ClientOriginOnScreen(w).x, ClientOriginOnScreen(w).y) : WindowRectOnScreen(w);
            // The frame and the children showing in the area repaint too.
            InvalidateScreenArea(screen);
        } else {
            AddToUpdateArea(w, rect, flags & RDW_ERASE);
            if (flags & RDW_FRAME)
                w->frameDirty = true;
        }
    }
    if (flags & RDW_INTERNALPAINT)
        w->internalPaint = true;
    if (flags & RDW_VALIDATE)
        ValidateRect(handle, rect);
    if (flags & (RDW_UPDATENOW | RDW_ERASENOW)) {
        UpdateWindow(handle);
        if ((flags & RDW_ALLCHILDREN) && WindowFromHandle(handle)) {
            // A copy, because the children's WM_PAINT handlers may create or destroy windows and
            // so change the list.
            std::vector<HWND> children = WindowFromHandle(handle)->children;
            for (HWND child : children)
                RedrawWindow(child, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
        }
    }
    return TRUE;
}

BOOL UpdateWindow(HWND window)
{
    Window* w = WindowFromHandle(window);
    if (!w)
        return FALSE;
    // A hidden window keeps its pending area for when it shows.
    if (NeedsPaint(w) && IsShowing(w))
        SendTo(window, WM_PAINT);
    return TRUE;
}

BOOL GetUpdateRect(HWND window, LPRECT rect, BOOL erase)
{
    Window* w = WindowFromHandle(window);
    if (!w)
        return FALSE;
    // The bounding box, taken before erasing so that handlers cannot change the result: pieces {0,
    // 0, 10, 10} and {50, 50, 60, 60} give {0, 0, 60, 60}.
    RECT bounds = w->update.Bounds();
    if (rect)
        *rect = bounds;
    if (erase && w->erasePending && !w->update.IsEmpty()) {
        HDC dc = GetDC(window);
        if (dc) {
            // Cleared before sending so that a handler asking again does not erase twice; a zero
            // answer puts the request back, if the window still exists.
            w->erasePending = false;
            if (!SendTo(window, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0)) {
                if ((w = WindowFromHandle(window)))
                    w->erasePending = true;
            }
            ReleaseDC(window, dc);
        }
    }
    return RectIsEmpty(bounds) ? FALSE : TRUE;
}

// Window device contexts: GetDC, GetWindowDC, BeginPaint and their release. Each DC draws straight
// onto the screen surface, clipped to the part of the window that shows (and for BeginPaint to the
// update area), so drawing outside WM_PAINT shows at once.
#include "platform/gdi/surface_dc.h"
#include "platform/handles/handle_side_table.h"
#include "platform/window/window_manager.h"

namespace platform {
namespace {

struct ScreenDc {
    HWND window = nullptr;
    RectRegion visible; // screen coordinates
};

// The window and visible area of each screen DC, kept by the DC's handle.
HandleSideTable<ScreenDc>& Dcs()
{
    static HandleSideTable<ScreenDc> dcs(HandleKind::DeviceContext);
    return dcs;
}

HDC MakeScreenDc(HWND window, POINT origin, const RectRegion& visible)
{
    HDC dc = CreateScreenSurfaceDC(origin, visible);
    if (ScreenDc* entry = Dcs().Add(dc))
        *entry = {window, visible};
    return dc;
}

// Only what the DC drew reaches the backend, so a pen stroke presents its own few pixels rather
// than the whole window. The entry goes last.
void FreeScreenDc(HDC dc, const ScreenDc& entry)
{
    RectRegion changed = entry.visible;
    changed.IntersectWith(SurfaceDCTouched(dc));
    MarkScreenDirty(changed);
    DeleteScreenSurfaceDC(dc);
    Dcs().Remove(dc);
}

// Frees the screen DCs whose entry matches, one at a time: freeing one changes the table.
template <typename Match>
void FreeScreenDcsWhere(Match match)
{
    while (std::uintptr_t found = Dcs().FindIf([&](std::uintptr_t, const ScreenDc& entry) { return match(entry); })) {
        HDC dc = reinterpret_cast<HDC>(found);
        FreeScreenDc(dc, *Dcs().Find(dc));
    }
}

} // namespace

void ReleaseDcsOf(HWND window)
{
    FreeScreenDcsWhere([window](const ScreenDc& entry) { return entry.window == window; });
}

void ReleaseAllDcs()
{
    FreeScreenDcsWhere([](const ScreenDc&) { return true; });
}

} // namespace platform

using namespace platform;

HDC GetDC(HWND window)
{
    if (!window) {
        EnsureScreen();
        RectRegion screen(RECT{0, 0, Wm().screenWidth, Wm().screenHeight});
        return MakeScreenDc(nullptr, POINT{0, 0}, screen);
    }
    Window* w = WindowFromHandle(window);
    if (!w)
        return nullptr;
    return MakeScreenDc(window, ClientOriginOnScreen(w), VisibleScreenArea(w, false));
}

HDC GetWindowDC(HWND window)
{
    Window* w = WindowFromHandle(window);
    if (!w)
        return nullptr;
    return MakeScreenDc(window, WindowOriginOnScreen(w), VisibleScreenArea(w, true));
}

int ReleaseDC(HWND, HDC dc)
{
    ScreenDc* entry = Dcs().Find(dc);
    if (!entry)
        return 0;
    FreeScreenDc(dc, *entry);
    return 1;
}

HWND WindowFromDC(HDC dc)
{
    ScreenDc* entry = Dcs().Find(dc);
    return entry ? entry->window : nullptr;
}

HDC BeginPaint(HWND window, LPPAINTSTRUCT paint)
{
    Window* w = WindowFromHandle(window);
    if (!w || !paint)
        return nullptr;
    *paint = PAINTSTRUCT{};
    if (w->frameDirty) {
        w->frameDirty = false;
        SendTo(window, WM_NCPAINT, 1, 0);
        if (!(w = WindowFromHandle(window)))
            return nullptr;
    }
    RectRegion update = w->update;
    bool erase = w->erasePending;
    w->update.Clear();
    w->erasePending = false;
    w->internalPaint = false;

    POINT origin = ClientOriginOnScreen(w);
    // Where the DC may draw: the part of the update area that shows, exactly, so that a paint
    // never reaches over the windows above this one.
    RectRegion clip = update;
    clip.Offset(origin.x, origin.y);
    clip.IntersectWith(VisibleScreenArea(w, false));
    paint->rcPaint = update.Bounds();
    HDC dc = MakeScreenDc(window, origin, clip);
    paint->hdc = dc;
    if (erase && dc)
        paint->fErase = SendTo(window, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0) ? FALSE : TRUE;
    return dc;
}

BOOL EndPaint(HWND window, const PAINTSTRUCT* paint)
{
    if (paint && paint->hdc)
        ReleaseDC(window, paint->hdc);
    return TRUE;
}

// Window device contexts: GetDC, GetWindowDC, BeginPaint and their release. Each DC draws straight
// onto the screen surface, clipped to the part of the window that shows (and for BeginPaint to the
// update area), so drawing outside WM_PAINT shows at once.
#include <map>

#include "platform/gdi/surface_dc.h"
#include "platform/window/window_manager.h"

namespace platform {
namespace {

struct ScreenDc {
    HWND window = nullptr;
    RectRegion visible; // screen coordinates
};

std::map<HDC, ScreenDc>& Dcs()
{
    static std::map<HDC, ScreenDc> dcs;
    return dcs;
}

HDC MakeScreenDc(HWND window, POINT origin, const RectRegion& visible)
{
    HDC dc = CreateScreenSurfaceDC(origin, visible);
    if (dc)
        Dcs()[dc] = {window, visible};
    return dc;
}

// Only what the DC drew reaches the backend, so a pen stroke presents its own few pixels rather
// than the whole window.
void FreeScreenDc(std::map<HDC, ScreenDc>::iterator it)
{
    RectRegion changed = it->second.visible;
    changed.IntersectWith(SurfaceDCTouched(it->first));
    MarkScreenDirty(changed);
    DeleteScreenSurfaceDC(it->first);
    Dcs().erase(it);
}

} // namespace

void ReleaseDcsOf(HWND window)
{
    auto& dcs = Dcs();
    for (auto it = dcs.begin(); it != dcs.end();) {
        auto next = std::next(it);
        if (it->second.window == window)
            FreeScreenDc(it);
        it = next;
    }
}

void ReleaseAllDcs()
{
    auto& dcs = Dcs();
    while (!dcs.empty())
        FreeScreenDc(dcs.begin());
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
    auto found = Dcs().find(dc);
    if (found == Dcs().end())
        return 0;
    FreeScreenDc(found);
    return 1;
}

HWND WindowFromDC(HDC dc)
{
    auto found = Dcs().find(dc);
    return found == Dcs().end() ? nullptr : found->second.window;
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

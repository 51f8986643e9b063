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
    std::vector<RECT> visible; // screen coordinates
};

std::map<HDC, ScreenDc>& Dcs()
{
    static std::map<HDC, ScreenDc> dcs;
    return dcs;
}

HDC MakeScreenDc(HWND window, POINT origin, const std::vector<RECT>& visible)
{
    HDC dc = CreateScreenSurfaceDC(origin, visible);
    if (dc)
        Dcs()[dc] = {window, visible};
    return dc;
}

HDC MakeScreenDc(HWND window, POINT origin, const RectRegion& visible)
{
    return MakeScreenDc(window, origin, visible.Rects());
}

// Only what the DC drew reaches the backend, so a pen stroke presents its own few pixels rather
// than the whole window.
void FreeScreenDc(std::map<HDC, ScreenDc>::iterator it)
{
    RECT touched = SurfaceDCTouched(it->first);
    std::vector<RECT> changed;
    for (const RECT& r : it->second.visible) {
        RECT part;
        if (IntersectRect(&part, &r, &touched))
            changed.push_back(part);
    }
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
    RectRegion visible = VisibleScreenArea(w, false);
    // Where the DC may draw: the pieces of the update area that show. Both lists are of disjoint
    // pieces, so their overlaps are too, and they are kept exactly: RectRegion::Add would merge a
    // long list into its bounding box, which suits an area to repaint but would let the paint
    // reach over windows above this one.
    std::vector<RECT> clip;
    for (const RECT& piece : update.Rects()) {
        RECT onScreen = RectOffset(piece, origin.x, origin.y);
        for (const RECT& shown : visible.Rects()) {
            RECT overlap = RectIntersection(onScreen, shown);
            if (!RectIsEmpty(overlap))
                clip.push_back(overlap);
        }
    }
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

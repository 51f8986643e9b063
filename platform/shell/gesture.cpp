// SHRecognizeGesture: tap and hold.
//
// While the stylus stays down within a few pixels of where it went down, a ring of dots grows
// around the point, one dot per step of the hold time; when the ring is whole the gesture is
// recognised. The wait runs in the layer's modal loop, so timers and paints go on. A lift, a
// new press or a move beyond the tolerance ends the wait without a gesture and stays in the queue
// for the window; small moves within the tolerance are taken. The ring is wiped afterwards by
// repainting what lies under it.
#include <cmath>
#include <cstdlib>

#include "platform/aygshell.h"
#include "platform/window/modal_loop.h"
#include "platform/window/window_manager.h"

namespace platform {
namespace {

constexpr DWORD kHoldMs = 500;
constexpr DWORD kLongHoldMs = 1000;
constexpr int kDots = 8;

struct Hold {
    POINT screenPoint{};
    DWORD start = 0;
    DWORD length = 0;
    bool animate = true;
    int dotsDrawn = 0;
    bool recognised = false;
    bool cancelled = false;
};

Hold* g_hold = nullptr;

int Tolerance() { return GetSystemMetrics(SM_CXDOUBLECLK); }

bool FarFrom(POINT a, POINT b) { return std::abs(a.x - b.x) > Tolerance() || std::abs(a.y - b.y) > Tolerance(); }

int RingRadius() { return GetSystemMetrics(SM_CXICON) / 2; }
int DotSize() { return GetSystemMetrics(SM_CXICON) / 8; }

RECT RingBounds(POINT centre)
{
    int reach = RingRadius() + DotSize();
    return RECT{centre.x - reach, centre.y - reach, centre.x + reach + 1, centre.y + reach + 1};
}

// Dot k of the ring, clockwise from the top.
RECT DotRect(POINT centre, int k)
{
    double angle = 2.0 * 3.14159265358979 * k / kDots;
    int x = centre.x + static_cast<int>(std::lround(RingRadius() * std::sin(angle)));
    int y = centre.y - static_cast<int>(std::lround(RingRadius() * std::cos(angle)));
    int half = DotSize() / 2;
    return RECT{x - half, y - half, x - half + DotSize(), y - half + DotSize()};
}

void DrawDots(Hold& hold)
{
    DWORD elapsed = GetTickCount() - hold.start;
    int due = elapsed >= hold.length ? kDots : static_cast<int>(elapsed * kDots / hold.length);
    if (!hold.animate || due <= hold.dotsDrawn)
        return;
    HDC dc = GetDC(nullptr);
    HBRUSH brush = GetSysColorBrush(COLOR_HIGHLIGHT);
    for (; hold.dotsDrawn < due; ++hold.dotsDrawn) {
        RECT dot = DotRect(hold.screenPoint, hold.dotsDrawn);
        FillRect(dc, &dot, brush);
    }
    ReleaseDC(nullptr, dc);
}

void CALLBACK HoldTick(HWND, UINT, UINT_PTR, DWORD)
{
    if (g_hold)
        DrawDots(*g_hold);
}

bool EndsHold(const Hold& hold, const MSG& next)
{
    switch (next.message) {
    case WM_LBUTTONUP:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        return true;
    case WM_MOUSEMOVE:
        return FarFrom(next.pt, hold.screenPoint);
    default:
        return false;
    }
}

// Looks at the input waiting at the front of the queue without taking it.
bool InputEndsHold(const Hold& hold)
{
    MSG next{};
    return PeekMessageW(&next, nullptr, WM_MOUSEFIRST, WM_MOUSELAST, PM_NOREMOVE) && EndsHold(hold, next);
}

// Input that arrives while the loop waits is taken before the loop can look at it: what ends the
// hold is put back for the window, which gets it once the gesture call has returned.
bool FilterHoldInput(Hold& hold, MSG* msg)
{
    if (msg->message < WM_MOUSEFIRST || msg->message > WM_MOUSELAST)
        return false;
    if (EndsHold(hold, *msg)) {
        hold.cancelled = true;
        PostMessageW(msg->hwnd, msg->message, msg->wParam, msg->lParam);
        return true;
    }
    // Moves within the tolerance are part of holding still.
    return msg->message == WM_MOUSEMOVE;
}

bool HoldDone(Hold& hold)
{
    if (hold.recognised || hold.cancelled)
        return true;
    if (InputEndsHold(hold)) {
        hold.cancelled = true;
        return true;
    }
    if (GetTickCount() - hold.start >= hold.length) {
        DrawDots(hold);
        hold.recognised = true;
    }
    return hold.recognised;
}

struct HoldScope {
    explicit HoldScope(Hold* hold) : previous(g_hold) { g_hold = hold; }
    ~HoldScope() { g_hold = previous; }
    Hold* previous;
};

} // namespace
} // namespace platform

using namespace platform;

DWORD SHRecognizeGesture(PSHRGINFO info)
{
    if (!info || info->cbSize < sizeof(SHRGINFO) || !IsWindow(info->hwndClient))
        return 0;
    // Only a press that is still down can become a hold.
    if (GetKeyState(VK_LBUTTON) >= 0)
        return 0;
    HWND client = info->hwndClient;
    Hold hold;
    hold.screenPoint = info->ptDown;
    ClientToScreen(client, &hold.screenPoint);
    hold.start = GetTickCount();
    hold.length = (info->dwFlags & SHRG_LONGDELAY) ? kLongHoldMs : kHoldMs;
    hold.animate = !(info->dwFlags & SHRG_NOANIMATION);
    {
        HoldScope scope(&hold);
        UINT_PTR timer = SetTimer(nullptr, 0, hold.length / kDots, HoldTick);
        ModalLoopOptions options;
        options.done = [&hold] { return HoldDone(hold); };
        options.filter = [&hold](MSG* msg) { return FilterHoldInput(hold, msg); };
        ModalLoopEnd end = RunModalLoop(options);
        KillTimer(nullptr, timer);
        if (end.quit || end.cancelled)
            hold.recognised = false;
    }
    if (hold.dotsDrawn > 0)
        InvalidateScreenArea(RingBounds(hold.screenPoint));
    if (!hold.recognised || !IsWindow(client))
        return 0;
    if (info->dwFlags & SHRG_RETURNCMD)
        return GN_CONTEXTMENU;
    NMRGINFO notify{};
    notify.hdr.hwndFrom = client;
    notify.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(client));
    notify.hdr.code = GN_CONTEXTMENU;
    notify.ptAction = hold.screenPoint;
    HWND target = (info->dwFlags & SHRG_NOTIFYPARENT) ? GetParent(client) : client;
    if (!target)
        return 0;
    return static_cast<DWORD>(SendMessageW(target, WM_NOTIFY, notify.hdr.idFrom, reinterpret_cast<LPARAM>(&notify)));
}

// Where windows are, which parts of them show, showing and moving them, and hit testing.
#include <algorithm>

#include "platform/win32_controls.h"
#include "platform/window/window_manager.h"

namespace platform {
namespace {

// Works out where each window lies on the screen and which part of it is uncovered, and from that
// drives showing, moving, repainting and hit testing. A window's rectangle is kept relative to its
// parent's client area, or in screen coordinates when it is top-level, and screen positions are
// found by climbing the parents. Child lists run front to back, which both clipping and hit
// testing rely on. ShowWindow and SetWindowPos change the window first and then invalidate screen
// areas, so that visibility is judged on the new state. Messages can destroy a window, so handles
// are looked up again after sending.
bool ShowsItself(const Window* w) { return (w->style & WS_VISIBLE) && !w->minimized; }

void SendWindowPosChanged(HWND handle, const WINDOWPOS& pos)
{
    // The message carries a writable pointer, so the receiver gets a copy and cannot alter the
    // caller's values.
    WINDOWPOS copy = pos;
    SendTo(handle, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&copy));
}

void ActivateShown(Window* w)
{
    // Child windows, disabled windows and those marked noActivate, such as the task bar, are shown
    // without taking activation.
    if (IsTopLevel(w) && !w->noActivate && !(w->style & WS_DISABLED))
        SetActiveWindow(w->handle);
}

// Moves w among its siblings: HWND_TOP, HWND_BOTTOM, HWND_TOPMOST, HWND_NOTOPMOST or after a sibling.
bool Restack(Window* w, HWND insertAfter)
{
    // The window must have a living parent; SetWindowPos turns the desktop away before it gets
    // here.
    Window* parent = WindowFromHandle(w->parent);
    auto& siblings = parent->children;
    std::vector<HWND> before = siblings;
    bool topLevel = IsTopLevel(w);
    // The topmost bit has to change before the groups are worked out below, because it decides
    // which group the window joins.
    if (topLevel && insertAfter == HWND_TOPMOST)
        w->exStyle |= WS_EX_TOPMOST;
    else if (topLevel && insertAfter == HWND_NOTOPMOST)
        w->exStyle &= ~WS_EX_TOPMOST;
    // Taken out before any position is computed, since erasing would invalidate the iterators and
    // the window must not be placed relative to itself.
    siblings.erase(std::remove(siblings.begin(), siblings.end(), w->handle), siblings.end());
    // Topmost windows stay in front of the others.
    auto groupBegin = siblings.begin();
    auto groupEnd = siblings.end();
    if (topLevel) {
        // Splits the list in two: topmost windows lie before this point, the others from it
        // onward. Handles without a window object do not end the topmost group.
        auto firstNormal = std::find_if(siblings.begin(), siblings.end(), [](HWND h) {
            Window* s = WindowFromHandle(h);
            return s && !(s->exStyle & WS_EX_TOPMOST);
        });
        if (w->exStyle & WS_EX_TOPMOST)
            groupEnd = firstNormal;
        else
            groupBegin = firstNormal;
    }
    auto at = groupBegin;
    if (insertAfter == HWND_BOTTOM) {
        // With topmost T1, T2 and normal A, B, sending T1 to the bottom gives T2, T1, A, B: it
        // goes behind its own group only.
        at = groupEnd;
    } else if (insertAfter != HWND_TOP && insertAfter != HWND_TOPMOST && insertAfter != HWND_NOTOPMOST) {
        auto found = std::find(groupBegin, groupEnd, insertAfter);
        // A sibling outside the window's group cannot be followed, so the window goes to the front
        // of its own group: a normal window placed after a topmost one becomes the first normal
        // window.
        at = found == groupEnd ? groupBegin : found + 1;
    }
    siblings.insert(at, w->handle);
    // Reports a real change of order only, so that SetWindowPos does not repaint for a restack
    // that moved nothing.
    return siblings != before;
}

} // namespace

// The space between the window's edge and its client area on each side. On a 480 x 640 screen a
// captioned window with a vertical scroll bar has left 3, top 3 + 52 = 55, right 3 + 26 = 29 and
// bottom 3. PaintFrame draws to these widths, so both must change together.
RECT FrameInsets(DWORD style, DWORD exStyle)
{
    RECT insets{0, 0, 0, 0};
    auto grow = [&insets](int d) {
        insets.left += d;
        insets.top += d;
        insets.right += d;
        insets.bottom += d;
    };
    if ((style & WS_CAPTION) == WS_CAPTION) {
        grow(GetSystemMetrics(SM_CXDLGFRAME));
        insets.top += GetSystemMetrics(SM_CYCAPTION);
    } else if ((style & (WS_DLGFRAME | WS_THICKFRAME)) || (exStyle & WS_EX_DLGMODALFRAME)) {
        grow(GetSystemMetrics(SM_CXDLGFRAME));
    } else if (style & WS_BORDER) {
        grow(GetSystemMetrics(SM_CXBORDER));
    }
    if (exStyle & WS_EX_CLIENTEDGE)
        grow(GetSystemMetrics(SM_CXEDGE));
    if (exStyle & WS_EX_STATICEDGE)
        grow(GetSystemMetrics(SM_CXBORDER));
    // Scroll bars take room from the right and bottom only, inside any border, and by style alone.
    if (style & WS_VSCROLL)
        insets.right += GetSystemMetrics(SM_CXVSCROLL);
    if (style & WS_HSCROLL)
        insets.bottom += GetSystemMetrics(SM_CYHSCROLL);
    return insets;
}

LRESULT NonClientHitTest(const Window* w, POINT screen)
{
    RECT whole = WindowRectOnScreen(w);
    if (!PtInRect(&whole, screen))
        return HTNOWHERE;
    // The client area is tested first; the later tests only sort out points on the frame.
    RECT client = ClientRectOnScreen(w);
    if (PtInRect(&client, screen))
        return HTCLIENT;
    // The scroll bars lie along the client area's right and bottom edges, inside any border.
    if (w->style & WS_VSCROLL) {
        RECT bar{client.right, client.top, client.right + GetSystemMetrics(SM_CXVSCROLL), client.bottom};
        if (PtInRect(&bar, screen))
            return HTVSCROLL;
    }
    if (w->style & WS_HSCROLL) {
        RECT bar{client.left, client.bottom, client.right, client.bottom + GetSystemMetrics(SM_CYHSCROLL)};
        if (PtInRect(&bar, screen))
            return HTHSCROLL;
    }
    // The caption runs from below the top frame line down to the client area, so the uppermost 3
    // pixels still count as border.
    if ((w->style & WS_CAPTION) == WS_CAPTION && screen.y < client.top &&
        screen.y >= whole.top + GetSystemMetrics(SM_CYDLGFRAME))
        return HTCAPTION;
    // Whatever is left is border, including the corner between two scroll bars, since each bar
    // reaches only as far as the client area does.
    return HTBORDER;
}

// Climbs to the nearest top-level window by calling ClientOriginOnScreen on the parent, which
// calls back here. A child at (5, 5) in a top-level window at (10, 20) with a 3-pixel frame starts
// at (10 + 3 + 5, 20 + 3 + 5) = (18, 28).
POINT WindowOriginOnScreen(const Window* w)
{
    POINT origin{w->rect.left, w->rect.top};
    if (w->parent && !IsTopLevel(w)) {
        POINT parentClient = ClientOriginOnScreen(WindowFromHandle(w->parent));
        origin.x += parentClient.x;
        origin.y += parentClient.y;
    }
    return origin;
}

RECT WindowRectOnScreen(const Window* w)
{
    POINT origin = WindowOriginOnScreen(w);
    return {origin.x, origin.y, origin.x + (w->rect.right - w->rect.left), origin.y + (w->rect.bottom - w->rect.top)};
}

RECT ClientSize(const Window* w)
{
    RECT insets = FrameInsets(w->style, w->exStyle);
    int width = (w->rect.right - w->rect.left) - insets.left - insets.right;
    int height = (w->rect.bottom - w->rect.top) - insets.top - insets.bottom;
    // A window smaller than its own frame gets an empty client area instead of a negative one.
    return {0, 0, std::max(width, 0), std::max(height, 0)};
}

POINT ClientOriginOnScreen(const Window* w)
{
    POINT origin = WindowOriginOnScreen(w);
    RECT insets = FrameInsets(w->style, w->exStyle);
    return {origin.x + insets.left, origin.y + insets.top};
}

RECT ClientRectOnScreen(const Window* w)
{
    POINT origin = ClientOriginOnScreen(w);
    RECT size = ClientSize(w);
    return RectOffset(size, origin.x, origin.y);
}

// Stricter than IsWindowVisible: a minimized or dying window anywhere up the chain hides it too,
// and the chain has to end at the current desktop.
bool IsShowing(const Window* w)
{
    for (; w; w = WindowFromHandle(w->parent)) {
        if (!ShowsItself(w) || w->destroying)
            return false;
        if (w->handle == Wm().desktop)
            return true;
    }
    return false;
}

// Starts from the full rectangle and cuts away what hides it: the bounds of each ancestor, the
// windows in front at each level, and lastly its own children. A window that is not showing gets
// an empty region, so a DC made from it draws nothing.
RectRegion VisibleScreenArea(const Window* w, bool wholeWindow)
{
    RectRegion area;
    if (!IsShowing(w))
        return area;
    area.Add(wholeWindow ? WindowRectOnScreen(w) : ClientRectOnScreen(w));
    for (const Window* cur = w; cur->parent;) {
        const Window* parent = WindowFromHandle(cur->parent);
        area.IntersectWith(ClientRectOnScreen(parent));
        // Only siblings ahead of this window in the list cover it, so the walk stops on reaching
        // the window itself. The same is done for each ancestor, because whatever covers a parent
        // covers its children.
        for (HWND sibling : parent->children) {
            if (sibling == cur->handle)
                break;
            const Window* s = WindowFromHandle(sibling);
            if (s && ShowsItself(s) && !(s->exStyle & WS_EX_TRANSPARENT))
                area.Subtract(WindowRectOnScreen(s));
        }
        cur = parent;
    }
    // A transparent window (a group box) shows what lies under it: its parent and the siblings below
    // it draw there too.
    // A child shows only inside this window's client area: the frame around it stays this window's.
    RECT client = ClientRectOnScreen(w);
    for (HWND child : w->children) {
        const Window* c = WindowFromHandle(child);
        if (c && ShowsItself(c) && !(c->exStyle & WS_EX_TRANSPARENT))
            area.Subtract(RectIntersection(WindowRectOnScreen(c), client));
    }
    return area;
}

namespace {
// Hands a damaged screen area to this window and its descendants, each taking only the part of it
// that is uncovered. A hidden or minimized window ends the descent, as its children cannot show
// either.
void InvalidateShowingIn(Window* w, const RECT& screenRect)
{
    if (!ShowsItself(w))
        return;
    RectRegion shown = VisibleScreenArea(w, true);
    shown.IntersectWith(screenRect);
    if (!shown.IsEmpty()) {
        RECT client = ClientRectOnScreen(w);
        POINT origin = ClientOriginOnScreen(w);
        for (const RECT& piece : shown.Rects()) {
            // Each piece is split: the part inside the client area joins the update area in client
            // coordinates, and a piece reaching outside it marks the frame for repainting, which
            // BeginPaint later does by sending WM_NCPAINT.
            RECT inClient = RectIntersection(piece, client);
            if (!RectIsEmpty(inClient)) {
                RECT local = RectOffset(inClient, -origin.x, -origin.y);
                AddToUpdateArea(w, &local, true);
            }
            if (!RectContains(client, piece))
                w->frameDirty = true;
        }
    }
    // Walks a copy and looks up each handle, so a change to the child list cannot upset the loop.
    std::vector<HWND> children = w->children;
    for (HWND child : children) {
        if (Window* c = WindowFromHandle(child))
            InvalidateShowingIn(c, screenRect);
    }
}
} // namespace

// Goes down from the desktop, so it finds whichever windows now show in the area. Call it after
// the change that uncovered the area; earlier, the old arrangement would receive the damage.
void InvalidateScreenArea(const RECT& screenRect)
{
    if (RectIsEmpty(screenRect))
        return;
    if (Window* desktop = DesktopWindowObject())
        InvalidateShowingIn(desktop, screenRect);
}

} // namespace platform

using namespace platform;

// Looks at WS_VISIBLE alone along the parent chain, so a minimized window still counts as visible
// here.
BOOL IsWindowVisible(HWND window)
{
    Window* w = WindowFromHandle(window);
    for (; w; w = WindowFromHandle(w->parent)) {
        if (!(w->style & WS_VISIBLE))
            return FALSE;
        if (w->handle == Wm().desktop)
            return TRUE;
    }
    return FALSE;
}

BOOL IsIconic(HWND window)
{
    Window* w = WindowFromHandle(window);
    return w && w->minimized;
}

// Returns whether the window was visible before the call, not whether the call succeeded.
BOOL ShowWindow(HWND window, int command)
{
    Window* w = WindowFromHandle(window);
    if (!w || window == Wm().desktop)
        return FALSE;
    BOOL wasVisible = (w->style & WS_VISIBLE) ? TRUE : FALSE;
    // Taken before anything changes, as this is the area to repaint once the window is hidden or
    // minimized.
    RECT screenRect = WindowRectOnScreen(w);
    switch (command) {
    case SW_HIDE:
        if (!wasVisible)
            return FALSE;
        SendTo(window, WM_SHOWWINDOW, FALSE, 0);
        if (!(w = WindowFromHandle(window)))
            return TRUE;
        // Cleared before the invalidation below, or the window would still count as covering what
        // lies under it.
        w->style &= ~WS_VISIBLE;
        // Focus must not stay on a window that can no longer be seen, whether this one or a child
        // of it.
        if (Wm().focus && (Wm().focus == window || IsChild(window, Wm().focus)))
            SetFocus(nullptr);
        HandOnActivation(window, w->owner);
        InvalidateScreenArea(screenRect);
        return TRUE;
    case SW_MINIMIZE:
    case SW_SHOWMINIMIZED:
    case SW_SHOWMINNOACTIVE:
        if (w->minimized)
            return wasVisible;
        w->minimized = true;
        // A minimized window keeps WS_VISIBLE; it is the minimized flag that makes it stop showing
        // and covering others.
        w->style |= WS_MINIMIZE | WS_VISIBLE;
        InvalidateScreenArea(screenRect);
        SendTo(window, WM_SIZE, SIZE_MINIMIZED, 0);
        return wasVisible;
    default:
        break;
    }
    bool restored = false;
    // SW_SHOW and SW_SHOWNA leave a minimized window minimized; the other commands that get this
    // far restore it.
    if (w->minimized && command != SW_SHOWNA && command != SW_SHOW) {
        w->minimized = false;
        w->style &= ~WS_MINIMIZE;
        restored = true;
    }
    if (!wasVisible) {
        // Sent while the window is still hidden, so its handler can prepare before the first paint
        // is requested.
        SendTo(window, WM_SHOWWINDOW, TRUE, 0);
        if (!(w = WindowFromHandle(window)))
            return FALSE;
        w->style |= WS_VISIBLE;
    }
    if (!wasVisible || restored)
        InvalidateScreenArea(WindowRectOnScreen(w));
    if (restored) {
        RECT client = ClientSize(w);
        SendTo(window, WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.right, client.bottom));
        if (!(w = WindowFromHandle(window)))
            return wasVisible;
    }
    if (command != SW_SHOWNA && command != SW_SHOWNOACTIVATE)
        ActivateShown(w);
    return wasVisible;
}

BOOL SetWindowPos(HWND window, HWND insertAfter, int x, int y, int width, int height, UINT flags)
{
    Window* w = WindowFromHandle(window);
    if (!w || window == Wm().desktop)
        return FALSE;
    WINDOWPOS pos{window, insertAfter, x, y, width, height, flags};
    // Fills in the present position, and below it the size, so that handlers see real values and
    // the code after can use pos without checking these flags again.
    if (flags & SWP_NOMOVE) {
        pos.x = w->rect.left;
        pos.y = w->rect.top;
    }
    if (flags & SWP_NOSIZE) {
        pos.cx = w->rect.right - w->rect.left;
        pos.cy = w->rect.bottom - w->rect.top;
    }
    if (!(flags & SWP_NOSENDCHANGING)) {
        // The handler may rewrite the position, size, order and flags in pos, so the steps that
        // apply the change read pos and not the arguments.
        SendTo(window, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&pos));
        if (!(w = WindowFromHandle(window)))
            return FALSE;
    }
    // Clamped after the handler has run, because it too could have set a negative size.
    pos.cx = std::max(pos.cx, 0);
    pos.cy = std::max(pos.cy, 0);

    // The old state is recorded here because the steps below overwrite it, and both the repaint
    // and the final flags compare against it.
    bool wasShowing = IsShowing(w);
    RECT oldScreen = WindowRectOnScreen(w);
    RECT oldRect = w->rect;
    RECT oldClient = ClientSize(w);
    POINT oldClientOrigin = ClientOriginOnScreen(w);
    w->rect = {pos.x, pos.y, pos.x + pos.cx, pos.y + pos.cy};
    bool restacked = false;
    // A request to go behind itself is ignored, since Restack removes the window from the list
    // before searching it.
    if (!(pos.flags & SWP_NOZORDER) && pos.hwndInsertAfter != window)
        restacked = Restack(w, pos.hwndInsertAfter);
    if ((pos.flags & SWP_SHOWWINDOW) && !(w->style & WS_VISIBLE))
        w->style |= WS_VISIBLE;
    if ((pos.flags & SWP_HIDEWINDOW) && (w->style & WS_VISIBLE)) {
        w->style &= ~WS_VISIBLE;
        if (Wm().focus && (Wm().focus == window || IsChild(window, Wm().focus)))
            SetFocus(nullptr);
    }
    bool isShowing = IsShowing(w);
    bool geometryChanged = !EqualRect(&oldRect, &w->rect);
    bool redraw = !(pos.flags & SWP_NOREDRAW);
    if (redraw && (geometryChanged || restacked || wasShowing != isShowing || (pos.flags & SWP_FRAMECHANGED))) {
        // The old area repaints the windows that were uncovered, the new one this window. Both
        // wait until rectangle, order and style are final.
        if (wasShowing)
            InvalidateScreenArea(oldScreen);
        if (isShowing)
            InvalidateScreenArea(WindowRectOnScreen(w));
    }

    RECT newClient = ClientSize(w);
    POINT newClientOrigin = ClientOriginOnScreen(w);
    // Tells the receiver what really changed: a call that passes the same size again arrives with
    // SWP_NOSIZE set, so layout work can be skipped.
    if (newClient.right == oldClient.right && newClient.bottom == oldClient.bottom)
        pos.flags |= SWP_NOSIZE;
    if (newClientOrigin.x == oldClientOrigin.x && newClientOrigin.y == oldClientOrigin.y)
        pos.flags |= SWP_NOMOVE;
    SendWindowPosChanged(window, pos);
    if (!(w = WindowFromHandle(window)))
        return TRUE;
    if ((flags & SWP_SHOWWINDOW) && !(flags & SWP_NOACTIVATE))
        ActivateShown(w);
    return TRUE;
}

BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint)
{
    return SetWindowPos(window, nullptr, x, y, width, height,
                        SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

// Puts the window at the front of its own group, so a normal window stays behind topmost ones.
// Without SWP_SHOWWINDOW the call does not activate it.
BOOL BringWindowToTop(HWND window) { return SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE); }

BOOL GetWindowRect(HWND window, LPRECT rect)
{
    Window* w = WindowFromHandle(window);
    if (!w || !rect)
        return FALSE;
    *rect = WindowRectOnScreen(w);
    return TRUE;
}

BOOL GetClientRect(HWND window, LPRECT rect)
{
    Window* w = WindowFromHandle(window);
    if (!w || !rect)
        return FALSE;
    *rect = ClientSize(w);
    return TRUE;
}

BOOL ClientToScreen(HWND window, LPPOINT point)
{
    Window* w = WindowFromHandle(window);
    if (!w || !point)
        return FALSE;
    POINT origin = ClientOriginOnScreen(w);
    point->x += origin.x;
    point->y += origin.y;
    return TRUE;
}

BOOL ScreenToClient(HWND window, LPPOINT point)
{
    Window* w = WindowFromHandle(window);
    if (!w || !point)
        return FALSE;
    POINT origin = ClientOriginOnScreen(w);
    point->x -= origin.x;
    point->y -= origin.y;
    return TRUE;
}

// A null handle stands for the screen, with origin (0, 0). With client origins (10, 20) and (4,
// 5), each point moves by (6, 15).
int MapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count)
{
    POINT a{0, 0};
    POINT b{0, 0};
    if (from && !ClientToScreen(from, &a))
        return 0;
    if (to && !ClientToScreen(to, &b))
        return 0;
    int dx = a.x - b.x;
    int dy = a.y - b.y;
    for (UINT i = 0; i < count; ++i) {
        points[i].x += dx;
        points[i].y += dy;
    }
    // The shift is packed with x in the low word and y in the high word. A result of 0 can mean a
    // bad handle or simply no shift.
    return MAKELONG(dx, dy);
}

// The reverse of ClientSize: grows a wanted client rectangle to the whole window. With a caption
// on a 480 x 640 screen, (0, 0, 100, 50) becomes (-3, -55, 103, 53). The menu argument is ignored,
// and scroll bar styles add their width.
BOOL AdjustWindowRectEx(LPRECT rect, DWORD style, BOOL, DWORD exStyle)
{
    if (!rect)
        return FALSE;
    RECT insets = FrameInsets(style, exStyle);
    rect->left -= insets.left;
    rect->top -= insets.top;
    rect->right += insets.right;
    rect->bottom += insets.bottom;
    return TRUE;
}

namespace {
// The deepest showing, enabled window under a screen point, starting among parent's children.
HWND DeepestAt(Window* parent, POINT screen)
{
    // The list runs front to back, so the first window that accepts the point wins.
    for (HWND h : parent->children) {
        Window* c = WindowFromHandle(h);
        if (!c || !ShowsItself(c))
            continue;
        RECT r = WindowRectOnScreen(c);
        if (!PtInRect(&r, screen))
            continue;
        // A window that calls itself transparent here (a label, a group box) lets the point through.
        if (!IsTopLevel(c) && SendTo(h, WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y)) == HTTRANSPARENT)
            continue;
        // A disabled top-level window takes the point itself without asking its children. For a
        // disabled child null is returned, which makes the caller one level up answer with the
        // parent.
        if (c->style & WS_DISABLED)
            return IsTopLevel(c) ? h : nullptr;
        RECT client = ClientRectOnScreen(c);
        // Children are searched only inside the client area, so a point on the frame belongs to
        // this window even where a child's rectangle reaches under it.
        if (PtInRect(&client, screen)) {
            if (HWND inner = DeepestAt(c, screen))
                return inner;
        }
        return h;
    }
    return nullptr;
}
} // namespace

HWND WindowFromPoint(POINT point)
{
    Window* desktop = DesktopWindowObject();
    HWND found = DeepestAt(desktop, point);
    // Null means the point lies on the bare desktop; the desktop window itself is not returned.
    if (!found)
        return nullptr;
    // A disabled child hands the point to its parent; a disabled top-level window keeps it.
    Window* w = WindowFromHandle(found);
    return w ? found : nullptr;
}

// Looks at direct children only and takes the point in the parent's client coordinates. Outside
// the client area the answer is null; inside it but on no accepted child, it is the parent.
HWND ChildWindowFromPointEx(HWND parent, POINT point, UINT flags)
{
    Window* p = WindowFromHandle(parent);
    if (!p)
        return nullptr;
    RECT client = ClientSize(p);
    if (!PtInRect(&client, point))
        return nullptr;
    for (HWND h : p->children) {
        Window* c = WindowFromHandle(h);
        if (!c)
            continue;
        // Minimized children are skipped along with hidden ones.
        if ((flags & CWP_SKIPINVISIBLE) && !ShowsItself(c))
            continue;
        if ((flags & CWP_SKIPDISABLED) && (c->style & WS_DISABLED))
            continue;
        if ((flags & CWP_SKIPTRANSPARENT) && (c->exStyle & WS_EX_TRANSPARENT))
            continue;
        // A child's rectangle is already relative to the parent's client area, so it is compared
        // without conversion.
        if (PtInRect(&c->rect, point))
            return h;
    }
    return parent;
}

HWND ChildWindowFromPoint(HWND parent, POINT point) { return ChildWindowFromPointEx(parent, point, CWP_ALL); }

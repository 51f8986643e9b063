// DefWindowProc: what a window does with a message that its procedure leaves to the platform.
#include <cwchar>

#include "platform/text/copy_text.h"
#include "platform/win32_controls.h"
#include "platform/window/control_services.h"
#include "platform/window/window_manager.h"

using namespace platform;

// Resolves the handle once, then answers by message; an unknown handle or an unlisted message
// gives 0. Text is kept in the window record, painting and hit testing go to the window manager,
// and a position change is turned into further messages sent to the same window, whose handlers
// run before this call returns.
LRESULT DefWindowProcW(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    Window* w = WindowFromHandle(window);
    if (!w)
        return 0;
    switch (message) {
    case WM_NCCREATE: {
        auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        if (create && create->lpszName)
            w->text = create->lpszName;
        return TRUE;
    }
    case WM_SETTEXT:
        w->text = lParam ? reinterpret_cast<LPCWSTR>(lParam) : L"";
        // WS_CAPTION is two style bits together, one of them WS_BORDER, so a plain non-zero test
        // would also mark the frame of a window that merely has a border.
        if ((w->style & WS_CAPTION) == WS_CAPTION) {
            w->frameDirty = true;
        }
        return TRUE;
    case WM_GETTEXT:
        return CopyText(w->text, reinterpret_cast<LPWSTR>(lParam), static_cast<int>(wParam));
    case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(w->text.size());
    case WM_PAINT: {
        PAINTSTRUCT paint;
        // The empty paint pair marks the window as repainted; without it the queue would keep
        // making WM_PAINT for this window and never reach its timers.
        BeginPaint(window, &paint);
        EndPaint(window, &paint);
        return 0;
    }
    case WM_NCPAINT:
        PaintFrame(w);
        return 0;
    case WM_ERASEBKGND:
        EraseBackground(w, reinterpret_cast<HDC>(wParam));
        return (w->windowClass && w->windowClass->info.hbrBackground) ? 1 : 0;
    case WM_CLOSE:
        DestroyWindow(window);
        return 0;
    case WM_WINDOWPOSCHANGED: {
        auto* pos = reinterpret_cast<const WINDOWPOS*>(lParam);
        if (!pos)
            return 0;
        // The flags are negative: a clear SWP_NOSIZE means the size may have changed.
        if (!(pos->flags & SWP_NOSIZE) && !w->minimized) {
            RECT client = ClientSize(w);
            SendTo(window, WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.right, client.bottom));
        }
        // The handler of WM_SIZE may have destroyed the window, so the handle is looked up again
        // before the record is read.
        if (!(pos->flags & SWP_NOMOVE) && (w = WindowFromHandle(window)))
            SendTo(window, WM_MOVE, 0, MAKELPARAM(w->rect.left, w->rect.top));
        return 0;
    }
    case WM_ACTIVATE:
        // An activated window takes the keyboard unless one of its children already has it.
        if (LOWORD(wParam) != WA_INACTIVE && !w->minimized) {
            // With no focus at all, the test below fails to find a child and this window takes the
            // keyboard.
            HWND focus = GetFocus();
            if (focus != window && !IsChild(window, focus))
                SetFocus(window);
        }
        return 0;
    case WM_MOUSEACTIVATE:
        return 1; // MA_ACTIVATE
    case WM_NCHITTEST:
        return NonClientHitTest(w, {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK:
    case WM_NCMOUSEMOVE:
    case WM_NCLBUTTONUP:
        // A press on a standard scroll bar is tracked until the stylus is lifted.
        if ((wParam == HTVSCROLL || wParam == HTHSCROLL) && SystemControls().trackStandardScrollBar)
            SystemControls().trackStandardScrollBar(window, message, wParam == HTVSCROLL ? SB_VERT : SB_HORZ,
                                   {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        return 0;
    default:
        return 0;
    }
}

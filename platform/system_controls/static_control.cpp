// The "STATIC" class: labels (left, centred or right, with or without the '&' mnemonic mark),
// pictures (SS_BITMAP) and icons (SS_ICON), and taps reported with SS_NOTIFY.
#include <string>

#include "platform/scoped_hdc_state.h"
#include "platform/system_controls/control_look.h"
#include "platform/system_controls/press_tracker.h"
#include "platform/system_controls/static_control.h"

namespace platform {
namespace {

// What one control keeps between messages. The font, bitmap and icon are only referred to: nothing
// here deletes them, so they must outlive their use by the control.
struct StaticState {
    HFONT font = nullptr;
    HBITMAP bitmap = nullptr;
    HICON icon = nullptr;
    PressTracker press;
};

StaticState* StateOf(HWND window) { return ControlStateOf<StaticState>(window); }
DWORD StyleOf(HWND window) { return static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE)); }
// The type bits hold one value, not separate flags, so they are compared as a whole.
DWORD Kind(HWND window) { return StyleOf(window) & SS_TYPEMASK; }

// A picture control takes the size of its picture (its frame added), unless it centres it.
void FitToBitmap(HWND window, HBITMAP bitmap)
{
    BITMAP info{};
    if (!bitmap || !GetObjectW(bitmap, sizeof(info), &info) || (StyleOf(window) & SS_CENTERIMAGE))
        return;
    // The client area is to match the picture, so the frame is added around it: a 40 by 30 picture
    // in a one-pixel frame needs a window of 42 by 32.
    RECT outer{0, 0, info.bmWidth, info.bmHeight};
    AdjustWindowRectEx(&outer, StyleOf(window), FALSE, static_cast<DWORD>(GetWindowLongW(window, GWL_EXSTYLE)));
    // The zero position is ignored because of SWP_NOMOVE; only the size changes.
    SetWindowPos(window, nullptr, 0, 0, outer.right - outer.left, outer.bottom - outer.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// The image's type must match the control's style. On a mismatch nothing changes and null is
// returned, the same answer as when no image was set before.
HANDLE SetImage(HWND window, WPARAM type, HANDLE image)
{
    StaticState* s = StateOf(window);
    if (!s)
        return nullptr;
    HANDLE old = nullptr;
    if (type == IMAGE_BITMAP && Kind(window) == SS_BITMAP) {
        // The old handle goes back to the caller, who can then delete it. A null image clears the
        // picture and leaves the window's size alone.
        old = s->bitmap;
        s->bitmap = static_cast<HBITMAP>(image);
        FitToBitmap(window, s->bitmap);
    } else if (type == IMAGE_ICON && Kind(window) == SS_ICON) {
        old = reinterpret_cast<HANDLE>(s->icon);
        s->icon = reinterpret_cast<HICON>(image);
    } else {
        return nullptr;
    }
    InvalidateRect(window, nullptr, TRUE);
    return old;
}

void PaintBitmap(HDC dc, HBITMAP bitmap, const RECT& client, bool centred)
{
    BITMAP info{};
    if (!bitmap || !GetObjectW(bitmap, sizeof(info), &info))
        return;
    // A picture larger than the control gets a negative start: 30 pixels in a width of 20 begin at
    // -5, so its middle shows.
    int x = centred ? (client.right - info.bmWidth) / 2 : 0;
    int y = centred ? (client.bottom - info.bmHeight) / 2 : 0;
    HDC source = CreateCompatibleDC(dc);
    {
        // The inner block ends before DeleteDC, so keep is destroyed while the DC still exists.
        ScopedHDCState keep(source);
        SelectObject(source, bitmap);
        BitBlt(dc, x, y, info.bmWidth, info.bmHeight, source, 0, 0, SRCCOPY);
    }
    DeleteDC(source);
}

// Turns the style into DrawTextW flags. SS_CENTER with SS_CENTERIMAGE ends as centred, single line
// and vertically centred: the word breaks are taken out again because DT_VCENTER works only with
// DT_SINGLELINE.
UINT TextFormat(DWORD style)
{
    UINT format = DT_EXPANDTABS;
    switch (style & SS_TYPEMASK) {
    case SS_CENTER:
        format |= DT_CENTER | DT_WORDBREAK;
        break;
    case SS_RIGHT:
        format |= DT_RIGHT | DT_WORDBREAK;
        break;
    // Long lines are cut off at the edge instead of wrapping, but line breaks in the text still
    // count.
    case SS_LEFTNOWORDWRAP:
        format |= DT_LEFT;
        break;
    default:
        format |= DT_LEFT | DT_WORDBREAK;
        break;
    }
    if (style & SS_NOPREFIX)
        format |= DT_NOPREFIX;
    // A label of one line centred from top to bottom.
    if (style & SS_CENTERIMAGE)
        format = (format & ~DT_WORDBREAK) | DT_SINGLELINE | DT_VCENTER;
    return format;
}

void Paint(HWND window)
{
    StaticState* s = StateOf(window);
    ControlPaint paint(window);
    HDC dc = paint.Dc();
    if (!dc || !s)
        return;
    const RECT& client = paint.Client();
    // This comes before the text is drawn because the DC is passed along and may be given its
    // colours here.
    HBRUSH background = ControlColors(window, dc, WM_CTLCOLORSTATIC);
    FillRect(dc, &client, background);
    DWORD style = StyleOf(window);
    switch (style & SS_TYPEMASK) {
    case SS_BITMAP:
        PaintBitmap(dc, s->bitmap, client, (style & SS_CENTERIMAGE) != 0);
        break;
    case SS_ICON:
        // Icons are drawn once the layer can draw them; until then the control shows its background.
        break;
    default: {
        std::wstring text = WindowTextOf(window);
        // Set after ControlColors, so that gray wins over a colour chosen there for a disabled
        // label.
        if (!IsWindowEnabled(window))
            SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
        ScopedHDCState keep(dc);
        SelectObject(dc, ControlFontOrDefault(s->font));
        // DrawTextW takes a rectangle it may change, so it gets a copy of the client area.
        RECT box = client;
        DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &box, TextFormat(style));
        break;
    }
    }
}

LRESULT CALLBACK StaticProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Read before the switch, so it does not see the state that WM_NCCREATE attaches below. The
    // cases that use it test for null, since messages can arrive without a state.
    StaticState* s = StateOf(window);
    switch (message) {
    case WM_NCCREATE:
        AttachControlState<StaticState>(window);
        return DefWindowProcW(window, message, wParam, lParam);
    case WM_NCDESTROY:
        // The state is gone after this, so s must not be used again in this call.
        FreeControlState<StaticState>(window);
        return 0;
    case WM_NCHITTEST:
        // A label lets taps through to what lies under it, unless it reports them.
        if (!(StyleOf(window) & SS_NOTIFY))
            return HTTRANSPARENT;
        return DefWindowProcW(window, message, wParam, lParam);
    case WM_GETDLGCODE:
        return DLGC_STATIC;
    case WM_SETFONT:
        if (s)
            s->font = reinterpret_cast<HFONT>(wParam);
        // The low word of lParam says whether the sender wants the control redrawn at once.
        if (LOWORD(lParam))
            InvalidateRect(window, nullptr, TRUE);
        return 0;
    case WM_GETFONT:
        return s ? reinterpret_cast<LRESULT>(s->font) : 0;
    case WM_SETTEXT: {
        // DefWindowProcW takes the new text first; the repaint then reads it through WindowTextOf.
        LRESULT result = DefWindowProcW(window, message, wParam, lParam);
        InvalidateRect(window, nullptr, TRUE);
        return result;
    }
    case WM_ENABLE:
        InvalidateRect(window, nullptr, TRUE);
        return 0;
    case WM_ERASEBKGND:
        return 1; // the paint fills the background with the parent's brush
    case WM_PAINT:
        Paint(window);
        return 0;
    case STM_SETIMAGE:
        return reinterpret_cast<LRESULT>(SetImage(window, wParam, reinterpret_cast<HANDLE>(lParam)));
    case STM_GETIMAGE:
        // No style check is needed here: SetImage fills only the handle that matches the control's
        // type, so the other stays null.
        if (!s)
            return 0;
        if (wParam == IMAGE_BITMAP)
            return reinterpret_cast<LRESULT>(s->bitmap);
        if (wParam == IMAGE_ICON)
            return reinterpret_cast<LRESULT>(s->icon);
        return 0;
    case STM_SETICON:
        return reinterpret_cast<LRESULT>(SetImage(window, IMAGE_ICON, reinterpret_cast<HANDLE>(wParam)));
    case STM_GETICON:
        return s ? reinterpret_cast<LRESULT>(s->icon) : 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        // The whole label is one item, number 0. Only a control with SS_NOTIFY starts a press; the
        // move and release cases just pass their points on to the tracker.
        if (s && (StyleOf(window) & SS_NOTIFY))
            s->press.Down(window, 0);
        return 0;
    case WM_MOUSEMOVE:
        if (s)
            s->press.Move(PressItemAt(window, lParam));
        return 0;
    case WM_LBUTTONUP:
        // The parent hears of a tap on release, and only if the tracker counts it as a click.
        if (s && s->press.Up(PressItemAt(window, lParam)) == PressResult::Clicked)
            NotifyParent(window, STN_CLICKED);
        return 0;
    case WM_CAPTURECHANGED:
        // With the capture gone the release may never come here, so the press is dropped without
        // telling the parent.
        if (s)
            s->press.Cancel();
        return 0;
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

} // namespace

// This has to run before the first STATIC window is created, as a window cannot be made from an
// unknown class.
void RegisterStaticClass() { RegisterControlClass(WC_STATICW, StaticProc, 0); }

} // namespace platform

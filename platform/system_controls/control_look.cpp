// The shared parts of the system's controls (see control_look.h).
#include "platform/system_controls/control_look.h"

namespace platform {

// Holds what the system's controls have in common: registering a window class, bracketing
// WM_PAINT, asking the parent for colours, sending it WM_COMMAND, and drawing edges and frames.
// Colours come from the system palette at each call, so nothing is cached between paints. The
// drawing helpers build on one another: DrawControlEdge calls FrameTwoTone twice, and that fills
// thin rectangles through FillSolid. Parent messages go out with SendMessageW, so the parent's
// handler has finished before the control carries on.
HFONT ControlFontOrDefault(HFONT font) { return font ? font : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)); }

void RegisterControlClass(LPCWSTR name, WNDPROC proc, UINT style)
{
    // Fields left at zero include the background brush, so default erasing paints nothing and a
    // control has to fill its own client area.
    WNDCLASSW wc{};
    wc.style = style;
    wc.lpfnWndProc = proc;
    // Windows zeroes the extra bytes, so ControlStateOf gives null until a state is attached.
    wc.cbWndExtra = kControlExtraBytes;
    wc.lpszClassName = name;
    RegisterClassW(&wc);
}

// m_ps is declared before m_dc, so it is already zeroed when BeginPaint fills it here; the other
// order would wipe it afterwards.
ControlPaint::ControlPaint(HWND window) : m_window(window), m_dc(BeginPaint(window, &m_ps))
{
    GetClientRect(window, &m_client);
}

ControlPaint::~ControlPaint() { EndPaint(m_window, &m_ps); }

std::wstring WindowTextOf(HWND window)
{
    int length = GetWindowTextLengthW(window);
    if (length <= 0)
        return std::wstring();
    // One more character than the length, for the terminator; the resize then trims to what was
    // copied. "abc" needs 4 and ends as 3.
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), length + 1)));
    return text;
}

int PressItemAt(HWND window, LPARAM lParam)
{
    RECT client;
    GetClientRect(window, &client);
    POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    return PtInRect(&client, p) ? 0 : -1;
}

HBRUSH ControlColors(HWND control, HDC dc, UINT ctlColorMessage)
{
    bool window = ctlColorMessage == WM_CTLCOLOREDIT || ctlColorMessage == WM_CTLCOLORLISTBOX;
    int face = window ? COLOR_WINDOW : COLOR_BTNFACE;
    SetTextColor(dc, GetSysColor(window ? COLOR_WINDOWTEXT : COLOR_BTNTEXT));
    SetBkColor(dc, GetSysColor(face));
    HWND parent = GetParent(control);
    HBRUSH brush = parent ? reinterpret_cast<HBRUSH>(SendMessageW(parent, ctlColorMessage, reinterpret_cast<WPARAM>(dc),
                                                                  reinterpret_cast<LPARAM>(control)))
                          : nullptr;
    // Either brush stays with its owner, the parent or the system, so the caller must not delete
    // it.
    return brush ? brush : GetSysColorBrush(face);
}

void NotifyParent(HWND control, UINT code)
{
    HWND parent = GetParent(control);
    if (parent)
        SendMessageW(parent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(control), code), reinterpret_cast<LPARAM>(control));
}

int LookScale() { return GetSystemMetrics(SM_CXVSCROLL) >= 26 ? 2 : 1; }

void FillSolid(HDC dc, const RECT& r, COLORREF color)
{
    HBRUSH brush = CreateSolidBrush(color);
    FillRect(dc, &r, brush);
    DeleteObject(brush);
}

void FrameTwoTone(HDC dc, const RECT& r, COLORREF topLeft, COLORREF bottomRight)
{
    // Inset can turn a small rectangle inside out: one pixel wide, inset by 1, has its right edge
    // left of its left edge.
    if (r.right <= r.left || r.bottom <= r.top)
        return;
    FillSolid(dc, {r.left, r.top, r.right, r.top + 1}, topLeft);
    FillSolid(dc, {r.left, r.top, r.left + 1, r.bottom}, topLeft);
    // Drawn last, so the top-right and bottom-left corner pixels take the second colour.
    FillSolid(dc, {r.left, r.bottom - 1, r.right, r.bottom}, bottomRight);
    FillSolid(dc, {r.right - 1, r.top, r.right, r.bottom}, bottomRight);
}

void DrawControlEdge(HDC dc, const RECT& r, bool sunken)
{
    COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT);
    COLORREF dark = GetSysColor(COLOR_3DDKSHADOW);
    COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
    COLORREF face = GetSysColor(COLOR_3DLIGHT);
    if (sunken) {
        FrameTwoTone(dc, r, shadow, light);
        FrameTwoTone(dc, Inset(r, 1), dark, face);
    } else {
        FrameTwoTone(dc, r, face, dark);
        FrameTwoTone(dc, Inset(r, 1), light, shadow);
    }
}

void DrawFocusFrame(HDC dc, const RECT& r)
{
    COLORREF color = GetSysColor(COLOR_BTNTEXT);
    for (int x = r.left; x < r.right; x += 2) {
        SetPixel(dc, x, r.top, color);
        SetPixel(dc, x, r.bottom - 1, color);
    }
    for (int y = r.top; y < r.bottom; y += 2) {
        SetPixel(dc, r.left, y, color);
        SetPixel(dc, r.right - 1, y, color);
    }
}

RECT Inset(const RECT& r, int by) { return {r.left + by, r.top + by, r.right - by, r.bottom - by}; }

} // namespace platform

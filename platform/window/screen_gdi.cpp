// Where the window layer meets the GDI layer: screen DCs, frames, backgrounds and the shell's looks.
#include "platform/gdi/surface_dc.h"
#include "platform/win32_gdi.h"
#include "platform/window/control_services.h"
#include "platform/window/window_manager.h"

namespace platform {
namespace {

// Describes the window manager's pixel buffer to the GDI layer and paints the parts of windows the
// system draws itself. The surface only borrows the pixels, so ScreenSurfaceChanged has to run
// whenever the buffer is allocated or cleared, and screen DCs are made on it between those calls.
// PaintFrame opens its own window DC and works from the outer edge inwards, while EraseBackground
// and the shell painters draw on a DC handed to them in client coordinates.
PixelSurface g_screenSurface;

// The brush lives for one call only, so callers have nothing to free. The right and bottom edges
// of the rectangle are not filled, as usual for FillRect.
void Fill(HDC dc, RECT r, COLORREF color)
{
    HBRUSH brush = CreateSolidBrush(color);
    FillRect(dc, &r, brush);
    DeleteObject(brush);
}

// Frames of one pixel: top and left in one colour, bottom and right in another.
void Frame(HDC dc, RECT r, COLORREF topLeft, COLORREF bottomRight)
{
    Fill(dc, {r.left, r.top, r.right, r.top + 1}, topLeft);
    Fill(dc, {r.left, r.top, r.left + 1, r.bottom}, topLeft);
    // Drawn after the top and left strips, so the bottom-left and top-right corner pixels take the
    // second colour.
    Fill(dc, {r.left, r.bottom - 1, r.right, r.bottom}, bottomRight);
    Fill(dc, {r.right - 1, r.top, r.right, r.bottom}, bottomRight);
}

RECT Shrink(RECT r, int by) { return {r.left + by, r.top + by, r.right - by, r.bottom - by}; }

} // namespace

HDC CreateScreenSurfaceDC(POINT origin, const RectRegion& visible)
{
    // Without a started screen there are no pixels to draw on, and the caller gets a null DC.
    if (!g_screenSurface.bits)
        return nullptr;
    return CreateSurfaceDC(&g_screenSurface, origin, visible);
}

void DeleteScreenSurfaceDC(HDC dc) { DeleteDC(dc); }

void ScreenSurfaceChanged()
{
    auto& state = Wm();
    g_screenSurface.width = state.screenWidth;
    g_screenSurface.height = state.screenHeight;
    g_screenSurface.stride = state.screenWidth * 4;
    g_screenSurface.bits = state.pixels.empty() ? nullptr : state.pixels.data();
    if (state.started) {
        int shorter = state.screenWidth < state.screenHeight ? state.screenWidth : state.screenHeight;
        // The shorter side decides: 480 x 640 gives 192 dpi, but 480 x 272 gives 96 because its
        // shorter side is 272. GetSystemMetrics doubles its sizes by the same test, so the two
        // must change together.
        SetDisplayDpi(shorter >= 480 ? 192 : 96);
    } else {
        SetDisplayDpi(96); // the unstarted layer's dpi, as before any screen
    }
}

// Each layer is painted on the outer edge of r, and r then shrinks by that layer's width. The
// layers must follow the order and widths of FrameInsets, so that what remains is the client area
// plus its scroll bars.
void PaintFrame(Window* w)
{
    RECT insets = FrameInsets(w->style, w->exStyle);
    if (insets.left == 0 && insets.top == 0 && insets.right == 0 && insets.bottom == 0)
        return;
    HDC dc = GetWindowDC(w->handle);
    if (!dc)
        return;
    // A window DC has its origin at the window's own corner, so the rectangle starts at 0, 0.
    RECT r{0, 0, w->rect.right - w->rect.left, w->rect.bottom - w->rect.top};
    // WS_CAPTION is made of two bits, WS_BORDER and WS_DLGFRAME, so the whole mask is compared;
    // one bit alone is no caption.
    bool caption = (w->style & WS_CAPTION) == WS_CAPTION;
    if (caption || (w->style & (WS_DLGFRAME | WS_THICKFRAME)) || (w->exStyle & WS_EX_DLGMODALFRAME)) {
        int frame = GetSystemMetrics(SM_CXDLGFRAME);
        // This fill covers the client area as well, so the frame has to be painted before the
        // client's contents. BeginPaint keeps that order by sending WM_NCPAINT before the erase.
        Fill(dc, r, GetSysColor(COLOR_BTNFACE));
        Frame(dc, r, GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_3DDKSHADOW));
        r = Shrink(r, frame);
        if (caption) {
            int height = GetSystemMetrics(SM_CYCAPTION);
            // With a 3-pixel frame and a caption height of 52, a window 200 wide has its bar from
            // (3, 3) to (197, 55).
            RECT bar{r.left, r.top, r.right, r.top + height};
            Fill(dc, bar, GetSysColor(COLOR_ACTIVECAPTION));
            SetBkMode(dc, TRANSPARENT);
            SetTextColor(dc, GetSysColor(COLOR_CAPTIONTEXT));
            RECT text{bar.left + 4, bar.top, bar.right - 4, bar.bottom};
            DrawTextW(dc, w->text.c_str(), static_cast<int>(w->text.size()), &text,
                      DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
            r.top += height;
        }
    } else if (w->style & WS_BORDER) {
        Frame(dc, r, GetSysColor(COLOR_WINDOWFRAME), GetSysColor(COLOR_WINDOWFRAME));
        r = Shrink(r, 1);
    }
    if (w->exStyle & WS_EX_CLIENTEDGE) {
        Frame(dc, r, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT));
        // The second ring makes the edge two pixels wide, matching the SM_CXEDGE by which r then
        // shrinks.
        Frame(dc, Shrink(r, 1), GetSysColor(COLOR_3DDKSHADOW), GetSysColor(COLOR_3DLIGHT));
        r = Shrink(r, GetSystemMetrics(SM_CXEDGE));
    }
    if (w->exStyle & WS_EX_STATICEDGE) {
        Frame(dc, r, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT));
        r = Shrink(r, 1);
    }
    // The standard scroll bars fill the rest of the frame.
    if ((w->style & (WS_VSCROLL | WS_HSCROLL)) && SystemControls().paintStandardScrollBars)
        SystemControls().paintStandardScrollBars(w->handle, dc, r);
    // Releasing the DC is what marks the painted pixels dirty for the backend.
    ReleaseDC(w->handle, dc);
}

void EraseBackground(Window* w, HDC dc)
{
    if (!dc || !w->windowClass)
        return;
    HBRUSH brush = w->windowClass->info.hbrBackground;
    if (!brush)
        return;
    // A class may name a system colour as its index plus one instead of a brush.
    auto value = reinterpret_cast<std::uintptr_t>(brush);
    // Values up to 64 are read as colour numbers, larger ones as brush handles. The desktop's
    // COLOR_BACKGROUND + 1 is 2 and so selects index 1.
    if (value <= 64)
        brush = GetSysColorBrush(static_cast<int>(value) - 1);
    RECT client = ClientSize(w);
    FillRect(dc, &client, brush);
}

void PaintTaskBar(HDC dc, const RECT& client)
{
    Fill(dc, client, RGB(0x10, 0x28, 0x70));
    Fill(dc, {client.left, client.bottom - 1, client.right, client.bottom}, RGB(0x60, 0x80, 0xC0));
    // The start button at the left end: a plain light square with a dark centre.
    int size = (client.bottom - client.top) / 2;
    // In a bar 52 high the square is 26 wide and starts 13 down, and its dark centre is inset by
    // 26 / 4 = 6 on each side.
    int top = (client.bottom - client.top - size) / 2;
    Fill(dc, {6, top, 6 + size, top + size}, RGB(0xC8, 0xD4, 0xF0));
    Fill(dc, {6 + size / 4, top + size / 4, 6 + size - size / 4, top + size - size / 4}, RGB(0x10, 0x28, 0x70));
}

void PaintSipButton(HDC dc, const RECT& client)
{
    Fill(dc, client, GetSysColor(COLOR_BTNFACE));
    Frame(dc, client, GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_BTNSHADOW));
    // A small keyboard: a frame with two rows of keys.
    int width = client.right - client.left;
    int height = client.bottom - client.top;
    // For a 78 x 52 button the board is (15, 13) to (63, 39). Keys then repeat every 9 pixels
    // across and 12 down, each drawn 7 x 10 to leave a two-pixel gap.
    RECT board{width / 5, height / 4, width - width / 5, height - height / 4};
    Frame(dc, board, RGB(0, 0, 0), RGB(0, 0, 0));
    int keyWidth = (board.right - board.left - 2) / 5;
    int rowHeight = (board.bottom - board.top - 2) / 2;
    for (int row = 0; row < 2; ++row) {
        for (int key = 0; key < 5; ++key) {
            int x = board.left + 2 + key * keyWidth;
            int y = board.top + 2 + row * rowHeight;
            Fill(dc, {x, y, x + keyWidth - 2, y + rowHeight - 2}, RGB(0x40, 0x40, 0x40));
        }
    }
}

} // namespace platform

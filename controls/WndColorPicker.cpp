/*
 * Lets the user pick a colour in two stages: hue and saturation from a spectrum, then lightness
 * from a bar, with a swatch showing the result. All three share m_crColor. OnCreate lays out the
 * areas, makes the memory DC and then builds both bitmaps, which need the layout and the DC;
 * painting only copies them. Touching the swatch notifies the parent, and a repeating timer
 * removes the hint drawn there.
 */
#include "controls/WndColorPicker.h"

#include "lib/hsl.h"
#include "libmfcx/cldib.h"

BEGIN_MESSAGE_MAP(WndColorPicker, CWnd)
    ON_WM_PAINT()
    ON_WM_CREATE()
    ON_WM_CLOSE()
    ON_WM_TIMER()
    ON_WM_LBUTTONDOWN()
    ON_WM_KILLFOCUS()
END_MESSAGE_MAP()

namespace {

// In milliseconds.
constexpr UINT kHintPeriod = 5000;

} // namespace

WndColorPicker::WndColorPicker() : m_crBackground(GetSysColor(COLOR_WINDOW)) {}

WndColorPicker::~WndColorPicker()
{
    if (m_pBar) {
        m_pBar->DeleteObject();
        delete m_pBar;
    }
    m_bmpSpectrum.DeleteObject();
    m_dcMemory.DeleteDC();
}

// The picker must be allocated with new, since it deletes itself once its window is gone.
void WndColorPicker::PostNcDestroy()
{
    CWnd::PostNcDestroy();
    delete this;
}

BOOL WndColorPicker::Create(COLORREF color, DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    m_crColor = color;
    return CWnd::Create(nullptr, L"", style, rect, parent, id);
}

void WndColorPicker::SetColor(COLORREF color)
{
    m_crColor = color;
    // The bar shows the lightness range of the current hue and saturation, so a new colour needs a
    // new bar. The spectrum does not depend on the colour and stays.
    BuildLightnessBar();
    InvalidateRect(&m_rcBar, TRUE);
    InvalidateRect(&m_rcSwatch, TRUE);
}

// The timer has been running since creation and is not restarted here, so the hint lasts until its
// next tick, at most about five seconds.
BOOL WndColorPicker::ShowWithHint(const CWnd* insertAfter, int x, int y, int cx, int cy, UINT flags)
{
    if (!m_bHint) {
        m_bHint = true;
        InvalidateRect(&m_rcSwatch, TRUE);
    }
    return SetWindowPos(insertAfter, x, y, cx, cy, flags);
}

void WndColorPicker::LayOut(int width, int height)
{
    // At 200 x 160 with a base unit height of 16, a is 20 and b is 24: the spectrum spans 4 to 174
    // across and 4 to 130 down, the bar 176 to 196 beside it, and the swatch 132 to 156 below.
    int a = width / 10;
    int b = HIWORD(GetDialogBaseUnits()) * 12 / 8;
    m_rcSpectrum.SetRect(4, 4, width - a - 6, height - b - 6);
    m_rcBar.SetRect(width - a - 4, 4, width - 4, height - b - 6);
    m_rcSwatch.SetRect(4, height - 4 - b, width - 4, height - 4);
}

int WndColorPicker::OnCreate(LPCREATESTRUCT createStruct)
{
    if (CWnd::OnCreate(createStruct) == -1)
        return -1;
    CRect client;
    GetClientRect(&client);
    LayOut(client.Width(), client.Height());

    HCURSOR previousCursor = SetCursor(LoadCursor(nullptr, IDC_WAIT));
    CDC* windowDc = GetDC();
    m_dcMemory.CreateCompatibleDC(windowDc);
    ReleaseDC(windowDc);
    BuildSpectrum();
    BuildLightnessBar();
    SetCursor(previousCursor);

    SetTimer(m_nHintTimer, kHintPeriod);
    return 0;
}

// Hue runs across and saturation down the scan lines, both on a scale of 0 to 240, at the middle
// lightness of 120. OnLButtonDown reads touches with full saturation at the top, so both must keep
// the same orientation.
void WndColorPicker::BuildSpectrum()
{
    int ws = m_rcSpectrum.Width();
    int hs = m_rcSpectrum.Height();
    if (ws <= 0 || hs <= 0)
        return;
    CLDIB spectrum;
    if (!spectrum.Create(ws, hs, 24))
        return;
    // A one-pixel side divides by zero on the platform too; here it gives the scale's start.
    double xScale = ws > 1 ? 240.0 / (ws - 1) : 0.0;
    double yScale = hs > 1 ? 240.0 / (hs - 1) : 0.0;
    for (int y = 0; y < hs; ++y) {
        BYTE* row = spectrum.GetScanLine(hs - 1 - y);
        for (int x = 0; x < ws; ++x) {
            COLORREF c = HslToRgb(x * xScale, y * yScale, 120.0);
            // A 24-bit bitmap stores its bytes as blue, green, red.
            row[x * 3 + 0] = GetBValue(c);
            row[x * 3 + 1] = GetGValue(c);
            row[x * 3 + 2] = GetRValue(c);
        }
    }
    HBITMAP picture = spectrum.CreateDDB(m_dcMemory.GetSafeHdc(), TRUE);
    // Frees an earlier spectrum, because CreateBitmap needs an object with no bitmap attached.
    m_bmpSpectrum.DeleteObject();
    // Every repaint copies the spectrum, so it is kept in the screen's own format: the copy is
    // then a plain one instead of a conversion of every pixel.
    if (picture && m_bmpSpectrum.CreateBitmap(ws, hs, 1, m_dcMemory.GetDeviceCaps(BITSPIXEL), nullptr)) {
        CDC pictureDc;
        pictureDc.CreateCompatibleDC(&m_dcMemory);
        platform::ScopedDCState keepPicture(pictureDc);
        platform::ScopedDCState keep(m_dcMemory);
        ::SelectObject(pictureDc.GetSafeHdc(), picture);
        m_dcMemory.SelectObject(&m_bmpSpectrum);
        m_dcMemory.BitBlt(0, 0, ws, hs, &pictureDc, 0, 0, SRCCOPY);
    }
    if (picture)
        ::DeleteObject(picture);
}

void WndColorPicker::BuildLightnessBar()
{
    if (m_pBar) {
        m_pBar->DeleteObject();
        delete m_pBar;
        m_pBar = nullptr;
    }
    // Without the memory DC there is no bar, and m_pBar stays null, which OnPaint checks.
    if (!m_dcMemory.GetSafeHdc())
        return;
    int wb = m_rcBar.Width();
    int hb = m_rcBar.Height();
    m_pBar = new CBitmap;
    // A failure here leaves an object without a bitmap, so OnPaint also tests the handle.
    if (wb <= 0 || hb <= 0 || !m_pBar->CreateBitmap(wb, hb, 1, m_dcMemory.GetDeviceCaps(BITSPIXEL), nullptr))
        return;
    platform::ScopedDCState keep(m_dcMemory);
    m_dcMemory.SelectObject(m_pBar);
    m_dcMemory.FillSolidRect(0, 0, wb, hb, m_crBackground);

    double h = 0;
    double s = 0;
    double l = 0;
    RgbToHsl(m_crColor, h, s, l);
    h = h > 240 ? 240 : h;
    s = s > 240 ? 240 : s;
    // Four rows of background stay free at each end. With a height of 126, n is 118: lightness 0
    // is drawn at row 121 and lightness 240 at row 4.
    int n = hb - 8;
    for (int i = 0; i < n; ++i) {
        double lightness = n > 1 ? static_cast<double>(i) / (n - 1) * 240 : 0.0;
        m_dcMemory.FillSolidRect(0, n - 1 - i + 4, wb, 1, HslToRgb(h, s, lightness));
    }
}

void WndColorPicker::OnPaint()
{
    CPaintDC dc(this);
    dc.FillSolidRect(&dc.m_ps.rcPaint, m_crBackground);
    if (m_bmpSpectrum.GetSafeHandle()) {
        platform::ScopedDCState keep(m_dcMemory);
        m_dcMemory.SelectObject(&m_bmpSpectrum);
        dc.BitBlt(m_rcSpectrum.left, m_rcSpectrum.top, m_rcSpectrum.Width(), m_rcSpectrum.Height(), &m_dcMemory, 0, 0,
                  SRCCOPY);
    }
    if (m_pBar && m_pBar->GetSafeHandle()) {
        platform::ScopedDCState keep(m_dcMemory);
        m_dcMemory.SelectObject(m_pBar);
        dc.BitBlt(m_rcBar.left, m_rcBar.top, m_rcBar.Width(), m_rcBar.Height(), &m_dcMemory, 0, 0, SRCCOPY);
    }
    // Rectangle draws the frame; the colour then fills the inside, one pixel in from each edge.
    dc.Rectangle(&m_rcSwatch);
    CRect inner = m_rcSwatch;
    inner.DeflateRect(1, 1);
    dc.FillSolidRect(&inner, m_crColor);
    if (m_bHint)
        DrawHint(dc, inner);
}

void WndColorPicker::DrawHint(CDC& dc, const CRect& inner)
{
    int r = GetRValue(m_crColor);
    int g = GetGValue(m_crColor);
    int b = GetBValue(m_crColor);
    // Each product is divided on its own, so grey 130 counts as 128 and gets yellow.
    int brightness = r * 299 / 1000 + g * 587 / 1000 + b * 114 / 1000;
    // Dark text on bright colours, yellow on dark ones: pure green scores 149 and gets black, pure
    // red scores 76 and gets yellow.
    COLORREF text = brightness > 128 ? RGB(0, 0, 0) : RGB(255, 255, 0);

    CFont font;
    font.CreateFont(-(inner.Height() / 2), 0, 0, 0, FW_NORMAL, FALSE, FALSE, 0, 0, 0, 0, 0, FF_SWISS, L"Arial");
    {
        platform::ScopedDCState keep(dc);
        dc.SelectObject(&font);
        dc.SetTextColor(text);
        CRect box = inner;
        dc.DrawText(L"Click here to select", -1, &box, DT_CENTER | DT_VCENTER);
    }
    font.DeleteObject();
}

void WndColorPicker::OnLButtonDown(UINT flags, CPoint point)
{
    CWnd::OnLButtonDown(flags, point);
    if (m_rcSpectrum.PtInRect(point)) {
        int ws = m_rcSpectrum.Width();
        int hs = m_rcSpectrum.Height();
        // Position to hue, with the last column giving 239: in a spectrum 170 wide, offset 85
        // gives 85 * 239 / 169 = 120.
        int hue = ws > 1 ? (point.x - m_rcSpectrum.left) * 239 / (ws - 1) : 0;
        int saturation = hs > 1 ? (hs - (point.y - m_rcSpectrum.top) - 1) * 240 / (hs - 1) : 0;
        BYTE h = static_cast<BYTE>(hue);
        BYTE s = static_cast<BYTE>(saturation);
        h = h > 239 ? 239 : h;
        s = s > 240 ? 240 : s;
        // A touch in the spectrum sets the lightness back to 120, whatever the bar had chosen
        // before.
        m_crColor = HslToRgb(h, s, 120);
        m_bHint = true;
        BuildLightnessBar();
        InvalidateRect(&m_rcBar, TRUE);
        InvalidateRect(&m_rcSwatch, TRUE);
    } else if (m_rcBar.PtInRect(point)) {
        unsigned char h = 0;
        unsigned char s = 0;
        unsigned char l = 0;
        // Hue and saturation are read back from the current colour, and only the lightness comes
        // from the touch.
        RgbToHslBytes(m_crColor, h, s, l);
        int hb = m_rcBar.Height();
        int dy = point.y - m_rcBar.top;
        dy = dy < 0 ? 0 : (dy > hb - 1 ? hb - 1 : dy);
        // The top is lightest: in a bar 126 high, offset 0 gives 240, offset 63 gives 119 and
        // offset 125 gives 0.
        int lightness = hb > 1 ? (hb - dy - 1) * 240 / (hb - 1) : 0;
        lightness = lightness > 240 ? 240 : lightness;
        m_bHint = true;
        m_crColor = HslToRgb(h, s, lightness);
        InvalidateRect(&m_rcSwatch, TRUE);
    } else if (m_rcSwatch.PtInRect(point)) {
        // Reported as a control notification with code 0, the control's id and its window handle.
        // It is posted, so the parent acts on it after this handler has returned.
        if (CWnd* parent = GetParent())
            parent->PostMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), 0), reinterpret_cast<LPARAM>(m_hWnd));
    }
}

void WndColorPicker::OnTimer(UINT_PTR)
{
    // The timer keeps ticking, so the swatch is repainted only if a hint was showing.
    if (m_bHint) {
        m_bHint = false;
        InvalidateRect(&m_rcSwatch, TRUE);
    }
}

// The base handler is not called, so WM_CLOSE stops the timer but does not destroy the window.
void WndColorPicker::OnClose() { KillTimer(m_nHintTimer); }

void WndColorPicker::OnKillFocus(CWnd* newFocus)
{
    // Hiding keeps the window and its bitmaps, so the picker can be shown again without rebuilding
    // them.
    if (m_bHideOnKillFocus)
        ShowWindow(SW_HIDE);
    CWnd::OnKillFocus(newFocus);
}

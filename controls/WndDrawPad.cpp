/*
 * Turns stylus events into strokes on an off-screen canvas bitmap and copies the touched rectangle
 * to the window at once, so a repaint only has to copy the canvas again. A press stores the last
 * point and stamps a dot, each move draws from that point to the new one, and the lift draws the
 * last segment and clears the point. Settings supply the colours and widths, from which four owned
 * pens are built; changing the palette index rebuilds three of them. Both surfaces are created
 * with the window and keep that size. The popup items of the pen and colour menus are measured and
 * drawn here too.
 */
#include "controls/WndDrawPad.h"

#include "settings/Settings.h"

IMPLEMENT_DYNAMIC(WndDrawPad, CWnd)

BEGIN_MESSAGE_MAP(WndDrawPad, CWnd)
    ON_WM_CREATE()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_WM_DRAWITEM()
    ON_WM_MEASUREITEM()
END_MESSAGE_MAP()

namespace {

// The values match PenStyle 0 to 3, so a style can index m_pPens directly; SoftEraser, 4, has no
// slot of its own.
enum PenSlot { FinePen = 0, MediumPen = 1, ThickPen = 2, EraserPen = 3 };

// The segment's bounding box, both axes ordered.
CRect SegmentBox(int x0, int y0, int x1, int y1)
{
    return CRect(x0 < x1 ? x0 : x1, y0 < y1 ? y0 : y1, x0 < x1 ? x1 : x0, y0 < y1 ? y1 : y0);
}

} // namespace

WndDrawPad::WndDrawPad(CBitmap* penIcons) : m_pPenIcons(penIcons) { ApplySettings(); }

WndDrawPad::~WndDrawPad()
{
    DeletePens();
    m_bmpBackdrop.DeleteObject();
    m_dcBackdrop.DeleteDC();
    m_bmpCanvas.DeleteObject();
    m_dcCanvas.DeleteDC();
}

// The window frees itself once destroyed, so it must be created with new, and its owner must
// neither delete it nor use the pointer afterwards.
void WndDrawPad::PostNcDestroy() { delete this; }

void WndDrawPad::DeletePens()
{
    // The loop variable is a reference to the slot, so clearing it clears the array entry and a
    // second call finds only null pointers.
    for (DrawPadPen*& pen : m_pPens) {
        delete pen;
        pen = nullptr;
    }
}

// Replaces every pen, so a pointer obtained earlier from CurrentPen is dead afterwards. Pixels
// already on the surfaces keep the old colours until something repaints them, such as Clear.
void WndDrawPad::ApplySettings()
{
    DeletePens();
    CSettings* settings = GetSettings();
    m_crCanvas = settings->GetColorCANVAS();
    m_crPalette[0] = settings->GetColor1();
    m_crPalette[1] = settings->GetColor2();
    m_crPalette[2] = settings->GetColor3();
    m_crPalette[3] = settings->GetColor4();
    m_crPalette[4] = settings->GetColor5();
    m_crPalette[5] = settings->GetColor6();
    m_crPalette[6] = settings->GetColor7();
    m_crPalette[7] = settings->GetColor8();
    m_nFineWidth = settings->GetThin();
    m_nMediumWidth = settings->GetMedium();
    m_nThickWidth = settings->GetThick();
    m_nEraserWidth = settings->GetEraser();

    // The pens come last because they read the canvas colour, the palette and the widths loaded
    // above.
    m_pPens[EraserPen] = new DrawPadPen(PS_SOLID, m_nEraserWidth, m_crCanvas);
    m_pPens[FinePen] = new DrawPadPen(PS_SOLID, m_nFineWidth, CurrentColor());
    m_pPens[MediumPen] = new DrawPadPen(PS_SOLID, m_nMediumWidth, CurrentColor());
    m_pPens[ThickPen] = new DrawPadPen(PS_SOLID, m_nThickWidth, CurrentColor());
}

void WndDrawPad::SetPenStyle(int style)
{
    if (style >= Fine && style <= Thick)
        m_nPenStyle = style;
}

// Both eraser styles are reported as Fine, so this cannot tell whether the user is erasing; the
// stylus handlers read m_nPenStyle itself.
int WndDrawPad::GetPenStyle() const { return m_nPenStyle >= Fine && m_nPenStyle <= Thick ? m_nPenStyle : Fine; }

void WndDrawPad::SelectPenStyle(int style) { m_nPenStyle = style; }

void WndDrawPad::SetColorIndex(int index)
{
    // The palette has entries 0 to 7 only, so a negative index wraps round as well.
    m_nColorIndex = ((index % 8) + 8) % 8;
    RebuildColorPens();
}

// The eraser pen is left out: its colour is the canvas colour, which does not depend on the
// palette index.
void WndDrawPad::RebuildColorPens()
{
    const int widths[] = {m_nFineWidth, m_nMediumWidth, m_nThickWidth};
    for (int slot = FinePen; slot <= ThickPen; ++slot) {
        delete m_pPens[slot];
        m_pPens[slot] = new DrawPadPen(PS_SOLID, widths[slot], CurrentColor());
    }
}

COLORREF WndDrawPad::CurrentColor() const { return m_crPalette[((m_nColorIndex % 8) + 8) % 8]; }

// The returned pen stays owned by the pad and lives until the next ApplySettings or, for the three
// drawing pens, the next colour change.
DrawPadPen* WndDrawPad::CurrentPen() const
{
    if (m_nPenStyle == SoftEraser)
        return m_pPens[EraserPen];
    if (m_nPenStyle >= Fine && m_nPenStyle <= Eraser)
        return m_pPens[m_nPenStyle];
    // Only the pen popup selects styles, and it offers 0 to 4; anything else draws finely.
    return m_pPens[FinePen];
}

void WndDrawPad::GetMenuItemSize(int* cx, int* cy) const
{
    *cx = m_nMenuItemCx;
    *cy = m_nMenuItemCy;
}

int WndDrawPad::OnCreate(LPCREATESTRUCT createStruct)
{
    if (CWnd::OnCreate(createStruct) == -1)
        return -1;

    if (m_pPenIcons != nullptr && m_pPenIcons->GetSafeHandle() != nullptr) {
        BITMAP strip{};
        m_pPenIcons->GetBitmap(&strip);
        // The strip holds five icons one above the other: a strip 320 pixels high gives items 64
        // high.
        m_nMenuItemCx = strip.bmWidth;
        m_nMenuItemCy = strip.bmHeight / 5;
    }

    CClientDC windowDC(this);
    CreateSurface(windowDC, m_dcCanvas, m_bmpCanvas, createStruct->cx, createStruct->cy);
    CreateSurface(windowDC, m_dcBackdrop, m_bmpBackdrop, createStruct->cx, createStruct->cy);
    return 0;
}

void WndDrawPad::CreateSurface(CDC& windowDC, CDC& surfaceDC, CBitmap& surface, int width, int height)
{
    surfaceDC.CreateCompatibleDC(&windowDC);
    // The depth comes from the device capabilities, because a new memory DC holds only a one-pixel
    // monochrome bitmap. The bitmap starts with undefined contents, hence the fill below.
    surface.CreateBitmap(width, height, 1, surfaceDC.GetDeviceCaps(BITSPIXEL), nullptr);
    platform::ScopedDCState keep(surfaceDC);
    surfaceDC.SelectObject(&surface);
    surfaceDC.FillSolidRect(0, 0, width, height, m_crCanvas);
}

void WndDrawPad::FillSurface(CDC& surfaceDC, CBitmap& surface)
{
    BITMAP size{};
    surface.GetBitmap(&size);
    platform::ScopedDCState keep(surfaceDC);
    surfaceDC.SelectObject(&surface);
    surfaceDC.FillSolidRect(0, 0, size.bmWidth, size.bmHeight, m_crCanvas);
}

void WndDrawPad::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    platform::ScopedDCState keep(m_dcCanvas);
    m_dcCanvas.SelectObject(&m_bmpCanvas);
    dc.BitBlt(0, 0, client.Width(), client.Height(), &m_dcCanvas, 0, 0, SRCCOPY);
}

BOOL WndDrawPad::OnEraseBkgnd(CDC*)
{
    // The paint covers everything; erasing first would flash the canvas colour.
    return TRUE;
}

void WndDrawPad::CopyBackdropToCanvas(const CRect& rect)
{
    platform::ScopedDCState keepCanvas(m_dcCanvas);
    platform::ScopedDCState keepBackdrop(m_dcBackdrop);
    m_dcCanvas.SelectObject(&m_bmpCanvas);
    m_dcBackdrop.SelectObject(&m_bmpBackdrop);
    m_dcCanvas.BitBlt(rect.left, rect.top, rect.Width(), rect.Height(), &m_dcBackdrop, rect.left, rect.top, SRCCOPY);
}

// Draws outside WM_PAINT, without invalidating: the stroke appears immediately, and a later paint
// copies the same pixels from the canvas.
void WndDrawPad::ShowOnWindow(const CRect& rect)
{
    CClientDC windowDC(this);
    platform::ScopedDCState keep(m_dcCanvas);
    m_dcCanvas.SelectObject(&m_bmpCanvas);
    windowDC.BitBlt(rect.left, rect.top, rect.Width(), rect.Height(), &m_dcCanvas, rect.left, rect.top, SRCCOPY);
}

void WndDrawPad::OnLButtonDown(UINT, CPoint point) { OnPenDown(point); }

void WndDrawPad::OnLButtonDblClk(UINT, CPoint point) { OnPenDown(point); }

void WndDrawPad::OnPenDown(CPoint point)
{
    m_bModified = true;
    // With the mouse captured, moves and the lift still arrive when the stylus leaves the window,
    // so later points can be negative.
    SetCapture();
    m_nLastX = point.x;
    m_nLastY = point.y;

    DrawPadPen* pen = CurrentPen();
    // A pen 4 wide at (100, 50) gives half 2 and a dot from (98, 48) to (102, 52), 4 by 4 pixels.
    int half = pen->GetWidth() / 2;
    CRect dot(point.x - half, point.y - half, point.x + half, point.y + half);
    if (m_nPenStyle == SoftEraser) {
        CopyBackdropToCanvas(dot);
    } else {
        // Declared before the state guard, so that it is destroyed after the guard and is no
        // longer selected by then.
        CBrush brush(pen->GetColor());
        platform::ScopedDCState keep(m_dcCanvas);
        m_dcCanvas.SelectObject(&m_bmpCanvas);
        m_dcCanvas.SelectObject(&brush);
        m_dcCanvas.PatBlt(dot.left, dot.top, dot.Width(), dot.Height(), PATCOPY);
    }
    ShowOnWindow(dot);
}

void WndDrawPad::OnMouseMove(UINT, CPoint point)
{
    if (!HasLastPoint()) {
        m_nLastX = point.x;
        m_nLastY = point.y;
        return;
    }
    DrawPadPen* pen = CurrentPen();
    {
        platform::ScopedDCState keep(m_dcCanvas);
        m_dcCanvas.SelectObject(&m_bmpCanvas);
        m_dcCanvas.SelectObject(pen);
        m_dcCanvas.MoveTo(m_nLastX, m_nLastY);
        m_dcCanvas.LineTo(point.x, point.y);
    }
    CRect refresh = SegmentBox(m_nLastX, m_nLastY, point.x, point.y);
    // A horizontal or vertical segment has a box with no area, and the line is wider than its
    // path. From (10, 20) to (30, 25) with width 4 the refreshed box is (6, 16) to (34, 29).
    refresh.InflateRect(pen->GetWidth(), pen->GetWidth());
    ShowOnWindow(refresh);
    m_nLastX = point.x;
    m_nLastY = point.y;
}

void WndDrawPad::OnLButtonUp(UINT, CPoint point)
{
    if (!HasLastPoint())
        return;

    // A long final segment, or one that ends left of or above the window, is a lift the
    // stylus made off the canvas: it is not drawn.
    CRect segment = SegmentBox(m_nLastX, m_nLastY, point.x, point.y);
    // Measured before the box is widened by the pen: a lift 40 pixels away is drawn, one 60 away
    // is not, but both end the stroke below.
    if (segment.left >= 0 && segment.top >= 0 && segment.Width() <= 50 && segment.Height() <= 50) {
        DrawPadPen* pen = CurrentPen();
        segment.InflateRect(pen->GetWidth(), pen->GetWidth());
        if (m_nPenStyle == SoftEraser) {
            CopyBackdropToCanvas(segment);
        } else {
            platform::ScopedDCState keep(m_dcCanvas);
            m_dcCanvas.SelectObject(&m_bmpCanvas);
            m_dcCanvas.SelectObject(pen);
            m_dcCanvas.MoveTo(m_nLastX, m_nLastY);
            m_dcCanvas.LineTo(point.x, point.y);
        }
        ShowOnWindow(segment);
    }
    ReleaseCapture();
    m_nLastX = -1;
    m_nLastY = -1;
}

void WndDrawPad::Clear()
{
    // Back to four pen items: with the backdrop about to be plain, the popup no longer offers the
    // soft eraser.
    m_nPenMenuCount = 4;
    FillSurface(m_dcCanvas, m_bmpCanvas);
    FillSurface(m_dcBackdrop, m_bmpBackdrop);
    m_bModified = false;
    InvalidateRect(nullptr, TRUE);
}

void WndDrawPad::GetCanvasSize(int* width, int* height)
{
    BITMAP size{};
    m_bmpCanvas.GetBitmap(&size);
    *width = size.bmWidth;
    *height = size.bmHeight;
}

void WndDrawPad::OnMeasureItem(int, LPMEASUREITEMSTRUCT item)
{
    item->itemWidth = static_cast<UINT>(m_nMenuItemCx);
    // Set by the popup functions just before tracking, so it may be smaller than the icon height.
    item->itemHeight = static_cast<UINT>(m_nPopupItemCy);
}

void WndDrawPad::OnDrawItem(int, LPDRAWITEMSTRUCT item)
{
    if (item->CtlType != ODT_MENU)
        return;
    CDC* dc = CDC::FromHandle(item->hDC);
    CRect rect(item->rcItem);
    int id = static_cast<int>(item->itemID);

    if (id >= 800 && id <= 804) {
        if (m_pPenIcons == nullptr || m_pPenIcons->GetSafeHandle() == nullptr)
            return;
        BITMAP strip{};
        m_pPenIcons->GetBitmap(&strip);
        int k = (id - 800) % 5;
        int iconHeight = strip.bmHeight / 5;
        CDC stripDC;
        stripDC.CreateCompatibleDC(dc);
        {
            platform::ScopedDCState keep(stripDC);
            stripDC.SelectObject(m_pPenIcons);
            // The strip's top left pixel serves as the background around the icon.
            dc->FillSolidRect(&rect, stripDC.GetPixel(0, 0));
            // An icon larger than its item is cropped, not scaled. For id 802 and icons 64 high,
            // copying starts at strip row 128; in an item 60 high the icon's last 4 rows are cut
            // off.
            int w = strip.bmWidth < rect.Width() ? strip.bmWidth : rect.Width();
            int h = iconHeight < rect.Height() ? iconHeight : rect.Height();
            dc->BitBlt(rect.left + (rect.Width() - w) / 2, rect.top + (rect.Height() - h) / 2, w, h, &stripDC, 0,
                       k * iconHeight, SRCCOPY);
        }
        stripDC.DeleteDC();
    } else if (id >= 805 && id <= 812) {
        COLORREF color = m_crPalette[(id - 805) % 8];
        dc->FillSolidRect(&rect, RGB(255, 255, 255));
        // Leaves a white margin, then a one-pixel frame around the swatch: id 807 shows palette
        // entry 2.
        rect.DeflateRect(3, 2, 3, 2);
        dc->Rectangle(&rect);
        rect.DeflateRect(1, 1);
        dc->FillSolidRect(&rect, color);
    }
}

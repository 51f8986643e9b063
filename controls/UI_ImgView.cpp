/*
 * Draws into an off-screen surface and copies that surface to the window on each paint. OnCreate
 * makes the surface at the window's creation size; ShowImage and SetBackground redraw it and then
 * invalidate the window. Each operation selects the surface into the shared memory DC for its own
 * duration.
 */
#include "controls/UI_ImgView.h"

#include "libmfcx/cldib.h"

IMPLEMENT_DYNAMIC(UI_ImgView, CWnd)

BEGIN_MESSAGE_MAP(UI_ImgView, CWnd)
    ON_WM_PAINT()
    ON_WM_CREATE()
END_MESSAGE_MAP()

UI_ImgView::UI_ImgView() = default;

UI_ImgView::~UI_ImgView()
{
    m_bmpSurface.DeleteObject();
    m_dcSurface.DeleteDC();
}

// The object goes with its window, so it must be allocated with new.
void UI_ImgView::PostNcDestroy() { delete this; }

int UI_ImgView::OnCreate(LPCREATESTRUCT createStruct)
{
    if (CWnd::OnCreate(createStruct) == -1)
        return -1;
    m_nWidth = createStruct->cx;
    m_nHeight = createStruct->cy;
    CDC* windowDc = GetDC();
    m_dcSurface.CreateCompatibleDC(windowDc);
    // The surface takes the screen's colour depth, so a paint needs no pixel conversion. Its size
    // is not adjusted if the window is resized later.
    m_bmpSurface.CreateBitmap(m_nWidth, m_nHeight, 1, m_dcSurface.GetDeviceCaps(BITSPIXEL), nullptr);
    ReleaseDC(windowDc);
    // The surface is selected only while something draws on it or copies from it, so the DC holds
    // nothing of its own between operations.
    platform::ScopedDCState keep(m_dcSurface);
    m_dcSurface.SelectObject(&m_bmpSurface);
    m_dcSurface.FillSolidRect(0, 0, m_nWidth, m_nHeight, m_crBackground);
    return 0;
}

void UI_ImgView::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    platform::ScopedDCState keep(m_dcSurface);
    m_dcSurface.SelectObject(&m_bmpSurface);
    dc.BitBlt(0, 0, client.Width(), client.Height(), &m_dcSurface, 0, 0, SRCCOPY);
}

void UI_ImgView::ShowImage(CLDIB* picture)
{
    // Without a picture or a window the call does nothing, and what was shown stays.
    if (!picture || !m_hWnd)
        return;
    CRect client;
    GetClientRect(&client);
    int w = picture->GetWidth();
    int h = picture->GetHeight();

    CDC* windowDc = GetDC();
    CDC pictureDc;
    pictureDc.CreateCompatibleDC(windowDc);
    HBITMAP bitmap = picture->CreateDDB(pictureDc.GetSafeHdc(), TRUE);
    {
        platform::ScopedDCState keepSurface(m_dcSurface);
        platform::ScopedDCState keepPicture(pictureDc);
        m_dcSurface.SelectObject(&m_bmpSurface);
        m_dcSurface.FillSolidRect(&client, m_crBackground);
        if (bitmap) {
            ::SelectObject(pictureDc.GetSafeHdc(), bitmap);
            // A picture 60 wide in a client area of 100 starts at 20; one 140 wide starts at -20
            // and loses 20 pixels on each side.
            m_dcSurface.BitBlt((client.Width() - w) / 2, (client.Height() - h) / 2, w, h, &pictureDc, 0, 0, SRCCOPY);
        }
    }
    // A bitmap still selected into a DC cannot be deleted, so this waits until the block above has
    // ended.
    if (bitmap)
        ::DeleteObject(bitmap);
    Invalidate();
    pictureDc.DeleteDC();
    ReleaseDC(windowDc);
}

void UI_ImgView::SetBackground(COLORREF color)
{
    // Before creation the colour is only remembered, and OnCreate fills with it. Afterwards the
    // whole surface is refilled, which also removes the picture shown.
    m_crBackground = color;
    if (!m_hWnd)
        return;
    platform::ScopedDCState keep(m_dcSurface);
    m_dcSurface.SelectObject(&m_bmpSurface);
    m_dcSurface.FillSolidRect(0, 0, m_nWidth, m_nHeight, m_crBackground);
    Invalidate();
}

// The canvas meets pictures: a background picture set on both surfaces, and the canvas surface
// written to a BMP, PNG or JPEG file through a 24-bit copy.
#include <utility>

#include "controls/WndDrawPad.h"
#include "libmfcx/cldib.h"

int WndDrawPad::SetImage(CLDIB* picture)
{
    m_bModified = false;

    CClientDC windowDC(this);
    CDC pictureDC;
    pictureDC.CreateCompatibleDC(&windowDC);
    HBITMAP device = picture->CreateDDB(pictureDC.GetSafeHdc(), TRUE);
    {
        platform::ScopedDCState keepPicture(pictureDC);
        ::SelectObject(pictureDC.GetSafeHdc(), device);
        int width = picture->GetWidth();
        int height = picture->GetHeight();

        CRect client;
        GetClientRect(&client);
        for (auto surface : {std::pair<CDC*, CBitmap*>{&m_dcCanvas, &m_bmpCanvas},
                             std::pair<CDC*, CBitmap*>{&m_dcBackdrop, &m_bmpBackdrop}}) {
            platform::ScopedDCState keep(*surface.first);
            surface.first->SelectObject(surface.second);
            surface.first->FillSolidRect(&client, m_crCanvas);
            surface.first->BitBlt(0, 0, width, height, &pictureDC, 0, 0, SRCCOPY);
        }

        InvalidateRect(nullptr, TRUE);
    }
    ::DeleteObject(device);
    pictureDC.DeleteDC();

    m_nPenMenuCount = 5;
    return 0;
}

namespace {

// The canvas as a 24-bit picture; the conversion's own result is not needed, since an empty
// picture makes the writer fail.
template <typename Write>
int WriteCanvas(CBitmap& canvasBitmap, bool& modified, Write write)
{
    CLDIB copy;
    copy.FromBitmap(static_cast<HBITMAP>(canvasBitmap.GetSafeHandle()), nullptr);
    int result = write(copy);
    if (result == 0)
        modified = false;
    return result;
}

} // namespace

int WndDrawPad::SaveBmp(const wchar_t* path)
{
    return WriteCanvas(m_bmpCanvas, m_bModified, [&](CLDIB& copy) { return copy.SaveBMP(path); });
}

int WndDrawPad::SavePng(const wchar_t* path)
{
    return WriteCanvas(m_bmpCanvas, m_bModified, [&](CLDIB& copy) { return copy.SavePNG(path); });
}

int WndDrawPad::SaveJpeg(const wchar_t* path, int quality, int subSampling)
{
    return WriteCanvas(m_bmpCanvas, m_bModified,
                       [&](CLDIB& copy) { return copy.SaveJPEG(path, quality, subSampling); });
}

int WndDrawPad::LoadBmpFile(const wchar_t* path)
{
    CLDIB picture;
    if (picture.LoadBMP(path) != 0)
        return -1;
    return SetImage(&picture);
}

int WndDrawPad::LoadJpegFile(const wchar_t* path)
{
    CLDIB picture;
    if (picture.LoadJPEG(path, nullptr) != 0)
        return -1;
    return SetImage(&picture);
}

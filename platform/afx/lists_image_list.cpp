// CImageList: the framework's owner of an image list handle.
#include "platform/afx_lists.h"

// Owns at most one HIMAGELIST, and both ways of creating a list hand the handle to Attach, which
// decides whether this object takes it. Detach gives ownership back to the caller, while
// DeleteImageList and the destructor destroy what is still held.
IMPLEMENT_DYNAMIC(CImageList, CObject)

CImageList::~CImageList() { DeleteImageList(); }

BOOL CImageList::Create(int cx, int cy, UINT nFlags, int nInitial, int nGrow)
{
    return Attach(ImageList_Create(cx, cy, nFlags, nInitial, nGrow));
}

BOOL CImageList::Create(UINT nBitmapID, int cx, int nGrow, COLORREF crMask)
{
    HBITMAP strip = LoadBitmapW(AfxGetInstanceHandle(), MAKEINTRESOURCEW(nBitmapID));
    BITMAP info{};
    // The cx test also protects the division below from zero.
    if (strip == nullptr || GetObjectW(strip, sizeof(info), &info) == 0 || cx <= 0) {
        if (strip != nullptr)
            DeleteObject(strip);
        return FALSE;
    }
    // The strip is cut into frames cx wide: a 64 x 16 bitmap with cx 16 gives four 16 x 16 images.
    BOOL made = Create(cx, info.bmHeight, ILC_COLORDDB | ILC_MASK, info.bmWidth / cx, nGrow);
    // Testing made first keeps a list that this object already held from being deleted when Attach
    // refuses the new one.
    if (made && ImageList_AddMasked(m_hImageList, strip, crMask) < 0) {
        DeleteImageList();
        made = FALSE;
    }
    // The image list keeps its own copy of the pixels, so the strip can go.
    DeleteObject(strip);
    return made;
}

BOOL CImageList::Attach(HIMAGELIST hImageList)
{
    if (hImageList == nullptr)
        return FALSE;
    if (m_hImageList != nullptr) {
        // This object already owns a list: the new one would be lost, so it goes at once.
        ImageList_Destroy(hImageList);
        return FALSE;
    }
    m_hImageList = hImageList;
    return TRUE;
}

HIMAGELIST CImageList::Detach()
{
    HIMAGELIST list = m_hImageList;
    m_hImageList = nullptr;
    return list;
}

BOOL CImageList::DeleteImageList()
{
    if (m_hImageList == nullptr)
        return FALSE;
    // Detach clears the member first, so a second call or the destructor finds nothing to destroy.
    return ImageList_Destroy(Detach());
}

int CImageList::Add(CBitmap* pbmImage, CBitmap* pbmMask)
{
    if (pbmImage == nullptr)
        return -1;
    return ImageList_Add(m_hImageList, static_cast<HBITMAP>(pbmImage->GetSafeHandle()),
                         pbmMask != nullptr ? static_cast<HBITMAP>(pbmMask->GetSafeHandle()) : nullptr);
}

int CImageList::Add(CBitmap* pbmImage, COLORREF crMask)
{
    if (pbmImage == nullptr)
        return -1;
    return ImageList_AddMasked(m_hImageList, static_cast<HBITMAP>(pbmImage->GetSafeHandle()), crMask);
}

BOOL CImageList::Draw(CDC* pDC, int nImage, POINT pt, UINT nStyle)
{
    if (pDC == nullptr)
        return FALSE;
    return ImageList_Draw(m_hImageList, nImage, pDC->GetSafeHdc(), pt.x, pt.y, nStyle);
}

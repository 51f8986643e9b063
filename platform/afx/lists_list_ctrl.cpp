// CListCtrl: each call is the list view's message.
#include "platform/afx_lists.h"

// Drives a list view window through typed methods that pack their arguments, send one message
// through Ask and cast the answer. Rows, columns, colours and text stay in the control; the state
// kept here is the array of CImageList pointers given to SetImageList. The convenience overloads
// fill an LVITEM or LVCOLUMN and pass it to the overload that takes the structure, so the mask
// bits they set decide which fields the control reads.
IMPLEMENT_DYNAMIC(CListCtrl, CWnd)

namespace {

// Fills every field whatever the mask says; the control ignores those whose mask bit is clear, so
// callers pass 0 or null for what they don't set.
LVITEM MakeItem(UINT mask, int item, int subItem, LPCTSTR text, int image, UINT state, UINT stateMask, LPARAM lParam)
{
    LVITEM record{};
    record.mask = mask;
    record.iItem = item;
    record.iSubItem = subItem;
    // The structure is shared with reading messages, hence the non-const pointer; inserting and
    // setting only read the text.
    record.pszText = const_cast<LPWSTR>(text);
    record.iImage = image;
    record.state = state;
    record.stateMask = stateMask;
    record.lParam = lParam;
    return record;
}

} // namespace

// Returns the full LRESULT, since some answers are handles that an int would cut short on 64-bit
// systems.
LRESULT CListCtrl::Ask(UINT message, WPARAM wParam, LPARAM lParam) const
{
    return SendMessage(message, wParam, lParam);
}

BOOL CListCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create(WC_LISTVIEWW, nullptr, dwStyle, rect, pParentWnd, nID);
}

int CListCtrl::InsertColumn(int nCol, const LVCOLUMN* pColumn)
{
    return static_cast<int>(Ask(LVM_INSERTCOLUMNW, static_cast<WPARAM>(nCol), reinterpret_cast<LPARAM>(pColumn)));
}

int CListCtrl::InsertColumn(int nCol, LPCTSTR lpszColumnHeading, int nFormat, int nWidth, int nSubItem)
{
    LVCOLUMN column{};
    column.mask = LVCF_TEXT | LVCF_FMT;
    column.pszText = const_cast<LPWSTR>(lpszColumnHeading);
    column.fmt = nFormat;
    // -1 means not given: without its mask bit the control uses its own default, whereas a width
    // of 0 is sent on and makes a hidden column.
    if (nWidth != -1) {
        column.mask |= LVCF_WIDTH;
        column.cx = nWidth;
    }
    if (nSubItem != -1) {
        column.mask |= LVCF_SUBITEM;
        column.iSubItem = nSubItem;
    }
    return InsertColumn(nCol, &column);
}

BOOL CListCtrl::DeleteColumn(int nCol) { return static_cast<BOOL>(Ask(LVM_DELETECOLUMN, static_cast<WPARAM>(nCol))); }

BOOL CListCtrl::GetColumn(int nCol, LVCOLUMN* pColumn) const
{
    return static_cast<BOOL>(Ask(LVM_GETCOLUMNW, static_cast<WPARAM>(nCol), reinterpret_cast<LPARAM>(pColumn)));
}

BOOL CListCtrl::SetColumn(int nCol, const LVCOLUMN* pColumn)
{
    return static_cast<BOOL>(Ask(LVM_SETCOLUMNW, static_cast<WPARAM>(nCol), reinterpret_cast<LPARAM>(pColumn)));
}

int CListCtrl::GetColumnWidth(int nCol) const
{
    return static_cast<int>(Ask(LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(nCol)));
}

BOOL CListCtrl::SetColumnWidth(int nCol, int cx)
{
    // The width travels in the low word, so LVSCW_AUTOSIZE (-1) goes out as 0xFFFF.
    return static_cast<BOOL>(Ask(LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(nCol), MAKELPARAM(cx, 0)));
}

CWnd* CListCtrl::GetHeaderCtrl() const { return CWnd::FromHandle(reinterpret_cast<HWND>(Ask(LVM_GETHEADER))); }

DWORD CListCtrl::GetExtendedStyle() const { return static_cast<DWORD>(Ask(LVM_GETEXTENDEDLISTVIEWSTYLE)); }

DWORD CListCtrl::SetExtendedStyle(DWORD dwNewStyle)
{
    // A zero mask in WPARAM makes the control replace the whole extended style. To add one flag,
    // combine it with GetExtendedStyle first, or the others are cleared.
    return static_cast<DWORD>(Ask(LVM_SETEXTENDEDLISTVIEWSTYLE, 0, static_cast<LPARAM>(dwNewStyle)));
}

CImageList* CListCtrl::SetImageList(CImageList* pImageList, int nImageListType)
{
    // The type also indexes m_imageLists, so this check keeps it within LVSIL_NORMAL (0) to
    // LVSIL_STATE (2).
    if (nImageListType < LVSIL_NORMAL || nImageListType > LVSIL_STATE)
        return nullptr;
    Ask(LVM_SETIMAGELIST, static_cast<WPARAM>(nImageListType),
        reinterpret_cast<LPARAM>(pImageList != nullptr ? pImageList->GetSafeHandle() : nullptr));
    // The returned pointer is the one recorded by the last call for this type, not the control's
    // answer, so a list set by a direct message is not seen here. The object is not copied and
    // must outlive its use by the control.
    CImageList* previous = m_imageLists[nImageListType];
    m_imageLists[nImageListType] = pImageList;
    return previous;
}

HIMAGELIST CListCtrl::GetImageList(int nImageListType) const
{
    return reinterpret_cast<HIMAGELIST>(Ask(LVM_GETIMAGELIST, static_cast<WPARAM>(nImageListType)));
}

BOOL CListCtrl::SetBkColor(COLORREF cr) { return static_cast<BOOL>(Ask(LVM_SETBKCOLOR, 0, cr)); }
COLORREF CListCtrl::GetBkColor() const { return static_cast<COLORREF>(Ask(LVM_GETBKCOLOR)); }
BOOL CListCtrl::SetTextColor(COLORREF cr) { return static_cast<BOOL>(Ask(LVM_SETTEXTCOLOR, 0, cr)); }
COLORREF CListCtrl::GetTextColor() const { return static_cast<COLORREF>(Ask(LVM_GETTEXTCOLOR)); }
BOOL CListCtrl::SetTextBkColor(COLORREF cr) { return static_cast<BOOL>(Ask(LVM_SETTEXTBKCOLOR, 0, cr)); }
COLORREF CListCtrl::GetTextBkColor() const { return static_cast<COLORREF>(Ask(LVM_GETTEXTBKCOLOR)); }

int CListCtrl::GetItemCount() const { return static_cast<int>(Ask(LVM_GETITEMCOUNT)); }

// In a virtual list (LVS_OWNERDATA) this sets the number of rows; in an ordinary list it just
// reserves memory and adds none.
BOOL CListCtrl::SetItemCount(int nItems)
{
    return static_cast<BOOL>(Ask(LVM_SETITEMCOUNT, static_cast<WPARAM>(nItems)));
}

int CListCtrl::InsertItem(const LVITEM* pItem)
{
    return static_cast<int>(Ask(LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(pItem)));
}

int CListCtrl::InsertItem(int nItem, LPCTSTR lpszItem) { return InsertItem(LVIF_TEXT, nItem, lpszItem, 0, 0, 0, 0); }

int CListCtrl::InsertItem(int nItem, LPCTSTR lpszItem, int nImage)
{
    return InsertItem(LVIF_TEXT | LVIF_IMAGE, nItem, lpszItem, 0, 0, nImage, 0);
}

// The sub-item is fixed at 0, because inserting creates a row; text for further columns is set
// afterwards with SetItem or SetItemText.
int CListCtrl::InsertItem(UINT nMask, int nItem, LPCTSTR lpszItem, UINT nState, UINT nStateMask, int nImage,
                          LPARAM lParam)
{
    LVITEM item = MakeItem(nMask, nItem, 0, lpszItem, nImage, nState, nStateMask, lParam);
    return InsertItem(&item);
}

BOOL CListCtrl::DeleteItem(int nItem) { return static_cast<BOOL>(Ask(LVM_DELETEITEM, static_cast<WPARAM>(nItem))); }

BOOL CListCtrl::DeleteAllItems() { return static_cast<BOOL>(Ask(LVM_DELETEALLITEMS)); }

BOOL CListCtrl::GetItem(LVITEM* pItem) const
{
    return static_cast<BOOL>(Ask(LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(pItem)));
}

BOOL CListCtrl::SetItem(const LVITEM* pItem)
{
    return static_cast<BOOL>(Ask(LVM_SETITEMW, 0, reinterpret_cast<LPARAM>(pItem)));
}

BOOL CListCtrl::SetItem(int nItem, int nSubItem, UINT nMask, LPCTSTR lpszItem, int nImage, UINT nState, UINT nStateMask,
                        LPARAM lParam)
{
    LVITEM item = MakeItem(nMask, nItem, nSubItem, lpszItem, nImage, nState, nStateMask, lParam);
    return SetItem(&item);
}

CString CListCtrl::GetItemText(int nItem, int nSubItem) const
{
    // The list gives no length, so the buffer grows until the text fits with room to spare.
    CString text;
    // The buffer is fetched anew on each pass because growing it can move it.
    for (int size = 256;; size *= 2) {
        LVITEM item{};
        item.iSubItem = nSubItem;
        item.pszText = text.GetBuffer(size);
        item.cchTextMax = size;
        int length =
            static_cast<int>(Ask(LVM_GETITEMTEXTW, static_cast<WPARAM>(nItem), reinterpret_cast<LPARAM>(&item)));
        text.ReleaseBuffer(length);
        // A copy that fills size - 1 characters may have been cut: 255 characters in a buffer of
        // 256 lead to another pass with 512, while 254 are known to be complete. A row that
        // doesn't exist gives length 0 and so an empty string.
        if (length < size - 1)
            return text;
    }
}

// Makes a single attempt, so text longer than nLen - 1 characters is cut to fit.
int CListCtrl::GetItemText(int nItem, int nSubItem, LPTSTR lpszText, int nLen) const
{
    LVITEM item{};
    item.iSubItem = nSubItem;
    item.pszText = lpszText;
    item.cchTextMax = nLen;
    return static_cast<int>(Ask(LVM_GETITEMTEXTW, static_cast<WPARAM>(nItem), reinterpret_cast<LPARAM>(&item)));
}

BOOL CListCtrl::SetItemText(int nItem, int nSubItem, LPCTSTR lpszText)
{
    LVITEM item{};
    item.iSubItem = nSubItem;
    item.pszText = const_cast<LPWSTR>(lpszText);
    return static_cast<BOOL>(Ask(LVM_SETITEMTEXTW, static_cast<WPARAM>(nItem), reinterpret_cast<LPARAM>(&item)));
}

DWORD_PTR CListCtrl::GetItemData(int nItem) const
{
    LVITEM item{};
    item.mask = LVIF_PARAM;
    item.iItem = nItem;
    // 0 stands for failure as well as for a stored 0, so callers that must tell them apart need
    // GetItem.
    return GetItem(&item) ? static_cast<DWORD_PTR>(item.lParam) : 0;
}

BOOL CListCtrl::SetItemData(int nItem, DWORD_PTR dwData)
{
    // Item data belongs to the row, so the sub-item is 0; LVIF_PARAM alone leaves text, image and
    // state as they were.
    return SetItem(nItem, 0, LVIF_PARAM, nullptr, 0, 0, 0, static_cast<LPARAM>(dwData));
}

UINT CListCtrl::GetItemState(int nItem, UINT nMask) const
{
    return static_cast<UINT>(Ask(LVM_GETITEMSTATE, static_cast<WPARAM>(nItem), static_cast<LPARAM>(nMask)));
}

// Bits outside nMask keep their value, and an nItem of -1 addresses every row: (-1, 0,
// LVIS_SELECTED) clears the whole selection.
BOOL CListCtrl::SetItemState(int nItem, UINT nState, UINT nMask)
{
    LVITEM item{};
    item.state = nState;
    item.stateMask = nMask;
    return static_cast<BOOL>(Ask(LVM_SETITEMSTATE, static_cast<WPARAM>(nItem), reinterpret_cast<LPARAM>(&item)));
}

// The search leaves out nItem itself. Start with -1, then pass each result back in to walk the
// matching rows until -1 returns.
int CListCtrl::GetNextItem(int nItem, int nFlags) const
{
    return static_cast<int>(Ask(LVM_GETNEXTITEM, static_cast<WPARAM>(nItem), MAKELPARAM(nFlags, 0)));
}

UINT CListCtrl::GetSelectedCount() const { return static_cast<UINT>(Ask(LVM_GETSELECTEDCOUNT)); }

BOOL CListCtrl::EnsureVisible(int nItem, BOOL bPartialOK)
{
    return static_cast<BOOL>(Ask(LVM_ENSUREVISIBLE, static_cast<WPARAM>(nItem), bPartialOK));
}

int CListCtrl::GetTopIndex() const { return static_cast<int>(Ask(LVM_GETTOPINDEX)); }

int CListCtrl::GetCountPerPage() const { return static_cast<int>(Ask(LVM_GETCOUNTPERPAGE)); }

BOOL CListCtrl::GetItemRect(int nItem, LPRECT lpRect, UINT nCode) const
{
    if (lpRect == nullptr)
        return FALSE;
    // The rectangle is input as well as output: left carries the LVIR_ code for the wanted part
    // until the control overwrites it with the coordinates.
    lpRect->left = static_cast<LONG>(nCode);
    return static_cast<BOOL>(Ask(LVM_GETITEMRECT, static_cast<WPARAM>(nItem), reinterpret_cast<LPARAM>(lpRect)));
}

BOOL CListCtrl::GetSubItemRect(int iItem, int iSubItem, int nArea, CRect& ref) const
{
    // Here left carries the area code and top the column, so whatever the caller had in them is
    // lost even if the call fails.
    ref.left = nArea;
    ref.top = iSubItem;
    return static_cast<BOOL>(Ask(LVM_GETSUBITEMRECT, static_cast<WPARAM>(iItem), reinterpret_cast<LPARAM>(&ref)));
}

int CListCtrl::HitTest(LVHITTESTINFO* pHitTestInfo) const
{
    return static_cast<int>(Ask(LVM_HITTEST, 0, reinterpret_cast<LPARAM>(pHitTestInfo)));
}

// Returns -1 when the point is on no row; the flags are still written and tell where it fell.
int CListCtrl::HitTest(CPoint pt, UINT* pFlags) const
{
    LVHITTESTINFO info{};
    info.pt = pt;
    int row = HitTest(&info);
    if (pFlags != nullptr)
        *pFlags = info.flags;
    return row;
}

// The return value is the row; the column comes back in pInfo's iSubItem.
int CListCtrl::SubItemHitTest(LPLVHITTESTINFO pInfo)
{
    return static_cast<int>(Ask(LVM_SUBITEMHITTEST, 0, reinterpret_cast<LPARAM>(pInfo)));
}

BOOL CListCtrl::Scroll(CSize size)
{
    return static_cast<BOOL>(Ask(LVM_SCROLL, static_cast<WPARAM>(size.cx), static_cast<LPARAM>(size.cy)));
}

// Marks rows nFirst to nLast, both included, for repainting; the drawing itself waits for the next
// paint message.
BOOL CListCtrl::RedrawItems(int nFirst, int nLast)
{
    return static_cast<BOOL>(Ask(LVM_REDRAWITEMS, static_cast<WPARAM>(nFirst), static_cast<LPARAM>(nLast)));
}

// The framework's list controls: CListBox, CComboBox and CListCtrl wrap the system's list box,
// combo box and list view windows (every call is the window's message); CImageList owns an
// HIMAGELIST.
#pragma once

#include "platform/afx_gdi.h"
#include "platform/afx_object.h"
#include "platform/afx_string.h"
#include "platform/afx_types.h"
#include "platform/afx_wnd.h"
#include "platform/win32.h"

// Puts C++ objects over an image list handle and three window controls, turning typed arguments
// into the calls and messages these expect. The short methods of the list box and combo box cast
// their arguments to WPARAM and LPARAM and go through a private Ask that answers an int; the one
// in CListCtrl answers a full LRESULT. Item data is pointer sized and so has methods with a return
// type of its own. CListCtrl also remembers the CImageList objects it was given, so these must
// stay alive while it may hand them back.
class CImageList : public CObject {
    DECLARE_DYNAMIC(CImageList)
public:
    CImageList() = default;
    ~CImageList() override;
    // Not copyable, since a second object with the same handle would destroy the list a second
    // time.
    CImageList(const CImageList&) = delete;
    CImageList& operator=(const CImageList&) = delete;

    HIMAGELIST m_hImageList = nullptr;
    operator HIMAGELIST() const { return m_hImageList; }
    HIMAGELIST GetSafeHandle() const { return m_hImageList; }

    BOOL Create(int cx, int cy, UINT nFlags, int nInitial, int nGrow);
    // The images of a bitmap resource of the module, cx pixels wide each, the mask colour's pixels
    // transparent.
    BOOL Create(UINT nBitmapID, int cx, int nGrow, COLORREF crMask);
    BOOL Attach(HIMAGELIST hImageList);
    HIMAGELIST Detach();
    BOOL DeleteImageList();

    // The first new image's index, or -1.
    int Add(CBitmap* pbmImage, CBitmap* pbmMask);
    // A literal 0 as the second argument fits this overload and the mask bitmap one equally well
    // and does not compile; for black pass RGB(0, 0, 0).
    int Add(CBitmap* pbmImage, COLORREF crMask);
    // The icon's picture as a new last image; the icon stays the caller's.
    int Add(HICON hIcon) { return ImageList_AddIcon(m_hImageList, hIcon); }
    // The images behind the removed one move down: after removing 1, image 3 is image 2, so
    // indices kept elsewhere go stale. An index of -1 removes all images, so do not pass on the
    // result of a failed Add unchecked.
    BOOL Remove(int nImage) { return ImageList_Remove(m_hImageList, nImage); }
    int GetImageCount() const { return ImageList_GetImageCount(m_hImageList); }
    // Returns the previous colour. CLR_NONE stands for no background, which lets masked images
    // draw transparently.
    COLORREF SetBkColor(COLORREF cr) { return ImageList_SetBkColor(m_hImageList, cr); }
    COLORREF GetBkColor() const { return ImageList_GetBkColor(m_hImageList); }
    BOOL Draw(CDC* pDC, int nImage, POINT pt, UINT nStyle);
};

// The list box reports failure in the result itself, LB_ERR (-1) for a bad index or no selection
// and LB_ERRSPACE (-2) when memory runs out, so test for a negative value before using an answer
// as an index or count.
class CListBox : public CWnd {
    DECLARE_DYNAMIC(CListBox)
public:
    CListBox() = default;
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    int GetCount() const { return Ask(LB_GETCOUNT); }
    int GetCurSel() const { return Ask(LB_GETCURSEL); }
    // An nSelect of -1 clears the selection, and the list box then answers LB_ERR although nothing
    // went wrong.
    int SetCurSel(int nSelect) { return Ask(LB_SETCURSEL, static_cast<WPARAM>(nSelect)); }
    // Not a plain yes or no: LB_ERR is nonzero too, so test for greater than 0.
    int GetSel(int nIndex) const { return Ask(LB_GETSEL, static_cast<WPARAM>(nIndex)); }
    // LB_GETTEXT carries no buffer size. The buffer needs room for GetTextLen(nIndex) characters
    // plus the terminator.
    int GetText(int nIndex, LPTSTR lpszBuffer) const;
    void GetText(int nIndex, CString& rString) const;
    int GetTextLen(int nIndex) const { return Ask(LB_GETTEXTLEN, static_cast<WPARAM>(nIndex)); }
    // Use the returned index and do not assume the end of the list: with LBS_SORT the string goes
    // to its sorted place.
    int AddString(LPCTSTR lpszItem) { return Ask(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(lpszItem)); }
    int InsertString(int nIndex, LPCTSTR lpszItem);
    // Later items move down and the result is the number left: deleting item 2 of 5 gives 4 and
    // makes item 3 the new item 2. A loop that deletes several should run from the highest index
    // down.
    int DeleteString(UINT nIndex) { return Ask(LB_DELETESTRING, nIndex); }
    void ResetContent() { Ask(LB_RESETCONTENT); }
    // The search begins after nStartAfter and wraps round to it, so -1 looks through the list from
    // the top. The item only has to begin with the text; FindStringExact wants all of it.
    int FindString(int nStartAfter, LPCTSTR lpszItem) const;
    int FindStringExact(int nIndexStart, LPCTSTR lpszFind) const;
    int SelectString(int nStartAfter, LPCTSTR lpszItem);
    // Kept apart from Ask because the value is as wide as a pointer, and an int would cut it on a
    // 64-bit system.
    DWORD_PTR GetItemData(int nIndex) const;
    int SetItemData(int nIndex, DWORD_PTR dwItemData);
    // LB_ERR cast to a pointer is not null, so a null test does not catch a bad index.
    void* GetItemDataPtr(int nIndex) const { return reinterpret_cast<void*>(GetItemData(nIndex)); }
    // The list box stores only the value. Whoever set the pointer frees what it points to, before
    // DeleteString or ResetContent loses it.
    int SetItemDataPtr(int nIndex, void* pData) { return SetItemData(nIndex, reinterpret_cast<DWORD_PTR>(pData)); }
    int GetTopIndex() const { return Ask(LB_GETTOPINDEX); }
    int SetTopIndex(int nIndex) { return Ask(LB_SETTOPINDEX, static_cast<WPARAM>(nIndex)); }
    int GetItemHeight(int nIndex) const { return Ask(LB_GETITEMHEIGHT, static_cast<WPARAM>(nIndex)); }
    int GetItemRect(int nIndex, LPRECT lpRect) const;

private:
    // Const although many callers change the list: the change is in the window, not in this
    // object.
    int Ask(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
};

// Built like CListBox but on the CB_ messages, with CB_ERR (-1) and CB_ERRSPACE (-2) as the
// failure answers; the ownership of item data pointers and the shift of indices after a deletion
// are the same.
class CComboBox : public CWnd {
    DECLARE_DYNAMIC(CComboBox)
public:
    CComboBox() = default;
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    int GetCount() const { return Ask(CB_GETCOUNT); }
    int GetCurSel() const { return Ask(CB_GETCURSEL); }
    int SetCurSel(int nSelect) { return Ask(CB_SETCURSEL, static_cast<WPARAM>(nSelect)); }
    int GetLBText(int nIndex, LPTSTR lpszText) const;
    void GetLBText(int nIndex, CString& rString) const;
    int GetLBTextLen(int nIndex) const { return Ask(CB_GETLBTEXTLEN, static_cast<WPARAM>(nIndex)); }
    int AddString(LPCTSTR lpszString) { return Ask(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(lpszString)); }
    int InsertString(int nIndex, LPCTSTR lpszString);
    int DeleteString(UINT nIndex) { return Ask(CB_DELETESTRING, nIndex); }
    void ResetContent() { Ask(CB_RESETCONTENT); }
    int FindString(int nStartAfter, LPCTSTR lpszString) const;
    int FindStringExact(int nIndexStart, LPCTSTR lpszFind) const;
    int SelectString(int nStartAfter, LPCTSTR lpszString);
    DWORD_PTR GetItemData(int nIndex) const;
    int SetItemData(int nIndex, DWORD_PTR dwItemData);
    void* GetItemDataPtr(int nIndex) const { return reinterpret_cast<void*>(GetItemData(nIndex)); }
    int SetItemDataPtr(int nIndex, void* pData) { return SetItemData(nIndex, reinterpret_cast<DWORD_PTR>(pData)); }
    void ShowDropDown(BOOL bShowIt = TRUE) { Ask(CB_SHOWDROPDOWN, static_cast<WPARAM>(bShowIt)); }
    BOOL GetDroppedState() const { return Ask(CB_GETDROPPEDSTATE); }
    void GetDroppedControlRect(LPRECT lprect) const;
    // Limits what the user can type, not text set by the program or taken from the list. The
    // answer is TRUE in any case and so reports nothing.
    BOOL LimitText(int nMaxChars) { return Ask(CB_LIMITTEXT, static_cast<WPARAM>(nMaxChars)); }
    BOOL SetEditSel(int nStartChar, int nEndChar);
    // The start is in the low word and the end in the high word: characters 2 up to 5 give
    // 0x00050002.
    DWORD GetEditSel() const { return static_cast<DWORD>(Ask(CB_GETEDITSEL)); }
    int GetTopIndex() const { return Ask(CB_GETTOPINDEX); }
    int SetTopIndex(int nIndex) { return Ask(CB_SETTOPINDEX, static_cast<WPARAM>(nIndex)); }
    // An index of -1 asks for the height of the selection field instead of a list item.
    int GetItemHeight(int nIndex) const { return Ask(CB_GETITEMHEIGHT, static_cast<WPARAM>(nIndex)); }

private:
    int Ask(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
};

class CListCtrl : public CWnd {
    DECLARE_DYNAMIC(CListCtrl)
public:
    CListCtrl() = default;
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    // Columns.
    int InsertColumn(int nCol, const LVCOLUMN* pColumn);
    int InsertColumn(int nCol, LPCTSTR lpszColumnHeading, int nFormat = LVCFMT_LEFT, int nWidth = -1,
                     int nSubItem = -1);
    BOOL DeleteColumn(int nCol);
    BOOL GetColumn(int nCol, LVCOLUMN* pColumn) const;
    BOOL SetColumn(int nCol, const LVCOLUMN* pColumn);
    int GetColumnWidth(int nCol) const;
    BOOL SetColumnWidth(int nCol, int cx);
    CWnd* GetHeaderCtrl() const;

    // Styles, colours and images.
    DWORD GetExtendedStyle() const;
    DWORD SetExtendedStyle(DWORD dwNewStyle);
    // The list types LVSIL_NORMAL, LVSIL_SMALL and LVSIL_STATE are 0, 1 and 2, matching the three
    // slots of m_imageLists.
    CImageList* SetImageList(CImageList* pImageList, int nImageListType);
    HIMAGELIST GetImageList(int nImageListType) const;
    BOOL SetBkColor(COLORREF cr);
    COLORREF GetBkColor() const;
    BOOL SetTextColor(COLORREF cr);
    COLORREF GetTextColor() const;
    BOOL SetTextBkColor(COLORREF cr);
    COLORREF GetTextBkColor() const;

    // Items.
    int GetItemCount() const;
    BOOL SetItemCount(int nItems);
    int InsertItem(const LVITEM* pItem);
    int InsertItem(int nItem, LPCTSTR lpszItem);
    int InsertItem(int nItem, LPCTSTR lpszItem, int nImage);
    int InsertItem(UINT nMask, int nItem, LPCTSTR lpszItem, UINT nState, UINT nStateMask, int nImage, LPARAM lParam);
    BOOL DeleteItem(int nItem);
    BOOL DeleteAllItems();
    // Works both ways: the caller first sets mask, iItem and iSubItem, plus pszText and cchTextMax
    // when asking for text, and the control fills in the rest.
    BOOL GetItem(LVITEM* pItem) const;
    BOOL SetItem(const LVITEM* pItem);
    BOOL SetItem(int nItem, int nSubItem, UINT nMask, LPCTSTR lpszItem, int nImage, UINT nState, UINT nStateMask,
                 LPARAM lParam);
    CString GetItemText(int nItem, int nSubItem) const;
    int GetItemText(int nItem, int nSubItem, LPTSTR lpszText, int nLen) const;
    BOOL SetItemText(int nItem, int nSubItem, LPCTSTR lpszText);
    DWORD_PTR GetItemData(int nItem) const;
    BOOL SetItemData(int nItem, DWORD_PTR dwData);
    UINT GetItemState(int nItem, UINT nMask) const;
    // nMask picks the bits that change and nState gives their new values: LVIS_SELECTED in both
    // selects, while 0 with LVIS_SELECTED as the mask deselects.
    BOOL SetItemState(int nItem, UINT nState, UINT nMask);
    // Looks after nItem, so a walk over the selected rows starts with -1 and LVNI_SELECTED, passes
    // each result back in and stops at -1.
    int GetNextItem(int nItem, int nFlags) const;
    UINT GetSelectedCount() const;

    // Where the rows are.
    BOOL EnsureVisible(int nItem, BOOL bPartialOK);
    int GetTopIndex() const;
    int GetCountPerPage() const;
    BOOL GetItemRect(int nItem, LPRECT lpRect, UINT nCode) const;
    BOOL GetSubItemRect(int iItem, int iSubItem, int nArea, CRect& ref) const;
    int HitTest(LVHITTESTINFO* pHitTestInfo) const;
    int HitTest(CPoint pt, UINT* pFlags = nullptr) const;
    int SubItemHitTest(LPLVHITTESTINFO pInfo);
    BOOL Scroll(CSize size);
    BOOL RedrawItems(int nFirst, int nLast);

private:
    // Answers an LRESULT and not an int, since list view replies include handles and other values
    // as wide as a pointer.
    LRESULT Ask(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
    // The image lists given to SetImageList, by type, so that the previous one can be handed back.
    CImageList* m_imageLists[3] = {};
};

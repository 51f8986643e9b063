#include "controls/FilePickerList.h"

#include "controls/WndFilePicker.h"

namespace {
constexpr UINT kDeleteCommand = 7500;
constexpr UINT kCancelCommand = 7501;
} // namespace

IMPLEMENT_DYNAMIC(FilePickerList, CListCtrl)

BEGIN_MESSAGE_MAP(FilePickerList, CListCtrl)
    ON_WM_LBUTTONDOWN()
    ON_WM_SIZE()
    ON_NOTIFY(GN_CONTEXTMENU, WndFilePicker::kListId, OnContextMenu)
END_MESSAGE_MAP()

// The list view itself knows no gesture: a press waits for a hold, which comes back to the list
// as GN_CONTEXTMENU; a press that ends otherwise is the list view's own (a tap, a drag).
void FilePickerList::OnLButtonDown(UINT nFlags, CPoint point)
{
    SHRGINFO info{};
    info.cbSize = sizeof(info);
    info.hwndClient = m_hWnd;
    info.ptDown = point;
    info.dwFlags = 0;
    if (SHRecognizeGesture(&info) == GN_CONTEXTMENU)
        return;
    CListCtrl::OnLButtonDown(nFlags, point);
}

// The list's client area changes when the vertical scroll bar comes or goes, as well as when the
// list is moved to a new size: the columns follow, so that the date stays whole beside the bar.
void FilePickerList::OnSize(UINT type, int cx, int cy)
{
    CListCtrl::OnSize(type, cx, cy);
    FitColumns();
}

void FilePickerList::FitColumns()
{
    LVCOLUMNW last{};
    last.mask = LVCF_WIDTH;
    if (!GetColumn(2, &last))
        return; // the columns are not all there yet
    CRect window;
    GetWindowRect(&window);
    int width = window.Width();
    if (GetStyle() & WS_VSCROLL)
        width -= ::GetSystemMetrics(SM_CXVSCROLL);
    const int widths[] = {2 * width / 3, width / 3, width / 3};
    for (int column = 0; column < 3; ++column) {
        // Each change lays the list out again, which may show or hide the horizontal bar and
        // come back here: only a width that differs is set.
        if (GetColumnWidth(column) != widths[column])
            SetColumnWidth(column, widths[column]);
    }
}

void FilePickerList::HitTest(POINT screenPoint, int& row, int& column)
{
    POINT point = screenPoint;
    ScreenToClient(&point);
    column = -1;
    int right = 0;
    for (int c = 0; c < 3; ++c) {
        int width = GetColumnWidth(c);
        if (width > 0)
            right += width;
        if (right > point.x) {
            column = c;
            break;
        }
    }
    row = -1;
    int top = GetTopIndex();
    int last = top + GetCountPerPage();
    for (int r = top; r <= last && r < GetItemCount(); ++r) {
        RECT bounds{};
        if (GetItemRect(r, &bounds, LVIR_BOUNDS) && ::PtInRect(&bounds, point)) {
            row = r;
            break;
        }
    }
}

void FilePickerList::OnContextMenu(NMHDR* header, LRESULT* result)
{
    *result = 0;
    const NMRGINFO* info = reinterpret_cast<const NMRGINFO*>(header);
    int row = -1;
    int column = -1;
    HitTest(info->ptAction, row, column);
    UpdateWindow();

    HMENU menu = ::CreatePopupMenu();
    ::AppendMenuW(menu, MF_STRING, kDeleteCommand, L"Delete");
    ::AppendMenuW(menu, MF_STRING, kCancelCommand, L"Cancel");
    UINT chosen = ::TrackPopupMenu(menu, TPM_RETURNCMD, info->ptAction.x, info->ptAction.y, 0, m_hWnd, nullptr);
    ::DestroyMenu(menu);
    if (chosen != kDeleteCommand || row < 0)
        return;
    if (m_browser->ConfirmDelete(GetItemText(row, 0)))
        DeleteItem(row);
}

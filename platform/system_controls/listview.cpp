// The list view's window procedure and its messages; each concern the messages reach is in a file
// of its own: items and states (listview_items.cpp), columns (listview_columns.cpp), the stylus and
// keys (listview_input.cpp), geometry and painting (listview_paint.cpp).
#include "platform/system_controls/listview.h"

#include <algorithm>

#include "platform/system_controls/control_look.h"

namespace platform {
namespace list_view {

// Runs the list view window: ListViewProc attaches a ListViewState at WM_NCCREATE, finds it again
// through ListViewOf for each later message and frees it at WM_NCDESTROY. LVM_* messages go to
// ListViewMessage, which answers from that state or passes the work to the item and column
// functions; window messages are handled in the procedure itself. The scroll helpers change the
// first row or the sideways offset, then bring bars, header and pixels into line with it.
// Functions that notify the parent can return with the state already freed, so the handlers here
// do not touch it afterwards.
void ScrollRowsTo(ListViewState& view, int top)
{
    // The bar and the repaint follow only when SetTop reports true, so a request that moves
    // nothing costs no drawing.
    if (view.rows.SetTop(top)) {
        ShowRowScroll(view.window, view.rows, view.hasVScroll);
        InvalidateRect(view.window, nullptr, FALSE);
    }
}

// Callers may pass an x out of range, because the limit is worked out here from the current
// widths. With columns 500 wide in a client area of 200 the largest offset is 300, so 340 becomes
// 300; in a client area of 600 it is 0.
void ScrollXTo(ListViewState& view, int x)
{
    RECT client;
    GetClientRect(view.window, &client);
    int maxX = std::max(0, view.TotalWidth() - static_cast<int>(client.right));
    x = std::clamp(x, 0, maxX);
    if (x == view.scrollX)
        return;
    // The offset must be stored before the layout, which places the header and the horizontal bar
    // from the state.
    view.scrollX = x;
    LayOutListView(view);
    InvalidateRect(view.window, nullptr, FALSE);
}

// For changes that can move any row or column. The whole client area is invalidated, without an
// erase, since painting covers all of it.
void Relayout(ListViewState& view)
{
    LayOutListView(view);
    InvalidateRect(view.window, nullptr, FALSE);
}

namespace {

// The view must be the live state of its window. Messages that reach the default case answer 0 and
// are not passed on to DefWindowProcW.
LRESULT ListViewMessage(ListViewState& view, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Going through LONG_PTR keeps the sign, so a wParam of -1 arrives as -1: all items for
    // LVM_SETITEMSTATE, the start of the list for LVM_GETNEXTITEM.
    int index = static_cast<int>(static_cast<LONG_PTR>(wParam));
    switch (message) {
    case LVM_INSERTCOLUMNW:
    case LVM_DELETECOLUMN:
    case LVM_GETCOLUMNW:
    case LVM_SETCOLUMNW:
    case LVM_GETCOLUMNWIDTH:
    case LVM_SETCOLUMNWIDTH:
        return ColumnMessage(view, message, wParam, lParam);
    case LVM_GETHEADER:
        return reinterpret_cast<LRESULT>(view.header);
    case LVM_GETITEMCOUNT:
        return view.Count();
    // Only reserves memory for the coming inserts; no items are made and Count() stays as it was.
    // A negative count reserves nothing.
    case LVM_SETITEMCOUNT:
        view.items.reserve(static_cast<std::size_t>(std::max(index, 0)));
        return TRUE;
    // The position comes from the record's iItem, not from wParam; the same holds for setting and
    // getting an item below.
    case LVM_INSERTITEMW: {
        auto* from = reinterpret_cast<const LVITEMW*>(lParam);
        return from != nullptr ? InsertItem(view, *from) : -1;
    }
    case LVM_SETITEMW: {
        auto* from = reinterpret_cast<const LVITEMW*>(lParam);
        return from != nullptr ? SetItem(view, *from) : FALSE;
    }
    case LVM_GETITEMW: {
        auto* out = reinterpret_cast<LVITEMW*>(lParam);
        return out != nullptr ? GetItem(view, *out) : FALSE;
    }
    case LVM_SETITEMTEXTW: {
        auto* from = reinterpret_cast<const LVITEMW*>(lParam);
        if (from == nullptr || !view.HasItem(index))
            return FALSE;
        SetText(view.items[static_cast<std::size_t>(index)], from->iSubItem, from->pszText);
        InvalidateListRow(view, index);
        return TRUE;
    }
    case LVM_GETITEMTEXTW: {
        auto* out = reinterpret_cast<LVITEMW*>(lParam);
        if (out == nullptr || !view.HasItem(index)) {
            // A missing row still hands an empty text to the caller's buffer, so that the caller
            // does not go on to read what was in it before.
            if (out != nullptr)
                CopyText(L"", out->pszText, out->cchTextMax);
            return 0;
        }
        std::wstring_view text = view.items[static_cast<std::size_t>(index)].Text(out->iSubItem);
        CopyText(text, out->pszText, out->cchTextMax);
        // The result is the number of characters that fit, without the closing 0: a text of 10 in
        // a buffer of 5 gives 4.
        return out->pszText != nullptr && out->cchTextMax > 0
            ? static_cast<LRESULT>(std::min<std::size_t>(text.size(), out->cchTextMax - 1))
            : 0;
    }
    case LVM_DELETEITEM:
        return DeleteItem(view, index);
    case LVM_DELETEALLITEMS:
        view.items.clear();
        // No row is left to scroll to, so the first row goes back to 0 before the layout works out
        // page and bars. The parent gets no notification from here.
        view.rows.top = 0;
        Relayout(view);
        return TRUE;
    case LVM_SETITEMSTATE: {
        auto* from = reinterpret_cast<const LVITEMW*>(lParam);
        if (from == nullptr)
            return FALSE;
        if (index == -1) {
            SetStateAll(view, from->state, from->stateMask);
            return TRUE;
        }
        if (!view.HasItem(index))
            return FALSE;
        // TRUE means that the row existed, not that the parent agreed to the change. The parent
        // may have destroyed the list by now, so nothing of the view is read after this call.
        SetStateOn(view, index, from->state, from->stateMask);
        return TRUE;
    }
    case LVM_GETITEMSTATE:
        return view.HasItem(index) ? view.items[static_cast<std::size_t>(index)].state & static_cast<UINT>(lParam) : 0;
    // No running count is kept; each request walks all items.
    case LVM_GETSELECTEDCOUNT: {
        int selected = 0;
        for (const ListViewItem& item : view.items)
            selected += (item.state & LVIS_SELECTED) ? 1 : 0;
        return selected;
    }
    case LVM_GETNEXTITEM:
        return NextItem(view, index, static_cast<UINT>(LOWORD(lParam)));
    case LVM_ENSUREVISIBLE:
        return EnsureVisible(view, index, lParam != 0);
    case LVM_GETTOPINDEX:
        return view.rows.top;
    case LVM_GETCOUNTPERPAGE:
        return view.rows.page;
    // The rectangle is input as well as output: its left field brings the LVIR_* code and is then
    // overwritten by the answer.
    case LVM_GETITEMRECT: {
        auto* rect = reinterpret_cast<RECT*>(lParam);
        if (rect == nullptr || !view.HasItem(index))
            return FALSE;
        *rect = view.ItemRect(index, rect->left);
        return TRUE;
    }
    // Here top brings the column and left the LVIR_* code. The column is checked against the
    // columns present, and column 0 is answered by ItemRect, like the item itself.
    case LVM_GETSUBITEMRECT: {
        auto* rect = reinterpret_cast<RECT*>(lParam);
        if (rect == nullptr || !view.HasItem(index) || rect->top < 0 ||
            rect->top >= static_cast<LONG>(view.columns.size()))
            return FALSE;
        int column = rect->top;
        *rect = column == 0 ? view.ItemRect(index, rect->left) : view.SubItemRect(index, column, rect->left);
        return TRUE;
    }
    case LVM_HITTEST:
    case LVM_SUBITEMHITTEST: {
        auto* info = reinterpret_cast<LVHITTESTINFO*>(lParam);
        if (info == nullptr)
            return -1;
        int column = -1;
        int row = view.HitTest(info->pt, &column, &info->flags, message == LVM_SUBITEMHITTEST);
        info->iItem = row;
        // With no row hit, the plain test stores column 0, while the sub-item test passes on the
        // column that HitTest left, which starts as -1.
        info->iSubItem = row >= 0 ? column : (message == LVM_SUBITEMHITTEST ? column : 0);
        return row;
    }
    // Half a row rounds away from zero. With rows 20 high, a dy of 29 gives (29 + 10) / 20 = 1
    // row, 30 gives 2 and -30 gives -2. The division needs a row height of at least 1, which is
    // also the initial value.
    case LVM_SCROLL: {
        int dx = static_cast<int>(static_cast<LONG_PTR>(wParam));
        int dy = static_cast<int>(lParam);
        // Rows scroll in whole rows: dy is rounded to the nearest one.
        int rowsBy = (dy + (dy >= 0 ? view.rowHeight / 2 : -(view.rowHeight / 2))) / view.rowHeight;
        ScrollRowsTo(view, view.rows.top + rowsBy);
        ScrollXTo(view, view.scrollX + dx);
        return TRUE;
    }
    case LVM_REDRAWITEMS:
        // Both ends count, and the range is cut to the rows that exist: 3 to 99 in a list of 10
        // redraws rows 3 to 9.
        for (int row = std::max(index, 0); row <= static_cast<int>(lParam) && row < view.Count(); ++row)
            InvalidateListRow(view, row);
        return TRUE;
    case LVM_SETIMAGELIST: {
        auto list = reinterpret_cast<HIMAGELIST>(lParam);
        HIMAGELIST* slot = wParam == LVSIL_SMALL ? &view.smallImages
            : wParam == LVSIL_NORMAL             ? &view.normalImages
            : wParam == LVSIL_STATE              ? &view.stateImages
                                                 : nullptr;
        if (slot == nullptr)
            return 0;
        // The old list is handed back and not destroyed here, so it stays with the caller. The
        // layout must run again because the row height depends on the images.
        HIMAGELIST previous = *slot;
        *slot = list;
        Relayout(view);
        return reinterpret_cast<LRESULT>(previous);
    }
    case LVM_GETIMAGELIST:
        return reinterpret_cast<LRESULT>(wParam == LVSIL_SMALL        ? view.smallImages
                                             : wParam == LVSIL_NORMAL ? view.normalImages
                                             : wParam == LVSIL_STATE  ? view.stateImages
                                                                      : nullptr);
    case LVM_SETEXTENDEDLISTVIEWSTYLE: {
        // A mask of 0 means that all bits are replaced. Otherwise bits outside the mask survive:
        // 0x21 with mask 0x20 and value 0 becomes 0x01.
        DWORD mask = wParam != 0 ? static_cast<DWORD>(wParam) : 0xFFFFFFFF;
        DWORD previous = view.exStyle;
        view.exStyle = (view.exStyle & ~mask) | (static_cast<DWORD>(lParam) & mask);
        InvalidateRect(view.window, nullptr, FALSE);
        return static_cast<LRESULT>(previous);
    }
    case LVM_GETEXTENDEDLISTVIEWSTYLE:
        return static_cast<LRESULT>(view.exStyle);
    case LVM_SETBKCOLOR:
    case LVM_SETTEXTCOLOR:
    case LVM_SETTEXTBKCOLOR: {
        COLORREF* slot = message == LVM_SETBKCOLOR ? &view.background
            : message == LVM_SETTEXTCOLOR          ? &view.textColor
                                                   : &view.textBackground;
        *slot = static_cast<COLORREF>(lParam);
        InvalidateRect(view.window, nullptr, FALSE);
        return TRUE;
    }
    case LVM_GETBKCOLOR:
        // CLR_DEFAULT stays in the state as a marker and is resolved on each request, so the
        // answer follows a change of the system colours.
        return static_cast<LRESULT>(view.background == CLR_DEFAULT ? GetSysColor(COLOR_WINDOW) : view.background);
    case LVM_GETTEXTCOLOR:
        return static_cast<LRESULT>(view.textColor == CLR_DEFAULT ? GetSysColor(COLOR_WINDOWTEXT) : view.textColor);
    case LVM_GETTEXTBKCOLOR:
        return static_cast<LRESULT>(view.textBackground);
    default:
        return 0;
    }
}

} // namespace
} // namespace list_view

// Null before WM_NCCREATE and after WM_NCDESTROY. Comparing the result with a state pointer is
// also how code finds out, after a notification, whether its list still exists.
ListViewState* ListViewOf(HWND window) { return ControlStateOf<ListViewState>(window); }

LRESULT CALLBACK ListViewProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    using namespace list_view;
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        AttachControlState<ListViewState>(window, [&](ListViewState& view) {
            view.window = window;
            // The styles are noted as the window was created, since the bars themselves are shown
            // and hidden later.
            view.hasVScroll = create != nullptr && (create->style & WS_VSCROLL) != 0;
            view.hasHScroll = create != nullptr && (create->style & WS_HSCROLL) != 0;
        });
        return DefWindowProcW(window, message, wParam, lParam);
    }
    ListViewState* view = ListViewOf(window);
    // Windows can send messages before WM_NCCREATE, when there is no state yet.
    if (view == nullptr)
        return DefWindowProcW(window, message, wParam, lParam);
    if (message >= LVM_FIRST && message < LVM_FIRST + 0x100)
        return ListViewMessage(*view, message, wParam, lParam);
    switch (message) {
    case WM_CREATE:
        // The header starts hidden and 1 by 1 in size; the layout that follows gives it its place.
        // Creation goes on if it fails, which is why users of the header test for null.
        view->header =
            CreateWindowExW(0, WC_HEADERW, L"", WS_CHILD | HDS_HORZ, 0, 0, 1, 1, window, nullptr, nullptr, nullptr);
        LayOutListView(*view);
        return 0;
    case WM_NCDESTROY:
        // The view pointer is dead after this line, so only the window handle is used from here
        // on.
        FreeControlState<ListViewState>(window);
        return DefWindowProcW(window, message, wParam, lParam);
    case WM_SIZE:
    case WM_STYLECHANGED:
        Relayout(*view);
        return 0;
    case WM_SETFONT:
        // Only the handle is kept: the font still belongs to the sender and must outlive its use
        // here.
        view->font = reinterpret_cast<HFONT>(wParam);
        if (view->header != nullptr)
            SendMessageW(view->header, WM_SETFONT, wParam, lParam);
        Relayout(*view);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(view->font);
    case WM_ERASEBKGND:
        return 1; // painting fills every row and the space below them
    case WM_PAINT:
        PaintListView(*view);
        return 0;
    case WM_GETDLGCODE:
        // Without this answer a dialog would take the arrow keys to move between its controls, and
        // KeyDown would not see them.
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_LBUTTONDOWN:
    // The second press of a double click arrives as this message in place of a button-down, so
    // both share one path.
    case WM_LBUTTONDBLCLK:
        StylusDown(*view, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}, message == WM_LBUTTONDBLCLK);
        return 0;
    case WM_LBUTTONUP:
        StylusUp(*view, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        return 0;
    case WM_CAPTURECHANGED:
        // The press is dropped when the capture goes elsewhere, so that StylusUp does not turn it
        // into a click.
        view->press.Cancel();
        return 0;
    case WM_KEYDOWN:
        KeyDown(*view, static_cast<UINT>(wParam));
        return 0;
    case WM_VSCROLL:
        ScrollRowsTo(*view, view->rows.TopForRequest(wParam, window));
        return 0;
    // Each request only names a wished offset and ScrollXTo cuts it to the range. So SB_RIGHT may
    // ask for the full width, and SB_ENDSCROLL, which falls to the default, leaves the offset
    // alone.
    case WM_HSCROLL: {
        RECT client;
        GetClientRect(window, &client);
        int x = view->scrollX;
        switch (LOWORD(wParam)) {
        case SB_LINELEFT:
            x -= kLineScrollX;
            break;
        case SB_LINERIGHT:
            x += kLineScrollX;
            break;
        case SB_PAGELEFT:
            x -= client.right;
            break;
        case SB_PAGERIGHT:
            x += client.right;
            break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION:
            x = ThumbPosition(window, SB_HORZ, wParam);
            break;
        case SB_LEFT:
            x = 0;
            break;
        case SB_RIGHT:
            x = view->TotalWidth();
            break;
        default:
            break;
        }
        ScrollXTo(*view, x);
        return 0;
    }
    case WM_SETFOCUS:
    case WM_KILLFOCUS: {
        // The selection's colour depends on the focus.
        for (int row = view->rows.top; row <= view->rows.top + view->rows.page; ++row) {
            // The loop goes one row past the page to catch a row cut off at the bottom: with top
            // 10 and page 5 it looks at rows 10 to 15. HasItem drops those past the end.
            if (view->HasItem(row) && (view->items[static_cast<std::size_t>(row)].state & LVIS_SELECTED))
                InvalidateListRow(*view, row);
        }
        NMHDR header{};
        // Comes last because the parent may destroy the list while handling it.
        NotifyParent(window, message == WM_SETFOCUS ? NM_SETFOCUS : NM_KILLFOCUS, &header);
        return 0;
    }
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

} // namespace platform

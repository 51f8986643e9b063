// The list view's messages: items and sub-items, columns, states and their notifications, hit
// testing, scrolling, and the stylus and keys. Painting is in listview_paint.cpp.
#include "platform/system_controls/listview.h"
#include "platform/scoped_dc_state.h"

#include <algorithm>
#include <cwchar>

namespace platform {
namespace {

constexpr int kLineScrollX = 8;
constexpr int kAutoSizeMargin = 12;

void CopyText(std::wstring_view text, LPWSTR out, int capacity)
{
    if (out == nullptr || capacity <= 0)
        return;
    std::size_t n = std::min(text.size(), static_cast<std::size_t>(capacity - 1));
    std::copy(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(n), out);
    out[n] = 0;
}

void SetText(ListViewItem& item, int subItem, LPCWSTR text)
{
    if (subItem < 0)
        return;
    item.texts.Set(subItem, text != nullptr ? text : L"");
}

// Sends LVN_ITEMCHANGING and, unless the parent refuses, changes the state and sends
// LVN_ITEMCHANGED. Returns false when refused or the item is gone.
bool ChangeState(ListViewState& view, int row, UINT state, UINT mask)
{
    if (!view.HasItem(row))
        return false;
    UINT old = view.items[static_cast<std::size_t>(row)].state;
    UINT now = (old & ~mask) | (state & mask);
    if (now == old)
        return true;
    NMLISTVIEW change{};
    change.iItem = row;
    change.uNewState = now;
    change.uOldState = old;
    change.uChanged = LVIF_STATE;
    change.lParam = view.items[static_cast<std::size_t>(row)].param;
    HWND window = view.window;
    if (NotifyParent(window, LVN_ITEMCHANGING, &change.hdr) != 0)
        return false;
    if (ListViewOf(window) != &view || !view.HasItem(row))
        return false;
    view.items[static_cast<std::size_t>(row)].state = now;
    InvalidateListRow(view, row);
    change = NMLISTVIEW{};
    change.iItem = row;
    change.uNewState = now;
    change.uOldState = old;
    change.uChanged = LVIF_STATE;
    change.lParam = view.items[static_cast<std::size_t>(row)].param;
    NotifyParent(window, LVN_ITEMCHANGED, &change.hdr);
    return true;
}

// Sets a state bit on one item; selection and focus are single where the list says so, so the
// bit leaves every other item first.
void SetStateOn(ListViewState& view, int row, UINT state, UINT mask)
{
    HWND window = view.window;
    UINT exclusive = LVIS_FOCUSED;
    if (view.Style() & LVS_SINGLESEL)
        exclusive |= LVIS_SELECTED;
    UINT clearOthers = exclusive & mask & state;
    if (clearOthers != 0) {
        for (int i = 0; i < view.Count(); ++i) {
            if (i != row && (view.items[static_cast<std::size_t>(i)].state & clearOthers)) {
                ChangeState(view, i, 0, clearOthers);
                if (ListViewOf(window) != &view)
                    return;
            }
        }
    }
    ChangeState(view, row, state, mask);
}

void SetStateAll(ListViewState& view, UINT state, UINT mask)
{
    HWND window = view.window;
    for (int i = 0; i < view.Count(); ++i) {
        ChangeState(view, i, state, mask);
        if (ListViewOf(window) != &view)
            return;
    }
}

int Focused(const ListViewState& view)
{
    for (int i = 0; i < view.Count(); ++i) {
        if (view.items[static_cast<std::size_t>(i)].state & LVIS_FOCUSED)
            return i;
    }
    return -1;
}

void ScrollRowsTo(ListViewState& view, int top)
{
    if (view.rows.SetTop(top)) {
        ShowRowScroll(view.window, view.rows, view.hasVScroll);
        InvalidateRect(view.window, nullptr, FALSE);
    }
}

void ScrollXTo(ListViewState& view, int x)
{
    RECT client;
    GetClientRect(view.window, &client);
    int maxX = std::max(0, view.TotalWidth() - static_cast<int>(client.right));
    x = std::clamp(x, 0, maxX);
    if (x == view.scrollX)
        return;
    view.scrollX = x;
    LayOutListView(view);
    InvalidateRect(view.window, nullptr, FALSE);
}

void Relayout(ListViewState& view)
{
    LayOutListView(view);
    InvalidateRect(view.window, nullptr, FALSE);
}

void SyncHeader(ListViewState& view, int column, bool inserted)
{
    if (view.header == nullptr)
        return;
    const ListViewColumn& source = view.columns[static_cast<std::size_t>(column)];
    HDITEMW item{};
    item.mask = HDI_WIDTH | HDI_TEXT | HDI_FORMAT;
    item.cxy = source.width;
    item.pszText = const_cast<LPWSTR>(source.text.c_str());
    item.fmt = HDF_STRING | (column == 0 ? HDF_LEFT : (source.format & LVCFMT_JUSTIFYMASK));
    SendMessageW(view.header, inserted ? HDM_INSERTITEMW : HDM_SETITEMW, static_cast<WPARAM>(column),
                 reinterpret_cast<LPARAM>(&item));
}

int TextWidth(const ListViewState& view, std::wstring_view text)
{
    HDC dc = CreateCompatibleDC(nullptr);
    SIZE size{};
    {
        ScopedDCState keep(dc);
        SelectObject(dc, ControlFont(view.font));
        GetTextExtentPoint32W(dc, text.data(), static_cast<int>(text.size()), &size);
    }
    DeleteDC(dc);
    return size.cx;
}

int AutoWidth(const ListViewState& view, int column, bool useHeader)
{
    RECT client;
    GetClientRect(view.window, &client);
    const ListViewColumn& info = view.columns[static_cast<std::size_t>(column)];
    // The last column sized to its header fills what is left of the list's width.
    if (useHeader && column == static_cast<int>(view.columns.size()) - 1) {
        int rest = static_cast<int>(client.right) - (view.TotalWidth() - info.width);
        int own = TextWidth(view, info.text) + kAutoSizeMargin;
        return std::max(rest, own);
    }
    int widest = useHeader ? TextWidth(view, info.text) : 0;
    for (const ListViewItem& item : view.items)
        widest = std::max(widest, TextWidth(view, item.Text(info.subItem)));
    int extra = column == 0 ? view.IconWidth() + 2 : 0;
    return widest + extra + kAutoSizeMargin;
}

int InsertItem(ListViewState& view, const LVITEMW& from)
{
    if (from.iSubItem != 0 || from.iItem < 0)
        return -1;
    int at = std::min(from.iItem, view.Count());
    ListViewItem item;
    if (from.mask & LVIF_TEXT)
        SetText(item, 0, from.pszText);
    if (from.mask & LVIF_IMAGE)
        item.image = from.iImage;
    if (from.mask & LVIF_PARAM)
        item.param = from.lParam;
    if (from.mask & LVIF_INDENT)
        item.indent = std::max(from.iIndent, 0);
    view.items.insert(view.items.begin() + at, std::move(item));
    view.rows.count = view.Count();
    ShowRowScroll(view.window, view.rows, view.hasVScroll);
    // Rows below the new one move down: repaint from it to the bottom.
    RECT client;
    GetClientRect(view.window, &client);
    RECT below{0, std::max(view.RowTop(at), view.headerHeight), client.right, client.bottom};
    if (below.top < below.bottom)
        InvalidateRect(view.window, &below, FALSE);
    if ((from.mask & LVIF_STATE) && (from.stateMask & from.state))
        SetStateOn(view, at, from.state, from.stateMask);
    return at;
}

BOOL SetItem(ListViewState& view, const LVITEMW& from)
{
    if (!view.HasItem(from.iItem))
        return FALSE;
    ListViewItem& item = view.items[static_cast<std::size_t>(from.iItem)];
    if (from.mask & LVIF_TEXT)
        SetText(item, from.iSubItem, from.pszText);
    if (from.iSubItem == 0) {
        if (from.mask & LVIF_IMAGE)
            item.image = from.iImage;
        if (from.mask & LVIF_PARAM)
            item.param = from.lParam;
        if (from.mask & LVIF_INDENT)
            item.indent = std::max(from.iIndent, 0);
    }
    InvalidateListRow(view, from.iItem);
    if ((from.mask & LVIF_STATE) && from.iSubItem == 0)
        SetStateOn(view, from.iItem, from.state, from.stateMask);
    return TRUE;
}

BOOL GetItem(const ListViewState& view, LVITEMW& out)
{
    if (!view.HasItem(out.iItem))
        return FALSE;
    const ListViewItem& item = view.items[static_cast<std::size_t>(out.iItem)];
    if (out.mask & LVIF_TEXT)
        CopyText(item.Text(out.iSubItem), out.pszText, out.cchTextMax);
    if (out.mask & LVIF_IMAGE)
        out.iImage = item.image;
    if (out.mask & LVIF_PARAM)
        out.lParam = item.param;
    if (out.mask & LVIF_STATE)
        out.state = item.state & out.stateMask;
    if (out.mask & LVIF_INDENT)
        out.iIndent = item.indent;
    return TRUE;
}

BOOL DeleteItem(ListViewState& view, int row)
{
    if (!view.HasItem(row))
        return FALSE;
    view.items.erase(view.items.begin() + row);
    Relayout(view);
    return TRUE;
}

int NextItem(const ListViewState& view, int start, UINT flags)
{
    UINT wanted = flags & (LVNI_SELECTED | LVNI_FOCUSED);
    int step = (flags & (LVNI_ABOVE | LVNI_TOLEFT)) ? -1 : 1;
    int index = start < 0 ? (step > 0 ? 0 : -1) : start + step;
    // From -1, the search starts with the first item itself.
    if (start < 0 && step < 0)
        return -1;
    for (; index >= 0 && index < view.Count(); index += step) {
        if ((view.items[static_cast<std::size_t>(index)].state & wanted) == wanted)
            return index;
    }
    return -1;
}

BOOL EnsureVisible(ListViewState& view, int row, bool partialOk)
{
    if (!view.HasItem(row))
        return FALSE;
    if (partialOk) {
        RECT client;
        GetClientRect(view.window, &client);
        int top = view.RowTop(row);
        if (top + view.rowHeight > view.headerHeight && top < client.bottom)
            return TRUE;
    }
    if (view.rows.EnsureVisible(row)) {
        ShowRowScroll(view.window, view.rows, view.hasVScroll);
        InvalidateRect(view.window, nullptr, FALSE);
    }
    return TRUE;
}

NMITEMACTIVATE ActivationRecord(const ListViewState& view, int row, int column, POINT at)
{
    NMITEMACTIVATE record{};
    record.iItem = row;
    record.iSubItem = column < 0 ? 0 : column;
    record.ptAction = at;
    if (view.HasItem(row)) {
        record.uNewState = view.items[static_cast<std::size_t>(row)].state;
        record.lParam = view.items[static_cast<std::size_t>(row)].param;
    }
    if (GetKeyState(VK_SHIFT) < 0)
        record.uKeyFlags |= 0x0004; // LVKF_SHIFT
    if (GetKeyState(VK_CONTROL) < 0)
        record.uKeyFlags |= 0x0002; // LVKF_CONTROL
    return record;
}

// A tap on a row selects it alone and gives it the focus; a tap beside the rows clears the
// selection. The parent hears NM_CLICK when the stylus lets go.
void StylusDown(ListViewState& view, POINT at, bool doubleClick)
{
    HWND window = view.window;
    if (GetFocus() != window)
        SetFocus(window);
    if (ListViewOf(window) != &view)
        return;
    // The press ended inside a loop run on its way here (the parent's tap-and-hold menu): the row
    // under it is no longer what the user meant, and a press begun now would take the next tap.
    if (!doubleClick && !PressStillGoing())
        return;
    int column = -1;
    UINT flags = 0;
    int row = view.HitTest(at, &column, &flags, false);
    if (row >= 0) {
        SetStateOn(view, row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        if (ListViewOf(window) != &view)
            return;
        EnsureVisible(view, row, false);
    } else {
        SetStateAll(view, 0, LVIS_SELECTED);
        if (ListViewOf(window) != &view)
            return;
    }
    if (doubleClick) {
        NMITEMACTIVATE record = ActivationRecord(view, row, column, at);
        NotifyParent(window, NM_DBLCLK, &record.hdr);
        if (row >= 0 && ListViewOf(window) == &view) {
            record = ActivationRecord(view, row, column, at);
            NotifyParent(window, LVN_ITEMACTIVATE, &record.hdr);
        }
        return;
    }
    view.press.Down(window, 0);
    view.pressedRow = row;
    view.pressFlags = flags;
}

void StylusUp(ListViewState& view, POINT at)
{
    // Letting go anywhere clicks the row the press went down on.
    if (view.press.Up(0) == PressResult::None)
        return;
    HWND window = view.window;
    int row = view.pressedRow;
    int column = -1;
    UINT flags = 0;
    view.HitTest(at, &column, &flags, true);
    NMITEMACTIVATE record = ActivationRecord(view, row, column, at);
    NotifyParent(window, NM_CLICK, &record.hdr);
}

void KeyDown(ListViewState& view, UINT key)
{
    HWND window = view.window;
    if (key == VK_LEFT || key == VK_RIGHT) {
        ScrollXTo(view, view.scrollX + (key == VK_LEFT ? -kLineScrollX : kLineScrollX));
        return;
    }
    if (view.Count() == 0)
        return;
    int current = Focused(view);
    if (key == VK_RETURN) {
        NMHDR header{};
        NotifyParent(window, NM_RETURN, &header);
        if (ListViewOf(window) == &view && view.HasItem(current) &&
            (view.items[static_cast<std::size_t>(current)].state & LVIS_SELECTED)) {
            NMITEMACTIVATE record = ActivationRecord(view, current, 0, POINT{0, 0});
            NotifyParent(window, LVN_ITEMACTIVATE, &record.hdr);
        }
        return;
    }
    int target = current;
    int page = std::max(view.rows.page - 1, 1);
    switch (key) {
    case VK_UP:
        target = current - 1;
        break;
    case VK_DOWN:
        target = current + 1;
        break;
    case VK_PRIOR:
        target = current - page;
        break;
    case VK_NEXT:
        target = current + page;
        break;
    case VK_HOME:
        target = 0;
        break;
    case VK_END:
        target = view.Count() - 1;
        break;
    default:
        return;
    }
    // Nothing focused yet: a step in either direction lands on the first row.
    if (current < 0 && key != VK_HOME && key != VK_END)
        target = 0;
    target = std::clamp(target, 0, view.Count() - 1);
    SetStateOn(view, target, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    if (ListViewOf(window) == &view && (view.Style() & LVS_SINGLESEL) == 0) {
        // Moving with the keys selects the new item alone, as a tap does.
        for (int i = 0; i < view.Count(); ++i) {
            if (i != target && (view.items[static_cast<std::size_t>(i)].state & LVIS_SELECTED))
                ChangeState(view, i, 0, LVIS_SELECTED);
        }
    }
    if (ListViewOf(window) == &view)
        EnsureVisible(view, target, false);
}

void ApplyColumn(ListViewColumn& column, const LVCOLUMNW& from)
{
    if (from.mask & LVCF_FMT)
        column.format = from.fmt;
    if (from.mask & LVCF_WIDTH)
        column.width = std::max(from.cx, 0);
    if ((from.mask & LVCF_TEXT) && from.pszText != nullptr)
        column.text = from.pszText;
    if (from.mask & LVCF_SUBITEM)
        column.subItem = from.iSubItem;
}

LRESULT ColumnMessage(ListViewState& view, UINT message, WPARAM wParam, LPARAM lParam)
{
    int index = static_cast<int>(static_cast<LONG_PTR>(wParam));
    int count = static_cast<int>(view.columns.size());
    bool inRange = index >= 0 && index < count;
    switch (message) {
    case LVM_INSERTCOLUMNW: {
        auto* from = reinterpret_cast<const LVCOLUMNW*>(lParam);
        if (from == nullptr || index < 0)
            return -1;
        index = std::min(index, count);
        ListViewColumn column;
        column.subItem = index;
        ApplyColumn(column, *from);
        view.columns.insert(view.columns.begin() + index, column);
        SyncHeader(view, index, true);
        Relayout(view);
        return index;
    }
    case LVM_DELETECOLUMN:
        if (!inRange)
            return FALSE;
        view.columns.erase(view.columns.begin() + index);
        if (view.header != nullptr)
            SendMessageW(view.header, HDM_DELETEITEM, wParam, 0);
        Relayout(view);
        return TRUE;
    case LVM_GETCOLUMNW: {
        auto* out = reinterpret_cast<LVCOLUMNW*>(lParam);
        if (!inRange || out == nullptr)
            return FALSE;
        const ListViewColumn& column = view.columns[static_cast<std::size_t>(index)];
        if (out->mask & LVCF_FMT)
            out->fmt = column.format;
        if (out->mask & LVCF_WIDTH)
            out->cx = column.width;
        if (out->mask & LVCF_TEXT)
            CopyText(column.text, out->pszText, out->cchTextMax);
        if (out->mask & LVCF_SUBITEM)
            out->iSubItem = column.subItem;
        return TRUE;
    }
    case LVM_SETCOLUMNW: {
        auto* from = reinterpret_cast<const LVCOLUMNW*>(lParam);
        if (!inRange || from == nullptr)
            return FALSE;
        ListViewColumn& column = view.columns[static_cast<std::size_t>(index)];
        ApplyColumn(column, *from);
        SyncHeader(view, index, false);
        Relayout(view);
        return TRUE;
    }
    case LVM_GETCOLUMNWIDTH:
        return inRange ? view.columns[static_cast<std::size_t>(index)].width : 0;
    case LVM_SETCOLUMNWIDTH: {
        if (!inRange)
            return FALSE;
        int width = static_cast<int>(static_cast<short>(LOWORD(lParam)));
        if (width == LVSCW_AUTOSIZE || width == LVSCW_AUTOSIZE_USEHEADER)
            width = AutoWidth(view, index, width == LVSCW_AUTOSIZE_USEHEADER);
        view.columns[static_cast<std::size_t>(index)].width = std::max(width, 0);
        SyncHeader(view, index, false);
        Relayout(view);
        return TRUE;
    }
    default:
        return 0;
    }
}

LRESULT ListViewMessage(ListViewState& view, UINT message, WPARAM wParam, LPARAM lParam)
{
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
    case LVM_SETITEMCOUNT:
        view.items.reserve(static_cast<std::size_t>(std::max(index, 0)));
        return TRUE;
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
            if (out != nullptr)
                CopyText(L"", out->pszText, out->cchTextMax);
            return 0;
        }
        std::wstring_view text = view.items[static_cast<std::size_t>(index)].Text(out->iSubItem);
        CopyText(text, out->pszText, out->cchTextMax);
        return out->pszText != nullptr && out->cchTextMax > 0
            ? static_cast<LRESULT>(std::min<std::size_t>(text.size(), out->cchTextMax - 1))
            : 0;
    }
    case LVM_DELETEITEM:
        return DeleteItem(view, index);
    case LVM_DELETEALLITEMS:
        view.items.clear();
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
        SetStateOn(view, index, from->state, from->stateMask);
        return TRUE;
    }
    case LVM_GETITEMSTATE:
        return view.HasItem(index) ? view.items[static_cast<std::size_t>(index)].state & static_cast<UINT>(lParam) : 0;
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
    case LVM_GETITEMRECT: {
        auto* rect = reinterpret_cast<RECT*>(lParam);
        if (rect == nullptr || !view.HasItem(index))
            return FALSE;
        *rect = view.ItemRect(index, rect->left);
        return TRUE;
    }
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
        info->iSubItem = row >= 0 ? column : (message == LVM_SUBITEMHITTEST ? column : 0);
        return row;
    }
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

std::wstring_view ListViewTexts::Get(int subItem) const
{
    if (subItem < 0 || subItem >= m_count)
        return L"";
    const wchar_t* text = m_block.get();
    for (int i = 0; i < subItem; ++i)
        text += std::wcslen(text) + 1;
    return std::wstring_view(text);
}

void ListViewTexts::Set(int subItem, std::wstring_view text)
{
    if (subItem < 0)
        return;
    // Rows are set text by text as they go in, thousands of them in a big folder: the kept texts
    // are walked once to size the new block and once to copy them, and the new block is only
    // written, never cleared first.
    int count = std::max(m_count, subItem + 1);
    auto each = [&](auto&& use) {
        const wchar_t* kept = m_block.get();
        for (int i = 0; i < count; ++i) {
            std::wstring_view keptText = i < m_count ? std::wstring_view(kept) : std::wstring_view();
            if (i < m_count)
                kept += keptText.size() + 1;
            use(i == subItem ? text : keptText);
        }
    };
    std::size_t length = 0;
    each([&length](std::wstring_view part) { length += part.size() + 1; });
    std::unique_ptr<wchar_t[]> block(new wchar_t[length]);
    wchar_t* out = block.get();
    each([&out](std::wstring_view part) {
        out = std::copy(part.begin(), part.end(), out);
        *out++ = L'\0';
    });
    m_block = std::move(block);
    m_count = count;
}

ListViewState* ListViewOf(HWND window) { return reinterpret_cast<ListViewState*>(GetWindowLongW(window, 0)); }

LRESULT CALLBACK ListViewProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        auto* view = new ListViewState;
        view->window = window;
        if (auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam)) {
            view->hasVScroll = (create->style & WS_VSCROLL) != 0;
            view->hasHScroll = (create->style & WS_HSCROLL) != 0;
        }
        SetWindowLongW(window, 0, reinterpret_cast<LONG_PTR>(view));
        return DefWindowProcW(window, message, wParam, lParam);
    }
    ListViewState* view = ListViewOf(window);
    if (view == nullptr)
        return DefWindowProcW(window, message, wParam, lParam);
    if (message >= LVM_FIRST && message < LVM_FIRST + 0x100)
        return ListViewMessage(*view, message, wParam, lParam);
    switch (message) {
    case WM_CREATE:
        view->header =
            CreateWindowExW(0, WC_HEADERW, L"", WS_CHILD | HDS_HORZ, 0, 0, 1, 1, window, nullptr, nullptr, nullptr);
        LayOutListView(*view);
        return 0;
    case WM_NCDESTROY:
        SetWindowLongW(window, 0, 0);
        delete view;
        return DefWindowProcW(window, message, wParam, lParam);
    case WM_SIZE:
    case WM_STYLECHANGED:
        Relayout(*view);
        return 0;
    case WM_SETFONT:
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
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        StylusDown(*view, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}, message == WM_LBUTTONDBLCLK);
        return 0;
    case WM_LBUTTONUP:
        StylusUp(*view, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        return 0;
    case WM_CAPTURECHANGED:
        view->press.Cancel();
        return 0;
    case WM_KEYDOWN:
        KeyDown(*view, static_cast<UINT>(wParam));
        return 0;
    case WM_VSCROLL:
        ScrollRowsTo(*view, view->rows.TopForRequest(wParam, window));
        return 0;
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
            if (view->HasItem(row) && (view->items[static_cast<std::size_t>(row)].state & LVIS_SELECTED))
                InvalidateListRow(*view, row);
        }
        NMHDR header{};
        NotifyParent(window, message == WM_SETFOCUS ? NM_SETFOCUS : NM_KILLFOCUS, &header);
        return 0;
    }
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

} // namespace platform

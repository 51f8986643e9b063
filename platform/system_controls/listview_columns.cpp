// The list view's columns and the header control that shows them: the LVM_*COLUMN* messages and
// the widths that fit a column's texts.
#include "platform/scoped_hdc_state.h"
#include "platform/system_controls/control_look.h"
#include "platform/system_controls/listview.h"

#include <algorithm>

namespace platform {
namespace list_view {
namespace {

// Keeps the column records and the header control in step while answering the column messages.
// ColumnMessage checks the index, changes view.columns first, then has SyncHeader copy the record
// to the header, and ends with Relayout, since a column's width moves everything to its right.
// Widths asked for by content come from AutoWidth, which measures texts with the list's font. The
// records are the source of truth: reads are answered from them and not from the header. This
// margin is added to each measured width so that a text does not fill its column edge to edge.
constexpr int kAutoSizeMargin = 12;

// The record must already be in view.columns, at a valid index, because its values are read from
// there.
void SyncHeader(ListViewState& view, int column, bool inserted)
{
    if (view.header == nullptr)
        return;
    const ListViewColumn& source = view.columns[static_cast<std::size_t>(column)];
    HDITEMW item{};
    item.mask = HDI_WIDTH | HDI_TEXT | HDI_FORMAT;
    item.cxy = source.width;
    // HDITEMW has one pointer for reading and writing, hence the cast; the header only reads it
    // when an item is inserted or set.
    item.pszText = const_cast<LPWSTR>(source.text.c_str());
    // Column 0 is shown left-aligned whatever its format says, though the stored format is kept.
    // The LVCFMT_* alignment bits have the same values as their HDF_* counterparts, so they can be
    // passed straight on.
    item.fmt = HDF_STRING | (column == 0 ? HDF_LEFT : (source.format & LVCFMT_JUSTIFYMASK));
    SendMessageW(view.header, inserted ? HDM_INSERTITEMW : HDM_SETITEMW, static_cast<WPARAM>(column),
                 reinterpret_cast<LPARAM>(&item));
}

int TextWidth(const ListViewState& view, std::wstring_view text)
{
    HDC dc = CreateCompatibleDC(nullptr);
    // The inner scope makes the saved DC state come back, and the font leave the DC, before the DC
    // is deleted.
    SIZE size{};
    {
        ScopedHDCState keep(dc);
        SelectObject(dc, ControlFontOrDefault(view.font));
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
        // The column's own old width is taken out of the total first. In a list 240 wide with
        // columns of 100, 60 and 50, the last gets 240 - (210 - 50) = 80. If the others leave less
        // than its title needs, the title's width wins. Item texts are not measured here.
        int rest = static_cast<int>(client.right) - (view.TotalWidth() - info.width);
        int own = TextWidth(view, info.text) + kAutoSizeMargin;
        return std::max(rest, own);
    }
    int widest = useHeader ? TextWidth(view, info.text) : 0;
    for (const ListViewItem& item : view.items)
        widest = std::max(widest, TextWidth(view, item.Text(info.subItem)));
    // Column 0 also holds the icon: a widest text of 50 with an icon width of 16 gives 50 + 18 +
    // 12 = 80.
    int extra = column == 0 ? view.IconWidth() + 2 : 0;
    return widest + extra + kAutoSizeMargin;
}

// Fields outside the mask keep their value, which serves both a new column with its defaults and a
// change to an existing one. A negative width becomes 0, and a null text leaves the old one.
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

} // namespace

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
        // A position past the end appends: index 9 with 3 columns becomes 3, and that is the index
        // returned.
        index = std::min(index, count);
        ListViewColumn column;
        // The default is set before ApplyColumn so that the caller can override it. Later inserts
        // and deletes do not renumber it, so a column goes on showing the same text of each item.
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
        // Only the column goes; the items keep their texts for that sub-item.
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
        // The width is a signed 16-bit value, so that LVSCW_AUTOSIZE (-1) and
        // LVSCW_AUTOSIZE_USEHEADER (-2) come out negative. Other negative widths end as 0 below.
        int width = static_cast<int>(static_cast<short>(LOWORD(lParam)));
        // This must run while the old width is still stored, because AutoWidth subtracts it from
        // the total.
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

} // namespace list_view
} // namespace platform

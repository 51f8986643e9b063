// The list view's geometry and painting. Painting draws only the rows that meet the update area,
// so a list of any length costs what its visible rows cost.
#include <algorithm>

#include "platform/scoped_hdc_state.h"
#include "platform/system_controls/control_look.h"
#include "platform/system_controls/listview.h"

namespace platform {
namespace {

// Blank margin on each side of a cell's text. The narrow selection band adds it twice, so the
// highlight covers both margins.
constexpr int kCellInset = 4;
// Space before the first column's picture. It stays when there is no image list, so a label then
// starts two pixels into its cell.
constexpr int kIconGap = 2;

// CLR_DEFAULT marks a colour nobody has set. It is looked up at each paint, so the list follows a
// change of the system colours.
COLORREF Resolve(COLORREF color, int sysColor) { return color == CLR_DEFAULT ? GetSysColor(sysColor) : color; }

UINT AlignmentOf(int format, int column)
{
    // The first column is always left aligned, whatever its format says.
    if (column == 0)
        return DT_LEFT;
    switch (format & LVCFMT_JUSTIFYMASK) {
    case LVCFMT_RIGHT:
        return DT_RIGHT;
    case LVCFMT_CENTER:
        return DT_CENTER;
    default:
        return DT_LEFT;
    }
}

} // namespace

int ListViewState::TotalWidth() const
{
    int total = 0;
    for (const ListViewColumn& column : columns)
        total += column.width;
    return total;
}

// Left edge of a column in client coordinates, with the horizontal scrolling already taken off.
// With widths 50 and 80 and scrollX 20, column 1 starts at 30. A column past the last gives the
// right edge of the last one, 110 here.
int ListViewState::ColumnLeft(int column) const
{
    int left = -scrollX;
    for (int i = 0; i < column && i < static_cast<int>(columns.size()); ++i)
        left += columns[static_cast<std::size_t>(i)].width;
    return left;
}

// Zero without an image list or when its size can't be read. The icon rectangle is then empty and
// an indent moves nothing, since indents are counted in icon widths.
int ListViewState::IconWidth() const
{
    int cx = 0;
    int cy = 0;
    if (smallImages != nullptr && ImageList_GetIconSize(smallImages, &cx, &cy))
        return cx;
    return 0;
}

// The code matters only for column 0; the other columns answer with the whole cell. With the cell
// at x 0, an indent of 1 and icons 16 wide, the icon spans 18 to 34 and the label runs from 34 to
// the cell's right edge.
RECT ListViewState::SubItemRect(int row, int column, int code) const
{
    int top = RowTop(row);
    int left = ColumnLeft(column);
    int width = column < static_cast<int>(columns.size()) ? columns[static_cast<std::size_t>(column)].width : 0;
    RECT cell{left, top, left + width, top + rowHeight};
    if (column != 0)
        return cell;
    int indent = HasItem(row) ? items[static_cast<std::size_t>(row)].indent * IconWidth() : 0;
    RECT icon{left + kIconGap + indent, top, left + kIconGap + indent + IconWidth(), top + rowHeight};
    switch (code) {
    case LVIR_ICON:
        return icon;
    case LVIR_LABEL: {
        // A column narrower than its indent and icon gets an empty label rather than one whose
        // right edge lies left of its left edge.
        RECT label{icon.right, top, std::max<LONG>(cell.right, icon.right), top + rowHeight};
        return label;
    }
    default:
        return cell;
    }
}

RECT ListViewState::ItemRect(int row, int code) const
{
    if (code == LVIR_ICON || code == LVIR_LABEL)
        return SubItemRect(row, 0, code);
    int top = RowTop(row);
    // Without full-row selection the select bounds are the first column's icon and label joined,
    // leaving out the gap and indent before the icon.
    if (code == LVIR_SELECTBOUNDS && !(exStyle & LVS_EX_FULLROWSELECT)) {
        RECT icon = SubItemRect(row, 0, LVIR_ICON);
        RECT label = SubItemRect(row, 0, LVIR_LABEL);
        return RECT{icon.left, top, label.right, top + rowHeight};
    }
    // The bounds follow the columns and not the client area, so they start at a negative x once
    // the list is scrolled sideways.
    return RECT{-scrollX, top, TotalWidth() - scrollX, top + rowHeight};
}

// Returns the row, or -1 when no item is hit. The column can be set even then: a point in the
// second column, without full-row selection or anyColumn, gives column 1, LVHT_NOWHERE and -1.
// Callers must test the returned row, not the column.
int ListViewState::HitTest(POINT at, int* column, UINT* flags, bool anyColumn) const
{
    RECT client;
    GetClientRect(window, &client);
    *column = -1;
    *flags = 0;
    // The header's strip counts as above the list. A point past a corner gets two flags, one for
    // each direction.
    if (at.y < headerHeight || at.y >= client.bottom || at.x < 0 || at.x >= client.right) {
        if (at.y < headerHeight)
            *flags |= LVHT_ABOVE;
        if (at.y >= client.bottom)
            *flags |= LVHT_BELOW;
        if (at.x < 0)
            *flags |= LVHT_TOLEFT;
        if (at.x >= client.right)
            *flags |= LVHT_TORIGHT;
        return -1;
    }
    // The test above leaves at.y at or below the header, so the division never rounds a negative
    // number. With a header of 20, rows of 18 and top row 5, y 60 gives 5 + 40 / 18 = 7.
    // LayOutListView must have run, or rowHeight could be zero.
    int row = rows.top + (at.y - headerHeight) / rowHeight;
    for (int i = 0; i < static_cast<int>(columns.size()); ++i) {
        int left = ColumnLeft(i);
        if (at.x >= left && at.x < left + columns[static_cast<std::size_t>(i)].width) {
            *column = i;
            break;
        }
    }
    if (!HasItem(row) || *column < 0) {
        *flags = LVHT_NOWHERE;
        return -1;
    }
    // The icon is tested before the label because both lie in column 0. The gap and indent left of
    // the icon count as the label.
    RECT icon = SubItemRect(row, 0, LVIR_ICON);
    if (*column == 0 && at.x >= icon.left && at.x < icon.right) {
        *flags = LVHT_ONITEMICON;
        return row;
    }
    // Without full-row selection only the first column's picture and text belong to the item.
    if (*column == 0 || anyColumn || (exStyle & LVS_EX_FULLROWSELECT)) {
        *flags = LVHT_ONITEMLABEL;
        return row;
    }
    *flags = LVHT_NOWHERE;
    return -1;
}

// The row just after the full page is included, because page counts whole rows and part of one
// more may show below them. Nothing is erased, since PaintListView fills each row's background
// itself.
void InvalidateListRow(const ListViewState& view, int row)
{
    if (!view.HasItem(row) || row < view.rows.top || row > view.rows.top + view.rows.page)
        return;
    RECT client;
    GetClientRect(view.window, &client);
    RECT rect{0, view.RowTop(row), client.right, view.RowTop(row) + view.rowHeight};
    InvalidateRect(view.window, &rect, FALSE);
}

// Works in dependent steps: the row height comes first, then the header's height, then the page
// that needs both, and the scroll bars last. Call it after a change of font, images, columns,
// items or client size, since hit testing and painting use the values it stores.
void LayOutListView(ListViewState& view)
{
    view.fontHeight = FontLineHeight(view.font);
    int cx = 0;
    int cy = 0;
    if (view.smallImages == nullptr || !ImageList_GetIconSize(view.smallImages, &cx, &cy))
        cy = 0;
    // The taller of text and icon decides, each with some room. A font height of 13 and icons of
    // 16 give max(17, 18) = 18. The result also serves as a divisor and so must stay above zero.
    view.rowHeight = std::max(view.fontHeight + 4, cy + 2);

    RECT client;
    GetClientRect(view.window, &client);
    bool showHeader = !(view.Style() & LVS_NOCOLUMNHEADER);
    view.headerHeight = 0;
    if (view.header != nullptr) {
        // A copy, because HDM_LAYOUT may shrink the rectangle it is given, and the whole client
        // area is still needed below.
        RECT area = client;
        WINDOWPOS place{};
        HDLAYOUT layout{&area, &place};
        SendMessageW(view.header, HDM_LAYOUT, 0, reinterpret_cast<LPARAM>(&layout));
        view.headerHeight = showHeader ? place.cy : 0;
        // The header slides with the horizontal scrolling and is as wide as the columns need.
        int width = std::max<int>(client.right, view.TotalWidth()) + view.scrollX;
        SetWindowPos(view.header, nullptr, -view.scrollX, 0, width, place.cy,
                     SWP_NOZORDER | SWP_NOACTIVATE | (showHeader ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
    }
    view.rows.count = view.Count();
    // Only whole rows count: a client height of 210 with a header of 20 and rows of 18 gives 190 /
    // 18 = 10. At least 1, even when the window is lower than one row.
    view.rows.page = std::max(1, static_cast<int>(client.bottom - view.headerHeight) / view.rowHeight);
    view.rows.SetTop(view.rows.top);
    // Widening the window or narrowing columns can leave the old offset too large. Columns of 300
    // in a client width of 240 allow at most 60, so a scrollX of 80 becomes 60.
    int maxX = std::max(0, view.TotalWidth() - static_cast<int>(client.right));
    view.scrollX = std::clamp(view.scrollX, 0, maxX);
    // Last, since a bar that appears or goes changes the client area and lays the list out again.
    if (view.hasHScroll) {
        SCROLLINFO info{};
        info.cbSize = sizeof(info);
        info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
        // The range is inclusive, hence the minus one. With 300 pixels of columns and a page of
        // 240 the furthest position is 299 - 240 + 1 = 60, the same limit as maxX.
        info.nMax = std::max(view.TotalWidth() - 1, 0);
        info.nPage = static_cast<UINT>(client.right);
        info.nPos = view.scrollX;
        SetScrollInfo(view.window, SB_HORZ, &info, TRUE);
    }
    ShowRowScroll(view.window, view.rows, view.hasVScroll);
}

void PaintListView(ListViewState& view)
{
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(view.window, &paint);
    if (dc == nullptr)
        return;
    RECT client;
    GetClientRect(view.window, &client);
    COLORREF background = Resolve(view.background, COLOR_WINDOW);
    COLORREF text = Resolve(view.textColor, COLOR_WINDOWTEXT);
    HBRUSH backgroundBrush = CreateSolidBrush(background);
    {
        // The inner block ends before the brush is deleted and the painting ended, so keep goes
        // out of scope while the DC is still valid.
        ScopedHDCState keep(dc);
        SelectObject(dc, ControlFontOrDefault(view.font));
        SetBkMode(dc, TRANSPARENT);

        bool focused = GetFocus() == view.window;
        bool showSelection = focused || (view.Style() & LVS_SHOWSELALWAYS);
        // Without the keyboard, a selection that stays shown is drawn in the button face colour.
        int selectionColor = focused ? COLOR_HIGHLIGHT : COLOR_BTNFACE;
        int selectionText = focused ? COLOR_HIGHLIGHTTEXT : COLOR_BTNTEXT;
        bool fullRow = (view.exStyle & LVS_EX_FULLROWSELECT) != 0;
        int columnCount = static_cast<int>(view.columns.size());

        // Rows start below the header, so an update area that begins inside it is taken from the
        // header's lower edge, which keeps the division from going negative.
        int firstY = std::max<int>(paint.rcPaint.top, view.headerHeight);
        int first = view.rows.top + (firstY - view.headerHeight) / view.rowHeight;
        // The update area's bottom is exclusive, hence the minus one. With a header of 20, rows of
        // 18, top row 5 and an update from 30 to 74, the rows are 5 to 7; without it row 8, which
        // starts at 74, would be drawn too.
        int last = view.rows.top +
            (std::max<int>(paint.rcPaint.bottom, view.headerHeight + 1) - 1 - view.headerHeight) / view.rowHeight;
        for (int row = first; row <= last; ++row) {
            RECT line{0, view.RowTop(row), client.right, view.RowTop(row) + view.rowHeight};
            // Filled before the item check, so the space below a short list is cleared by the same
            // loop.
            FillRect(dc, &line, backgroundBrush);
            if (!view.HasItem(row))
                continue;
            const ListViewItem& item = view.items[static_cast<std::size_t>(row)];
            bool selected = showSelection && (item.state & LVIS_SELECTED);
            if (selected) {
                RECT band = fullRow ? view.ItemRect(row, LVIR_BOUNDS) : view.SubItemRect(row, 0, LVIR_LABEL);
                if (!fullRow) {
                    // Only the first column's text is highlighted: as wide as the text needs.
                    SIZE size{};
                    std::wstring_view label = item.Text(0);
                    // Measures with the font selected above, so that selection has to come first.
                    GetTextExtentPoint32W(dc, label.data(), static_cast<int>(label.size()), &size);
                    band.right = std::min<LONG>(band.right, band.left + size.cx + 2 * kCellInset);
                }
                FillRect(dc, &band, GetSysColorBrush(selectionColor));
            }
            if (view.smallImages != nullptr && item.image >= 0) {
                RECT icon = view.SubItemRect(row, 0, LVIR_ICON);
                int cx = 0;
                int cy = 0;
                ImageList_GetIconSize(view.smallImages, &cx, &cy);
                // An icon scrolled off to the left is skipped. The drawing below centres it in the
                // row by half the spare height.
                if (icon.left < icon.right && icon.right > 0)
                    ImageList_Draw(view.smallImages, item.image, dc, icon.left, icon.top + (view.rowHeight - cy) / 2,
                                   selected && focused ? ILD_SELECTED : ILD_NORMAL);
            }
            for (int column = 0; column < columnCount; ++column) {
                RECT cell = view.SubItemRect(row, column, LVIR_LABEL);
                if (cell.right <= paint.rcPaint.left || cell.left >= paint.rcPaint.right)
                    continue;
                bool highlighted = selected && (column == 0 || fullRow);
                SetTextColor(dc, highlighted ? GetSysColor(selectionText) : text);
                InflateRect(&cell, -kCellInset, 0);
                // The column's subItem names the text to show and may differ from the column's
                // position. Alignment and highlighting go by position.
                int subItem = view.columns[static_cast<std::size_t>(column)].subItem;
                std::wstring_view value = item.Text(subItem);
                UINT format = AlignmentOf(view.columns[static_cast<std::size_t>(column)].format, column);
                // The length is passed because a string view need not end in a null. DT_NOPREFIX
                // draws an ampersand as it stands, and DT_VCENTER works only together with
                // DT_SINGLELINE.
                DrawTextW(dc, value.data(), static_cast<int>(value.size()), &cell,
                          format | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
            }
        }
        // Below the rows (a short list) and above them (no header) only the background shows.
        if (paint.rcPaint.top < view.headerHeight) {
            RECT above{0, 0, client.right, view.headerHeight};
            FillRect(dc, &above, backgroundBrush);
        }
    }
    DeleteObject(backgroundBrush);
    EndPaint(view.window, &paint);
}

} // namespace platform

// The list view's state and geometry, shared by its message handling (listview.cpp) and its
// painting (listview_paint.cpp). Internal to the platform layer.
//
// The list view shows its items in report mode: one row per item, one column per sub-item, the
// header above them. The caller orders the rows; the list keeps them in the order inserted.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/system_controls/list_support.h"
#include "platform/system_controls/press_tracker.h"
#include "platform/win32_lists.h"

namespace platform {

struct ListViewColumn {
    std::wstring text;
    int width = 0;
    int format = LVCFMT_LEFT;
    int subItem = 0;
};

// An item's texts, by sub-item, in one block: each text followed by a 0. A list of 100,000 files
// keeps one small block a row instead of a string object for each of its columns.
class ListViewTexts {
public:
    // The text of a sub-item; empty for one never set. The view is followed by a 0.
    std::wstring_view Get(int subItem) const;
    void Set(int subItem, std::wstring_view text);

private:
    std::unique_ptr<wchar_t[]> m_block;
    int m_count = 0; // the texts in the block
};

struct ListViewItem {
    ListViewTexts texts;
    int image = 0;
    UINT state = 0;
    LPARAM param = 0;
    int indent = 0;

    std::wstring_view Text(int subItem) const { return texts.Get(subItem); }
};

struct ListViewState {
    HWND window = nullptr;
    HWND header = nullptr;
    std::vector<ListViewColumn> columns;
    std::vector<ListViewItem> items;
    HIMAGELIST smallImages = nullptr;
    HIMAGELIST normalImages = nullptr;
    HIMAGELIST stateImages = nullptr;
    DWORD exStyle = 0;
    COLORREF background = CLR_DEFAULT;
    COLORREF textColor = CLR_DEFAULT;
    COLORREF textBackground = CLR_DEFAULT;
    HFONT font = nullptr;
    int fontHeight = 1;
    int rowHeight = 1;
    int headerHeight = 0;
    RowScroll rows;
    int scrollX = 0;
    PressTracker press; // the view as a whole is its one item
    int pressedRow = -1; // the row the press went down on, -1 for none
    bool hasVScroll = false; // made with WS_VSCROLL, WS_HSCROLL: the bars come and go with the range
    bool hasHScroll = false;
    UINT pressFlags = 0;

    DWORD Style() const { return static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE)); }
    int Count() const { return static_cast<int>(items.size()); }
    bool HasItem(int index) const { return index >= 0 && index < Count(); }
    int TotalWidth() const;
    // The columns' left edges in client coordinates (scrolling included).
    int ColumnLeft(int column) const;
    int RowTop(int row) const { return headerHeight + (row - rows.top) * rowHeight; }
    // LVIR_* rectangles of an item or of one of its sub-items, in client coordinates.
    RECT ItemRect(int row, int code) const;
    RECT SubItemRect(int row, int column, int code) const;
    int IconWidth() const;
    // Hit test in client coordinates: the row (or -1), the column, LVHT_* flags.
    int HitTest(POINT at, int* column, UINT* flags, bool anyColumn) const;
};

ListViewState* ListViewOf(HWND window);

// Geometry after a change of size, font, images, columns or rows: row height, header, page,
// horizontal range, and the scroll bars.
void LayOutListView(ListViewState& view);
void PaintListView(ListViewState& view);
void InvalidateListRow(const ListViewState& view, int row);

} // namespace platform

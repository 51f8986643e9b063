// The list view's state and geometry, shared by the files of its message handling (listview*.cpp)
// and its painting (listview_paint.cpp). Internal to the platform layer.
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
#include "platform/text/copy_text.h"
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

// The concerns of the list view's messages, each in a file of its own, for its window procedure
// (listview.cpp). A notification to the parent may destroy the list: code that goes on after one
// first checks that ListViewOf(window) is still the same state.
namespace list_view {

constexpr int kLineScrollX = 8; // what a sideways line step scrolls

// Items, their texts and states (listview_items.cpp).
void SetText(ListViewItem& item, int subItem, LPCWSTR text);
// Sends LVN_ITEMCHANGING and, unless the parent refuses, changes the state and sends
// LVN_ITEMCHANGED. Returns false when refused or the item is gone.
bool ChangeState(ListViewState& view, int row, UINT state, UINT mask);
// Sets state bits on one item; a bit that only one item may have leaves the others first.
void SetStateOn(ListViewState& view, int row, UINT state, UINT mask);
void SetStateAll(ListViewState& view, UINT state, UINT mask);
int Focused(const ListViewState& view);
int InsertItem(ListViewState& view, const LVITEMW& from);
BOOL SetItem(ListViewState& view, const LVITEMW& from);
BOOL GetItem(const ListViewState& view, LVITEMW& out);
BOOL DeleteItem(ListViewState& view, int row);
int NextItem(const ListViewState& view, int start, UINT flags);
BOOL EnsureVisible(ListViewState& view, int row, bool partialOk);

// Columns and the header that shows them: the LVM_*COLUMN* messages (listview_columns.cpp).
LRESULT ColumnMessage(ListViewState& view, UINT message, WPARAM wParam, LPARAM lParam);

// The stylus and the keys (listview_input.cpp).
void StylusDown(ListViewState& view, POINT at, bool doubleClick);
void StylusUp(ListViewState& view, POINT at);
void KeyDown(ListViewState& view, UINT key);

// Scrolling and layout after a change (listview.cpp).
void ScrollRowsTo(ListViewState& view, int top);
void ScrollXTo(ListViewState& view, int x);
void Relayout(ListViewState& view);

} // namespace list_view

} // namespace platform

// What the list controls share: their window classes, the font and row height, the scrolling of
// a column of rows, notifications and the text comparisons the platform's lists use. Internal to
// the platform layer.
#pragma once

#include <string>

#include "platform/win32.h"

namespace platform {

// Registers "LISTBOX", "COMBOBOX", the combo box's drop-down class, WC_HEADER and WC_LISTVIEW on
// the screen being started.
void RegisterListClasses();

// The class procedures, for the registration above.
LRESULT CALLBACK ListBoxProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK ComboBoxProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK HeaderProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK ListViewProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The class of the combo box's drop-down list: a list box in a popup window that reports to the
// combo box instead of a parent.
inline constexpr const wchar_t* kComboListClass = L"ComboLBox";

// The height of one line of text in the font (the font's cell height).
int FontLineHeight(HFONT font);

// The text colours for a control's background, asking the parent through the WM_CTLCOLOR* message
// (a brush from the parent wins); the DC gets the text and background colours.
HBRUSH ControlBackground(HWND control, HDC dc, UINT ctlColorMessage);

// WM_COMMAND to the control's parent (or to the given window) with the control's id and the code.
void NotifyCommand(HWND control, UINT code, HWND to = nullptr);
// WM_NOTIFY to the control's parent with the record's header filled in; returns the answer.
LRESULT NotifyParent(HWND control, UINT code, NMHDR* record);

// Text comparison of the platform's lists: without regard to case, code point by code point.
int CompareNoCase(const std::wstring& a, const std::wstring& b);
bool StartsWithNoCase(const std::wstring& text, const std::wstring& prefix);
bool EqualsNoCase(const std::wstring& a, const std::wstring& b);

// A column of equally high rows seen through a window: which row is at the top, how many fit.
struct RowScroll {
    int count = 0; // rows in the list
    int top = 0;   // first row shown
    int page = 1;  // whole rows that fit in the window (at least 1)

    int MaxTop() const { return count > page ? count - page : 0; }
    // Moves the top within bounds; returns true when it changed.
    bool SetTop(int row);
    // Brings the row into view with the least movement; returns true when the top changed.
    bool EnsureVisible(int row);
    // The top a WM_VSCROLL request to the window asks for.
    int TopForRequest(WPARAM request, HWND window) const;
};

// Shows the rows' position on the window's vertical scroll bar. hasBar: the window was made with
// WS_VSCROLL (the bar itself takes the style away while there is nothing to scroll).
void ShowRowScroll(HWND window, const RowScroll& rows, bool hasBar);
// Where the thumb of a standard bar (SB_VERT, SB_HORZ) is while a WM_*SCROLL thumb request lasts.
int ThumbPosition(HWND window, int bar, WPARAM request);

} // namespace platform

// The list box: a column of text rows with one selection, item data, sorting, searching, the
// stylus and the keys. Input (WM_LBUTTON*, WM_KEYDOWN) and painting (WM_PAINT) are kept apart:
// input changes the state and invalidates rows, painting draws only the rows that show.
#include "platform/system_controls/listbox.h"

#include <algorithm>

#include "platform/scoped_hdc_state.h"
#include "platform/system_controls/control_look.h"
#include "platform/win32_lists.h"

namespace platform {
namespace {

// Runs a list box window, either as a control of its own or, once box.combo is set, as a combo
// box's drop-down. ListBoxProc attaches a ListBoxState at WM_NCCREATE, looks it up for later
// messages and frees it at WM_NCDESTROY; LB_* messages go to ListMessage, input to the stylus and
// key handlers. Changes to the number of items must end in RowsChanged, which brings the
// RowScroll, the bar and the picture back in step. Select moves the selection without telling the
// parent; only the stylus and key handlers send LBN_SELCHANGE.
constexpr int kTextInset = 3;

DWORD StyleOf(HWND window) { return static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE)); }

// False for a drop-down whatever its style, so a combo box's list sends no WM_COMMAND; it reports
// a choice with kComboListDone instead.
bool Notifies(const ListBoxState& box) { return box.combo == nullptr && (StyleOf(box.window) & LBS_NOTIFY); }

// Client coordinates relative to the top row: with rows 20 high and top 3, row 5 spans 40 to 60.
// The row need not exist; Paint also uses this for the empty space below the items.
RECT RowRect(const ListBoxState& box, int row)
{
    RECT client;
    GetClientRect(box.window, &client);
    int top = (row - box.rows.top) * box.itemHeight;
    return RECT{0, top, client.right, top + box.itemHeight};
}

void InvalidateRow(const ListBoxState& box, int row)
{
    // Lets callers pass -1 for "no selection" without a check of their own.
    if (row < 0 || row >= static_cast<int>(box.items.size()))
        return;
    RECT rect = RowRect(box, row);
    InvalidateRect(box.window, &rect, FALSE);
}

void UpdatePage(ListBoxState& box)
{
    RECT client;
    GetClientRect(box.window, &client);
    box.rows.count = static_cast<int>(box.items.size());
    // Only whole rows count: a client height of 90 with rows of 20 gives a page of 4. itemHeight
    // must not be zero here.
    box.rows.page = std::max(1, static_cast<int>(client.bottom) / box.itemHeight);
    // Setting the top to itself clamps it again after the list shrank or the window grew. If 10
    // rows become 5 with a page of 4, a top of 6 falls to 1.
    box.rows.SetTop(box.rows.top);
    ShowRowScroll(box.window, box.rows, box.hasScrollBar);
}

// After the rows changed: new count, scroll range and a full repaint.
void RowsChanged(ListBoxState& box)
{
    UpdatePage(box);
    InvalidateRect(box.window, nullptr, TRUE);
}

void ScrollTo(ListBoxState& box, int top)
{
    // Every visible row moves when the top changes, so the whole window is repainted; an unchanged
    // top costs nothing.
    if (box.rows.SetTop(top)) {
        ShowRowScroll(box.window, box.rows, box.hasScrollBar);
        InvalidateRect(box.window, nullptr, FALSE);
    }
}

// Selects a row (or nothing for -1) and brings it into view; true when the selection moved.
bool Select(ListBoxState& box, int row)
{
    if (row < -1 || row >= static_cast<int>(box.items.size()))
        row = -1;
    // Selecting the current row again stops here, so it neither repaints nor scrolls.
    if (row == box.selected)
        return false;
    // Both rows are invalidated while the old top still holds, because RowRect depends on it. If
    // EnsureVisible then scrolls, the full repaint below covers them.
    InvalidateRow(box, box.selected);
    box.selected = row;
    InvalidateRow(box, row);
    if (box.rows.EnsureVisible(row)) {
        ShowRowScroll(box.window, box.rows, box.hasScrollBar);
        InvalidateRect(box.window, nullptr, FALSE);
    }
    return true;
}

int RowAtY(const ListBoxState& box, int y, bool clampToRows)
{
    int count = static_cast<int>(box.items.size());
    if (count == 0)
        return -1;
    if (clampToRows) {
        RECT client;
        GetClientRect(box.window, &client);
        // A drag past the window's edge counts as being on the edge. The inner max keeps the
        // clamp's bounds in order when the client area has no height.
        y = std::clamp(y, 0, std::max<int>(client.bottom - 1, 0));
    }
    // Must come before the division, which rounds toward zero: with rows of 20, a y of -5 would
    // otherwise land on the top row.
    if (y < 0)
        return -1;
    int row = box.rows.top + y / box.itemHeight;
    if (row >= count)
        return clampToRows ? count - 1 : -1;
    return row;
}

int InsertAt(ListBoxState& box, int index, const std::wstring& text)
{
    int count = static_cast<int>(box.items.size());
    // Here -1 means append.
    if (index < 0 || index > count)
        index = count;
    box.items.insert(box.items.begin() + index, ListBoxItem{text, 0});
    // Keeps the same item selected: with row 2 selected, an insertion at 2 moves the selection to
    // 3. No selection (-1) stays as it is, since index is at least 0 by now.
    if (box.selected >= index)
        ++box.selected;
    RowsChanged(box);
    return index;
}

int SortedIndex(const ListBoxState& box, const std::wstring& text)
{
    // After every item that compares equal, so that equal texts keep the order they came in.
    auto at =
        std::upper_bound(box.items.begin(), box.items.end(), text, [](const std::wstring& t, const ListBoxItem& item) {
            // The binary search needs the items to be in this order already. Adding "b" to "a",
            // "B", "c" gives index 2, behind its equal.
            return CompareNoCase(t, item.text) < 0;
        });
    return static_cast<int>(at - box.items.begin());
}

// The platform's search: from the item after start round to start, prefix or whole text.
int Find(const ListBoxState& box, int start, const std::wstring& text, bool exact)
{
    int count = static_cast<int>(box.items.size());
    if (count == 0)
        return LB_ERR;
    // Starting from -1 makes the first item tried item 0.
    if (start < 0 || start >= count)
        start = -1;
    // Runs to count inclusive, so the start item is tried last: with 5 items and start 3 the order
    // is 4, 0, 1, 2, 3.
    for (int i = 1; i <= count; ++i) {
        int index = (start + i) % count;
        const std::wstring& item = box.items[index].text;
        if (exact ? EqualsNoCase(item, text) : StartsWithNoCase(item, text))
            return index;
    }
    return LB_ERR;
}

void Paint(ListBoxState& box)
{
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(box.window, &paint);
    if (dc == nullptr)
        return;
    RECT client;
    GetClientRect(box.window, &client);
    HBRUSH background = ControlBackground(box.window, dc, WM_CTLCOLORLISTBOX);
    // Read back from the DC because the parent may have changed it while answering; rows that are
    // not selected use it.
    COLORREF textColor = GetTextColor(dc);
    {
        ScopedHDCState keep(dc);
        SelectObject(dc, ControlFontOrDefault(box.font));
        SetBkMode(dc, TRANSPARENT);

        // Only the rows that meet the update area are drawn.
        int first = box.rows.top + std::max<int>(paint.rcPaint.top, 0) / box.itemHeight;
        // The update area's bottom edge is exclusive, hence the -1: with rows of 20, a bottom of
        // 40 ends at the second visible row, not the third.
        int last = box.rows.top + (std::max<int>(paint.rcPaint.bottom, 1) - 1) / box.itemHeight;
        int count = static_cast<int>(box.items.size());
        for (int row = first; row <= last; ++row) {
            RECT rect = RowRect(box, row);
            // Nothing has erased the background (see WM_ERASEBKGND), so the space below the last
            // item must be filled here.
            if (row >= count) {
                FillRect(dc, &rect, background);
                continue;
            }
            bool selected = row == box.selected;
            FillRect(dc, &rect, selected ? GetSysColorBrush(COLOR_HIGHLIGHT) : background);
            SetTextColor(dc, selected ? GetSysColor(COLOR_HIGHLIGHTTEXT) : textColor);
            RECT text = rect;
            text.left += kTextInset;
            // DT_NOPREFIX draws an ampersand in an item as it stands instead of underlining the
            // next letter.
            DrawTextW(dc, box.items[row].text.c_str(), -1, &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        }
    }
    EndPaint(box.window, &paint);
}

void StylusDown(ListBoxState& box, int y, bool doubleClick)
{
    // A drop-down does not take the focus when it is pressed.
    if (box.combo == nullptr && GetFocus() != box.window)
        SetFocus(box.window);
    int row = RowAtY(box, y, false);
    // The press is on the list as a whole, its one item; the rows it runs over are the list's.
    box.press.Down(box.window, 0);
    // Must be saved before Select below, so that StylusUp can compare the selection before and
    // after the whole gesture.
    box.selectedAtPress = box.selected;
    if (row >= 0)
        Select(box, row);
    if (doubleClick && row >= 0 && Notifies(box))
        NotifyCommand(box.window, LBN_DBLCLK);
}

void StylusMove(ListBoxState& box, LPARAM lParam)
{
    // Moves without a press change nothing; there is no hover selection.
    if (!box.press.IsPressed())
        return;
    box.press.Move(PressItemAt(box.window, lParam));
    // The selection follows the stylus over the rows, as a finger runs down a list.
    int row = RowAtY(box, GET_Y_LPARAM(lParam), true);
    // With clamping, RowAtY gives -1 only for an empty list.
    if (row >= 0)
        Select(box, row);
}

void StylusUp(ListBoxState& box, POINT at)
{
    RECT client;
    GetClientRect(box.window, &client);
    bool inside = PtInRect(&client, at) != FALSE;
    // The list is item 0 of the press, so a release outside the client area is passed as -1. A
    // result of None ends the handling with nothing reported.
    if (box.press.Up(inside ? 0 : -1) == PressResult::None)
        return;
    int row = inside ? RowAtY(box, at.y, false) : -1;
    if (box.combo != nullptr) {
        // Letting go on a row of the drop-down chooses it; elsewhere the list stays open.
        if (row >= 0)
            SendMessageW(box.combo, kComboListDone, TRUE, 0);
        return;
    }
    // Sent once at release, not for each row crossed. A drag from selected row 2 over 3 and 4 and
    // back to 2 sends nothing.
    if (box.selected != box.selectedAtPress && Notifies(box))
        NotifyCommand(box.window, LBN_SELCHANGE);
}

void KeyDown(ListBoxState& box, UINT key)
{
    int count = static_cast<int>(box.items.size());
    if (count == 0)
        return;
    int current = box.selected;
    int target = current;
    switch (key) {
    case VK_UP:
        // With nothing selected, this and the other relative keys start at row 0.
        target = current < 0 ? 0 : current - 1;
        break;
    case VK_DOWN:
        target = current < 0 ? 0 : current + 1;
        break;
    case VK_PRIOR:
        target = current < 0 ? 0 : current - (box.rows.page - 1);
        break;
    case VK_NEXT:
        // One row less than a page, so a row of the old view stays as a landmark: with a page of
        // 5, row 3 leads to row 7.
        target = current < 0 ? 0 : current + (box.rows.page - 1);
        break;
    case VK_HOME:
        target = 0;
        break;
    case VK_END:
        target = count - 1;
        break;
    default:
        return;
    }
    // At either end the target falls back to the current row; Select then returns false and no
    // notification goes out.
    target = std::clamp(target, 0, count - 1);
    if (Select(box, target) && Notifies(box))
        NotifyCommand(box.window, LBN_SELCHANGE);
}

void SetFont(ListBoxState& box, HFONT font, bool redraw)
{
    box.font = font;
    // The same padding as at WM_NCCREATE; the two must agree.
    box.itemHeight = FontLineHeight(font) + 4;
    // Without LBS_NOINTEGRALHEIGHT the box shows whole rows only: WM_WINDOWPOSCHANGING trims it.
    RECT window;
    GetWindowRect(box.window, &window);
    // The size asked for is the present one. The call is made for the WM_WINDOWPOSCHANGING it
    // sends, which trims the height to the new row height.
    SetWindowPos(box.window, nullptr, 0, 0, window.right - window.left, window.bottom - window.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // Needed even after the call above: if the size came out the same no WM_SIZE follows, yet the
    // number of rows that fit may have changed.
    UpdatePage(box);
    if (redraw)
        InvalidateRect(box.window, nullptr, TRUE);
}

LRESULT ListMessage(ListBoxState& box, UINT message, WPARAM wParam, LPARAM lParam)
{
    int count = static_cast<int>(box.items.size());
    // The signed cast lets a -1 passed in wParam arrive as -1.
    int index = static_cast<int>(static_cast<LONG_PTR>(wParam));
    bool inRange = index >= 0 && index < count;
    // A lambda, because lParam is a string only for some messages; for others it is a number or an
    // output pointer and must not be read as text. Null gives an empty text.
    auto text = [lParam]() { return std::wstring(lParam ? reinterpret_cast<LPCWSTR>(lParam) : L""); };
    switch (message) {
    case LB_ADDSTRING: {
        std::wstring item = text();
        int at = (StyleOf(box.window) & LBS_SORT) ? SortedIndex(box, item) : count;
        return InsertAt(box, at, item);
    }
    case LB_INSERTSTRING:
        // Both -1 and count are valid and append the item.
        if (index < -1 || index > count)
            return LB_ERR;
        return InsertAt(box, index, text());
    case LB_DELETESTRING:
        if (!inRange)
            return LB_ERR;
        box.items.erase(box.items.begin() + index);
        // The selection follows its item: with row 4 selected, deleting row 2 makes it 3, and
        // deleting row 4 itself leaves nothing selected.
        if (box.selected == index)
            box.selected = -1;
        else if (box.selected > index)
            --box.selected;
        RowsChanged(box);
        // count was taken before the erase, so the size is read again.
        return static_cast<LRESULT>(box.items.size());
    case LB_RESETCONTENT:
        box.items.clear();
        box.selected = -1;
        box.rows.top = 0;
        RowsChanged(box);
        return LB_OKAY;
    case LB_GETCOUNT:
        return count;
    case LB_GETCURSEL:
        return box.selected;
    case LB_SETCURSEL:
        Select(box, inRange ? index : -1);
        // An index of -1 clears the selection and still answers LB_ERR, as the Win32 message does.
        return inRange ? index : LB_ERR;
    case LB_GETSEL:
        return inRange ? (index == box.selected ? 1 : 0) : LB_ERR;
    case LB_GETTEXT: {
        if (!inRange)
            return LB_ERR;
        const std::wstring& item = box.items[index].text;
        // The buffer must hold the text's length plus one for the terminator; callers learn the
        // length from LB_GETTEXTLEN. A null buffer just gets the length back.
        if (auto* out = reinterpret_cast<LPWSTR>(lParam)) {
            std::copy(item.begin(), item.end(), out);
            out[item.size()] = 0;
        }
        return static_cast<LRESULT>(item.size());
    }
    case LB_GETTEXTLEN:
        return inRange ? static_cast<LRESULT>(box.items[index].text.size()) : LB_ERR;
    case LB_GETITEMDATA:
        return inRange ? static_cast<LRESULT>(box.items[index].data) : LB_ERR;
    case LB_SETITEMDATA:
        if (!inRange)
            return LB_ERR;
        box.items[index].data = static_cast<ULONG_PTR>(lParam);
        return LB_OKAY;
    case LB_FINDSTRING:
        return Find(box, index, text(), false);
    case LB_FINDSTRINGEXACT:
        return Find(box, index, text(), true);
    case LB_SELECTSTRING: {
        int found = Find(box, index, text(), false);
        // Without a match the old selection stays.
        if (found != LB_ERR)
            Select(box, found);
        return found;
    }
    case LB_GETTOPINDEX:
        return box.rows.top;
    case LB_SETTOPINDEX:
        // Index 0 is accepted for an empty list, though no such row exists.
        if (!inRange && !(index == 0 && count == 0))
            return LB_ERR;
        ScrollTo(box, index);
        return LB_OKAY;
    case LB_GETITEMHEIGHT:
        return box.itemHeight;
    case LB_GETITEMRECT: {
        if (!inRange && !(index == 0 && count == 0))
            return LB_ERR;
        if (auto* out = reinterpret_cast<RECT*>(lParam))
            *out = RowRect(box, index);
        return LB_OKAY;
    }
    case LB_ITEMFROMPOINT: {
        int row = RowAtY(box, GET_Y_LPARAM(lParam), false);
        // The high word says the point is outside the rows; the low word is the nearest row.
        if (row < 0)
            return MAKELONG(static_cast<WORD>(std::max(count - 1, 0)), 1);
        return MAKELONG(static_cast<WORD>(row), 0);
    }
    default:
        return 0;
    }
}

} // namespace

ListBoxState* ListBoxOf(HWND window) { return ControlStateOf<ListBoxState>(window); }

LRESULT CALLBACK ListBoxProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        AttachControlState<ListBoxState>(window, [&](ListBoxState& box) {
            box.window = window;
            // Set this early because messages arriving before WM_CREATE may already divide by the
            // row height.
            box.itemHeight = FontLineHeight(nullptr) + 4;
            // Remembered from creation, since the window's current style does not tell reliably
            // whether it was made with a bar.
            box.hasScrollBar = create != nullptr && (create->style & WS_VSCROLL) != 0;
        });
        return DefWindowProcW(window, message, wParam, lParam);
    }
    ListBoxState* box = ListBoxOf(window);
    // Covers messages that come before the state is attached or after it is freed.
    if (box == nullptr)
        return DefWindowProcW(window, message, wParam, lParam);
    // The whole LB_* range ends in ListMessage, which answers 0 for those it does not handle.
    if (message >= LB_ADDSTRING && message <= LB_ITEMFROMPOINT)
        return ListMessage(*box, message, wParam, lParam);
    switch (message) {
    case WM_CREATE:
        // Also trims the size the window was created with to whole rows.
        SetFont(*box, nullptr, false);
        return 0;
    case WM_NCDESTROY:
        // The state is gone after this call, so box must not be used below it.
        FreeControlState<ListBoxState>(window);
        return DefWindowProcW(window, message, wParam, lParam);
    case WM_WINDOWPOSCHANGING: {
        auto* pos = reinterpret_cast<WINDOWPOS*>(lParam);
        if (pos && !(pos->flags & SWP_NOSIZE) && !(StyleOf(window) & LBS_NOINTEGRALHEIGHT)) {
            RECT frame{0, 0, 0, 0};
            // Adjusting an empty rectangle leaves just the borders, so its height is what the
            // frame adds to the client area.
            AdjustWindowRectEx(&frame, StyleOf(window), FALSE, static_cast<DWORD>(GetWindowLongW(window, GWL_EXSTYLE)));
            int frameHeight = frame.bottom - frame.top;
            int client = pos->cy - frameHeight;
            // With rows of 20 and a frame of 2, a height of 95 leaves 93 for the client; the spare
            // 13 are cut and cy becomes 82. A client area of one row or less is left alone, as
            // trimming 15 would leave 0.
            if (client > box->itemHeight)
                pos->cy = frameHeight + client - client % box->itemHeight;
        }
        return 0;
    }
    case WM_SIZE:
        UpdatePage(*box);
        InvalidateRect(window, nullptr, FALSE);
        return 0;
    case WM_SETFONT:
        SetFont(*box, reinterpret_cast<HFONT>(wParam), LOWORD(lParam) != 0);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(box->font);
    case WM_ERASEBKGND:
        return 1; // painting fills every row and the space below them
    case WM_PAINT:
        Paint(*box);
        return 0;
    case WM_GETDLGCODE:
        // Inside a dialog this keeps the arrow keys and characters coming to the list instead of
        // moving the focus.
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        StylusDown(*box, GET_Y_LPARAM(lParam), message == WM_LBUTTONDBLCLK);
        return 0;
    case WM_MOUSEMOVE:
        StylusMove(*box, lParam);
        return 0;
    case WM_LBUTTONUP:
        StylusUp(*box, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        return 0;
    case WM_CAPTURECHANGED:
        // Once the capture is lost the release may never arrive; cancelling ends the press.
        box->press.Cancel();
        return 0;
    case WM_KEYDOWN:
        KeyDown(*box, static_cast<UINT>(wParam));
        return 0;
    case WM_VSCROLL:
        // The request may lie outside the list; ScrollTo clamps it.
        ScrollTo(*box, box->rows.TopForRequest(wParam, window));
        return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        InvalidateRow(*box, box->selected);
        if (Notifies(*box))
            NotifyCommand(window, message == WM_SETFOCUS ? LBN_SETFOCUS : LBN_KILLFOCUS);
        return 0;
    case kListSetCombo:
        // From here on the list acts as a drop-down: Notifies is false, a press leaves the focus
        // alone and a release on a row reports to this window.
        box->combo = reinterpret_cast<HWND>(wParam);
        return 0;
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

} // namespace platform

// The list view under the stylus and the keys: a tap selects a row and clicks it when the stylus
// lets go, a double tap activates it, the arrow keys move the focus and the selection.
#include "platform/system_controls/listview.h"

#include <algorithm>

namespace platform {
namespace list_view {
namespace {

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

} // namespace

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

} // namespace list_view
} // namespace platform

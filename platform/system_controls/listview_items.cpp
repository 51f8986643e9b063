// The list view's items: their texts, states and the notifications a change of state sends, and
// inserting, reading, finding and deleting them.
#include "platform/system_controls/listview.h"

#include <algorithm>
#include <cwchar>

namespace platform {
namespace list_view {

// Keeps the items and reports changes of their state to the parent. State changes go through
// ChangeState, which asks the parent, stores the new bits and then tells it; SetStateOn and
// SetStateAll build on that for one item or all. Because the parent may delete items or destroy
// the list inside a notification, the loops read the count afresh and compare ListViewOf with the
// view before going on. Inserting and setting apply texts and plain fields first and the state
// last. An item's texts share one block of memory, which is rebuilt whenever one of them is set.
void SetText(ListViewItem& item, int subItem, LPCWSTR text)
{
    if (subItem < 0)
        return;
    item.texts.Set(subItem, text != nullptr ? text : L"");
}

bool ChangeState(ListViewState& view, int row, UINT state, UINT mask)
{
    if (!view.HasItem(row))
        return false;
    UINT old = view.items[static_cast<std::size_t>(row)].state;
    // Only bits in the mask change: a focused and selected item, given state 0 with mask
    // LVIS_SELECTED, stays focused.
    UINT now = (old & ~mask) | (state & mask);
    // Nothing to change counts as success and sends no notification.
    if (now == old)
        return true;
    // Each notification gets a record of its own: the parent may write into the one it is given.
    auto notify = [&](UINT code) {
        NMLISTVIEW change{};
        change.iItem = row;
        change.uNewState = now;
        change.uOldState = old;
        change.uChanged = LVIF_STATE;
        change.lParam = view.items[static_cast<std::size_t>(row)].param;
        return NotifyParent(view.window, code, &change.hdr);
    };
    // Copied beforehand, since the view may be freed by the time the check below needs the handle.
    HWND window = view.window;
    // A nonzero answer is the parent's refusal; the item keeps its old state.
    if (notify(LVN_ITEMCHANGING) != 0)
        return false;
    if (ListViewOf(window) != &view || !view.HasItem(row))
        return false;
    // Stored before LVN_ITEMCHANGED, so a parent that asks for the state while handling it gets
    // the new one. After that call the view may be gone, and only the result is returned.
    view.items[static_cast<std::size_t>(row)].state = now;
    InvalidateListRow(view, row);
    notify(LVN_ITEMCHANGED);
    return true;
}

void SetStateOn(ListViewState& view, int row, UINT state, UINT mask)
{
    HWND window = view.window;
    UINT exclusive = LVIS_FOCUSED;
    if (view.Style() & LVS_SINGLESEL)
        exclusive |= LVIS_SELECTED;
    // Others lose a bit only when it is being set here. Selecting and focusing a row clears just
    // the focus elsewhere in a multiple-selection list, but both bits under LVS_SINGLESEL;
    // clearing bits leaves the other rows alone.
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

// Each row that changes sends its own pair of notifications, and a refusal for one does not stop
// the rest.
void SetStateAll(ListViewState& view, UINT state, UINT mask)
{
    HWND window = view.window;
    for (int i = 0; i < view.Count(); ++i) {
        ChangeState(view, i, state, mask);
        if (ListViewOf(window) != &view)
            return;
    }
}

// The first row with the bit, or -1 if none has it, as in an empty list.
int Focused(const ListViewState& view)
{
    for (int i = 0; i < view.Count(); ++i) {
        if (view.items[static_cast<std::size_t>(i)].state & LVIS_FOCUSED)
            return i;
    }
    return -1;
}

namespace {

// What belongs to the item as a whole rather than to one of its texts.
void ApplyItemFields(ListViewItem& item, const LVITEMW& from)
{
    // The state is left out here because changing it involves the parent; callers pass it to
    // SetStateOn.
    if (from.mask & LVIF_IMAGE)
        item.image = from.iImage;
    if (from.mask & LVIF_PARAM)
        item.param = from.lParam;
    if (from.mask & LVIF_INDENT)
        item.indent = std::max(from.iIndent, 0);
}

} // namespace

int InsertItem(ListViewState& view, const LVITEMW& from)
{
    if (from.iSubItem != 0 || from.iItem < 0)
        return -1;
    // A position past the end appends: 99 in a list of 5 becomes 5.
    int at = std::min(from.iItem, view.Count());
    ListViewItem item;
    if (from.mask & LVIF_TEXT)
        SetText(item, 0, from.pszText);
    ApplyItemFields(item, from);
    view.items.insert(view.items.begin() + at, std::move(item));
    // The count must be right before the scroll bar is set from it.
    view.rows.count = view.Count();
    ShowRowScroll(view.window, view.rows, view.hasVScroll);
    // Rows below the new one move down: repaint from it to the bottom.
    RECT client;
    GetClientRect(view.window, &client);
    // An insert above the visible rows would start behind the header, so the top is held at the
    // header's lower edge. With a header of 20, rows of 18 and top row 5, row 3 lies at -16 and
    // the repaint starts at 20. A row below the window needs none.
    RECT below{0, std::max(view.RowTop(at), view.headerHeight), client.right, client.bottom};
    if (below.top < below.bottom)
        InvalidateRect(view.window, &below, FALSE);
    // Waits until the item is in the list, since the notifications look it up by row. Clearing
    // bits needs no call, because a new item has none.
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
    if (from.iSubItem == 0)
        ApplyItemFields(item, from);
    // Done before the state changes, after which the view may no longer exist.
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
    // Bits outside the caller's mask are returned as 0.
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
    // The rows below move up by one, so indexes the caller has kept for them no longer fit.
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
    // The start row itself is not examined. An item must have all the wanted bits, so with neither
    // flag given the neighbouring row matches at once.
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
        // One visible line of pixels is enough: with a header of 20 and rows of 18, a row at 10
        // ends at 28 and counts as visible.
        if (top + view.rowHeight > view.headerHeight && top < client.bottom)
            return TRUE;
    }
    if (view.rows.EnsureVisible(row)) {
        ShowRowScroll(view.window, view.rows, view.hasVScroll);
        InvalidateRect(view.window, nullptr, FALSE);
    }
    return TRUE;
}

} // namespace list_view

// Walks over the texts before the wanted one, so later sub-items take longer to reach. The view
// points into the block and holds only until the next Set on the same item.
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
    // Both passes must see the same parts, so they share this walk. With "a" and "b" kept, setting
    // sub-item 3 to "xy" yields "a", "b", an empty text and "xy", or 2 + 2 + 1 + 3 = 8 characters.
    // A text must not contain a 0 itself, since that is what marks its end.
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
    // The old block lives until both passes are done, so the new text may be a view into it.
    m_block = std::move(block);
    m_count = count;
}

} // namespace platform

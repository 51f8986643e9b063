// The header control: a row of column captions above a report list. It keeps its items (caption,
// width, format) and paints them as buttons; the list view keeps it in step with its columns and
// slides it sideways with its horizontal scrolling.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/scoped_hdc_state.h"
#include "platform/system_controls/control_look.h"
#include "platform/system_controls/list_support.h"
#include "platform/text/copy_text.h"
#include "platform/win32_lists.h"

namespace platform {
namespace {

// HeaderProc ties a HeaderState to its window at WM_NCCREATE, looks it up for later messages and
// frees it at WM_NCDESTROY. Messages in the HDM range go to HeaderMessage, which reads or edits
// the item vector and invalidates the window after a change, so that a later WM_PAINT draws the
// new state. Items store only widths; their positions are summed afresh by ItemRect, which
// painting and HDM_GETITEMRECT share, so the two can't disagree.
struct HeaderItem {
    std::wstring text;
    int width = 0;
    int format = HDF_LEFT | HDF_STRING;
    LPARAM param = 0;
};

struct HeaderState {
    HWND window = nullptr;
    std::vector<HeaderItem> items;
    // Borrowed from whoever sent WM_SETFONT: it is stored and handed back but not deleted here.
    // Null until then, and Paint falls back to a default font.
    HFONT font = nullptr;
};

HeaderState* HeaderOf(HWND window) { return ControlStateOf<HeaderState>(window); }

// Only the fields named in the mask change, so the same code fills a new item over its defaults
// and updates part of an existing one. Negative widths become 0, which keeps the left edges in
// ItemRect from running backwards.
void Apply(HeaderItem& item, const HDITEMW& from)
{
    if (from.mask & HDI_WIDTH)
        item.width = std::max(from.cxy, 0);
    if ((from.mask & HDI_TEXT) && from.pszText != nullptr)
        item.text = from.pszText;
    if (from.mask & HDI_FORMAT)
        item.format = from.fmt;
    if (from.mask & HDI_LPARAM)
        item.param = from.lParam;
}

// In client coordinates, over the full client height. Widths of 50, 80 and 60 put item 2 at 130 to
// 190. The index is not checked, so callers must pass one that is in range.
RECT ItemRect(const HeaderState& header, int index)
{
    RECT client;
    GetClientRect(header.window, &client);
    int left = 0;
    for (int i = 0; i < index; ++i)
        left += header.items[static_cast<std::size_t>(i)].width;
    return RECT{left, 0, left + header.items[static_cast<std::size_t>(index)].width, client.bottom};
}

void Paint(HeaderState& header)
{
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(header.window, &paint);
    if (dc == nullptr)
        return;
    RECT client;
    GetClientRect(header.window, &client);
    // Covers the part to the right of the last item too; nothing else clears it, since
    // WM_ERASEBKGND draws nothing.
    FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
    {
        // The inner block destroys this guard before EndPaint, while dc is still valid.
        ScopedHDCState keep(dc);
        SelectObject(dc, ControlFontOrDefault(header.font));
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
        HBRUSH light = GetSysColorBrush(COLOR_BTNHIGHLIGHT);
        HBRUSH shadow = GetSysColorBrush(COLOR_BTNSHADOW);
        for (int i = 0; i < static_cast<int>(header.items.size()); ++i) {
            RECT cell = ItemRect(header, i);
            // Cells wholly outside the update rectangle are skipped; touching its edge doesn't
            // count as overlap, as right and bottom are exclusive.
            if (cell.right <= paint.rcPaint.left || cell.left >= paint.rcPaint.right)
                continue;
            // A raised button: light on the top and left, shadow on the right and bottom.
            RECT edge{cell.left, cell.top, cell.right, cell.top + 1};
            FillRect(dc, &edge, light);
            edge = RECT{cell.left, cell.top, cell.left + 1, cell.bottom};
            FillRect(dc, &edge, light);
            edge = RECT{cell.right - 1, cell.top, cell.right, cell.bottom};
            FillRect(dc, &edge, shadow);
            edge = RECT{cell.left, cell.bottom - 1, cell.right, cell.bottom};
            FillRect(dc, &edge, shadow);
            const HeaderItem& item = header.items[static_cast<std::size_t>(i)];
            UINT align = DT_LEFT;
            if ((item.format & HDF_JUSTIFYMASK) == HDF_CENTER)
                align = DT_CENTER;
            else if ((item.format & HDF_JUSTIFYMASK) == HDF_RIGHT)
                align = DT_RIGHT;
            RECT text = cell;
            // Leaves 4 pixels free on either side of the caption, inside the edges. A caption that
            // doesn't fit ends in an ellipsis, and an ampersand is drawn as it stands.
            InflateRect(&text, -4, 0);
            DrawTextW(dc, item.text.c_str(), -1, &text,
                      align | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
        }
    }
    EndPaint(header.window, &paint);
}

LRESULT HeaderMessage(HeaderState& header, UINT message, WPARAM wParam, LPARAM lParam)
{
    int count = static_cast<int>(header.items.size());
    // Goes through the signed type so that an index of -1 stays negative and fails the range test.
    // For messages that carry no index, the value is simply not used.
    int index = static_cast<int>(static_cast<LONG_PTR>(wParam));
    bool inRange = index >= 0 && index < count;
    switch (message) {
    case HDM_GETITEMCOUNT:
        return count;
    case HDM_INSERTITEMW: {
        auto* from = reinterpret_cast<const HDITEMW*>(lParam);
        if (from == nullptr || index < 0)
            return -1;
        // An index past the end appends: 7 with three items inserts at 3, and 3 is returned. That
        // is why this case doesn't use inRange, which would refuse the position just after the
        // last item.
        index = std::min(index, count);
        HeaderItem item;
        Apply(item, *from);
        header.items.insert(header.items.begin() + index, item);
        InvalidateRect(header.window, nullptr, TRUE);
        return index;
    }
    case HDM_DELETEITEM:
        if (!inRange)
            return FALSE;
        // Later items move down by one index, so indexes a caller has kept for them no longer
        // match.
        header.items.erase(header.items.begin() + index);
        InvalidateRect(header.window, nullptr, TRUE);
        return TRUE;
    case HDM_GETITEMW: {
        auto* out = reinterpret_cast<HDITEMW*>(lParam);
        if (!inRange || out == nullptr)
            return FALSE;
        const HeaderItem& item = header.items[static_cast<std::size_t>(index)];
        if (out->mask & HDI_WIDTH)
            out->cxy = item.width;
        if (out->mask & HDI_FORMAT)
            out->fmt = item.format;
        if (out->mask & HDI_LPARAM)
            out->lParam = item.param;
        // The text goes into the caller's own buffer, limited by cchTextMax; pszText isn't
        // redirected to the item's string.
        if (out->mask & HDI_TEXT)
            CopyText(item.text, out->pszText, out->cchTextMax);
        return TRUE;
    }
    case HDM_SETITEMW: {
        auto* from = reinterpret_cast<const HDITEMW*>(lParam);
        if (!inRange || from == nullptr)
            return FALSE;
        Apply(header.items[static_cast<std::size_t>(index)], *from);
        InvalidateRect(header.window, nullptr, TRUE);
        return TRUE;
    }
    case HDM_GETITEMRECT: {
        auto* out = reinterpret_cast<RECT*>(lParam);
        if (!inRange || out == nullptr)
            return FALSE;
        *out = ItemRect(header, index);
        return TRUE;
    }
    case HDM_LAYOUT: {
        auto* layout = reinterpret_cast<HDLAYOUT*>(lParam);
        if (layout == nullptr || layout->prc == nullptr || layout->pwpos == nullptr)
            return FALSE;
        bool hidden = (GetWindowLongW(header.window, GWL_STYLE) & HDS_HIDDEN) != 0;
        // Only works out the placement; the caller has to apply the WINDOWPOS itself. A font line
        // of 16 gives a height of 22, and an area whose top was 0 then starts at 22. A hidden
        // header takes no height and leaves the area as it was.
        int height = hidden ? 0 : FontLineHeight(header.font) + 6;
        RECT* area = layout->prc;
        *layout->pwpos = WINDOWPOS{header.window,
                                   nullptr,
                                   area->left,
                                   area->top,
                                   area->right - area->left,
                                   height,
                                   SWP_NOZORDER | SWP_NOACTIVATE};
        area->top += height;
        return TRUE;
    }
    default:
        return 0;
    }
}

} // namespace

LRESULT CALLBACK HeaderProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        AttachControlState<HeaderState>(window, [window](HeaderState& header) { header.window = window; });
        return DefWindowProcW(window, message, wParam, lParam);
    }
    // Null for messages that arrive before WM_NCCREATE or after WM_NCDESTROY; those get default
    // handling.
    HeaderState* header = HeaderOf(window);
    if (header == nullptr)
        return DefWindowProcW(window, message, wParam, lParam);
    // Messages in this range that HeaderMessage has no case for return 0 and don't reach
    // DefWindowProcW.
    if (message >= HDM_FIRST && message <= HDM_SETITEMW)
        return HeaderMessage(*header, message, wParam, lParam);
    switch (message) {
    case WM_NCDESTROY:
        // The header pointer is dangling after this, so the return below must not use it.
        FreeControlState<HeaderState>(window);
        return DefWindowProcW(window, message, wParam, lParam);
    case WM_SETFONT:
        header->font = reinterpret_cast<HFONT>(wParam);
        // The low word of lParam is the sender's request to redraw at once.
        if (LOWORD(lParam))
            InvalidateRect(window, nullptr, TRUE);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(header->font);
    // Claims the background as erased, since Paint fills the whole client area itself; erasing
    // first would only add flicker.
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT:
        Paint(*header);
        return 0;
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

} // namespace platform

// The pieces the list box, the combo box, the header and the list view share.
#include "platform/system_controls/list_support.h"

#include <algorithm>
#include <cwctype>

#include "platform/scoped_hdc_state.h"
#include "platform/system_controls/control_look.h"
#include "platform/text/character_locale.h"
#include "platform/win32_lists.h"

namespace platform {

// Gives the list controls their common ground: class registration, font measuring, parent
// notifications, text comparison and row scrolling. A control keeps a RowScroll whose count and
// page it must update itself; a WM_VSCROLL request goes through TopForRequest, its unbounded
// answer through SetTop, and a true result means the bar must be set with ShowRowScroll and the
// window repainted. The helpers keep no state between calls.
void RegisterListClasses()
{
    struct ClassInfo {
        const wchar_t* name;
        WNDPROC proc;
        UINT style;
    };
    const ClassInfo classes[] = {
        {WC_LISTBOXW, ListBoxProc, CS_DBLCLKS},   {kComboListClass, ListBoxProc, CS_DBLCLKS | CS_SAVEBITS},
        {WC_COMBOBOXW, ComboBoxProc, CS_DBLCLKS}, {WC_HEADERW, HeaderProc, 0},
        {WC_LISTVIEWW, ListViewProc, CS_DBLCLKS},
    };
    for (const ClassInfo& info : classes)
        RegisterControlClass(info.name, info.proc, info.style | CS_GLOBALCLASS);
}

int FontLineHeight(HFONT font)
{
    HDC dc = CreateCompatibleDC(nullptr);
    TEXTMETRICW metrics{};
    {
        // The inner block ends before DeleteDC, so the destructor of keep runs while the DC still
        // exists.
        ScopedHDCState keep(dc);
        SelectObject(dc, ControlFontOrDefault(font));
        GetTextMetricsW(dc, &metrics);
    }
    DeleteDC(dc);
    // The metrics start at zero, so a failed measurement yields 1 and a caller can divide by the
    // result.
    return std::max<int>(metrics.tmHeight, 1);
}

HBRUSH ControlBackground(HWND control, HDC dc, UINT ctlColorMessage)
{
    // The defaults go in before the parent is asked, so colours the parent sets on the DC win. The
    // caller must not delete the returned brush: it is the parent's or the system's.
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    SetBkColor(dc, GetSysColor(COLOR_WINDOW));
    HWND parent = GetParent(control);
    if (parent != nullptr) {
        auto brush = reinterpret_cast<HBRUSH>(
            SendMessageW(parent, ctlColorMessage, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(control)));
        if (brush != nullptr)
            return brush;
    }
    return GetSysColorBrush(COLOR_WINDOW);
}

void NotifyCommand(HWND control, UINT code, HWND to)
{
    HWND target = to != nullptr ? to : GetParent(control);
    if (target == nullptr)
        return;
    // The send is synchronous: the target's handler has finished when this returns.
    SendMessageW(target, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(control), code), reinterpret_cast<LPARAM>(control));
}

LRESULT NotifyParent(HWND control, UINT code, NMHDR* record)
{
    HWND parent = GetParent(control);
    if (parent == nullptr)
        return 0;
    // The record may be the head of a larger structure, and the parent can write answers into it.
    // Since the send waits, a record on the caller's stack lives long enough.
    record->hwndFrom = control;
    record->idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(control));
    record->code = code;
    return SendMessageW(parent, WM_NOTIFY, record->idFrom, reinterpret_cast<LPARAM>(record));
}

int CompareNoCase(const std::wstring& a, const std::wstring& b)
{
    std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        wint_t x = LowerCase(a[i]);
        wint_t y = LowerCase(b[i]);
        if (x != y)
            return x < y ? -1 : 1;
    }
    // No difference in the common part, so the shorter text sorts first: "ab" comes before "ABC".
    if (a.size() == b.size())
        return 0;
    return a.size() < b.size() ? -1 : 1;
}

bool StartsWithNoCase(const std::wstring& text, const std::wstring& prefix)
{
    // This check keeps text[i] in range below. An empty prefix matches every text.
    if (prefix.size() > text.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (LowerCase(text[i]) != LowerCase(prefix[i]))
            return false;
    }
    return true;
}

bool EqualsNoCase(const std::wstring& a, const std::wstring& b)
{
    return a.size() == b.size() && StartsWithNoCase(a, b);
}

bool RowScroll::SetTop(int row)
{
    // With 10 rows and a page of 4, MaxTop is 6, so a request for 8 gives 6.
    int clamped = std::clamp(row, 0, MaxTop());
    if (clamped == top)
        return false;
    top = clamped;
    return true;
}

bool RowScroll::EnsureVisible(int row)
{
    if (row < 0 || row >= count)
        return false;
    if (row < top)
        return SetTop(row);
    // The row becomes the last whole one shown: with top 3 and page 5, row 9 gives top 5, showing
    // rows 5 to 9.
    if (row >= top + page)
        return SetTop(row - page + 1);
    return false;
}

int RowScroll::TopForRequest(WPARAM request, HWND window) const
{
    switch (LOWORD(request)) {
    case SB_LINEUP:
        // Results are not bounded here; at top 0 this gives -1, which SetTop brings back to 0.
        return top - 1;
    case SB_LINEDOWN:
        return top + 1;
    case SB_PAGEUP:
        return top - page;
    case SB_PAGEDOWN:
        return top + page;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
        return ThumbPosition(window, SB_VERT, request);
    case SB_TOP:
        return 0;
    case SB_BOTTOM:
        return MaxTop();
    default:
        return top;
    }
}

void ShowRowScroll(HWND window, const RowScroll& rows, bool hasBar)
{
    if (!hasBar)
        return;
    // The bar's range is the rows, its thumb a page of them long.
    SCROLLINFO info{};
    info.cbSize = sizeof(info);
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    info.nMin = 0;
    // The range includes its end. For 20 rows and a page of 5, nMax is 19 and the bar's last
    // position is 19 - 5 + 1 = 15, the same as MaxTop.
    info.nMax = rows.count > 0 ? rows.count - 1 : 0;
    info.nPage = static_cast<UINT>(rows.page);
    info.nPos = rows.top;
    SetScrollInfo(window, SB_VERT, &info, TRUE);
}

int ThumbPosition(HWND window, int bar, WPARAM request)
{
    // The message's high word holds only 16 bits of the position; the bar being dragged keeps all
    // of it. A request that did not come from the bar (its low bits differ) is taken as it is.
    int fromMessage = static_cast<int>(HIWORD(request));
    SCROLLINFO info{};
    info.cbSize = sizeof(info);
    info.fMask = SIF_TRACKPOS;
    // Position 70000 arrives in the message as 4464; the low 16 bits of the tracked value agree,
    // so the full 70000 is returned.
    if (GetScrollInfo(window, bar, &info) && (info.nTrackPos & 0xFFFF) == fromMessage)
        return info.nTrackPos;
    return fromMessage;
}

} // namespace platform

// The keyboard interface of dialogs: IsDialogMessage, and the tab and group order it moves in.
#include <algorithm>

#include "platform/dialog/dialog_manager.h"
#include "platform/win32.h"

namespace platform {
namespace {

bool Takes(HWND control)
{
    DWORD style = static_cast<DWORD>(GetWindowLongW(control, GWL_STYLE));
    return (style & WS_VISIBLE) && !(style & WS_DISABLED);
}

DWORD StyleOf(HWND window) { return static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE)); }

// The controls of the group that holds `control`: from the nearest sibling at or before it that
// starts a group (WS_GROUP) up to the next one that does.
std::vector<HWND> GroupOf(HWND dialog, HWND control)
{
    std::vector<HWND> all = DialogControlsInOrder(dialog);
    auto at = std::find(all.begin(), all.end(), control);
    if (at == all.end())
        return {};
    HWND level = GetParent(control);
    auto first = at;
    while (first != all.begin() && !(StyleOf(*first) & WS_GROUP)) {
        auto before = first - 1;
        if (GetParent(*before) != level)
            break;
        first = before;
    }
    std::vector<HWND> group{*first};
    for (auto it = first + 1; it != all.end() && GetParent(*it) == level && !(StyleOf(*it) & WS_GROUP); ++it)
        group.push_back(*it);
    return group;
}

UINT DialogCode(HWND control, MSG* msg)
{
    return static_cast<UINT>(
        SendMessageW(control, WM_GETDLGCODE, msg ? msg->wParam : 0, reinterpret_cast<LPARAM>(msg)));
}

void Dispatch(MSG* msg)
{
    TranslateMessage(msg);
    DispatchMessageW(msg);
}

// Enter: the focused push button, else the default button (DM_GETDEFID), else IDOK.
void PressDefault(HWND dialog)
{
    HWND focus = GetFocus();
    int id = 0;
    HWND button = nullptr;
    if (focus && IsChild(dialog, focus) && (DialogCode(focus, nullptr) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON))) {
        id = GetDlgCtrlID(focus);
        button = focus;
    } else {
        LRESULT defId = SendMessageW(dialog, DM_GETDEFID, 0, 0);
        id = HIWORD(defId) == DC_HASDEFID ? static_cast<int>(static_cast<short>(LOWORD(defId))) : IDOK;
        button = GetDlgItem(dialog, id);
    }
    if (button && !IsWindowEnabled(button))
        return;
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(button));
}

void PressCancel(HWND dialog)
{
    HWND button = GetDlgItem(dialog, IDCANCEL);
    if (button && !IsWindowEnabled(button))
        return;
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(button));
}

// The arrow keys move within a group; an automatic radio button that gets there is chosen.
void MoveInGroup(HWND dialog, HWND focus, bool previous)
{
    HWND next = GetNextDlgGroupItem(dialog, focus, previous ? TRUE : FALSE);
    if (!next || next == focus)
        return;
    FocusDialogControl(next);
    if (DialogCode(next, nullptr) & DLGC_RADIOBUTTON)
        SendMessageW(next, BM_CLICK, 0, 0);
}

} // namespace

} // namespace platform

using namespace platform;

HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous)
{
    if (!IsWindow(dialog))
        return nullptr;
    std::vector<HWND> all = DialogControlsInOrder(dialog);
    if (all.empty())
        return nullptr;
    auto at = std::find(all.begin(), all.end(), control);
    std::size_t count = all.size();
    // Without a starting control the search starts before the first (or after the last).
    std::size_t start = at == all.end() ? (previous ? 0 : count - 1) : static_cast<std::size_t>(at - all.begin());
    for (std::size_t step = 1; step <= count; ++step) {
        std::size_t i = previous ? (start + count - step % count) % count : (start + step) % count;
        HWND candidate = all[i];
        if ((StyleOf(candidate) & WS_TABSTOP) && Takes(candidate))
            return candidate;
    }
    return nullptr;
}

HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous)
{
    if (!IsWindow(dialog))
        return nullptr;
    std::vector<HWND> group = GroupOf(dialog, control);
    if (group.empty())
        return nullptr;
    auto at = std::find(group.begin(), group.end(), control);
    std::size_t count = group.size();
    std::size_t start = static_cast<std::size_t>(at - group.begin());
    for (std::size_t step = 1; step <= count; ++step) {
        std::size_t i = previous ? (start + count - step % count) % count : (start + step) % count;
        if (Takes(group[i]))
            return group[i];
    }
    return control;
}

BOOL IsDialogMessageW(HWND dialog, LPMSG msg)
{
    if (!msg || !IsWindow(dialog) || !msg->hwnd || (msg->hwnd != dialog && !IsChild(dialog, msg->hwnd)))
        return FALSE;
    if (msg->message != WM_KEYDOWN) {
        Dispatch(msg);
        return TRUE;
    }
    UINT code = DialogCode(msg->hwnd, msg);
    HWND focus = GetFocus();
    switch (msg->wParam) {
    case VK_TAB:
        if (code & DLGC_WANTTAB)
            break;
        if (HWND next = GetNextDlgTabItem(dialog, focus, (GetKeyState(VK_SHIFT) & 0x8000) ? TRUE : FALSE))
            FocusDialogControl(next);
        return TRUE;
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
        if (code & DLGC_WANTARROWS)
            break;
        MoveInGroup(dialog, focus, msg->wParam == VK_LEFT || msg->wParam == VK_UP);
        return TRUE;
    // A control that wants every key (a multi-line edit taking Enter) keeps Enter and Escape.
    case VK_RETURN:
        if (code & DLGC_WANTALLKEYS)
            break;
        PressDefault(dialog);
        return TRUE;
    case VK_ESCAPE:
        if (code & DLGC_WANTALLKEYS)
            break;
        PressCancel(dialog);
        return TRUE;
    default:
        break;
    }
    Dispatch(msg);
    return TRUE;
}

// SHCreateMenuBar: the soft-key bar across the bottom of the screen.
//
// The bar is a window owned by the window it serves, so it goes when that window goes. Each
// top-level item of its menu is a key of equal width, left to right, beside the input-panel
// button in the bottom-right corner. A tap released on the key it started on acts: a command key
// posts its command to the owner (posted, so the owner may close itself and the bar with it), a
// popup key opens its submenu above the key and the chosen command is posted the same way.
#include "platform/aygshell.h"
#include "platform/handles/handle_side_table.h"
#include "platform/menu/menu_object.h"
#include "platform/system_controls/press_tracker.h"
#include "platform/window/window_manager.h"

namespace platform {
namespace {

constexpr const wchar_t* kBarClass = L"menu_worker";

struct MenuBar {
    HWND owner = nullptr;
    HMENU menu = nullptr; // the bar's own: destroyed with it
    PressTracker press; // items are the keys' indexes
    bool reserveSipButton = true;
};

HandleSideTable<MenuBar>& Bars()
{
    static HandleSideTable<MenuBar> bars(HandleKind::Window);
    return bars;
}

MenuBar* BarOf(HWND window) { return Bars().Find(window); }

int KeyCount(const MenuBar& bar) { return bar.menu ? std::max(GetMenuItemCount(bar.menu), 0) : 0; }

RECT KeyRect(HWND window, const MenuBar& bar, int index)
{
    RECT client;
    GetClientRect(window, &client);
    int height = client.bottom;
    int width = client.right - (bar.reserveSipButton ? height * 3 / 2 : 0);
    int count = KeyCount(bar);
    if (count == 0)
        return RECT{};
    return RECT{width * index / count, 0, width * (index + 1) / count, height};
}

int KeyAt(HWND window, const MenuBar& bar, POINT client)
{
    for (int i = 0; i < KeyCount(bar); ++i) {
        RECT key = KeyRect(window, bar, i);
        if (PtInRect(&key, client))
            return i;
    }
    return -1;
}

void Paint(HWND window, const MenuBar& bar, HDC dc)
{
    RECT client;
    GetClientRect(window, &client);
    FillRect(dc, &client, GetSysColorBrush(COLOR_MENU));
    RECT line{0, 0, client.right, 1};
    FillRect(dc, &line, GetSysColorBrush(COLOR_BTNSHADOW));
    SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    SetBkMode(dc, TRANSPARENT);
    auto object = FindMenu(bar.menu);
    for (int i = 0; object && i < KeyCount(bar); ++i) {
        const MenuItem& item = object->items[static_cast<std::size_t>(i)];
        RECT key = KeyRect(window, bar, i);
        if (bar.press.IsShownPressed() && i == bar.press.PressedItem()) {
            FillRect(dc, &key, GetSysColorBrush(COLOR_HIGHLIGHT));
            SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
        } else {
            SetTextColor(dc, GetSysColor(item.IsChoosable() ? COLOR_MENUTEXT : COLOR_GRAYTEXT));
        }
        DrawTextW(dc, item.text.c_str(), static_cast<int>(item.text.size()), &key,
                  DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
}

// The key was tapped: its command, or its submenu's chosen one, goes to the owner.
void Act(HWND window, const MenuBar& bar, int index)
{
    auto object = FindMenu(bar.menu);
    if (!object || index < 0 || static_cast<std::size_t>(index) >= object->items.size())
        return;
    const MenuItem item = object->items[static_cast<std::size_t>(index)];
    if (!item.IsChoosable() || item.IsSeparator())
        return;
    HWND owner = bar.owner;
    if (!item.subMenu) {
        PostMessageW(owner, WM_COMMAND, MAKEWPARAM(item.id, 0), 0);
        return;
    }
    RECT key = KeyRect(window, bar, index);
    POINT corner{key.left, 0};
    ClientToScreen(window, &corner);
    TrackPopupMenu(item.subMenu, TPM_LEFTALIGN | TPM_BOTTOMALIGN, corner.x, corner.y, 0, owner, nullptr);
}

LRESULT CALLBACK BarProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    MenuBar* bar = BarOf(window);
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        if (bar && dc)
            Paint(window, *bar, dc);
        EndPaint(window, &paint);
        return 0;
    }
    case WM_ERASEBKGND:
        return 1;
    case WM_LBUTTONDOWN:
        if (bar && bar->press.Down(window, KeyAt(window, *bar, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)})))
            InvalidateRect(window, nullptr, FALSE);
        return 0;
    case WM_MOUSEMOVE:
        if (bar && bar->press.Move(KeyAt(window, *bar, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)})))
            InvalidateRect(window, nullptr, FALSE);
        return 0;
    case WM_LBUTTONUP:
        if (bar) {
            int started = bar->press.PressedItem();
            PressResult result = bar->press.Up(KeyAt(window, *bar, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}));
            if (result == PressResult::None)
                return 0;
            InvalidateRect(window, nullptr, FALSE);
            UpdateWindow(window);
            if (result == PressResult::Clicked)
                Act(window, *bar, started);
        }
        return 0;
    case WM_CAPTURECHANGED:
        // The press ends without a command when the capture goes elsewhere.
        if (bar && bar->press.Cancel())
            InvalidateRect(window, nullptr, FALSE);
        return 0;
    case WM_NCDESTROY:
        if (bar) {
            HMENU menu = bar->menu;
            Bars().Remove(window);
            if (menu)
                DestroyMenu(menu);
        }
        return DefWindowProcW(window, message, wParam, lParam);
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

void RegisterBarClass()
{
    WNDCLASSW info{};
    if (GetClassInfoW(nullptr, kBarClass, &info))
        return;
    info.lpfnWndProc = BarProc;
    info.lpszClassName = kBarClass;
    RegisterClassW(&info);
}

} // namespace
} // namespace platform

using namespace platform;

BOOL SHCreateMenuBar(PSHMENUBARINFO info)
{
    // The device's structure is 36 bytes; code written for it may say so.
    if (!info || info->cbSize < 36 || !IsWindow(info->hwndParent))
        return FALSE;
    HMENU menu = nullptr;
    if (!(info->dwFlags & SHCMBF_EMPTYBAR)) {
        if (info->dwFlags & SHCMBF_HMENU) {
            menu = reinterpret_cast<HMENU>(static_cast<UINT_PTR>(info->nToolBarId));
            if (!IsMenu(menu))
                return FALSE;
        } else {
            menu = LoadMenuW(info->hInstRes, MAKEINTRESOURCEW(info->nToolBarId));
            if (!menu)
                return FALSE;
        }
    }
    RegisterBarClass();
    int width = GetSystemMetrics(SM_CXSCREEN);
    int height = GetSystemMetrics(SM_CYMENU);
    HWND bar = CreateWindowExW(0, kBarClass, L"", WS_POPUP, 0, GetSystemMetrics(SM_CYSCREEN) - height, width, height,
                               info->hwndParent, nullptr, info->hInstRes, nullptr);
    if (!bar)
        return FALSE;
    if (Window* w = WindowFromHandle(bar))
        w->noActivate = true;
    MenuBar* state = Bars().Add(bar);
    if (!state) {
        if (menu && !(info->dwFlags & SHCMBF_HMENU))
            DestroyMenu(menu);
        return FALSE;
    }
    state->owner = info->hwndParent;
    state->menu = menu;
    state->reserveSipButton = !(info->dwFlags & SHCMBF_HIDESIPBUTTON);
    if (!(info->dwFlags & SHCMBF_HIDDEN))
        ShowWindow(bar, SW_SHOWNA);
    info->hwndMB = bar;
    return TRUE;
}

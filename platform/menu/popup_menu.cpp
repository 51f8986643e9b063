// TrackPopupMenu: a popup menu window and the menu loop that runs it.
//
// The popup (and each submenu opened from it) is a topmost window that never takes activation, so
// the keyboard stays with the owner's focus window; the first popup holds the stylus capture, and
// the loop's filter takes every stylus and key message while the menu is up, by its screen point,
// so nothing reaches the program's windows. The loop is the layer's one modal loop: timers, paints
// and posted messages still reach their windows meanwhile.
//
// Stylus: a press on an item selects it (and opens its submenu), moving over items moves the
// selection, a release on an item that can be chosen chooses it. A press outside every popup
// dismisses the menu when the stylus comes up again, so the tap never reaches the window below.
// When the menu opens under a stylus that is still down (tap and hold), the release of that same
// press chooses nothing unless the stylus moved onto an item first. Keys: Up and Down move the
// selection, Right and Enter open a submenu, Enter chooses, Left and Escape close the innermost
// level, Escape on the first one dismisses.
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/menu/menu_object.h"
#include "platform/scoped_hdc_state.h"
#include "platform/window/modal_loop.h"
#include "platform/window/window_manager.h"

namespace platform {
namespace {

constexpr const wchar_t* kPopupClass = L"#32768";

struct PopupLevel {
    HMENU menu = nullptr;
    std::shared_ptr<MenuObject> object;
    HWND window = nullptr;
    std::vector<RECT> itemRects; // client coordinates of the popup window
    int selected = -1;
};

struct Tracking {
    HWND owner = nullptr;
    UINT flags = 0;
    std::vector<PopupLevel> levels;
    bool done = false;
    UINT chosen = 0;
    bool dismissing = false;   // a press outside: the menu goes when the stylus comes up
    bool initialPress = false; // the press that was down when the menu opened goes on
    bool movedFromInitial = false;
    POINT initialPoint{};
    bool closingWindows = false;
};

Tracking* g_tracking = nullptr;

bool Notifies() { return !(g_tracking->flags & TPM_NONOTIFY); }

int Scale() { return GetSystemMetrics(SM_CYMENU) / 26; }

HFONT MenuFont() { return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)); }

// Room on the left for a check mark and on the right for a submenu's arrow.
int SideMargin() { return 14 * Scale(); }

SIZE MeasureItem(HWND owner, const MenuItem& item, HDC dc)
{
    if (item.IsOwnerDrawn()) {
        MEASUREITEMSTRUCT measure{};
        measure.CtlType = ODT_MENU;
        measure.itemID = item.id;
        measure.itemData = item.data;
        SendMessageW(owner, WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&measure));
        return SIZE{static_cast<LONG>(measure.itemWidth), static_cast<LONG>(measure.itemHeight)};
    }
    if (item.IsSeparator())
        return SIZE{0, 6 * Scale()};
    SIZE text{};
    GetTextExtentPoint32W(dc, item.text.c_str(), static_cast<int>(item.text.size()), &text);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    return SIZE{text.cx + 2 * SideMargin(), std::max<LONG>(metrics.tmHeight, text.cy) + 8 * Scale()};
}

// Lays the items out one under the other inside a one-pixel border; answers the window's size.
SIZE LayOut(PopupLevel& level, HWND owner)
{
    HDC dc = GetDC(nullptr);
    std::vector<SIZE> sizes;
    LONG width = 0;
    {
        ScopedHDCState keep(dc);
        SelectObject(dc, MenuFont());
        for (const MenuItem& item : level.object->items) {
            SIZE size = MeasureItem(owner, item, dc);
            size.cx = std::max<LONG>(size.cx, 0);
            size.cy = std::max<LONG>(size.cy, 0);
            sizes.push_back(size);
            width = std::max(width, size.cx);
        }
    }
    ReleaseDC(nullptr, dc);
    level.itemRects.clear();
    LONG y = 1;
    for (const SIZE& size : sizes) {
        level.itemRects.push_back(RECT{1, y, 1 + width, y + size.cy});
        y += size.cy;
    }
    return SIZE{width + 2, y + 1};
}

// Places a popup of the given size for a point and the alignment flags, out of an excluded
// rectangle where one is given, and then inside the screen.
POINT Place(SIZE size, int x, int y, UINT flags, const RECT* exclude)
{
    POINT at{x, y};
    if (flags & TPM_CENTERALIGN)
        at.x -= size.cx / 2;
    else if (flags & TPM_RIGHTALIGN)
        at.x -= size.cx;
    if (flags & TPM_VCENTERALIGN)
        at.y -= size.cy / 2;
    else if (flags & TPM_BOTTOMALIGN)
        at.y -= size.cy;
    int screenWidth = GetSystemMetrics(SM_CXSCREEN);
    int screenHeight = GetSystemMetrics(SM_CYSCREEN);
    if (exclude) {
        RECT popup{at.x, at.y, at.x + size.cx, at.y + size.cy};
        RECT overlap;
        if (IntersectRect(&overlap, &popup, exclude)) {
            if (flags & TPM_VERTICAL)
                at.y = exclude->bottom + size.cy <= screenHeight ? exclude->bottom : exclude->top - size.cy;
            else
                at.x = exclude->right + size.cx <= screenWidth ? exclude->right : exclude->left - size.cx;
        }
    }
    at.x = std::max<LONG>(0, std::min<LONG>(at.x, screenWidth - size.cx));
    at.y = std::max<LONG>(0, std::min<LONG>(at.y, screenHeight - size.cy));
    return at;
}

PopupLevel* LevelOf(HWND window)
{
    if (!g_tracking)
        return nullptr;
    for (PopupLevel& level : g_tracking->levels) {
        if (level.window == window)
            return &level;
    }
    return nullptr;
}

void PaintItem(const PopupLevel& level, int index, HDC dc, UINT action)
{
    const MenuItem& item = level.object->items[static_cast<std::size_t>(index)];
    RECT rect = level.itemRects[static_cast<std::size_t>(index)];
    bool selected = index == level.selected;
    bool grayed = (item.state & (MF_GRAYED | MF_DISABLED)) != 0;
    if (item.IsOwnerDrawn()) {
        DRAWITEMSTRUCT draw{};
        draw.CtlType = ODT_MENU;
        draw.itemID = item.id;
        draw.itemAction = action;
        draw.itemState = (selected ? ODS_SELECTED : 0) | ((item.state & MF_GRAYED) ? ODS_GRAYED : 0) |
            ((item.state & MF_DISABLED) ? ODS_DISABLED : 0) | ((item.state & MF_CHECKED) ? ODS_CHECKED : 0);
        draw.hwndItem = reinterpret_cast<HWND>(level.menu);
        draw.hDC = dc;
        draw.rcItem = rect;
        draw.itemData = item.data;
        ScopedHDCState keep(dc);
        SendMessageW(g_tracking->owner, WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&draw));
        return;
    }
    bool highlighted = selected && !item.IsSeparator();
    FillRect(dc, &rect, GetSysColorBrush(highlighted ? COLOR_HIGHLIGHT : COLOR_MENU));
    int scale = Scale();
    if (item.IsSeparator()) {
        RECT line{rect.left + scale, (rect.top + rect.bottom) / 2 - 1, rect.right - scale,
                  (rect.top + rect.bottom) / 2};
        FillRect(dc, &line, GetSysColorBrush(COLOR_BTNSHADOW));
        return;
    }
    COLORREF ink = GetSysColor(grayed ? COLOR_GRAYTEXT : highlighted ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT);
    HBRUSH inkBrush = CreateSolidBrush(ink);
    int margin = SideMargin();
    int middle = (rect.top + rect.bottom) / 2;
    if (item.state & MF_CHECKED) {
        // A tick: a short stroke down to the right, then a long one up.
        for (int i = 0; i < 3 * scale; ++i) {
            RECT dot{rect.left + 3 * scale + i, middle + i - scale, rect.left + 3 * scale + i + scale, middle + i};
            FillRect(dc, &dot, inkBrush);
        }
        for (int i = 0; i < 6 * scale; ++i) {
            RECT dot{rect.left + 6 * scale + i, middle + 2 * scale - i - scale, rect.left + 6 * scale + i + scale,
                     middle + 2 * scale - i};
            FillRect(dc, &dot, inkBrush);
        }
    }
    if (item.subMenu) {
        // A small triangle pointing right.
        int h = 4 * scale;
        for (int i = 0; i < h; ++i) {
            RECT column{rect.right - margin + 3 * scale + i, middle - (h - i), rect.right - margin + 4 * scale + i,
                        middle + (h - i)};
            FillRect(dc, &column, inkBrush);
        }
    }
    DeleteObject(inkBrush);
    ScopedHDCState keep(dc);
    SelectObject(dc, MenuFont());
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, ink);
    RECT textRect{rect.left + margin, rect.top, rect.right - margin, rect.bottom};
    DrawTextW(dc, item.text.c_str(), static_cast<int>(item.text.size()), &textRect, DT_SINGLELINE | DT_VCENTER);
}

void PaintLevel(const PopupLevel& level, HDC dc)
{
    RECT client;
    GetClientRect(level.window, &client);
    FillRect(dc, &client, GetSysColorBrush(COLOR_MENU));
    HBRUSH frame = GetSysColorBrush(COLOR_WINDOWFRAME);
    RECT edges[] = {{0, 0, client.right, 1},
                    {0, client.bottom - 1, client.right, client.bottom},
                    {0, 0, 1, client.bottom},
                    {client.right - 1, 0, client.right, client.bottom}};
    for (const RECT& edge : edges)
        FillRect(dc, &edge, frame);
    for (std::size_t i = 0; i < level.itemRects.size() && i < level.object->items.size(); ++i)
        PaintItem(level, static_cast<int>(i), dc, ODA_DRAWENTIRE);
}

LRESULT CALLBACK PopupProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        if (PopupLevel* level = LevelOf(window); level && dc)
            PaintLevel(*level, dc);
        EndPaint(window, &paint);
        return 0;
    }
    case WM_ERASEBKGND:
        return 1; // the paint covers the whole window
    case WM_DESTROY:
        // The owner went away (its owned popups go with it): the menu ends without a choice.
        if (g_tracking && !g_tracking->closingWindows && LevelOf(window)) {
            g_tracking->done = true;
            g_tracking->chosen = 0;
        }
        return 0;
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

void RegisterPopupClass()
{
    WNDCLASSW info{};
    if (GetClassInfoW(nullptr, kPopupClass, &info))
        return;
    info.style = CS_SAVEBITS;
    info.lpfnWndProc = PopupProc;
    info.lpszClassName = kPopupClass;
    RegisterClassW(&info);
}

// Shows one level of the menu at a screen point; false when its window cannot be made.
bool OpenLevel(POINT at, SIZE size)
{
    Tracking& t = *g_tracking;
    PopupLevel& level = t.levels.back();
    HWND window = CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, kPopupClass, L"", WS_POPUP, at.x, at.y, size.cx,
                                  size.cy, t.owner, nullptr, nullptr, nullptr);
    if (!window)
        return false;
    if (Window* w = WindowFromHandle(window))
        w->noActivate = true;
    level.window = window;
    ShowWindow(window, SW_SHOWNA);
    return true;
}

// Starts a level for a menu: the owner hears of it, then it is laid out. `index` is the item of
// the parent level that opened it (0 for the first popup).
bool PushLevel(HMENU menu, int index)
{
    Tracking& t = *g_tracking;
    if (Notifies())
        SendMessageW(t.owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), MAKELPARAM(index, FALSE));
    auto object = FindMenu(menu);
    if (!object || !IsWindow(t.owner) || t.done)
        return false;
    PopupLevel level;
    level.menu = menu;
    level.object = object;
    t.levels.push_back(std::move(level));
    return true;
}

void CloseLevelsAfter(std::size_t keep)
{
    Tracking& t = *g_tracking;
    t.closingWindows = true;
    while (t.levels.size() > keep) {
        HWND window = t.levels.back().window;
        t.levels.pop_back();
        if (window)
            DestroyWindow(window);
    }
    t.closingWindows = false;
}

void RepaintItem(PopupLevel& level, int index)
{
    if (index < 0 || static_cast<std::size_t>(index) >= level.itemRects.size() ||
        static_cast<std::size_t>(index) >= level.object->items.size())
        return;
    HDC dc = GetDC(level.window);
    if (!dc)
        return;
    PaintItem(level, index, dc, ODA_SELECT);
    ReleaseDC(level.window, dc);
}

void OpenSubmenu(std::size_t levelIndex, int itemIndex)
{
    Tracking& t = *g_tracking;
    PopupLevel& parent = t.levels[levelIndex];
    const MenuItem& item = parent.object->items[static_cast<std::size_t>(itemIndex)];
    HMENU sub = item.subMenu;
    RECT itemRect = parent.itemRects[static_cast<std::size_t>(itemIndex)];
    RECT parentRect;
    GetWindowRect(parent.window, &parentRect);
    if (!PushLevel(sub, itemIndex))
        return;
    SIZE size = LayOut(t.levels.back(), t.owner);
    // To the right of the parent, overlapping its border; to its left when the screen ends first.
    int x = parentRect.right - 1;
    if (x + size.cx > GetSystemMetrics(SM_CXSCREEN))
        x = parentRect.left - size.cx + 1;
    POINT at = Place(size, x, parentRect.top + itemRect.top - 1, 0, nullptr);
    if (!OpenLevel(at, size))
        t.levels.pop_back();
}

// Selects an item of a level (-1: none), closing deeper levels; with openSubmenu, an item that
// opens a submenu shows it.
void Select(std::size_t levelIndex, int itemIndex, bool openSubmenu)
{
    Tracking& t = *g_tracking;
    PopupLevel& level = t.levels[levelIndex];
    bool childOpen = t.levels.size() > levelIndex + 1;
    if (level.selected == itemIndex && (childOpen || !openSubmenu))
        return;
    CloseLevelsAfter(levelIndex + 1);
    PopupLevel& current = t.levels[levelIndex];
    if (current.selected != itemIndex) {
        int previous = current.selected;
        current.selected = itemIndex;
        RepaintItem(current, previous);
        RepaintItem(current, itemIndex);
    }
    if (openSubmenu && itemIndex >= 0) {
        const MenuItem& item = current.object->items[static_cast<std::size_t>(itemIndex)];
        if (item.subMenu && item.IsChoosable() && FindMenu(item.subMenu))
            OpenSubmenu(levelIndex, itemIndex);
    }
}

void Finish(UINT chosen)
{
    g_tracking->done = true;
    g_tracking->chosen = chosen;
}

// The level and item under a screen point, innermost level first; false when no popup is there.
bool HitTest(POINT screen, std::size_t* levelIndex, int* itemIndex)
{
    Tracking& t = *g_tracking;
    for (std::size_t i = t.levels.size(); i-- > 0;) {
        RECT rect;
        if (!GetWindowRect(t.levels[i].window, &rect) || !PtInRect(&rect, screen))
            continue;
        *levelIndex = i;
        *itemIndex = -1;
        POINT client{screen.x - rect.left, screen.y - rect.top};
        const auto& rects = t.levels[i].itemRects;
        for (std::size_t k = 0; k < rects.size(); ++k) {
            if (PtInRect(&rects[k], client)) {
                *itemIndex = static_cast<int>(k);
                break;
            }
        }
        return true;
    }
    return false;
}

void OnStylus(const MSG& msg)
{
    Tracking& t = *g_tracking;
    POINT p = msg.pt;
    std::size_t levelIndex = 0;
    int itemIndex = -1;
    bool hit = HitTest(p, &levelIndex, &itemIndex);
    switch (msg.message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        t.initialPress = false;
        if (!hit) {
            t.dismissing = true;
            return;
        }
        Select(levelIndex, itemIndex, true);
        return;
    case WM_MOUSEMOVE: {
        if (t.dismissing || !(msg.wParam & MK_LBUTTON))
            return;
        if (t.initialPress && !t.movedFromInitial) {
            int tolerance = GetSystemMetrics(SM_CXDOUBLECLK);
            if (std::abs(p.x - t.initialPoint.x) <= tolerance && std::abs(p.y - t.initialPoint.y) <= tolerance)
                return;
            t.movedFromInitial = true;
        }
        if (hit) {
            Select(levelIndex, itemIndex, true);
        } else if (!t.levels.empty()) {
            // Off the menu: the innermost level loses its selection unless a submenu of it is open.
            Select(t.levels.size() - 1, -1, false);
        }
        return;
    }
    case WM_LBUTTONUP: {
        if (t.dismissing) {
            Finish(0);
            return;
        }
        if (t.initialPress && !t.movedFromInitial) {
            t.initialPress = false;
            return;
        }
        t.initialPress = false;
        if (!hit || itemIndex < 0 || static_cast<std::size_t>(itemIndex) >= t.levels[levelIndex].object->items.size())
            return;
        const MenuItem& item = t.levels[levelIndex].object->items[static_cast<std::size_t>(itemIndex)];
        if (item.IsChoosable() && !item.subMenu)
            Finish(item.id);
        return;
    }
    default:
        return;
    }
}

int NextSelectable(const PopupLevel& level, int from, int step)
{
    int count = static_cast<int>(level.object->items.size());
    if (count == 0)
        return -1;
    int at = from;
    for (int tries = 0; tries < count; ++tries) {
        at = at < 0 ? (step > 0 ? 0 : count - 1) : (at + step + count) % count;
        if (!level.object->items[static_cast<std::size_t>(at)].IsSeparator())
            return at;
    }
    return -1;
}

void OnKey(UINT key)
{
    Tracking& t = *g_tracking;
    std::size_t deepest = t.levels.size() - 1;
    PopupLevel& level = t.levels[deepest];
    auto openSelected = [&]() -> bool {
        if (level.selected < 0)
            return false;
        const MenuItem& item = level.object->items[static_cast<std::size_t>(level.selected)];
        if (!item.subMenu || !item.IsChoosable())
            return false;
        Select(deepest, level.selected, true);
        if (t.levels.size() > deepest + 1) {
            PopupLevel& child = t.levels.back();
            Select(t.levels.size() - 1, NextSelectable(child, -1, 1), false);
        }
        return true;
    };
    switch (key) {
    case VK_DOWN:
        Select(deepest, NextSelectable(level, level.selected, 1), false);
        return;
    case VK_UP:
        Select(deepest, NextSelectable(level, level.selected, -1), false);
        return;
    case VK_RIGHT:
        openSelected();
        return;
    case VK_LEFT:
        if (deepest > 0)
            CloseLevelsAfter(deepest);
        return;
    case VK_ESCAPE:
        if (deepest > 0)
            CloseLevelsAfter(deepest);
        else
            Finish(0);
        return;
    case VK_RETURN: {
        if (openSelected() || level.selected < 0)
            return;
        const MenuItem& item = level.object->items[static_cast<std::size_t>(level.selected)];
        if (item.IsChoosable() && !item.subMenu)
            Finish(item.id);
        return;
    }
    default:
        return;
    }
}

bool FilterMenuMessage(MSG* msg)
{
    if (!g_tracking || g_tracking->done)
        return false;
    if (msg->message >= WM_MOUSEFIRST && msg->message <= WM_MOUSELAST) {
        if (msg->message == WM_LBUTTONDOWN || msg->message == WM_LBUTTONUP || msg->message == WM_MOUSEMOVE ||
            msg->message == WM_LBUTTONDBLCLK)
            OnStylus(*msg);
        return true;
    }
    if (msg->message >= WM_KEYFIRST && msg->message <= WM_KEYLAST) {
        if (msg->message == WM_KEYDOWN || msg->message == WM_SYSKEYDOWN)
            OnKey(static_cast<UINT>(msg->wParam));
        return true;
    }
    return false;
}

struct TrackingScope {
    explicit TrackingScope(Tracking* t) { g_tracking = t; }
    ~TrackingScope() { g_tracking = nullptr; }
};

} // namespace
} // namespace platform

using namespace platform;

BOOL TrackPopupMenuEx(HMENU menu, UINT flags, int x, int y, HWND owner, LPTPMPARAMS params)
{
    // One menu at a time, as on the platform.
    if (g_tracking || !FindMenu(menu) || !IsWindow(owner))
        return FALSE;
    if (params && params->cbSize < sizeof(TPMPARAMS))
        return FALSE;
    RegisterPopupClass();
    Tracking tracking;
    tracking.owner = owner;
    tracking.flags = flags;
    tracking.initialPress = GetKeyState(VK_LBUTTON) < 0;
    DWORD pos = GetMessagePos();
    tracking.initialPoint = POINT{GET_X_LPARAM(pos), GET_Y_LPARAM(pos)};
    TrackingScope scope(&tracking);

    if (Notifies())
        SendMessageW(owner, WM_ENTERMENULOOP, TRUE, 0);
    bool shown = false;
    if (PushLevel(menu, 0)) {
        SIZE size = LayOut(tracking.levels.back(), owner);
        POINT at = Place(size, x, y, flags, params ? &params->rcExclude : nullptr);
        shown = OpenLevel(at, size);
        if (!shown)
            tracking.levels.pop_back();
    }
    if (shown) {
        HWND first = tracking.levels.front().window;
        SetCapture(first);
        ModalLoopOptions options;
        options.done = [&tracking] { return tracking.done; };
        options.filter = FilterMenuMessage;
        options.window = first;
        // A close of a window below the menu ends it as a tap outside would: nothing chosen.
        if (RunModalLoop(options).cancelled)
            tracking.chosen = 0;
        if (GetCapture() == first)
            ReleaseCapture();
    }
    CloseLevelsAfter(0);
    if (Notifies() && IsWindow(owner))
        SendMessageW(owner, WM_EXITMENULOOP, TRUE, 0);
    if (!shown)
        return FALSE;
    UINT chosen = tracking.chosen;
    if (flags & TPM_RETURNCMD)
        return static_cast<BOOL>(chosen);
    if (chosen && IsWindow(owner))
        PostMessageW(owner, WM_COMMAND, MAKEWPARAM(chosen, 0), 0);
    return TRUE;
}

BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND owner, const RECT*)
{
    return TrackPopupMenuEx(menu, flags, x, y, owner, nullptr);
}

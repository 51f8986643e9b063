// Menus and their items: making, changing, finding and destroying them.
#include <algorithm>
#include <cwchar>

#include "platform/menu/menu_object.h"

namespace platform {
namespace {

HMENU MenuHandle(std::uintptr_t value) { return reinterpret_cast<HMENU>(value); }

// Both kinds of menu are the same object and differ only in the `popup` flag; the handle table
// holds the object from here on.
HMENU NewMenu(bool popup)
{
    auto menu = std::make_shared<MenuObject>();
    menu->popup = popup;
    return MenuHandle(AddHandle(HandleKind::Menu, std::move(menu)));
}

// Walks down depth first. `object` keeps the items alive during the walk although their handle is
// already gone, and a submenu whose handle no longer resolves ends its branch quietly.
void DestroyMenuTree(HMENU handle)
{
    // The handle goes first, so a menu met twice on the way down is not destroyed twice.
    auto object = std::dynamic_pointer_cast<MenuObject>(RemoveHandle(HandleValue(handle), HandleKind::Menu));
    if (!object)
        return;
    for (MenuItem& item : object->items) {
        if (item.subMenu)
            DestroyMenuTree(item.subMenu);
    }
}

// True when `target` is the menu `tree` or lies somewhere below it: making `tree` a submenu of
// `target` would make the menu its own descendant.
bool Contains(HMENU tree, const MenuObject* target, int depth = 0)
{
    auto menu = FindMenu(tree);
    // A handle that no longer resolves contains nothing. Past 64 levels the answer is true, so
    // that callers refuse the submenu instead of recursing further.
    if (!menu || depth > 64)
        return depth > 64;
    // Objects are compared before any items, so a menu counts as containing itself and cannot be
    // made its own submenu.
    if (menu.get() == target)
        return true;
    for (const MenuItem& item : menu->items) {
        if (item.subMenu && Contains(item.subMenu, target, depth + 1))
            return true;
    }
    return false;
}

// Searches a whole level's plain items before entering any submenu, so a plain item beats one with
// the same id deeper down, even when the popup stands first. The result names the menu that really
// holds the item, which may be a submenu of the one asked.
MenuItemRef FindByCommand(const std::shared_ptr<MenuObject>& menu, UINT id, int depth)
{
    // The menu is null when a popup item's submenu was destroyed on its own; that branch simply
    // has no match.
    if (!menu || depth > 64)
        return {};
    for (std::size_t i = 0; i < menu->items.size(); ++i) {
        if (menu->items[i].id == id && !menu->items[i].subMenu)
            return {menu, i};
    }
    // A popup item answers to its submenu's handle as an id, as on the platform, once no plain
    // item carries the id.
    for (std::size_t i = 0; i < menu->items.size(); ++i) {
        const MenuItem& item = menu->items[i];
        if (!item.subMenu)
            continue;
        // What lies inside the submenu is tried before the popup item's own handle.
        if (auto found = FindByCommand(FindMenu(item.subMenu), id, depth + 1); found.menu)
            return found;
        if (static_cast<UINT>(HandleValue(item.subMenu)) == id)
            return {menu, i};
    }
    return {};
}

// The item that AppendMenu, InsertMenu and ModifyMenu describe; false for what they refuse.
bool MakeItem(const MenuObject* into, UINT flags, UINT_PTR newItem, LPCWSTR text, MenuItem* out)
{
    // Built aside and moved out at the end, so a refusal leaves `*out` untouched.
    MenuItem item;
    if (flags & MF_BITMAP)
        return false; // bitmap items are not offered here
    item.state = flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED);
    item.type = flags & (MF_MENUBREAK | MF_MENUBARBREAK | MF_RIGHTJUSTIFY);
    if (flags & MF_POPUP) {
        auto sub = reinterpret_cast<HMENU>(newItem);
        // `into` has to be the menu that will really hold the item, or the check for cycles looks
        // at the wrong one.
        if (!FindMenu(sub) || Contains(sub, into))
            return false;
        item.subMenu = sub;
    }
    // For a popup item this is the submenu's handle cut to a UINT, the same value FindByCommand
    // compares.
    item.id = static_cast<UINT>(newItem);
    // A separator wins over owner drawing, and its text is dropped.
    if (flags & MF_SEPARATOR) {
        item.type |= MFT_SEPARATOR;
    } else if (flags & MF_OWNERDRAW) {
        item.type |= MFT_OWNERDRAW;
        // For an owner-drawn item the text argument is only a value to hand back; it is never read
        // as a string.
        item.data = reinterpret_cast<ULONG_PTR>(text);
    } else if (text) {
        item.text = text;
    }
    *out = std::move(item);
    return true;
}

} // namespace

std::shared_ptr<MenuObject> FindMenu(HMENU menu)
{
    return FindHandleOf<MenuObject>(HandleValue(menu), HandleKind::Menu);
}

MenuItemRef FindMenuItem(HMENU handle, UINT item, UINT flags)
{
    auto menu = FindMenu(handle);
    if (!menu)
        return {};
    // MF_BYCOMMAND is zero, so a missing MF_BYPOSITION bit means a command id.
    if (flags & MF_BYPOSITION) {
        if (item >= menu->items.size())
            return {};
        return {menu, item};
    }
    return FindByCommand(menu, item, 0);
}

// Sets the state bits of `mask` that `flags` gives and answers the old ones, or -1 (as a DWORD)
// without such an item.
static DWORD SwapStateBits(HMENU menu, UINT item, UINT flags, UINT mask)
{
    MenuItemRef ref = FindMenuItem(menu, item, flags & MF_BYPOSITION);
    if (!ref.menu)
        return static_cast<DWORD>(-1);
    MenuItem* target = ref.Get();
    DWORD previous = target->state & mask;
    // Bits outside `mask` survive. With state MF_CHECKED (8), mask MF_GRAYED | MF_DISABLED (3) and
    // flags MF_GRAYED (1), the state becomes 9 and the answer is 0.
    target->state = (target->state & ~mask) | (flags & mask);
    return previous;
}

} // namespace platform

using namespace platform;

HMENU CreateMenu() { return NewMenu(false); }

HMENU CreatePopupMenu() { return NewMenu(true); }

BOOL DestroyMenu(HMENU menu)
{
    // Asked first because DestroyMenuTree does not report whether the handle was good.
    if (!FindMenu(menu))
        return FALSE;
    DestroyMenuTree(menu);
    return TRUE;
}

BOOL IsMenu(HMENU menu) { return FindMenu(menu) ? TRUE : FALSE; }

BOOL AppendMenuW(HMENU menu, UINT flags, UINT_PTR newItem, LPCWSTR text)
{
    auto object = FindMenu(menu);
    MenuItem item;
    // The null test has to come first, since MakeItem's check for cycles is given this object.
    if (!object || !MakeItem(object.get(), flags, newItem, text, &item))
        return FALSE;
    object->items.push_back(std::move(item));
    return TRUE;
}

BOOL InsertMenuW(HMENU menu, UINT position, UINT flags, UINT_PTR newItem, LPCWSTR text)
{
    auto object = FindMenu(menu);
    if (!object)
        return FALSE;
    if (flags & MF_BYPOSITION) {
        MenuItem item;
        if (!MakeItem(object.get(), flags, newItem, text, &item))
            return FALSE;
        // A position past the end (-1 included) appends.
        std::size_t at = std::min<std::size_t>(position, object->items.size());
        object->items.insert(object->items.begin() + static_cast<std::ptrdiff_t>(at), std::move(item));
        return TRUE;
    }
    // By command the item goes in front of the named one, in whichever submenu holds it.
    MenuItemRef before = FindMenuItem(menu, position, MF_BYCOMMAND);
    MenuItem item;
    // The check for cycles runs against the submenu that receives the item, not against `menu`.
    if (!before.menu || !MakeItem(before.menu.get(), flags, newItem, text, &item))
        return FALSE;
    auto& items = before.menu->items;
    items.insert(items.begin() + static_cast<std::ptrdiff_t>(before.position), std::move(item));
    return TRUE;
}

BOOL ModifyMenuW(HMENU menu, UINT position, UINT flags, UINT_PTR newItem, LPCWSTR text)
{
    MenuItemRef ref = FindMenuItem(menu, position, flags);
    MenuItem item;
    // The new item is complete before the old one is touched, so a refusal changes nothing. On
    // success the whole item is replaced, including its state and data.
    if (!ref.menu || !MakeItem(ref.menu.get(), flags, newItem, text, &item))
        return FALSE;
    MenuItem* old = ref.Get();
    // The submenu that the item opened goes with it, unless the item keeps opening it.
    if (old->subMenu && old->subMenu != item.subMenu)
        DestroyMenuTree(old->subMenu);
    *old = std::move(item);
    return TRUE;
}

BOOL RemoveMenu(HMENU menu, UINT position, UINT flags)
{
    MenuItemRef ref = FindMenuItem(menu, position, flags);
    if (!ref.menu)
        return FALSE;
    // Only the item goes: its submenu keeps its handle, and destroying it is now up to the caller.
    ref.menu->items.erase(ref.menu->items.begin() + static_cast<std::ptrdiff_t>(ref.position));
    return TRUE;
}

BOOL DeleteMenu(HMENU menu, UINT position, UINT flags)
{
    MenuItemRef ref = FindMenuItem(menu, position, flags);
    if (!ref.menu)
        return FALSE;
    // Read before the erase, which invalidates the pointer that Get() gives.
    HMENU sub = ref.Get()->subMenu;
    ref.menu->items.erase(ref.menu->items.begin() + static_cast<std::ptrdiff_t>(ref.position));
    if (sub)
        DestroyMenuTree(sub);
    return TRUE;
}

DWORD EnableMenuItem(HMENU menu, UINT item, UINT enable)
{
    // MF_ENABLED is zero, so enabling an item clears both bits.
    return SwapStateBits(menu, item, enable, MF_GRAYED | MF_DISABLED);
}

DWORD CheckMenuItem(HMENU menu, UINT item, UINT check) { return SwapStateBits(menu, item, check, MF_CHECKED); }

int GetMenuItemCount(HMENU menu)
{
    auto object = FindMenu(menu);
    // -1 tells a bad handle from an empty menu, which gives 0.
    return object ? static_cast<int>(object->items.size()) : -1;
}

UINT GetMenuItemID(HMENU menu, int position)
{
    auto object = FindMenu(menu);
    if (!object || position < 0 || static_cast<std::size_t>(position) >= object->items.size())
        return static_cast<UINT>(-1);
    const MenuItem& item = object->items[static_cast<std::size_t>(position)];
    // A popup item does store an id, but answers -1 here.
    return item.subMenu ? static_cast<UINT>(-1) : item.id;
}

HMENU GetSubMenu(HMENU menu, int position)
{
    auto object = FindMenu(menu);
    if (!object || position < 0 || static_cast<std::size_t>(position) >= object->items.size())
        return nullptr;
    HMENU sub = object->items[static_cast<std::size_t>(position)].subMenu;
    // A submenu destroyed on its own leaves its old handle in the item, so the handle is looked up
    // before it is given out.
    return FindMenu(sub) ? sub : nullptr;
}

BOOL GetMenuItemInfoW(HMENU menu, UINT item, BOOL byPosition, LPMENUITEMINFOW info)
{
    if (!info || info->cbSize < sizeof(MENUITEMINFOW))
        return FALSE;
    MenuItemRef ref = FindMenuItem(menu, item, byPosition ? MF_BYPOSITION : MF_BYCOMMAND);
    if (!ref.menu)
        return FALSE;
    const MenuItem* source = ref.Get();
    // Only the fields that the mask names are written.
    UINT mask = info->fMask;
    if (mask & MIIM_STATE)
        info->fState = source->state;
    if (mask & MIIM_ID)
        info->wID = source->id;
    if (mask & MIIM_SUBMENU)
        info->hSubMenu = source->subMenu;
    if (mask & MIIM_CHECKMARKS) {
        info->hbmpChecked = nullptr;
        info->hbmpUnchecked = nullptr;
    }
    if (mask & (MIIM_TYPE | MIIM_FTYPE))
        info->fType = source->type;
    if (mask & MIIM_DATA)
        info->dwItemData = source->data;
    if (mask & MIIM_BITMAP)
        info->hbmpItem = nullptr;
    // MIIM_TYPE brings the text only for text items, while MIIM_STRING brings it for any type.
    bool wantsText = (mask & MIIM_STRING) || ((mask & MIIM_TYPE) && !(source->type & (MFT_SEPARATOR | MFT_OWNERDRAW)));
    if (wantsText) {
        UINT length = static_cast<UINT>(source->text.size());
        if (info->dwTypeData && info->cch > 0) {
            // The test of `cch` above keeps this subtraction from wrapping. "Open" with a `cch` of
            // 3 gives "Op", a terminator and a `cch` of 2; without a buffer `cch` becomes 4, the
            // length without the terminator.
            UINT count = std::min(length, info->cch - 1);
            std::wmemcpy(info->dwTypeData, source->text.c_str(), count);
            info->dwTypeData[count] = 0;
            info->cch = count;
        } else {
            info->cch = length;
        }
    }
    return TRUE;
}

BOOL SetMenuItemInfoW(HMENU menu, UINT item, BOOL byPosition, LPCMENUITEMINFOW info)
{
    if (!info || info->cbSize < sizeof(MENUITEMINFOW))
        return FALSE;
    MenuItemRef ref = FindMenuItem(menu, item, byPosition ? MF_BYPOSITION : MF_BYCOMMAND);
    if (!ref.menu)
        return FALSE;
    UINT mask = info->fMask;
    // Every refusal comes before the first write, so a failed call leaves the item as it was. A
    // null submenu passes, and detaches the present one below.
    if ((mask & MIIM_SUBMENU) && info->hSubMenu &&
        (!FindMenu(info->hSubMenu) || Contains(info->hSubMenu, ref.menu.get())))
        return FALSE;
    if ((mask & (MIIM_TYPE | MIIM_FTYPE)) && (info->fType & MFT_BITMAP))
        return FALSE;
    MenuItem* target = ref.Get();
    // MFS_GRAYED covers both the grayed and the disabled bit; state bits outside these three are
    // dropped.
    if (mask & MIIM_STATE)
        target->state = info->fState & (MFS_GRAYED | MFS_CHECKED | MFS_DEFAULT);
    if (mask & MIIM_ID)
        target->id = info->wID;
    if (mask & MIIM_SUBMENU) {
        // Setting the same submenu again must not destroy it.
        if (target->subMenu && target->subMenu != info->hSubMenu)
            DestroyMenuTree(target->subMenu);
        target->subMenu = info->hSubMenu;
    }
    if (mask & (MIIM_TYPE | MIIM_FTYPE))
        target->type = info->fType;
    if (mask & MIIM_DATA)
        target->data = info->dwItemData;
    // The text is read up to its terminator, without regard to `cch`; a null pointer empties it.
    if (((mask & MIIM_STRING) || ((mask & MIIM_TYPE) && !(info->fType & (MFT_SEPARATOR | MFT_OWNERDRAW)))))
        target->text = info->dwTypeData ? info->dwTypeData : L"";
    return TRUE;
}

// The object behind a menu handle. Internal to the platform layer.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/handles/handle_table.h"
#include "platform/win32_menu.h"

namespace platform {

struct MenuItem {
    UINT type = MFT_STRING; // MFT_STRING, MFT_OWNERDRAW, MFT_SEPARATOR and the break and radio bits
    UINT state = 0;         // MF_GRAYED, MF_DISABLED, MF_CHECKED, MF_DEFAULT
    UINT id = 0;
    HMENU subMenu = nullptr; // owned: destroyed with the menu unless the item is removed
    ULONG_PTR data = 0;      // owner-drawn items: what the item data argument gave
    std::wstring text;

    bool IsSeparator() const { return (type & MFT_SEPARATOR) != 0; }
    bool IsOwnerDrawn() const { return (type & MFT_OWNERDRAW) != 0; }
    // A separator or a grayed or disabled item cannot be chosen.
    bool IsChoosable() const { return !IsSeparator() && !(state & (MF_GRAYED | MF_DISABLED)); }
};

struct MenuObject : HandleObject {
    bool popup = false;
    std::vector<MenuItem> items;
};

std::shared_ptr<MenuObject> FindMenu(HMENU menu);

// The item that `item` names (a position with MF_BYPOSITION, else a command id looked for in the
// menu and its submenus), with the menu that holds it and its position there.
struct MenuItemRef {
    std::shared_ptr<MenuObject> menu;
    std::size_t position = 0;
    MenuItem* Get() const { return menu ? &menu->items[position] : nullptr; }
};
MenuItemRef FindMenuItem(HMENU menu, UINT item, UINT flags);

} // namespace platform

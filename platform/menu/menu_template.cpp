// Menu templates, as the resource compiler writes MENU and MENUEX resources.
//
// A MENU template is a header (version 0, then the count of header bytes that follow) and the
// items of the top level: each item a WORD of flags, a WORD command id unless it opens a popup,
// and its text (UTF-16, terminated); a popup item is followed by its submenu's items, and the
// flag MF_END marks the last item of a level. A MENUEX template (version 1) has DWORD-aligned
// items: type, state, id, a WORD whose bit 0x01 says "popup" and bit 0x80 "last item", the text,
// and for a popup its help id and then its submenu's items. Every read is checked against the
// template's end; nesting is limited, so a crafted template cannot exhaust the stack.
#include <string>

#include "platform/menu/menu_object.h"
#include "platform/resources/resource_text.h"

namespace platform {
namespace {

constexpr int kMaxDepth = 16;
constexpr WORD kExPopup = 0x01;
constexpr WORD kExLast = 0x80;

// Fills `menu` with one level of a MENU template and everything below it.
bool ReadLevel(ResourceReader& reader, HMENU menu, int depth)
{
    if (depth > kMaxDepth)
        return false;
    for (;;) {
        WORD flags = 0;
        if (!reader.ReadWord(flags))
            return false;
        std::wstring text;
        if (flags & MF_POPUP) {
            if (!reader.ReadText(text))
                return false;
            HMENU sub = CreatePopupMenu();
            if (!ReadLevel(reader, sub, depth + 1)) {
                DestroyMenu(sub);
                return false;
            }
            UINT itemFlags = MF_POPUP | MF_STRING | (flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED));
            AppendMenuW(menu, itemFlags, reinterpret_cast<UINT_PTR>(sub), text.c_str());
        } else {
            WORD id = 0;
            if (!reader.ReadWord(id) || !reader.ReadText(text))
                return false;
            // The compiler writes a separator as an item with no flags, no id and no text.
            bool separator = (flags & MF_SEPARATOR) || (id == 0 && text.empty() && !(flags & ~MF_END));
            UINT itemFlags = separator ? MF_SEPARATOR
                                       : MF_STRING |
                    (flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_MENUBREAK | MF_MENUBARBREAK | MF_RIGHTJUSTIFY));
            AppendMenuW(menu, itemFlags, id, separator ? nullptr : text.c_str());
        }
        if (flags & MF_END)
            return true;
    }
}

bool ReadLevelEx(ResourceReader& reader, HMENU menu, int depth)
{
    if (depth > kMaxDepth)
        return false;
    for (;;) {
        DWORD type = 0, state = 0, id = 0;
        WORD resInfo = 0;
        std::wstring text;
        if (!reader.SkipToDword() || !reader.ReadDword(type) || !reader.ReadDword(state) || !reader.ReadDword(id) ||
            !reader.ReadWord(resInfo) || !reader.ReadText(text) || !reader.SkipToDword())
            return false;
        if (type & MFT_BITMAP)
            return false;
        MENUITEMINFOW info{};
        info.cbSize = sizeof(info);
        info.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID | MIIM_STRING;
        info.fType = type &
            (MFT_SEPARATOR | MFT_OWNERDRAW | MFT_RADIOCHECK | MFT_MENUBREAK | MFT_MENUBARBREAK | MFT_RIGHTJUSTIFY);
        info.fState = state;
        info.wID = id;
        info.dwTypeData = text.data();
        if (resInfo & kExPopup) {
            DWORD helpId = 0;
            if (!reader.ReadDword(helpId))
                return false;
            HMENU sub = CreatePopupMenu();
            if (!ReadLevelEx(reader, sub, depth + 1)) {
                DestroyMenu(sub);
                return false;
            }
            info.fMask |= MIIM_SUBMENU;
            info.hSubMenu = sub;
        }
        AppendMenuW(menu, MF_STRING, id, L"");
        SetMenuItemInfoW(menu, static_cast<UINT>(GetMenuItemCount(menu) - 1), TRUE, &info);
        if (resInfo & kExLast)
            return true;
    }
}

} // namespace
} // namespace platform

using namespace platform;

HMENU LoadMenuIndirectBytes(const void* menuTemplate, SIZE_T size)
{
    if (!menuTemplate)
        return nullptr;
    ResourceReader reader(menuTemplate, size);
    WORD version = 0, headerBytes = 0;
    if (!reader.ReadWord(version) || !reader.ReadWord(headerBytes) || version > 1 || !reader.Skip(headerBytes))
        return nullptr;
    HMENU menu = CreateMenu();
    // A template that ends right after its header is an empty menu.
    bool ok = reader.AtEnd() || (version == 0 ? ReadLevel(reader, menu, 0) : ReadLevelEx(reader, menu, 0));
    if (!ok) {
        DestroyMenu(menu);
        return nullptr;
    }
    return menu;
}

HMENU LoadMenuIndirectW(const void* menuTemplate)
{
    // The caller vouches for the template, as on the platform; the bounded reader still stops at
    // the largest size a resource can have.
    return LoadMenuIndirectBytes(menuTemplate, 0x7FFFFFFF);
}

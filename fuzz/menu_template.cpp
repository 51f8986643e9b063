// Arbitrary menu templates (MENU and MENUEX) through LoadMenuIndirectBytes: every read stays inside
// the template, and a menu that loads can be walked and destroyed whole.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/win32.h"

namespace {

void Walk(HMENU menu, int depth)
{
    if (!menu || depth > 64)
        return;
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        wchar_t text[64];
        MENUITEMINFOW info{};
        info.cbSize = sizeof(info);
        info.fMask = MIIM_STRING | MIIM_ID | MIIM_STATE | MIIM_FTYPE;
        info.dwTypeData = text;
        info.cch = 64;
        GetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &info);
        Walk(GetSubMenu(menu, i), depth + 1);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // A block of exactly the input's size, so that a read past it is seen.
    std::vector<std::uint8_t> block(data, data + size);
    HMENU menu = LoadMenuIndirectBytes(block.data(), block.size());
    Walk(menu, 0);
    if (menu)
        DestroyMenu(menu);
    // The same bytes as one icon resource and as one cursor resource.
    HICON icon = CreateIconFromResourceEx(block.data(), static_cast<DWORD>(block.size()), TRUE, 0x30000, 0, 0, 0);
    if (icon)
        DestroyIcon(icon);
    HICON cursor = CreateIconFromResourceEx(block.data(), static_cast<DWORD>(block.size()), FALSE, 0x30000, 0, 0, 0);
    if (cursor)
        DestroyIcon(cursor);
    return 0;
}

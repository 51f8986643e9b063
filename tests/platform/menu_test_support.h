// Menu templates written as the resource compiler writes them, for the menu tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/win32.h"

namespace menu_test {

// Little-endian template bytes.
class TemplateBytes {
public:
    TemplateBytes& Word(unsigned value);
    TemplateBytes& Dword(std::uint32_t value);
    // UTF-16 text and its terminator.
    TemplateBytes& Text(const std::wstring& text);
    TemplateBytes& Align();
    // A MENU item: flags, id and text; a popup item has no id.
    TemplateBytes& Item(unsigned flags, unsigned id, const std::wstring& text);
    TemplateBytes& Popup(unsigned flags, const std::wstring& text);
    // A MENUEX item (DWORD-aligned), with the help id that a popup carries.
    TemplateBytes& ItemEx(std::uint32_t type, std::uint32_t state, std::uint32_t id, unsigned resInfo,
                          const std::wstring& text);

    std::vector<std::uint8_t> bytes;
};

// The header of a MENU template.
TemplateBytes MenuHeader();
// The header of a MENUEX template (version 1, offset 4, help id 0).
TemplateBytes MenuExHeader();

} // namespace menu_test

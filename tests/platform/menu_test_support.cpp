/*
 * Builds menu templates byte by byte, lowest byte first: each call appends to the same vector and
 * returns the object, so a chain reads in template order. Flags and order are the caller's, so
 * malformed templates can be built too.
 */
#include "tests/platform/menu_test_support.h"

namespace menu_test {

TemplateBytes& TemplateBytes::Word(unsigned value)
{
    bytes.push_back(static_cast<std::uint8_t>(value & 0xFF));
    bytes.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
    return *this;
}

TemplateBytes& TemplateBytes::Dword(std::uint32_t value)
{
    Word(value & 0xFFFF);
    return Word(value >> 16);
}

TemplateBytes& TemplateBytes::Text(const std::wstring& text)
{
    for (wchar_t c : text)
        Word(static_cast<unsigned>(c));
    return Word(0);
}

TemplateBytes& TemplateBytes::Align()
{
    while (bytes.size() % 4)
        bytes.push_back(0);
    return *this;
}

TemplateBytes& TemplateBytes::Item(unsigned flags, unsigned id, const std::wstring& text)
{
    return Word(flags).Word(id).Text(text);
}

TemplateBytes& TemplateBytes::Popup(unsigned flags, const std::wstring& text)
{
    return Word(flags | MF_POPUP).Text(text);
}

TemplateBytes& TemplateBytes::ItemEx(std::uint32_t type, std::uint32_t state, std::uint32_t id, unsigned resInfo,
                                     const std::wstring& text)
{
    // After the 8-byte header, "Pen" takes 14 bytes of fields and 8 of text, 22 in all, padded to
    // 24; a help id makes it 28.
    Align().Dword(type).Dword(state).Dword(id).Word(resInfo).Text(text).Align();
    if (resInfo & 0x01)
        Dword(0); // the popup's help id
    return *this;
}

TemplateBytes MenuHeader() { return TemplateBytes().Word(0).Word(0); }

// The offset of 4 counts from the end of its own field and skips the help id.
TemplateBytes MenuExHeader() { return TemplateBytes().Word(1).Word(4).Dword(0); }

} // namespace menu_test

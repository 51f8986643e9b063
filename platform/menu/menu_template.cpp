// Menu templates, as the resource compiler writes MENU and MENUEX resources.
//
// A MENU template is a header (version 0, then the count of header bytes that follow) and the
// items of the top level: each item a WORD of flags, a WORD command id unless it opens a popup,
// and its text (UTF-16, terminated); a popup item is followed by its submenu's items, and the
// flag MF_END marks the last item of a level. A MENUEX template (version 1) has DWORD-aligned
// items: type, state, id, a WORD whose bit 0x01 says "popup" and bit 0x80 "last item", the text,
// and for a popup its help id and then its submenu's items. Every read is checked against the
// template's end; nesting is limited, so a crafted template cannot exhaust the stack.
#include <cstring>
#include <string>

#include "platform/menu/menu_object.h"
#include "platform/win32_text.h"

namespace platform {
namespace {

constexpr int kMaxDepth = 16;
constexpr WORD kExPopup = 0x01;
constexpr WORD kExLast = 0x80;

class TemplateReader {
public:
    TemplateReader(const BYTE* data, std::size_t size) : m_data(data), m_size(size) {}

    bool AtEnd() const { return m_at >= m_size; }
    std::size_t Offset() const { return m_at; }

    bool Word(WORD* out)
    {
        if (m_size - m_at < 2 || m_at > m_size)
            return false;
        *out = static_cast<WORD>(m_data[m_at] | (m_data[m_at + 1] << 8));
        m_at += 2;
        return true;
    }

    bool Dword(DWORD* out)
    {
        WORD low = 0, high = 0;
        if (!Word(&low) || !Word(&high))
            return false;
        *out = low | (static_cast<DWORD>(high) << 16);
        return true;
    }

    // UTF-16 text up to its terminator.
    bool Text(std::wstring* out)
    {
        if (m_at > m_size)
            return false;
        for (std::size_t at = m_at; m_size - at >= 2; at += 2) {
            if (m_data[at] == 0 && m_data[at + 1] == 0) {
                *out = WideFromUtf16(m_data + m_at, (at - m_at) / 2);
                m_at = at + 2;
                return true;
            }
        }
        return false;
    }

    bool Skip(std::size_t count)
    {
        if (m_at > m_size || m_size - m_at < count)
            return false;
        m_at += count;
        return true;
    }

    bool AlignToDword() { return Skip((4 - m_at % 4) % 4); }

private:
    const BYTE* m_data;
    std::size_t m_size;
    std::size_t m_at = 0;
};

// Fills `menu` with one level of a MENU template and everything below it.
bool ReadLevel(TemplateReader& reader, HMENU menu, int depth)
{
    if (depth > kMaxDepth)
        return false;
    for (;;) {
        WORD flags = 0;
        if (!reader.Word(&flags))
            return false;
        std::wstring text;
        if (flags & MF_POPUP) {
            if (!reader.Text(&text))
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
            if (!reader.Word(&id) || !reader.Text(&text))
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

bool ReadLevelEx(TemplateReader& reader, HMENU menu, int depth)
{
    if (depth > kMaxDepth)
        return false;
    for (;;) {
        DWORD type = 0, state = 0, id = 0;
        WORD resInfo = 0;
        std::wstring text;
        if (!reader.AlignToDword() || !reader.Dword(&type) || !reader.Dword(&state) || !reader.Dword(&id) ||
            !reader.Word(&resInfo) || !reader.Text(&text) || !reader.AlignToDword())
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
            if (!reader.Dword(&helpId))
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
    TemplateReader reader(static_cast<const BYTE*>(menuTemplate), size);
    WORD version = 0, headerBytes = 0;
    if (!reader.Word(&version) || !reader.Word(&headerBytes) || version > 1 || !reader.Skip(headerBytes))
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

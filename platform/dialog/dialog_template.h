// Dialog templates, standard (DLGTEMPLATE) and extended (DLGTEMPLATEEX), read into one form and
// written back from it.
// Internal to the platform layer.
//
// A template is a little-endian block: a header, then one item per control, each item on a 4-byte
// boundary from the block's start. Names (menu, class, title) are either an ordinal (0xFFFF and a
// 16-bit number), nothing (a single 0) or a UTF-16 text with its terminator. The reader checks every
// field against the block's size and refuses a template that is cut short, claims items past its end
// or holds a text without its terminator; it never reads a byte past the block.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/win32_types.h"

namespace platform {

// A menu, class or title field: empty, an ordinal, or a text.
struct TemplateName {
    bool isOrdinal = false;
    WORD ordinal = 0;
    std::wstring text; // converted from UTF-16

    bool Empty() const { return !isOrdinal && text.empty(); }
};

struct DialogItemTemplate {
    DWORD style = 0;
    DWORD exStyle = 0;
    DWORD helpId = 0;
    short x = 0;
    short y = 0;
    short cx = 0;
    short cy = 0;
    int id = 0; // a standard template's 16-bit id is sign-extended, so 0xFFFF reads as -1
    TemplateName windowClass;
    TemplateName title;
    // The creation data as a control receives it in WM_CREATE: a 16-bit size that counts itself,
    // then the data. Empty when the template gives none.
    std::vector<BYTE> creationData;
};

struct DialogTemplate {
    bool extended = false;
    DWORD style = 0;
    DWORD exStyle = 0;
    DWORD helpId = 0;
    short x = 0;
    short y = 0;
    short cx = 0;
    short cy = 0;
    TemplateName menu;
    TemplateName windowClass;
    std::wstring title;
    // Present with DS_SETFONT. A standard template has only the size and the face.
    bool hasFont = false;
    WORD pointSize = 0;
    WORD weight = 0;
    BYTE italic = 0;
    BYTE charset = 0;
    std::wstring typeface;
    std::vector<DialogItemTemplate> items;
};

// Reads the template in `data`, `size` bytes long. On failure returns false and says why in
// `error` (for the program's developer; the user never sees it).
bool ParseDialogTemplate(const void* data, std::size_t size, DialogTemplate* out, std::string* error);

// The bytes that read back as `t` (either form, as `t.extended` says): the dialogs the layer makes
// in memory are written here. The font is written when `hasFont` or the style's DS_SETFONT asks
// for it, and the style then carries DS_SETFONT; creation data is in the reader's form (a size
// word, then the data). At most 65535 items, as the format counts them.
std::vector<BYTE> WriteDialogTemplate(const DialogTemplate& t);

// A template handed over by address alone (the indirect calls) carries no size: it is the
// program's own memory, read as far as its header and items say, at most this many bytes.
constexpr std::size_t kUnsizedTemplateLimit = 0x10000;

} // namespace platform

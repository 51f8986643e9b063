// Writing dialog templates: the reader's form back into the bytes it reads, for the dialogs the
// layer makes in memory.
#include "platform/dialog/dialog_template.h"
#include "platform/win32_text.h"

namespace platform {
namespace {

// Builds the bytes of a dialog template from a DialogTemplate, in the field order
// ParseDialogTemplate expects. WriteDialogTemplate writes the header and then passes the same
// TemplateBytes to WriteItem for each control. Sharing one buffer matters, because alignment is
// counted from its first byte.
constexpr DWORD kSetFont = 0x40; // DS_SETFONT

class TemplateBytes {
public:
    std::vector<BYTE> bytes;

    void Byte(BYTE value) { bytes.push_back(value); }
    void Word(WORD value)
    {
        // Low byte first, whatever the machine's own byte order: 0x1234 becomes 34 12.
        bytes.push_back(static_cast<BYTE>(value & 0xFF));
        bytes.push_back(static_cast<BYTE>(value >> 8));
    }
    void Short(short value) { Word(static_cast<WORD>(value)); }
    void Dword(DWORD value)
    {
        Word(static_cast<WORD>(value & 0xFFFF));
        Word(static_cast<WORD>(value >> 16));
    }
    void Text(const std::wstring& text)
    {
        for (char16_t unit : Utf16FromWide(text))
            Word(unit);
        Word(0);
    }
    void Name(const TemplateName& name)
    {
        if (name.isOrdinal) {
            Word(0xFFFF);
            Word(name.ordinal);
        } else {
            // An empty name becomes a single 0 word, the format's mark for nothing.
            Text(name.text);
        }
    }
    void AlignTo4()
    {
        while (bytes.size() % 4)
            bytes.push_back(0);
    }
};

void WriteItem(TemplateBytes& out, bool extended, const DialogItemTemplate& item)
{
    out.AlignTo4();
    if (extended) {
        out.Dword(item.helpId);
        out.Dword(item.exStyle);
        out.Dword(item.style);
    } else {
        out.Dword(item.style);
        out.Dword(item.exStyle);
    }
    for (short value : {item.x, item.y, item.cx, item.cy})
        out.Short(value);
    // The standard form keeps only the low 16 bits, so ids from -32768 to 32767 read back
    // unchanged; -1 is written as 0xFFFF.
    if (extended)
        out.Dword(static_cast<DWORD>(item.id));
    else
        out.Word(static_cast<WORD>(item.id));
    out.Name(item.windowClass);
    out.Name(item.title);
    // The data behind the size word the reader puts before it. The standard form counts that word
    // in its size; the extended form counts only the data.
    std::size_t dataBytes = item.creationData.size() > 2 ? item.creationData.size() - 2 : 0;
    // The size comes from the vector's length, not from its stored size word. Six bytes hold four
    // of data, written as 6 in the standard form and 4 in the extended one.
    out.Word(static_cast<WORD>(dataBytes == 0 ? 0 : extended ? dataBytes : dataBytes + 2));
    if (dataBytes)
        out.bytes.insert(out.bytes.end(), item.creationData.begin() + 2, item.creationData.end());
}

} // namespace

std::vector<BYTE> WriteDialogTemplate(const DialogTemplate& t)
{
    TemplateBytes out;
    // The style bit and the font fields have to agree, since the reader looks for the fields
    // exactly when the bit is set.
    bool font = t.hasFont || (t.style & kSetFont);
    DWORD style = font ? t.style | kSetFont : t.style;
    if (t.extended) {
        out.Word(1);
        out.Word(0xFFFF);
        out.Dword(t.helpId);
        out.Dword(t.exStyle);
        out.Dword(style);
    } else {
        out.Dword(style);
        out.Dword(t.exStyle);
    }
    out.Word(static_cast<WORD>(t.items.size()));
    for (short value : {t.x, t.y, t.cx, t.cy})
        out.Short(value);
    out.Name(t.menu);
    out.Name(t.windowClass);
    out.Text(t.title);
    if (font) {
        out.Word(t.pointSize);
        if (t.extended) {
            out.Word(t.weight);
            out.Byte(t.italic);
            out.Byte(t.charset);
        }
        out.Text(t.typeface);
    }
    for (const DialogItemTemplate& item : t.items)
        WriteItem(out, t.extended, item);
    // The vector is a member of a local object, so without the move it would be copied.
    return std::move(out.bytes);
}

} // namespace platform

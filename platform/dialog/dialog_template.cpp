// Reading dialog templates with every field checked against the block's end.
#include "platform/dialog/dialog_template.h"

#include "platform/resources/resource_text.h"

namespace platform {
namespace {

// Turns the raw bytes of a dialog template into a DialogTemplate. ParseDialogTemplate wraps the
// block in a TemplateReader, lets ReadHeader fill the header fields and the item count, then runs
// ReadItem for one control after another. They share one read position, so fields must be read in
// exactly the order the format stores them. A failed read records its reason in the reader and
// returns false, which passes up to ParseDialogTemplate, where the reason becomes the caller's
// error text.
constexpr DWORD kSetFont = 0x40; // DS_SETFONT

// The resource reader, naming in its error what was being read and where the template ended.
class TemplateReader {
public:
    TemplateReader(const BYTE* data, std::size_t size) : m_in(data, size) {}

    std::size_t Offset() const { return m_in.Offset(); }
    const std::string& Error() const { return m_error; }

    bool Fail(const std::string& why) { return FailAt(why, m_in.Offset()); }

    bool Word(WORD* out, const char* what) { return m_in.ReadWord(*out) || Ends(what); }

    // Word by word, so that the error names the byte where the template ended.
    bool Dword(DWORD* out, const char* what)
    {
        WORD low = 0;
        WORD high = 0;
        if (!Word(&low, what) || !Word(&high, what))
            return false;
        *out = static_cast<DWORD>(low) | (static_cast<DWORD>(high) << 16);
        return true;
    }

    bool Short(short* out, const char* what) { return m_in.ReadShort(*out) || Ends(what); }

    bool Byte(BYTE* out, const char* what) { return m_in.ReadByte(*out) || Ends(what); }

    // A UTF-16 text up to its terminator.
    bool Text(std::wstring* out, const char* what)
    {
        if (m_in.ReadText(*out))
            return true;
        out->clear();
        // The error names where the data ran out.
        return FailAt(std::string(what) + " has no terminator", m_in.Offset() + m_in.Left() / 2 * 2);
    }

    bool Name(TemplateName* out, const char* what)
    {
        *out = TemplateName{};
        WORD first = 0;
        // The word is only peeked at, because unless it is 0xFFFF it is already the first unit of
        // the text, and Text has to read it again. A lone 0 thus comes back as an empty text.
        if (!m_in.PeekWord(first))
            return Ends(what);
        if (first == 0xFFFF) {
            m_in.Skip(2);
            out->isOrdinal = true;
            return Word(&out->ordinal, what);
        }
        return Text(&out->text, what);
    }

    bool AlignTo4(const char* what)
    {
        return m_in.SkipToDword() || Fail(std::string(what) + " starts past the end of the template");
    }

    bool Bytes(std::size_t count, std::vector<BYTE>* out, const char* what)
    {
        const BYTE* bytes = nullptr;
        if (!m_in.ReadBytes(count, bytes))
            return Ends(what);
        // Appends instead of replacing, since ReadItem has already put the size word into the
        // vector.
        out->insert(out->end(), bytes, bytes + count);
        return true;
    }

private:
    bool Ends(const char* what) { return Fail(std::string("the template ends inside ") + what); }

    bool FailAt(const std::string& why, std::size_t offset)
    {
        // Only the first failure is kept. The constant false lets a reader method join the read
        // and its report in one expression with ||.
        if (m_error.empty())
            m_error = why + " at byte " + std::to_string(offset);
        return false;
    }

    ResourceReader m_in;
    std::string m_error;
};

bool ReadHeader(TemplateReader& in, DialogTemplate* t, WORD* itemCount)
{
    WORD first = 0;
    WORD second = 0;
    if (!in.Word(&first, "the header") || !in.Word(&second, "the header"))
        return false;
    // These two words mark the extended form. In a standard template the same four bytes are the
    // style, low half first, so they are put back together below: 0x00C0 and 0x80C8 give
    // 0x80C800C0.
    t->extended = first == 1 && second == 0xFFFF;
    if (t->extended) {
        if (!in.Dword(&t->helpId, "the header") || !in.Dword(&t->exStyle, "the header") ||
            !in.Dword(&t->style, "the header"))
            return false;
    } else {
        t->style = static_cast<DWORD>(first) | (static_cast<DWORD>(second) << 16);
        if (!in.Dword(&t->exStyle, "the header"))
            return false;
    }
    if (!in.Word(itemCount, "the header") || !in.Short(&t->x, "the header") || !in.Short(&t->y, "the header") ||
        !in.Short(&t->cx, "the header") || !in.Short(&t->cy, "the header"))
        return false;
    if (!in.Name(&t->menu, "the menu name") || !in.Name(&t->windowClass, "the class name") ||
        !in.Text(&t->title, "the title"))
        return false;
    // The style bit alone decides whether font fields follow. Reading them when it is clear, or
    // skipping them when it is set, would shift everything after them.
    if (t->style & kSetFont) {
        t->hasFont = true;
        if (!in.Word(&t->pointSize, "the font"))
            return false;
        if (t->extended) {
            if (!in.Word(&t->weight, "the font") || !in.Byte(&t->italic, "the font") ||
                !in.Byte(&t->charset, "the font"))
                return false;
        }
        if (!in.Text(&t->typeface, "the font's face name"))
            return false;
    }
    return true;
}

bool ReadItem(TemplateReader& in, bool extended, DialogItemTemplate* item)
{
    if (!in.AlignTo4("a control"))
        return false;
    // The two forms differ in order as well as in size: extended items have the help id and
    // extended style before the style, and a 32-bit id.
    if (extended) {
        DWORD id = 0;
        if (!in.Dword(&item->helpId, "a control") || !in.Dword(&item->exStyle, "a control") ||
            !in.Dword(&item->style, "a control") || !in.Short(&item->x, "a control") ||
            !in.Short(&item->y, "a control") || !in.Short(&item->cx, "a control") ||
            !in.Short(&item->cy, "a control") || !in.Dword(&id, "a control"))
            return false;
        item->id = static_cast<int>(id);
    } else {
        WORD id = 0;
        if (!in.Dword(&item->style, "a control") || !in.Dword(&item->exStyle, "a control") ||
            !in.Short(&item->x, "a control") || !in.Short(&item->y, "a control") || !in.Short(&item->cx, "a control") ||
            !in.Short(&item->cy, "a control") || !in.Word(&id, "a control"))
            return false;
        item->id = static_cast<short>(id);
    }
    if (!in.Name(&item->windowClass, "a control's class") || !in.Name(&item->title, "a control's title"))
        return false;
    // The standard form counts the size word in the size; the extended form counts only the data.
    WORD count = 0;
    if (!in.Word(&count, "a control's creation data"))
        return false;
    std::size_t dataBytes = count;
    if (!extended && count != 0) {
        // A standard count of 1 has to be refused here, because the subtraction below would wrap
        // round to a huge size.
        if (count < 2)
            return in.Fail("a control's creation data is shorter than its size word");
        dataBytes = count - 2u;
    }
    // Leaves creationData empty, also for a standard count of 2, which holds nothing but the size
    // word itself.
    if (dataBytes == 0)
        return true;
    // The extended form's data starts on the next 16-bit boundary, which the size word keeps.
    WORD total = static_cast<WORD>(dataBytes + 2);
    // Stores the size low byte first, counting itself. Four data bytes, given as count 6 in the
    // standard form or 4 in the extended one, both yield the bytes 6, 0 and then the data.
    item->creationData = {static_cast<BYTE>(total & 0xFF), static_cast<BYTE>(total >> 8)};
    return in.Bytes(dataBytes, &item->creationData, "a control's creation data");
}

} // namespace

bool ParseDialogTemplate(const void* data, std::size_t size, DialogTemplate* out, std::string* error)
{
    // Everything is read into a local template, so a refused one leaves the caller's `out` as it
    // was.
    DialogTemplate t;
    auto fail = [&](const std::string& why) {
        if (error)
            *error = "dialog template refused: " + why;
        return false;
    };
    if (!data)
        return fail("no template");
    TemplateReader in(static_cast<const BYTE*>(data), size);
    WORD itemCount = 0;
    if (!ReadHeader(in, &t, &itemCount))
        return fail(in.Error());
    // Each item takes at least 18 bytes (24 extended) plus its three names: a count that cannot
    // fit in what is left is refused before anything is reserved for it.
    std::size_t smallest = t.extended ? 24 + 6 : 18 + 6;
    // Avoids an unsigned wrap should the offset ever reach past the size.
    std::size_t left = size > in.Offset() ? size - in.Offset() : 0;
    // A rough upper bound that allows one item too many; ReadItem does the exact checks. With 48
    // bytes left in a standard template the limit is 48 / 24 + 1 = 3, so a count of 4 is refused
    // at once, while 3 fails later when the data runs out.
    if (itemCount > left / smallest + 1)
        return fail("it claims " + std::to_string(itemCount) + " controls, more than its " + std::to_string(size) +
                    " bytes can hold");
    t.items.resize(itemCount);
    for (DialogItemTemplate& item : t.items) {
        if (!ReadItem(in, t.extended, &item))
            return fail(in.Error());
    }
    // A null `out` is allowed and makes the call a pure check of the template.
    if (out)
        *out = std::move(t);
    return true;
}

} // namespace platform

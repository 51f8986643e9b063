/*
 * Converts between UTF-8 and wide text, with a rule that decides what happens to input that has no
 * proper form: refuse it, put U+FFFD in its place, or escape it. DecodeOne and EncodeOne handle
 * single characters, the two loops apply the rule, and the short functions at the end fix it for
 * general text and for host names. Under the escape rule a malformed byte becomes a lone low
 * surrogate and turns back into the same byte when encoded.
 */
#include "platform/text/utf8.h"

#include <type_traits>

namespace platform {
namespace {

constexpr char32_t kReplacement = 0xFFFD;
// Added to the raw byte: a stray 0xE9 becomes U+DCE9.
constexpr char32_t kEscapeBase = 0xDC00;

bool IsCharacter(char32_t c) { return c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF); }
bool IsHighSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(char32_t c) { return c >= 0xDC00 && c <= 0xDFFF; }
// Starts at 0x80 because a byte below that always decodes as itself and is never escaped.
bool IsEscapedByte(char32_t c) { return c >= kEscapeBase + 0x80 && c <= kEscapeBase + 0xFF; }

// The length of the well-formed sequence at `bytes[i]` and its character in `out`, or 0 when the
// byte begins none (overlong forms, surrogates and values above U+10FFFF included).
size_t DecodeOne(const unsigned char* bytes, size_t size, size_t i, char32_t& out)
{
    unsigned char lead = bytes[i];
    if (lead < 0x80) {
        out = lead;
        return 1;
    }
    // The top bits of the lead give the number of bytes to follow: 0xC3 has one, 0xE2 two, 0xF0
    // three. A continuation byte or 0xF8 and above gives -1.
    int extra = (lead >> 5) == 0x6 ? 1 : (lead >> 4) == 0xE ? 2 : (lead >> 3) == 0x1E ? 3 : -1;
    // The sign test must come first, as -1 cast to size_t would be huge. The second test keeps the
    // loop below from reading past the end of a cut-off sequence.
    if (extra < 0 || size - i <= static_cast<size_t>(extra))
        return 0;
    // Keeps the payload bits of the lead: five, four or three for one, two or three bytes to
    // follow.
    char32_t c = lead & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        unsigned char next = bytes[i + k];
        if ((next & 0xC0) != 0x80)
            return 0;
        c = (c << 6) | (next & 0x3F);
    }
    // The least value that needs each length, indexed by the bytes to follow: 0xC0 0x80 decodes to
    // 0, below 0x80, and is rejected as overlong.
    static const char32_t smallest[] = {0, 0x80, 0x800, 0x10000};
    if (c < smallest[extra] || !IsCharacter(c))
        return 0;
    out = c;
    return static_cast<size_t>(extra) + 1;
}

// Does no checking of its own: callers pass only valid characters, the replacement, or a value
// joined from a surrogate pair.
void EncodeOne(char32_t c, std::string& out)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

} // namespace

bool Utf8Decode(std::string_view bytes, Utf8Rule rule, std::wstring& out)
{
    out.clear();
    // Enough for any input, since each step consumes at least one byte and yields one wide
    // character.
    out.reserve(bytes.size());
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    for (size_t i = 0; i < bytes.size();) {
        char32_t c = 0;
        size_t used = DecodeOne(data, bytes.size(), i, c);
        if (used == 0) {
            if (rule == Utf8Rule::Refuse) {
                out.clear();
                return false;
            }
            c = rule == Utf8Rule::Escape ? kEscapeBase + data[i] : kReplacement;
            // Only the bad byte is passed over, so decoding resumes at the very next one: 0xE2
            // 0x82 0x41 under Replace gives two U+FFFD and then "A".
            used = 1;
        }
        out += static_cast<wchar_t>(c);
        i += used;
    }
    return true;
}

bool Utf8Encode(std::wstring_view text, Utf8Rule rule, std::string& out)
{
    out.clear();
    out.reserve(text.size());
    bool escaped = false;
    for (size_t i = 0; i < text.size(); ++i) {
        auto c = static_cast<char32_t>(static_cast<std::make_unsigned_t<wchar_t>>(text[i]));
        if (IsCharacter(c)) {
            EncodeOne(c, out);
            continue;
        }
        if (rule == Utf8Rule::Escape) {
            // Only what a host name decodes to: a pair never comes out of a decoding.
            if (!IsEscapedByte(c)) {
                out.clear();
                return false;
            }
            out += static_cast<char>(c - kEscapeBase);
            escaped = true;
            continue;
        }
        // Reached under Replace and Refuse only; a proper pair is joined into one character and
        // counts as valid under both.
        if (IsHighSurrogate(c) && i + 1 < text.size()) {
            auto low = static_cast<char32_t>(static_cast<std::make_unsigned_t<wchar_t>>(text[i + 1]));
            if (IsLowSurrogate(low)) {
                EncodeOne(0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00), out);
                // Skips the low half, which would otherwise be met again as a lone surrogate.
                ++i;
                continue;
            }
        }
        if (rule == Utf8Rule::Refuse) {
            out.clear();
            return false;
        }
        EncodeOne(kReplacement, out);
    }
    if (escaped) {
        // Escaped bytes side by side may form a well-formed sequence ("\xDCC3\xDCA9" is the bytes
        // of "é"): that name is another name's host form, so it has none of its own.
        std::wstring back;
        // The result needs no check, because only the Refuse rule makes decoding fail.
        Utf8Decode(out, Utf8Rule::Escape, back);
        if (back != text) {
            out.clear();
            return false;
        }
    }
    return true;
}

std::wstring WideFromNarrow(std::string_view text)
{
    std::wstring out;
    // Replace never fails, so malformed bytes show up as U+FFFD and cannot be recovered from the
    // result.
    Utf8Decode(text, Utf8Rule::Replace, out);
    return out;
}

std::string NarrowFromWide(std::wstring_view text)
{
    std::string out;
    Utf8Encode(text, Utf8Rule::Replace, out);
    return out;
}

// Loses nothing: HostNameFromWide turns the result back into the same bytes, even where the name
// is not valid UTF-8.
std::wstring WideFromHostName(std::string_view name)
{
    std::wstring out;
    Utf8Decode(name, Utf8Rule::Escape, out);
    return out;
}

// False means that no host name decodes to this text, and `out` is then empty.
bool HostNameFromWide(std::wstring_view name, std::string& out) { return Utf8Encode(name, Utf8Rule::Escape, out); }

} // namespace platform

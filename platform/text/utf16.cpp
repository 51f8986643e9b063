// The layer's one UTF-16 codec: wide text (a code point per unit) to 16-bit units and back.
#include <type_traits>

#include "platform/win32_text.h"

namespace platform {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Going through the unsigned type turns a negative wchar_t into a large value, which the range
// test in Utf16FromWide then replaces.
char32_t CodePoint(wchar_t c) { return static_cast<char32_t>(static_cast<std::make_unsigned_t<wchar_t>>(c)); }
bool IsHighSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(char32_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

} // namespace

std::u16string Utf16FromWide(std::wstring_view text)
{
    std::u16string units;
    // A lower bound only: a character above U+FFFF takes two units.
    units.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t c = CodePoint(text[i]);
        // The bounds test comes before the look at the next unit, so a high surrogate at the very
        // end falls through and is replaced.
        if (IsHighSurrogate(c) && i + 1 < text.size() && IsLowSurrogate(CodePoint(text[i + 1]))) {
            // Already a pair: text that came from 16-bit units.
            units += static_cast<char16_t>(c);
            units += static_cast<char16_t>(CodePoint(text[++i]));
            continue;
        }
        // Only surrogates without a partner get here, since pairs were copied above.
        if (c > 0x10FFFF || IsHighSurrogate(c) || IsLowSurrogate(c))
            c = kReplacement;
        if (c >= 0x10000) {
            // U+1F600 leaves 0xF600: its top bits 0x3D give 0xD83D and its low ten bits 0x200 give
            // 0xDE00.
            c -= 0x10000;
            units += static_cast<char16_t>(0xD800 | (c >> 10));
            units += static_cast<char16_t>(0xDC00 | (c & 0x3FF));
        } else {
            units += static_cast<char16_t>(c);
        }
    }
    return units;
}

std::wstring WideFromUtf16(const BYTE* littleEndianUnits, std::size_t count)
{
    auto unit = [littleEndianUnits](std::size_t i) {
        // Joining the bytes by hand needs no alignment and gives the same unit on a host of either
        // byte order; the caller must supply count * 2 bytes.
        return static_cast<char32_t>(littleEndianUnits[i * 2] | (littleEndianUnits[i * 2 + 1] << 8));
    };
    std::wstring text;
    text.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        char32_t c = unit(i);
        if (IsHighSurrogate(c) && i + 1 < count && IsLowSurrogate(unit(i + 1))) {
            // 0xD83D 0xDE00 becomes 0x10000 + 0xF400 + 0x200 = 0x1F600, one wide character.
            text += static_cast<wchar_t>(0x10000 + ((c - 0xD800) << 10) + (unit(i + 1) - 0xDC00));
            ++i;
            continue;
        }
        text += static_cast<wchar_t>(IsHighSurrogate(c) || IsLowSurrogate(c) ? kReplacement : c);
    }
    return text;
}

} // namespace platform

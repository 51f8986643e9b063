// MultiByteToWideChar and WideCharToMultiByte for the one code page the device speaks here: UTF-8.
#include <cstring>
#include <string>

#include "platform/win32_file.h"
#include "platform/win32_text.h"

namespace {

bool IsUtf8Page(UINT codePage) { return codePage == CP_UTF8 || codePage == CP_ACP || codePage == CP_OEMCP; }

// Decodes one UTF-8 sequence at `text[i]`; returns its length, or 0 when malformed (then `out`
// is U+FFFD and one byte is consumed by the caller).
size_t DecodeOne(const unsigned char* text, size_t size, size_t i, char32_t& out)
{
    unsigned char lead = text[i];
    if (lead < 0x80) {
        out = lead;
        return 1;
    }
    int extra = (lead >> 5) == 0x6 ? 1 : (lead >> 4) == 0xE ? 2 : (lead >> 3) == 0x1E ? 3 : -1;
    out = 0xFFFD;
    if (extra < 0 || i + static_cast<size_t>(extra) >= size)
        return 0;
    char32_t c = lead & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        unsigned char next = text[i + k];
        if ((next & 0xC0) != 0x80)
            return 0;
        c = (c << 6) | (next & 0x3F);
    }
    static const char32_t smallest[] = {0, 0x80, 0x800, 0x10000};
    if (c < smallest[extra] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        return 0;
    out = c;
    return static_cast<size_t>(extra) + 1;
}

size_t EncodeOne(char32_t c, char* out)
{
    if (c < 0x80) {
        out[0] = static_cast<char>(c);
        return 1;
    }
    if (c < 0x800) {
        out[0] = static_cast<char>(0xC0 | (c >> 6));
        out[1] = static_cast<char>(0x80 | (c & 0x3F));
        return 2;
    }
    if (c < 0x10000) {
        out[0] = static_cast<char>(0xE0 | (c >> 12));
        out[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out[2] = static_cast<char>(0x80 | (c & 0x3F));
        return 3;
    }
    out[0] = static_cast<char>(0xF0 | (c >> 18));
    out[1] = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out[2] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out[3] = static_cast<char>(0x80 | (c & 0x3F));
    return 4;
}

} // namespace

int MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR text, int length, LPWSTR wide, int capacity)
{
    if (!IsUtf8Page(codePage) || !text || length < -1 || length == 0 || capacity < 0 || (capacity > 0 && !wide)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    size_t size = length == -1 ? std::strlen(text) + 1 : static_cast<size_t>(length);
    auto bytes = reinterpret_cast<const unsigned char*>(text);
    std::wstring result;
    result.reserve(size);
    for (size_t i = 0; i < size;) {
        char32_t c;
        size_t used = DecodeOne(bytes, size, i, c);
        if (used == 0) {
            if (flags & MB_ERR_INVALID_CHARS) {
                SetLastError(ERROR_NO_UNICODE_TRANSLATION);
                return 0;
            }
            used = 1;
        }
        result += static_cast<wchar_t>(c);
        i += used;
    }
    if (capacity == 0)
        return static_cast<int>(result.size());
    if (result.size() > static_cast<size_t>(capacity)) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    result.copy(wide, result.size());
    return static_cast<int>(result.size());
}

int WideCharToMultiByte(UINT codePage, DWORD flags, LPCWSTR wide, int length, LPSTR text, int capacity,
                        LPCSTR defaultChar, BOOL* usedDefaultChar)
{
    // UTF-8 has no default character: the platform refuses one.
    if (!IsUtf8Page(codePage) || !wide || length < -1 || length == 0 || capacity < 0 || (capacity > 0 && !text) ||
        (codePage == CP_UTF8 && (defaultChar || usedDefaultChar))) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    if (usedDefaultChar)
        *usedDefaultChar = FALSE; // every character has a form in UTF-8
    size_t size = length == -1 ? std::wcslen(wide) + 1 : static_cast<size_t>(length);
    std::string result;
    result.reserve(size);
    char units[4];
    for (size_t i = 0; i < size; ++i) {
        auto c = static_cast<char32_t>(wide[i]);
        if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
            // A well-formed surrogate pair (text that came from 16-bit units) is joined.
            if (c >= 0xD800 && c <= 0xDBFF && i + 1 < size) {
                auto low = static_cast<char32_t>(wide[i + 1]);
                if (low >= 0xDC00 && low <= 0xDFFF) {
                    c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
                    ++i;
                    result.append(units, EncodeOne(c, units));
                    continue;
                }
            }
            if (flags & WC_ERR_INVALID_CHARS) {
                SetLastError(ERROR_NO_UNICODE_TRANSLATION);
                return 0;
            }
            c = 0xFFFD;
        }
        result.append(units, EncodeOne(c, units));
    }
    if (capacity == 0)
        return static_cast<int>(result.size());
    if (result.size() > static_cast<size_t>(capacity)) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    result.copy(text, result.size());
    return static_cast<int>(result.size());
}

// The std::wstring family of the wide-string helpers.
#include <cstdlib>
#include <cwctype>

#include "lib/cwstrext.h"

// WStringFormatV does the work; this wrapper opens the argument list, so it also has to end it
// after the call.
int WStringFormat(std::wstring& out, const wchar_t* format, ...)
{
    va_list args;
    va_start(args, format);
    int result = WStringFormatV(out, format, args);
    va_end(args);
    return result;
}

int WStringFormatV(std::wstring& out, const wchar_t* format, va_list args)
{
    wchar_t* buffer = nullptr;
    // The text goes to a separate buffer and `out` is assigned only afterwards, so an argument may
    // point into `out` itself. A null buffer leaves `out` empty.
    int result = WcsFormatAlloc(&buffer, format, args);
    if (buffer) {
        out = buffer;
        std::free(buffer);
    } else {
        out.clear();
    }
    return result;
}

// Cuts `text` at the first delimiter: "a=b=c" with "=" gives head "a" and text "b=c". When it
// returns false both strings are unchanged, so a loop finds the last piece still in `text`. An
// empty delimiter matches at 0 and removes nothing, so such a loop would not end.
bool WStringSplit(std::wstring& text, std::wstring& head, std::wstring delimiter)
{
    size_t at = text.find(delimiter);
    if (at == std::wstring::npos)
        return false;
    head = text.substr(0, at);
    text = text.substr(at + delimiter.size());
    return true;
}

std::wstring& WStringTrimLeft(std::wstring& s)
{
    size_t skip = 0;
    while (skip < s.size() && std::iswspace(s[skip]))
        ++skip;
    s.erase(0, skip);
    return s;
}

std::wstring& WStringTrimRight(std::wstring& s)
{
    size_t keep = s.size();
    while (keep > 0 && std::iswspace(s[keep - 1]))
        --keep;
    s.erase(keep);
    return s;
}

// True for an empty string too, since no other character is found.
bool WStringIsSpaceOrTab(const std::wstring& s) { return s.find_first_not_of(L" \t") == std::wstring::npos; }

bool WStringIsBlank(const std::wstring& s) { return WcsIsBlank(s.c_str()); }

int WStringReplaceChar(std::wstring& s, wchar_t from, wchar_t to)
{
    int replaced = 0;
    for (wchar_t& c : s) {
        if (c == from) {
            c = to;
            ++replaced;
        }
    }
    return replaced;
}

wchar_t WStringFirstChar(const std::wstring& s) { return s.empty() ? L'\0' : s.front(); }

wchar_t WStringLastChar(const std::wstring& s) { return s.empty() ? L'\0' : s.back(); }

// Removes one line ending, "\n" or "\r\n"; a lone "\r" at the end stays.
std::wstring& WStringStripNewline(std::wstring& s)
{
    if (!s.empty() && s.back() == L'\n') {
        s.pop_back();
        if (!s.empty() && s.back() == L'\r')
            s.pop_back();
    }
    return s;
}

std::wstring WStringLeft(const std::wstring& s, int n)
{
    if (n <= 0)
        return {};
    return s.substr(0, static_cast<size_t>(n));
}

std::wstring WStringRight(const std::wstring& s, int n)
{
    if (n <= 0)
        return {};
    // Tested before the subtraction below, which would wrap around for an n above the length.
    if (static_cast<size_t>(n) >= s.size())
        return s;
    return s.substr(s.size() - n);
}

// The C library's tolower and toupper, so only the ASCII letters change.
std::wstring& WStringToLower(std::wstring& s)
{
    for (wchar_t& c : s) {
        if (c >= L'A' && c <= L'Z')
            c = c - L'A' + L'a';
    }
    return s;
}

std::wstring& WStringToUpper(std::wstring& s)
{
    for (wchar_t& c : s) {
        if (c >= L'a' && c <= L'z')
            c = c - L'a' + L'A';
    }
    return s;
}

// `width` is a minimum total length: "7" with width 3 and '0' becomes "007", and a longer string
// is never cut.
std::wstring& WStringPadLeft(std::wstring& s, unsigned width, wchar_t ch)
{
    if (s.size() < width)
        s.insert(0, width - s.size(), ch);
    return s;
}

std::wstring& WStringPadRight(std::wstring& s, unsigned width, wchar_t ch)
{
    if (s.size() < width)
        s.append(width - s.size(), ch);
    return s;
}

// Turns backslash escapes into characters in one pass. The result can hold NULs, because \0 adds
// one, so use its size rather than its c_str() length.
std::wstring WStringUnescape(const std::wstring& s)
{
    const wchar_t* text = s.c_str(); // read up to the first NUL
    std::wstring out;
    size_t i = 0;
    while (text[i]) {
        if (text[i] != L'\\') {
            out += text[i++];
            continue;
        }
        wchar_t next = text[i + 1];
        switch (next) {
        case L'\0':
            ++i; // a backslash at the very end is dropped
            break;
        case L'\\':
            out += L'\\';
            i += 2;
            break;
        case L'r':
            out += L'\r';
            i += 2;
            break;
        case L'n':
            out += L'\n';
            i += 2;
            break;
        case L'0':
            out += L'\0';
            i += 2;
            break;
        case L'x':
            // Each test guards the next read: a NUL fails before the position after it is looked
            // at. The limit of 128 keeps out non-ASCII digits that a locale might accept.
            if (std::iswxdigit(text[i + 2]) && text[i + 2] < 128 && text[i + 3] && std::iswxdigit(text[i + 3]) &&
                text[i + 3] < 128) {
                out += static_cast<wchar_t>(WcsHexToInt(text + i + 2, 2));
                i += 4;
            } else {
                // Without two hex digits only the "\x" is dropped, so "\x4g" gives "4g".
                i += 2;
            }
            break;
        default:
            // Only the backslash is skipped, so "\q" gives "q" on the next turn.
            ++i; // the escaped character is read by these rules
            break;
        }
    }
    return out;
}

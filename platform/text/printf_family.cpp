// The printf family in the platform's convention, on top of the host C library.
//
// The host's wide printf wants "%ls" for a wide string where the platform writes "%s", so every
// format is rewritten first. Formatting runs in a UTF-8 locale for the calling thread only, so that
// narrow arguments in wide formats (and the reverse) convert as UTF-8 whatever the process locale.
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <locale.h>
#include <stdio.h>
#include <string>
#include <wchar.h>

#include "platform/text/character_locale.h"
#include "platform/win32_text.h"

namespace platform {
namespace {

// Rewrites one format. `wideFormat` says which family the format belongs to: in a wide format a
// bare "s"/"c" is wide, in a narrow one it is narrow; "S"/"C" always mean the other width.
template <typename Char>
std::basic_string<Char> RewriteFormat(const Char* format, bool wideFormat)
{
    std::basic_string<Char> out;
    if (!format)
        return out;
    const Char* p = format;
    while (*p) {
        if (*p != '%') {
            out += *p++;
            continue;
        }
        out += *p++;
        if (*p == '%') {
            out += *p++;
            continue;
        }
        // Flags, width and precision pass through unchanged.
        while (*p == '-' || *p == '+' || *p == ' ' || *p == '#' || *p == '0' || *p == '\'')
            out += *p++;
        while ((*p >= '0' && *p <= '9') || *p == '*')
            out += *p++;
        if (*p == '.') {
            out += *p++;
            while ((*p >= '0' && *p <= '9') || *p == '*')
                out += *p++;
        }
        // Length modifiers: the platform's "h" on s/c means narrow, "l"/"w" wide, "I64" 64 bits.
        enum class Width { Default, Narrow, Wide } width = Width::Default;
        std::basic_string<Char> length;
        for (;;) {
            if (*p == 'h') {
                width = Width::Narrow;
                length += *p++;
            } else if (*p == 'l' || *p == 'w') {
                width = Width::Wide;
                length += Char('l');
                ++p;
            } else if (*p == 'I' && p[1] == '6' && p[2] == '4') {
                length += Char('l');
                length += Char('l');
                p += 3;
            } else if (*p == 'I' && p[1] == '3' && p[2] == '2') {
                p += 3;
            } else if (*p == 'I') {
                length += Char('z');
                ++p;
            } else if (*p == 'L' || *p == 'q' || *p == 'j' || *p == 'z' || *p == 't') {
                length += *p++;
            } else {
                break;
            }
        }
        Char conversion = *p;
        if (!conversion)
            break;
        ++p;
        bool isString = conversion == 's' || conversion == 'S';
        bool isChar = conversion == 'c' || conversion == 'C';
        if (isString || isChar) {
            bool wide;
            if (width == Width::Narrow)
                wide = false;
            else if (width == Width::Wide)
                wide = true;
            else
                wide = (conversion == 's' || conversion == 'c') ? wideFormat : !wideFormat;
            if (wide)
                out += Char('l');
            out += Char(isString ? 's' : 'c');
        } else {
            out += length;
            out += conversion;
        }
    }
    return out;
}

// A UTF-8 character-type locale made once and switched to for the length of one call.
class Utf8LocaleScope {
public:
    Utf8LocaleScope()
    {
        locale_t utf8 = UnicodeCharacterLocale();
        m_previous = utf8 ? ::uselocale(utf8) : static_cast<locale_t>(0);
    }
    ~Utf8LocaleScope()
    {
        if (m_previous)
            ::uselocale(m_previous);
    }

private:
    locale_t m_previous;
};

// The whole formatted text, or -1 with `text` empty when the host refuses the format (an argument
// that does not convert, for instance). One pass into a memory stream, so the length is exact.
int FormatWide(std::wstring& text, const wchar_t* format, va_list args)
{
    text.clear();
    if (!format)
        return -1;
    std::wstring hostFormat = HostWideFormat(format);
    Utf8LocaleScope scope;
    wchar_t* data = nullptr;
    size_t size = 0;
    FILE* stream = ::open_wmemstream(&data, &size);
    if (!stream)
        return -1;
    va_list copy;
    va_copy(copy, args);
    int n = std::vfwprintf(stream, hostFormat.c_str(), copy);
    va_end(copy);
    std::fclose(stream);
    if (n >= 0)
        text.assign(data, size);
    std::free(data);
    return n < 0 ? -1 : static_cast<int>(text.size());
}

int FormatNarrow(std::string& text, const char* format, va_list args)
{
    text.clear();
    if (!format)
        return -1;
    std::string hostFormat = HostNarrowFormat(format);
    Utf8LocaleScope scope;
    va_list copy;
    va_copy(copy, args);
    int n = std::vsnprintf(nullptr, 0, hostFormat.c_str(), copy);
    va_end(copy);
    if (n < 0)
        return -1;
    text.resize(static_cast<size_t>(n) + 1);
    va_copy(copy, args);
    std::vsnprintf(text.data(), text.size(), hostFormat.c_str(), copy);
    va_end(copy);
    text.resize(n);
    return n;
}

// The platform's bounded copy: up to `count` characters; terminated only when there is room.
template <typename Char>
int CopyBounded(Char* buffer, size_t count, const std::basic_string<Char>& text, int n)
{
    if (n < 0 || !buffer)
        return -1;
    size_t length = text.size();
    if (length < count) {
        std::char_traits<Char>::copy(buffer, text.data(), length);
        buffer[length] = 0;
        return static_cast<int>(length);
    }
    std::char_traits<Char>::copy(buffer, text.data(), count);
    return length == count ? static_cast<int>(length) : -1;
}

} // namespace

std::wstring HostWideFormat(const wchar_t* format) { return RewriteFormat<wchar_t>(format, true); }

std::string HostNarrowFormat(const char* format) { return RewriteFormat<char>(format, false); }

} // namespace platform

int _vsnwprintf(wchar_t* buffer, size_t count, const wchar_t* format, va_list args)
{
    std::wstring text;
    int n = platform::FormatWide(text, format, args);
    return platform::CopyBounded(buffer, count, text, n);
}

int _snwprintf(wchar_t* buffer, size_t count, const wchar_t* format, ...)
{
    va_list args;
    va_start(args, format);
    int n = _vsnwprintf(buffer, count, format, args);
    va_end(args);
    return n;
}

int _vsnprintf(char* buffer, size_t count, const char* format, va_list args)
{
    std::string text;
    int n = platform::FormatNarrow(text, format, args);
    return platform::CopyBounded(buffer, count, text, n);
}

int _snprintf(char* buffer, size_t count, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    int n = _vsnprintf(buffer, count, format, args);
    va_end(args);
    return n;
}

int wvsprintfW(LPWSTR buffer, LPCWSTR format, va_list args)
{
    constexpr size_t kLimit = 1024;
    if (!buffer)
        return 0;
    std::wstring text;
    int n = platform::FormatWide(text, format, args);
    if (n < 0) {
        buffer[0] = L'\0';
        return 0;
    }
    size_t length = text.size() < kLimit ? text.size() : kLimit - 1;
    std::wmemcpy(buffer, text.data(), length);
    buffer[length] = L'\0';
    return static_cast<int>(length);
}

int wsprintfW(LPWSTR buffer, LPCWSTR format, ...)
{
    va_list args;
    va_start(args, format);
    int n = wvsprintfW(buffer, format, args);
    va_end(args);
    return n;
}

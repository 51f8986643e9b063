// Functions on NUL-terminated wide strings.
#include "lib/cwstrext.h"

#include <cstdint>
#include <cstdlib>
#include <cwchar>

#include "lib/nobug.h"
#include "platform/win32_text.h"

// Null and empty text are blank too.
bool WcsIsBlank(const wchar_t* text)
{
    if (!text)
        return true;
    return std::wcsspn(text, L" \t\n\r") == std::wcslen(text);
}

// Grows the buffer by 512 characters a try, up to 8192 with the terminator, until the text fits.
int WcsFormatAlloc(wchar_t** out, const wchar_t* format, va_list args)
{
    constexpr int kStep = 512;
    constexpr int kTries = 16;
    *out = nullptr;
    int result = -1;
    int capacity = kStep;
    for (int attempt = 0; attempt < kTries; ++attempt, capacity += kStep) {
        auto* buffer = static_cast<wchar_t*>(std::malloc(sizeof(wchar_t) * capacity));
        if (!buffer) {
            AssertionFailed("lib/cwstrext.cpp", 334);
            return -1;
        }
        va_list copy;
        // Each try reads the arguments from the start, so it works on a fresh copy.
        va_copy(copy, args);
        result = _vsnwprintf(buffer, capacity, format, copy);
        va_end(copy);
        // A result equal to capacity leaves no place for the terminator, so it counts as too
        // small.
        if (result >= 0 && result < capacity) {
            *out = buffer;
            return result;
        }
        std::free(buffer);
    }
    return result;
}

wchar_t* WcsMove(wchar_t* dst, const wchar_t* src, int count)
{
    // When dst lies inside the source range, copying forwards would overwrite characters not yet
    // read, so the copy runs from the end.
    if (dst > src && dst < src + count) {
        for (int i = count - 1; i >= 0; --i)
            dst[i] = src[i];
    } else {
        for (int i = 0; i < count; ++i)
            dst[i] = src[i];
    }
    return dst;
}

int WcsHexToInt(const wchar_t* text, int count)
{
    // The device's 32-bit arithmetic: a long run of digits wraps instead of overflowing.
    std::uint32_t value = 0;
    // The terminator or the first non-digit ends the number before count does.
    for (int i = 0; i < count && text[i]; ++i) {
        int digit = platform::HexDigitValue(text[i]);
        if (digit < 0)
            break;
        value = value * 16 + static_cast<std::uint32_t>(digit);
    }
    return static_cast<int>(value);
}

wchar_t* WcsTrimRightChar(wchar_t* text, wchar_t ch)
{
    size_t length = std::wcslen(text);
    while (length > 0 && text[length - 1] == ch)
        text[--length] = L'\0';
    return text;
}

wchar_t* WcsTrimLeftChar(wchar_t* text, wchar_t ch)
{
    size_t skip = 0;
    while (text[skip] && text[skip] == ch)
        ++skip;
    // The extra 1 carries the terminator along.
    if (skip > 0)
        WcsMove(text, text + skip, static_cast<int>(std::wcslen(text + skip) + 1));
    return text;
}

wchar_t* WcsMid(wchar_t* dst, const wchar_t* src, unsigned start, unsigned end, unsigned capacity)
{
    // Both ends are included: start 2 and end 4 of "abcdef" give three characters, "cde". With
    // capacity 3 the count drops to 2, leaving "cd".
    unsigned count = end - start + 1;
    if (count >= capacity)
        count = capacity - 1;
    std::wcsncpy(dst, src + start, count);
    dst[count] = L'\0';
    return dst;
}

int WcsCountChar(const wchar_t* text, wchar_t ch, int count)
{
    int found = 0;
    for (int i = 0; i < count; ++i) {
        if (text[i] == ch)
            ++found;
    }
    return found;
}

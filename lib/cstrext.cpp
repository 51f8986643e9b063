/*
 * Edits, searches, converts and formats narrow strings and counted byte buffers. The trimming,
 * padding and inserting functions work in place on the caller's buffer and return that same
 * pointer, so calls can be nested. The Mem functions go by explicit lengths and do not stop at a
 * NUL byte. Case-blind search is a folded byte scan followed by a folded compare, and the escape
 * decoder reuses the hex parser. Only the formatting pair allocates, and the caller then owns the
 * block.
 */
#include "lib/cstrext.h"

#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "lib/nobug.h"
#include "platform/win32_text.h"

namespace {

// The cast matters where char is signed: tolower is undefined for negative values other than EOF.
int Lower(char c) { return std::tolower(static_cast<unsigned char>(c)); }

bool IsHexDigit(char c) { return platform::HexDigitValue(static_cast<unsigned char>(c)) >= 0; }

} // namespace

bool CstrextAssertFailed(int line) { return AssertionFailed("lib/cstrext.cpp", line); }

// Removes at most one ch from each end. The end goes first and length is updated, so a string that
// is just one ch becomes empty and the front test is skipped.
char* StrTrimCharOnce(char* s, char ch)
{
    size_t length = std::strlen(s);
    if (length > 0 && s[length - 1] == ch)
        s[--length] = '\0';
    if (length > 0 && s[0] == ch)
        std::memmove(s, s + 1, length); // the terminator moves with the text
    return s;
}

char* StrTrimRightChar(char* s, char ch)
{
    size_t length = std::strlen(s);
    while (length > 0 && s[length - 1] == ch)
        s[--length] = '\0';
    return s;
}

char* StrTrimLeftChar(char* s, char ch)
{
    size_t skip = 0;
    // The test for the terminator keeps the scan inside the string even when ch is itself NUL.
    while (s[skip] && s[skip] == ch)
        ++skip;
    if (skip > 0)
        std::memmove(s, s + skip, std::strlen(s + skip) + 1);
    return s;
}

// A null pointer and an empty string both count as blank.
bool StrIsBlank(const char* s)
{
    if (!s)
        return true;
    return std::strspn(s, " \t\n\r") == std::strlen(s);
}

// Gives 0 for a character that is not a hex digit, so a caller that must tell it from a real '0'
// tests with IsHexDigit first.
int StrHexDigitValue(char c)
{
    int value = platform::HexDigitValue(static_cast<unsigned char>(c));
    return value < 0 ? 0 : value;
}

char StrHexDigitChar(int v)
{
    if (v >= 0 && v <= 9)
        return static_cast<char>('0' + v);
    if (v >= 10 && v <= 15)
        return static_cast<char>('A' + v - 10);
    return '0';
}

// Reads at most n digits and stops early at the terminator or the first non-digit; "1F" with n = 2
// gives 1 * 16 + 15 = 31. No digits give 0.
int StrHexToInt(const char* s, int n)
{
    // The device's 32-bit arithmetic: a long run of digits wraps instead of overflowing.
    std::uint32_t value = 0;
    for (int i = 0; i < n && s[i] && IsHexDigit(s[i]); ++i)
        value = value * 16 + static_cast<std::uint32_t>(StrHexDigitValue(s[i]));
    return static_cast<int>(value);
}

// Decodes in place, which works because no escape writes more than it reads, so write never passes
// read. The result is the decoded length; it can exceed strlen, since \0 stores a real NUL: the
// four characters a\0b become three bytes and return 3.
int StrUnescape(char* s)
{
    size_t read = 0, write = 0;
    while (s[read]) {
        if (s[read] != '\\') {
            s[write++] = s[read++];
            continue;
        }
        char next = s[read + 1];
        switch (next) {
        // A lone backslash at the end is dropped; stepping by one leaves read on the terminator,
        // which ends the loop.
        case '\0':
            ++read;
            break;
        case '\\':
            s[write++] = '\\';
            read += 2;
            break;
        case 'r':
            s[write++] = '\r';
            read += 2;
            break;
        case 'n':
            s[write++] = '\n';
            read += 2;
            break;
        case '0':
            s[write++] = '\0';
            read += 2;
            break;
        case 'x':
            // The second digit is looked at only if the first is one, so a string that ends right
            // after \x is not read past its terminator. Without two digits just the \x is dropped
            // and the following text stays.
            if (IsHexDigit(s[read + 2]) && IsHexDigit(s[read + 3])) {
                s[write++] = static_cast<char>(StrHexToInt(s + read + 2, 2));
                read += 4;
            } else {
                read += 2;
            }
            break;
        // For an unknown escape only the backslash goes; the next pass copies the character after
        // it.
        default:
            ++read;
            break;
        }
    }
    s[write] = '\0';
    return static_cast<int>(write);
}

// Cuts the text to capacity - 1 bytes and always terminates it when capacity is positive: "hello"
// into 4 bytes gives "hel". A capacity of 0 or less leaves dst untouched.
char* StrCopyN(char* dst, const char* src, int capacity)
{
    if (capacity <= 0)
        return dst;
    size_t length = std::strlen(src);
    if (length > static_cast<size_t>(capacity - 1))
        length = static_cast<size_t>(capacity - 1);
    std::memcpy(dst, src, length);
    dst[length] = '\0';
    return dst;
}

// Copies the text before the first ch and returns its length. max limits the search, not the copy:
// if ch is not among the first max bytes, the whole source is copied, so dst needs room for all of
// src. A max of 0 searches everything.
int StrCopyUntil(char* dst, const char* src, char ch, unsigned max)
{
    size_t length = std::strlen(src);
    size_t searched = (max == 0 || max > length) ? length : max;
    const void* found = std::memchr(src, ch, searched);
    size_t count = found ? static_cast<size_t>(static_cast<const char*>(found) - src) : length;
    std::memcpy(dst, src, count);
    dst[count] = '\0';
    return static_cast<int>(count);
}

char StrLastChar(const char* s)
{
    if (!s || !*s)
        return '\0';
    return s[std::strlen(s) - 1];
}

// Removes one line ending, "\n" or "\r\n"; a '\r' without a '\n' after it stays.
char* StrStripNewline(char* s)
{
    size_t length = std::strlen(s);
    if (length > 0 && s[length - 1] == '\n') {
        s[--length] = '\0';
        if (length > 0 && s[length - 1] == '\r')
            s[--length] = '\0';
    }
    return s;
}

int StrCountChar(const char* data, char ch, int n)
{
    int found = 0;
    for (int i = 0; i < n; ++i) {
        if (data[i] == ch)
            ++found;
    }
    return found;
}

const char* MemFind(const char* data, unsigned dataLen, const char* pattern, unsigned patternLen)
{
    if (dataLen == 0 || patternLen == 0 || patternLen > dataLen)
        return nullptr;
    // One past the last place a match can start, so the compare never leaves the data: 5 bytes and
    // a pattern of 3 leave starts 0 to 2.
    const char* end = data + (dataLen - patternLen) + 1;
    for (const char* p = data; p < end;) {
        auto hit = static_cast<const char*>(std::memchr(p, pattern[0], static_cast<size_t>(end - p)));
        if (!hit)
            return nullptr;
        if (std::memcmp(hit, pattern, patternLen) == 0)
            return hit;
        p = hit + 1;
    }
    return nullptr;
}

const char* MemChrNoCase(const char* data, char ch, int n)
{
    int wanted = Lower(ch);
    for (int i = 0; i < n; ++i) {
        if (Lower(data[i]) == wanted)
            return data + i;
    }
    return nullptr;
}

// Compares exactly n bytes, NULs included, and returns -1, 0 or 1 by the first folded difference.
int MemCompareNoCase(const char* a, const char* b, int n)
{
    for (int i = 0; i < n; ++i) {
        auto ca = static_cast<unsigned char>(Lower(a[i]));
        auto cb = static_cast<unsigned char>(Lower(b[i]));
        if (ca != cb)
            return ca > cb ? 1 : -1;
    }
    return 0;
}

const char* MemFindNoCase(const char* data, unsigned dataLen, const char* pattern, unsigned patternLen)
{
    if (dataLen == 0 || patternLen == 0 || patternLen > dataLen)
        return nullptr;
    const char* end = data + (dataLen - patternLen) + 1;
    for (const char* p = data; p < end;) {
        const char* hit = MemChrNoCase(p, pattern[0], static_cast<int>(end - p));
        if (!hit)
            return nullptr;
        if (MemCompareNoCase(hit, pattern, static_cast<int>(patternLen)) == 0)
            return hit;
        p = hit + 1;
    }
    return nullptr;
}

// The buffer must hold width + 1 bytes; text already that long is left alone.
char* StrPadRight(char* s, int width, char ch)
{
    int length = static_cast<int>(std::strlen(s));
    if (length < width) {
        std::memset(s + length, ch, static_cast<size_t>(width - length));
        s[width] = '\0';
    }
    return s;
}

char* StrPadLeft(char* s, int width, char ch)
{
    int length = static_cast<int>(std::strlen(s));
    if (length < width) {
        // The text and its terminator move right first, since the fill then overwrites the front.
        std::memmove(s + (width - length), s, static_cast<size_t>(length) + 1);
        std::memset(s, ch, static_cast<size_t>(width - length));
    }
    return s;
}

// Leading blanks count towards n. No sign is accepted, so "-5" gives 0.
int StrParseDecimal(const char* s, int n)
{
    int i = 0;
    while (i < n && (s[i] == ' ' || s[i] == '\t'))
        ++i;
    // Wraps as the device's 32-bit arithmetic does.
    std::uint32_t value = 0;
    while (i < n && s[i] >= '0' && s[i] <= '9') {
        value = value * 10 + static_cast<std::uint32_t>(s[i] - '0');
        ++i;
    }
    return static_cast<int>(value);
}

// A radix outside 2 to 36 falls back to 10. The longest result, the lowest int in radix 2, takes
// 34 bytes: sign, 32 digits and terminator.
char* StrFromInt(int value, char* out, int radix)
{
    static const char kDigits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    if (radix < 2 || radix > 36)
        radix = 10;
    // The magnitude as unsigned, so the most negative int is written correctly.
    unsigned magnitude = value < 0 ? 0u - static_cast<unsigned>(value) : static_cast<unsigned>(value);
    char reversed[40];
    int count = 0;
    // Digits come out lowest first and are reversed below; the do loop makes 0 give one digit.
    do {
        reversed[count++] = kDigits[magnitude % static_cast<unsigned>(radix)];
        magnitude /= static_cast<unsigned>(radix);
    } while (magnitude);
    char* p = out;
    if (value < 0)
        *p++ = '-';
    while (count > 0)
        *p++ = reversed[--count];
    *p = '\0';
    return out;
}

// The front text has priority for the space, and the old text loses its tail: "ab" before "world"
// with capacity 6 leaves room for 5 and gives "abwor".
char* StrInsertFront(char* s, const char* front, int capacity)
{
    if (capacity <= 0)
        return s;
    size_t room = static_cast<size_t>(capacity - 1);
    size_t frontLength = std::strlen(front);
    if (frontLength > room)
        frontLength = room;
    size_t oldLength = std::strlen(s);
    if (oldLength > room - frontLength)
        oldLength = room - frontLength;
    std::memmove(s + frontLength, s, oldLength);
    std::memcpy(s, front, frontLength);
    s[frontLength + oldLength] = '\0';
    return s;
}

int StrFormatAlloc(char** out, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    int result = StrFormatAllocV(out, format, args);
    va_end(args);
    return result;
}

// Tries buffers of 1024, 2048 and so on up to 16384 bytes until the text and its terminator fit.
// On success the caller frees *out; on failure it stays null.
int StrFormatAllocV(char** out, const char* format, va_list args)
{
    constexpr int kStep = 1024;
    constexpr int kTries = 16;
    *out = nullptr;
    int result = -1;
    int size = kStep;
    for (int attempt = 0; attempt < kTries; ++attempt, size += kStep) {
        auto* buffer = static_cast<char*>(std::malloc(static_cast<size_t>(size)));
        if (!buffer) {
            CstrextAssertFailed(349);
            return -1;
        }
        va_list copy;
        // Formatting uses up a va_list, so each attempt needs its own copy.
        va_copy(copy, args);
        result = _vsnprintf(buffer, static_cast<size_t>(size), format, copy);
        va_end(copy);
        // Covers both ways a formatter reports a short buffer: a negative result, or the length it
        // needed.
        if (result >= 0 && result < size) {
            *out = buffer;
            return result;
        }
        std::free(buffer);
    }
    return result;
}

// Code-page conversion and the wide printf family with the platform's format convention.
//
// Only UTF-8 is spoken here: CP_UTF8 (65001) and CP_ACP (the device's "ANSI" page, which on this
// platform is UTF-8 too). wchar_t is 32 bits, so a wide character is one code point.
//
// Wide formats follow the platform's convention: "%s" takes a wide string and "%c" a wide
// character; "%hs"/"%hc" take narrow ones; "%ls"/"%lc" are accepted as well. The layer rewrites
// the format for the host's C library before formatting.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/win32_types.h"

#define CP_ACP 0
#define CP_OEMCP 1
#define CP_UTF8 65001

#define MB_PRECOMPOSED 0x00000001
#define MB_ERR_INVALID_CHARS 0x00000008
#define WC_ERR_INVALID_CHARS 0x00000080

// Converts `length` bytes (-1: up to and including the terminator) into `wide`. With a capacity of
// 0 returns the characters needed. Returns 0 on failure (GetLastError: ERROR_INSUFFICIENT_BUFFER,
// ERROR_INVALID_PARAMETER, ERROR_NO_UNICODE_TRANSLATION). Malformed bytes become U+FFFD unless
// MB_ERR_INVALID_CHARS is given, which makes them a failure.
int MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR text, int length, LPWSTR wide, int capacity);

// The opposite direction; unpaired surrogates and values above U+10FFFF become U+FFFD (or fail
// with WC_ERR_INVALID_CHARS). The default character arguments must be null for UTF-8.
int WideCharToMultiByte(UINT codePage, DWORD flags, LPCWSTR wide, int length, LPSTR text, int capacity,
                        LPCSTR defaultChar, BOOL* usedDefaultChar);

// Writes at most `count` characters. Returns the characters written without a terminator, or -1
// when the text does not fit (the buffer then holds the first `count` characters, unterminated
// when the text is exactly `count` long or longer).
int _vsnwprintf(wchar_t* buffer, size_t count, const wchar_t* format, va_list args);
int _snwprintf(wchar_t* buffer, size_t count, const wchar_t* format, ...);

// Narrow counterpart with the same result convention.
int _vsnprintf(char* buffer, size_t count, const char* format, va_list args);
int _snprintf(char* buffer, size_t count, const char* format, ...);

// The platform's wsprintfW writes at most 1024 characters with the terminator and returns the
// characters written without it.
int wvsprintfW(LPWSTR buffer, LPCWSTR format, va_list args);
int wsprintfW(LPWSTR buffer, LPCWSTR format, ...);
#define wsprintf wsprintfW

namespace platform {

// The host C library's form of a format written in the platform's convention ("%s" -> "%ls" in a
// wide format, "%S" -> "%ls" in a narrow one, "I64" -> "ll").
std::wstring HostWideFormat(const wchar_t* format);
std::string HostNarrowFormat(const char* format);

// UTF-16, where text crosses a border in 16-bit units (the resource format, the send log, OBEX
// names). One rule for what is not a character, both ways: a well-formed surrogate pair is one
// character, and a surrogate outside one or a value above U+10FFFF becomes U+FFFD.
std::u16string Utf16FromWide(std::wstring_view text);
// From `count` little-endian units in memory, at any alignment.
std::wstring WideFromUtf16(const BYTE* littleEndianUnits, std::size_t count);

// 0 to 15 for an ASCII hexadecimal digit (either case), -1 for any other character.
int HexDigitValue(wchar_t c);

} // namespace platform

// Wide-string helpers: functions on NUL-terminated wide strings and on std::wstring.
// Capacities and counts are in characters; a capacity includes the terminator.
#pragma once

#include <cstdarg>
#include <string>

// Functions on NUL-terminated wide strings.
bool WcsIsBlank(const wchar_t* text);
// Returns the length without the terminator and a malloc block in *out that the caller frees. A
// null *out means failure.
int WcsFormatAlloc(wchar_t** out, const wchar_t* format, va_list args);
// Copies exactly count characters, without looking for a terminator; the ranges may overlap.
wchar_t* WcsMove(wchar_t* dst, const wchar_t* src, int count);
// Text that does not start with a hex digit gives 0, and no "0x" prefix is skipped.
int WcsHexToInt(const wchar_t* text, int count);
// Both trims remove the whole run of ch, edit the text in place and return the same pointer.
wchar_t* WcsTrimRightChar(wchar_t* text, wchar_t ch);
wchar_t* WcsTrimLeftChar(wchar_t* text, wchar_t ch);
// end is the index of the last character taken, not one past it; capacity must be at least 1.
wchar_t* WcsMid(wchar_t* dst, const wchar_t* src, unsigned start, unsigned end, unsigned capacity);
// Looks at exactly count characters, even beyond a NUL.
int WcsCountChar(const wchar_t* text, wchar_t ch, int count);

// Functions on std::wstring.
int WStringFormat(std::wstring& out, const wchar_t* format, ...);
int WStringFormatV(std::wstring& out, const wchar_t* format, va_list args);
bool WStringSplit(std::wstring& text, std::wstring& head, std::wstring delimiter);
std::wstring& WStringTrimLeft(std::wstring& s);
std::wstring& WStringTrimRight(std::wstring& s);
bool WStringIsSpaceOrTab(const std::wstring& s);
bool WStringIsBlank(const std::wstring& s);
int WStringReplaceChar(std::wstring& s, wchar_t from, wchar_t to);
wchar_t WStringFirstChar(const std::wstring& s);
wchar_t WStringLastChar(const std::wstring& s);
std::wstring& WStringStripNewline(std::wstring& s);
std::wstring WStringLeft(const std::wstring& s, int n);
std::wstring WStringRight(const std::wstring& s, int n);
std::wstring& WStringToLower(std::wstring& s);
std::wstring& WStringToUpper(std::wstring& s);
std::wstring& WStringPadLeft(std::wstring& s, unsigned width, wchar_t ch);
std::wstring& WStringPadRight(std::wstring& s, unsigned width, wchar_t ch);
std::wstring WStringUnescape(const std::wstring& s);

// Narrow (8-bit) string and byte-buffer helpers, the counterparts of the wide-string helpers.
// Lengths and capacities are in bytes; a capacity includes the terminator. Case-insensitive
// operations compare the C library's tolower of each byte as unsigned bytes.
#pragma once

#include <cstdarg>

char* StrTrimCharOnce(char* s, char ch);
char* StrTrimRightChar(char* s, char ch);
char* StrTrimLeftChar(char* s, char ch);
bool StrIsBlank(const char* s);
int StrHexToInt(const char* s, int n);
int StrHexDigitValue(char c);
char StrHexDigitChar(int v);
int StrUnescape(char* s);
char* StrCopyN(char* dst, const char* src, int capacity);
int StrCopyUntil(char* dst, const char* src, char ch, unsigned max);
char StrLastChar(const char* s);
char* StrStripNewline(char* s);
int StrCountChar(const char* data, char ch, int n);
const char* MemFind(const char* data, unsigned dataLen, const char* pattern, unsigned patternLen);
const char* MemChrNoCase(const char* data, char ch, int n);
const char* MemFindNoCase(const char* data, unsigned dataLen, const char* pattern, unsigned patternLen);
int MemCompareNoCase(const char* a, const char* b, int n);
char* StrPadRight(char* s, int width, char ch);
char* StrPadLeft(char* s, int width, char ch);
int StrParseDecimal(const char* s, int n);
char* StrFromInt(int value, char* out, int radix);
char* StrInsertFront(char* s, const char* front, int capacity);
int StrFormatAlloc(char** out, const char* format, ...);
int StrFormatAllocV(char** out, const char* format, va_list args);
bool CstrextAssertFailed(int line);

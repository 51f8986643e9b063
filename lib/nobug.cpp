/*
 * Formats diagnostic text into static buffers and either shows it in a modal box or stores it as
 * the last trace. The boxes hold up the caller until they are closed; the trace functions only
 * store. All buffers have one size, which the copies between them rely on.
 */
#include "lib/nobug.h"

#include <cstdarg>
#include <cwchar>

#include "lib/utf8_convert.h"
#include "platform/message_box.h"
#include "platform/win32_text.h"

namespace {

constexpr int kDebugBufferSize = 1024;

wchar_t g_wideDebug[kDebugBufferSize];
char g_narrowDebug[kDebugBufferSize];
wchar_t g_lastTrace[kDebugBufferSize];

// At most size - 1 characters, always terminated.
void FormatWide(wchar_t* buffer, const wchar_t* format, va_list args)
{
    int n = _vsnwprintf(buffer, kDebugBufferSize - 1, format, args);
    // A negative n means the text was cut; at exactly 1023 characters no terminator was written
    // either. Both cases end at the last element.
    buffer[n >= 0 ? n : kDebugBufferSize - 1] = L'\0';
}

void FormatNarrow(char* buffer, const char* format, va_list args)
{
    int n = _vsnprintf(buffer, kDebugBufferSize - 1, format, args);
    buffer[n >= 0 ? n : kDebugBufferSize - 1] = '\0';
}

} // namespace

bool AssertionFailed(const char* file, int line)
{
    Utf8ToWide name(file);
    wsprintfW(g_wideDebug, L"ASSERTION Failed: \n%s(%d):\n", name.GetString(), line);
    MessageBoxW(nullptr, g_wideDebug, L"NOBUG", MB_OK);
    return true;
}

void NobugLineBox(const char* text, int line)
{
    _snprintf(g_narrowDebug, kDebugBufferSize - 1, "%s\nLine: %d", text ? text : "", line);
    g_narrowDebug[kDebugBufferSize - 1] = '\0';
    Utf8ToWide wide(g_narrowDebug);
    MessageBoxW(nullptr, wide.GetString(), L"Nobug", MB_OK);
}

void NobugBox(const wchar_t* format, ...)
{
    va_list args;
    va_start(args, format);
    FormatWide(g_wideDebug, format, args);
    va_end(args);
    MessageBoxW(nullptr, g_wideDebug, L"NOBUG", MB_OK);
}

void DebugPrint(int, const wchar_t* format, ...)
{
    va_list args;
    va_start(args, format);
    FormatWide(g_wideDebug, format, args);
    va_end(args);
    // The old trace is replaced only after formatting, so LastDebugText() may itself be an
    // argument.
    std::wcscpy(g_lastTrace, g_wideDebug);
}

void DebugPrintUtf8(int, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    FormatNarrow(g_narrowDebug, format, args);
    va_end(args);
    Utf8ToWide wide(g_narrowDebug);
    // wcsncpy leaves a text of 1023 or more characters unterminated, hence the next line.
    std::wcsncpy(g_lastTrace, wide.GetString(), kDebugBufferSize - 1);
    g_lastTrace[kDebugBufferSize - 1] = L'\0';
}

const wchar_t* LastDebugText() { return g_lastTrace; }

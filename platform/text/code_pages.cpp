// MultiByteToWideChar and WideCharToMultiByte for the one code page the device speaks here: UTF-8.
#include <cstring>
#include <string>

#include "platform/text/utf8.h"
#include "platform/win32_file.h"
#include "platform/win32_text.h"

namespace {

bool IsUtf8Page(UINT codePage) { return codePage == CP_UTF8 || codePage == CP_ACP || codePage == CP_OEMCP; }

// Both calls' ending: with no room given, the length the result needs; else the result copied
// into the caller's room when it fits.
template <class Char>
int HandOver(const std::basic_string<Char>& result, Char* out, int capacity)
{
    if (capacity == 0)
        return static_cast<int>(result.size());
    if (result.size() > static_cast<size_t>(capacity)) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    result.copy(out, result.size());
    return static_cast<int>(result.size());
}

} // namespace

int MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR text, int length, LPWSTR wide, int capacity)
{
    if (!IsUtf8Page(codePage) || !text || length < -1 || length == 0 || capacity < 0 || (capacity > 0 && !wide)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    size_t size = length == -1 ? std::strlen(text) + 1 : static_cast<size_t>(length);
    std::wstring result;
    if (!platform::Utf8Decode({text, size},
                              (flags & MB_ERR_INVALID_CHARS) ? platform::Utf8Rule::Refuse : platform::Utf8Rule::Replace,
                              result)) {
        SetLastError(ERROR_NO_UNICODE_TRANSLATION);
        return 0;
    }
    return HandOver(result, wide, capacity);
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
    if (!platform::Utf8Encode({wide, size},
                              (flags & WC_ERR_INVALID_CHARS) ? platform::Utf8Rule::Refuse : platform::Utf8Rule::Replace,
                              result)) {
        SetLastError(ERROR_NO_UNICODE_TRANSLATION);
        return 0;
    }
    return HandOver(result, text, capacity);
}

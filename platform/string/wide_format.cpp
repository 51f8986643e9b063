#include "platform/string/wide_format.h"

#include <cstdio>
#include <cstdlib>
#include <cwchar>

namespace platform {
namespace {

bool IsFlag(wchar_t ch)
{
    return ch == L'-' || ch == L'+' || ch == L' ' || ch == L'#' || ch == L'0' || ch == L'\'';
}

bool IsDigit(wchar_t ch)
{
    return ch >= L'0' && ch <= L'9';
}

} // namespace

std::wstring RewriteWideFormatForHost(const wchar_t* deviceFormat)
{
    std::wstring out;
    if (!deviceFormat)
        return out;
    const wchar_t* p = deviceFormat;
    while (*p) {
        if (*p != L'%') {
            out += *p++;
            continue;
        }
        out += *p++;
        if (*p == L'%') {
            out += *p++;
            continue;
        }
        // Flags, width and precision pass through unchanged.
        while (IsFlag(*p))
            out += *p++;
        if (*p == L'*')
            out += *p++;
        while (IsDigit(*p))
            out += *p++;
        if (*p == L'.') {
            out += *p++;
            if (*p == L'*')
                out += *p++;
            while (IsDigit(*p))
                out += *p++;
        }
        // Length modifier, in the device's spelling.
        std::wstring length;
        bool narrow = false;
        if (p[0] == L'I' && p[1] == L'6' && p[2] == L'4') {
            length = L"ll";
            p += 3;
        } else if (p[0] == L'I' && p[1] == L'3' && p[2] == L'2') {
            p += 3;
        } else if (p[0] == L'I') {
            length = L"z";
            p += 1;
        } else if (p[0] == L'h' && p[1] != L'h') {
            narrow = true;
            length = L"h";
            p += 1;
        } else if (p[0] == L'w') {
            p += 1;
        } else {
            while (*p == L'h' || *p == L'l' || *p == L'L' || *p == L'q' || *p == L'j' || *p == L'z'
                   || *p == L't') {
                length += *p++;
            }
        }
        wchar_t conversion = *p;
        if (conversion == L'\0') {
            out += length;
            break;
        }
        ++p;
        switch (conversion) {
        case L's':
        case L'c':
            // Plain and 'l' forms are wide on the device; 'h' forms are narrow.
            if (!narrow)
                out += L'l';
            out += conversion;
            break;
        case L'S':
        case L'C':
            // The capital forms take the other width than the format: narrow here.
            out += static_cast<wchar_t>(conversion == L'S' ? L's' : L'c');
            break;
        default:
            out += length;
            out += conversion;
            break;
        }
    }
    return out;
}

bool FormatDeviceWide(std::wstring& out, const wchar_t* deviceFormat, va_list args)
{
    out.clear();
    if (!deviceFormat)
        return false;
    std::wstring format = RewriteWideFormatForHost(deviceFormat);
    wchar_t* buffer = nullptr;
    size_t size = 0;
    FILE* stream = ::open_wmemstream(&buffer, &size);
    if (!stream)
        return false;
    va_list copy;
    va_copy(copy, args);
    int written = std::vfwprintf(stream, format.c_str(), copy);
    va_end(copy);
    std::fclose(stream);
    bool ok = written >= 0 && buffer;
    if (ok)
        out.assign(buffer, size);
    std::free(buffer);
    return ok;
}

} // namespace platform

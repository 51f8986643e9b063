// GetDateFormatW and GetTimeFormatW: format pictures made of runs of one letter ("d", "MM", "yyyy",
// "hh", "tt", ...) with text in single quotes taken as it stands ('' is one quote).
#include <string>

#include "platform/win32_datetime.h"

namespace {

const wchar_t* const kDayNames[] = {L"Sunday",   L"Monday", L"Tuesday", L"Wednesday",
                                    L"Thursday", L"Friday", L"Saturday"};
const wchar_t* const kMonthNames[] = {L"January", L"February", L"March",     L"April",   L"May",      L"June",
                                      L"July",    L"August",   L"September", L"October", L"November", L"December"};

// The decimal digits of a field (never negative), at least `digits` of them. Written by hand: the
// library's wide conversion goes through a formatted print, and a file list shows a date a row.
void AppendNumber(std::wstring& out, int value, int digits)
{
    wchar_t text[12];
    int length = 0;
    unsigned rest = value < 0 ? 0u : static_cast<unsigned>(value);
    do {
        text[length++] = static_cast<wchar_t>(L'0' + rest % 10);
        rest /= 10;
    } while (rest != 0);
    if (length < digits)
        out.append(static_cast<size_t>(digits - length), L'0');
    while (length > 0)
        out += text[--length];
}

// One run of `count` letters `letter`; answers false for a letter that is no field of its picture.
bool AppendField(std::wstring& out, wchar_t letter, int count, const SYSTEMTIME& t, bool dateFields)
{
    if (dateFields) {
        switch (letter) {
        case L'd':
            if (count <= 2)
                AppendNumber(out, t.wDay, count);
            else if (count == 3)
                out += std::wstring(kDayNames[t.wDayOfWeek % 7]).substr(0, 3);
            else
                out += kDayNames[t.wDayOfWeek % 7];
            return true;
        case L'M': {
            int month = (t.wMonth >= 1 && t.wMonth <= 12) ? t.wMonth - 1 : 0;
            if (count <= 2)
                AppendNumber(out, t.wMonth, count);
            else if (count == 3)
                out += std::wstring(kMonthNames[month]).substr(0, 3);
            else
                out += kMonthNames[month];
            return true;
        }
        case L'y':
            if (count <= 2)
                AppendNumber(out, t.wYear % 100, count);
            else
                AppendNumber(out, t.wYear, 4);
            return true;
        case L'g':
            out += L"A.D.";
            return true;
        default:
            return false;
        }
    }
    switch (letter) {
    case L'h': {
        int hour = t.wHour % 12;
        AppendNumber(out, hour == 0 ? 12 : hour, count >= 2 ? 2 : 1);
        return true;
    }
    case L'H':
        AppendNumber(out, t.wHour, count >= 2 ? 2 : 1);
        return true;
    case L'm':
        AppendNumber(out, t.wMinute, count >= 2 ? 2 : 1);
        return true;
    case L's':
        AppendNumber(out, t.wSecond, count >= 2 ? 2 : 1);
        return true;
    case L't':
        out += std::wstring(t.wHour < 12 ? L"AM" : L"PM").substr(0, count >= 2 ? 2 : 1);
        return true;
    default:
        return false;
    }
}

std::wstring Expand(const wchar_t* picture, const SYSTEMTIME& t, bool dateFields)
{
    std::wstring out;
    for (const wchar_t* p = picture; *p;) {
        if (*p == L'\'') {
            ++p;
            while (*p) {
                if (*p == L'\'' && p[1] == L'\'') {
                    out += L'\'';
                    p += 2;
                } else if (*p == L'\'') {
                    ++p;
                    break;
                } else {
                    out += *p++;
                }
            }
            continue;
        }
        int count = 1;
        while (p[count] == *p)
            ++count;
        if (!AppendField(out, *p, count, t, dateFields))
            out.append(count, *p);
        p += count;
    }
    return out;
}

// Drops the separators and the field that a flag leaves out of a time picture: the seconds (and
// the separator before them), the minutes too, or the marker (and the blank before it).
std::wstring TimePicture(DWORD flags)
{
    std::wstring picture = (flags & TIME_FORCE24HOURFORMAT) ? L"H" : L"h";
    if (!(flags & TIME_NOMINUTESORSECONDS)) {
        picture += L":mm";
        if (!(flags & TIME_NOSECONDS))
            picture += L":ss";
    }
    if (!(flags & (TIME_NOTIMEMARKER | TIME_FORCE24HOURFORMAT)))
        picture += L" tt";
    return picture;
}

int Deliver(const std::wstring& text, LPWSTR buffer, int size)
{
    int needed = static_cast<int>(text.size()) + 1;
    if (size == 0)
        return needed;
    if (!buffer || size < needed) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    text.copy(buffer, text.size());
    buffer[text.size()] = L'\0';
    return needed;
}

bool ValidDate(const SYSTEMTIME& t) { return t.wMonth >= 1 && t.wMonth <= 12 && t.wDay >= 1 && t.wDay <= 31; }

} // namespace

int GetDateFormatW(LCID, DWORD flags, const SYSTEMTIME* date, LPCWSTR format, LPWSTR buffer, int cchDate)
{
    SYSTEMTIME now{};
    if (!date) {
        GetLocalTime(&now);
        date = &now;
    }
    if (cchDate < 0 || !ValidDate(*date) || (format && (flags & (DATE_SHORTDATE | DATE_LONGDATE))) ||
        (flags & DATE_SHORTDATE && flags & DATE_LONGDATE)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const wchar_t* picture = format ? format : (flags & DATE_LONGDATE) ? L"dddd, MMMM d, yyyy" : L"M/d/yyyy";
    return Deliver(Expand(picture, *date, true), buffer, cchDate);
}

int GetTimeFormatW(LCID, DWORD flags, const SYSTEMTIME* time, LPCWSTR format, LPWSTR buffer, int cchTime)
{
    SYSTEMTIME now{};
    if (!time) {
        GetLocalTime(&now);
        time = &now;
    }
    if (cchTime < 0 || time->wHour > 23 || time->wMinute > 59 || time->wSecond > 59) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::wstring picture = format ? std::wstring(format) : TimePicture(flags);
    return Deliver(Expand(picture.c_str(), *time, false), buffer, cchTime);
}

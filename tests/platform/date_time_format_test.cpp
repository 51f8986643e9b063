// GetDateFormatW and GetTimeFormatW: the locale's pictures, explicit pictures, flags and the
// buffer rules.
#include <gtest/gtest.h>

#include <string>

#include "platform/win32.h"

namespace {

// Days of the week count from 0 for Sunday, so 6 is Saturday. The milliseconds stay zero.
SYSTEMTIME At(int year, int month, int day, int dayOfWeek, int hour, int minute, int second)
{
    SYSTEMTIME t{};
    t.wYear = static_cast<WORD>(year);
    t.wMonth = static_cast<WORD>(month);
    t.wDay = static_cast<WORD>(day);
    t.wDayOfWeek = static_cast<WORD>(dayOfWeek);
    t.wHour = static_cast<WORD>(hour);
    t.wMinute = static_cast<WORD>(minute);
    t.wSecond = static_cast<WORD>(second);
    return t;
}

// The call returns 0 on failure, which becomes the text "<failed>"; a refusal can then be compared
// like a result. A null picture asks for the locale's own format.
std::wstring Date(DWORD flags, const SYSTEMTIME& t, const wchar_t* picture = nullptr)
{
    wchar_t buffer[255] = {};
    return GetDateFormatW(LOCALE_USER_DEFAULT, flags, &t, picture, buffer, 255) ? buffer : L"<failed>";
}

// Works as Date does, with the same marker for a refused call.
std::wstring Time(DWORD flags, const SYSTEMTIME& t, const wchar_t* picture = nullptr)
{
    wchar_t buffer[255] = {};
    return GetTimeFormatW(LOCALE_USER_DEFAULT, flags, &t, picture, buffer, 255) ? buffer : L"<failed>";
}

} // namespace

TEST(DateTimeFormat, DatePictures)
{
    // Day and month have one digit, which shows the padding: dd gives 07 where d gives 7.
    SYSTEMTIME t = At(2026, 3, 7, 6, 0, 0, 0);
    struct Case {
        DWORD flags;
        const wchar_t* picture;
        const wchar_t* text;
    };
    const Case cases[] = {
        {DATE_SHORTDATE, nullptr, L"3/7/2026"},
        {DATE_LONGDATE, nullptr, L"Saturday, March 7, 2026"},
        {0, L"dd.MM.yy", L"07.03.26"},
        {0, L"ddd MMM d yyyy", L"Sat Mar 7 2026"},
        {0, L"'day' d 'o''clock'", L"day 7 o'clock"}, // quoted text, '' is one quote
    };
    for (const Case& c : cases)
        EXPECT_EQ(Date(c.flags, t, c.picture), c.text);
    EXPECT_EQ(Date(DATE_SHORTDATE, t, L"d"), L"<failed>"); // a picture and a flag together
    // There is no month 13, so the call must fail and not wrap into the next year.
    SYSTEMTIME bad = At(2026, 13, 1, 0, 0, 0, 0);
    EXPECT_EQ(Date(DATE_SHORTDATE, bad), L"<failed>");
}

TEST(DateTimeFormat, TimePicturesAndFlags)
{
    struct Case {
        SYSTEMTIME time;
        DWORD flags;
        const wchar_t* picture;
        const wchar_t* text;
    };
    // Hour 13 becomes 1 on the 12-hour clock. Leaving out the marker doesn't change the clock:
    // TIME_NOTIMEMARKER still gives 1, and only TIME_FORCE24HOURFORMAT gives 13. A single t yields
    // just the first letter of the marker.
    const Case cases[] = {
        {At(2026, 1, 1, 4, 0, 5, 9), 0, nullptr, L"12:05:09 AM"}, // midnight is 12 on the 12-hour clock
        {At(2026, 1, 1, 4, 13, 5, 9), 0, nullptr, L"1:05:09 PM"},
        {At(2026, 1, 1, 4, 13, 5, 9), TIME_NOSECONDS, nullptr, L"1:05 PM"},
        {At(2026, 1, 1, 4, 13, 5, 9), TIME_NOMINUTESORSECONDS, nullptr, L"1 PM"},
        {At(2026, 1, 1, 4, 13, 5, 9), TIME_NOTIMEMARKER, nullptr, L"1:05:09"},
        {At(2026, 1, 1, 4, 13, 5, 9), TIME_FORCE24HOURFORMAT | TIME_NOSECONDS, nullptr, L"13:05"},
        {At(2026, 1, 1, 4, 7, 5, 9), 0, L"HH'h'mm t", L"07h05 A"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Time(c.flags, c.time, c.picture), c.text);
}

TEST(DateTimeFormat, BufferRules)
{
    SYSTEMTIME t = At(2026, 12, 31, 4, 0, 0, 0);
    // A size of 0 asks for the room needed: ten characters for 12/31/2026 and one for the
    // terminator.
    EXPECT_EQ(GetDateFormatW(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &t, nullptr, nullptr, 0), 11);
    // Holds the ten characters but not the terminator, so the call must fail.
    wchar_t small[10];
    EXPECT_EQ(GetDateFormatW(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &t, nullptr, small, 10), 0);
    // Read straight after the failing call, since a later system call may replace the error.
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    wchar_t exact[11];
    EXPECT_EQ(GetDateFormatW(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &t, nullptr, exact, 11), 11);
    EXPECT_STREQ(exact, L"12/31/2026");
}

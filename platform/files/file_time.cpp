// Conversions between FILETIME and SYSTEMTIME, and the clock in both forms.
#include <sys/time.h>
#include <time.h>

#include "platform/files/host_files.h"

namespace {

// Converts between FILETIME, a count of 100-nanosecond ticks since 1601 in two 32-bit halves, and
// the calendar fields of SYSTEMTIME. Both directions go through a signed 64-bit tick count, split
// into whole days and the rest of the day. The day number is shifted by kEpochDays to count from
// 1970, which is what the two calendar helpers work with. The clock functions read the host's
// real-time clock as a FILETIME and pass it through the same conversions, adding the local offset
// while the time is still in ticks.
constexpr long long kTicksPerSecond = 10000000LL;
constexpr long long kTicksPerDay = kTicksPerSecond * 86400;
// Days from 1601-01-01 to 1970-01-01.
constexpr long long kEpochDays = 134774;

// Years are counted from March, so that the leap day falls at the end and does not shift the
// months. 1970-01-01 is thus day 306 of year 1969: era 4, yoe 369, doe 135080, and 4 * 146097 +
// 135080 - 719468 = 0.
long long DaysFromCivil(long long year, unsigned month, unsigned day)
{
    // Days since 1970-01-01 of a proleptic Gregorian date.
    year -= month <= 2;
    // Division truncates towards zero, so negative years are shifted first to round down; yoe then
    // stays within 0 to 399.
    long long era = (year >= 0 ? year : year - 399) / 400;
    auto yoe = static_cast<unsigned>(year - era * 400);
    // March becomes month 0 and February month 11. The 153/5 step gives the days before a month:
    // April, month 1, has (153 + 2) / 5 = 31.
    unsigned doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<long long>(doe) - 719468;
}

// The inverse of DaysFromCivil, with the same March-based years and 400-year eras of 146097 days.
void CivilFromDays(long long days, long long& year, unsigned& month, unsigned& day)
{
    days += 719468;
    long long era = (days >= 0 ? days : days - 146096) / 146097;
    auto doe = static_cast<unsigned>(days - era * 146097);
    // The corrections take out leap days before dividing by 365. Day 1460 is a 29 February ending
    // year 3: (1460 - 1) / 365 gives 3, where a bare division would give 4.
    unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    year = static_cast<long long>(yoe) + era * 400;
    unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    unsigned mp = (5 * doy + 2) / 153;
    day = doy - (153 * mp + 2) / 5 + 1;
    month = mp < 10 ? mp + 3 : mp - 9;
    // January and February were counted with the March-based year before, so they move on to the
    // next calendar year.
    year += month <= 2;
}

// A high half with its top bit set comes out negative, which FileTimeToSystemTime refuses.
long long Ticks(const FILETIME& time)
{
    return static_cast<long long>((static_cast<unsigned long long>(time.dwHighDateTime) << 32) | time.dwLowDateTime);
}

FILETIME FromTicks(long long ticks)
{
    FILETIME time;
    time.dwLowDateTime = static_cast<DWORD>(ticks & 0xFFFFFFFF);
    time.dwHighDateTime = static_cast<DWORD>(static_cast<unsigned long long>(ticks) >> 32);
    return time;
}

} // namespace

BOOL FileTimeToSystemTime(const FILETIME* fileTime, LPSYSTEMTIME systemTime)
{
    if (!fileTime || !systemTime)
        return platform::FailWith(ERROR_INVALID_PARAMETER);
    long long ticks = Ticks(*fileTime);
    if (ticks < 0)
        return platform::FailWith(ERROR_INVALID_PARAMETER);
    long long days = ticks / kTicksPerDay;
    long long rest = ticks % kTicksPerDay;
    long long year;
    unsigned month, day;
    CivilFromDays(days - kEpochDays, year, month, day);
    // 30827 is the last year a SYSTEMTIME may hold. The test comes before the first field is
    // written, so a failure leaves the caller's structure as it was.
    if (year > 30827)
        return platform::FailWith(ERROR_INVALID_PARAMETER);
    systemTime->wYear = static_cast<WORD>(year);
    systemTime->wMonth = static_cast<WORD>(month);
    systemTime->wDay = static_cast<WORD>(day);
    // 1601-01-01 was a Monday.
    systemTime->wDayOfWeek = static_cast<WORD>((days + 1) % 7);
    // For 01:02:03.004 the rest is 37230040000 ticks: hour 1, minute 62 % 60 = 2, second 3723 % 60
    // = 3, millisecond 3723004 % 1000 = 4. Ticks below a millisecond are dropped.
    systemTime->wHour = static_cast<WORD>(rest / (kTicksPerSecond * 3600));
    systemTime->wMinute = static_cast<WORD>(rest / (kTicksPerSecond * 60) % 60);
    systemTime->wSecond = static_cast<WORD>(rest / kTicksPerSecond % 60);
    systemTime->wMilliseconds = static_cast<WORD>(rest / 10000 % 1000);
    return TRUE;
}

BOOL SystemTimeToFileTime(const SYSTEMTIME* systemTime, LPFILETIME fileTime)
{
    if (!systemTime || !fileTime)
        return platform::FailWith(ERROR_INVALID_PARAMETER);
    const SYSTEMTIME& t = *systemTime;
    static const unsigned kMonthDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month is tested before it indexes kMonthDays. February passes with 29 days here and is
    // held to leap years below; wDayOfWeek is not looked at.
    if (t.wYear < 1601 || t.wYear > 30827 || t.wMonth < 1 || t.wMonth > 12 || t.wDay < 1 ||
        t.wDay > kMonthDays[t.wMonth - 1] || t.wHour > 23 || t.wMinute > 59 || t.wSecond > 59 || t.wMilliseconds > 999)
        return platform::FailWith(ERROR_INVALID_PARAMETER);
    bool leap = (t.wYear % 4 == 0 && t.wYear % 100 != 0) || t.wYear % 400 == 0;
    if (t.wMonth == 2 && t.wDay == 29 && !leap)
        return platform::FailWith(ERROR_INVALID_PARAMETER);
    // Day 0 is 1601-01-01, for which DaysFromCivil gives -134774.
    long long days = DaysFromCivil(t.wYear, t.wMonth, t.wDay) + kEpochDays;
    long long ticks = days * kTicksPerDay + ((t.wHour * 60LL + t.wMinute) * 60 + t.wSecond) * kTicksPerSecond +
        t.wMilliseconds * 10000LL;
    *fileTime = FromTicks(ticks);
    return TRUE;
}

BOOL FileTimeToLocalFileTime(const FILETIME* fileTime, LPFILETIME localFileTime)
{
    if (!fileTime || !localFileTime)
        return platform::FailWith(ERROR_INVALID_PARAMETER);
    long long ticks = Ticks(*fileTime);
    time_t seconds = static_cast<time_t>(ticks / kTicksPerSecond - kEpochDays * 86400);
    struct tm local {};
    // The offset is the one in force at the converted time, summer time included. Two hours east
    // of UTC adds 7200 seconds, or 72000000000 ticks; if the lookup fails, the time is passed on
    // unshifted.
    long offset = ::localtime_r(&seconds, &local) ? local.tm_gmtoff : 0;
    *localFileTime = FromTicks(ticks + offset * kTicksPerSecond);
    return TRUE;
}

void GetSystemTime(LPSYSTEMTIME systemTime)
{
    if (!systemTime)
        return;
    struct timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    FILETIME time = platform::FileTimeFromTimespec(now);
    FileTimeToSystemTime(&time, systemTime);
}

// The offset is added to the ticks before they are split into fields, so a shift past midnight
// carries into day, month and year by itself.
void GetLocalTime(LPSYSTEMTIME systemTime)
{
    if (!systemTime)
        return;
    struct timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    FILETIME utc = platform::FileTimeFromTimespec(now);
    FILETIME local;
    FileTimeToLocalFileTime(&utc, &local);
    FileTimeToSystemTime(&local, systemTime);
}

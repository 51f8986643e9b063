// Dates and times as text: GetDateFormatW and GetTimeFormatW for the user's locale, which here is
// always US English (short date "M/d/yyyy", long date "dddd, MMMM d, yyyy", time "h:mm:ss tt").
#pragma once

#include "platform/win32_file.h"
#include "platform/win32_types.h"

using LCID = DWORD;
#define LOCALE_SYSTEM_DEFAULT 0x0800
#define LOCALE_USER_DEFAULT 0x0400

#define DATE_SHORTDATE 0x00000001
#define DATE_LONGDATE 0x00000002

#define TIME_NOMINUTESORSECONDS 0x00000001
#define TIME_NOSECONDS 0x00000002
#define TIME_NOTIMEMARKER 0x00000004
#define TIME_FORCE24HOURFORMAT 0x00000008

// Formats `date` (the current local date when null) by `format` when given, else by the locale's
// short or long date. Answers the characters written including the terminating zero, or with
// cchDate 0 the characters needed; 0 with ERROR_INSUFFICIENT_BUFFER or ERROR_INVALID_PARAMETER.
int GetDateFormatW(LCID locale, DWORD flags, const SYSTEMTIME* date, LPCWSTR format, LPWSTR buffer, int cchDate);
int GetTimeFormatW(LCID locale, DWORD flags, const SYSTEMTIME* time, LPCWSTR format, LPWSTR buffer, int cchTime);
#define GetDateFormat GetDateFormatW
#define GetTimeFormat GetTimeFormatW

#include <gtest/gtest.h>

#include <string>

#include "platform/win32.h"

namespace {

TEST(CodePages, Utf8ToWideSizesAndConverts)
{
    struct Case {
        UINT page;
        const char* bytes;
        int length;
        std::wstring wide; // with the terminator when length is -1
    } cases[] = {
        {CP_UTF8, "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", -1, std::wstring(L"a\u00E9\u20AC\U0001F600") + L'\0'},
        {CP_ACP, "\xC3\xA9", -1, std::wstring(L"\u00E9") + L'\0'}, // the device's ANSI page is UTF-8 here
        {CP_UTF8, "abc", 2, L"ab"},
        {CP_UTF8, "\xFF", 1, L"\uFFFD"},
    };
    for (const Case& c : cases) {
        int needed = MultiByteToWideChar(c.page, 0, c.bytes, c.length, nullptr, 0);
        ASSERT_EQ(needed, static_cast<int>(c.wide.size())) << c.bytes;
        std::wstring out(needed, L'#');
        EXPECT_EQ(MultiByteToWideChar(c.page, 0, c.bytes, c.length, out.data(), needed), needed);
        EXPECT_EQ(out, c.wide);
    }
}

TEST(CodePages, FailuresSetTheLastError)
{
    wchar_t small[2];
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "abc", -1, small, 2), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, "\xFF", 1, nullptr, 0), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_UNICODE_TRANSLATION));
    EXPECT_EQ(MultiByteToWideChar(1252, 0, "a", -1, nullptr, 0), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    BOOL used = FALSE;
    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, L"a", -1, nullptr, 0, "?", &used), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

TEST(CodePages, WideToUtf8JoinsSurrogatePairsAndReplacesLoneOnes)
{
    struct Case {
        std::wstring wide;
        std::string bytes;
    } cases[] = {
        {L"\u20AC", "\xE2\x82\xAC"},
        {std::wstring{wchar_t(0xD83D), wchar_t(0xDE00)}, "\xF0\x9F\x98\x80"}, // a pair from 16-bit text
        {std::wstring{wchar_t(0xD800), L'a'},
         "\xEF\xBF\xBD"
         "a"},
        {std::wstring{wchar_t(0x110000)}, "\xEF\xBF\xBD"},
    };
    for (const Case& c : cases) {
        int needed = WideCharToMultiByte(CP_UTF8, 0, c.wide.c_str(), static_cast<int>(c.wide.size()), nullptr, 0,
                                         nullptr, nullptr);
        std::string out(needed, '#');
        WideCharToMultiByte(CP_UTF8, 0, c.wide.c_str(), static_cast<int>(c.wide.size()), out.data(), needed, nullptr,
                            nullptr);
        EXPECT_EQ(out, c.bytes);
    }
}

TEST(WidePrintf, PlatformConventionIsRewrittenForTheHost)
{
    struct Case {
        const wchar_t* format;
        const wchar_t* host;
    } cases[] = {
        {L"%s", L"%ls"},
        {L"%c", L"%lc"},
        {L"%hs %hc", L"%s %c"},
        {L"%ls %ws %S", L"%ls %ls %s"},
        {L"%-10.3s|%5c", L"%-10.3ls|%5lc"},
        {L"100%% %d %I64d %08X", L"100%% %d %lld %08X"},
        {L"%*.*s", L"%*.*ls"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::HostWideFormat(c.format), c.host) << c.format;
    EXPECT_EQ(platform::HostNarrowFormat("%s %S %c %C %ws"), "%s %ls %c %lc %ls");
}

TEST(WidePrintf, BoundedFormattingFollowsThePlatform)
{
    wchar_t buffer[8];
    std::wmemset(buffer, L'#', 8);
    EXPECT_EQ(_snwprintf(buffer, 8, L"%s|%c", L"\u00E9t\u00E9", L'\u20AC'), 5);
    EXPECT_STREQ(buffer, L"\u00E9t\u00E9|\u20AC");

    // Exactly the capacity: every character written, no terminator, the count returned.
    std::wmemset(buffer, L'#', 8);
    EXPECT_EQ(_snwprintf(buffer, 4, L"%s", L"abcd"), 4);
    EXPECT_EQ(std::wstring(buffer, 5), L"abcd#");

    // Longer: the first characters, and a negative result.
    EXPECT_LT(_snwprintf(buffer, 4, L"%s", L"abcdef"), 0);
    EXPECT_EQ(std::wstring(buffer, 4), L"abcd");

    // Narrow arguments in a wide format are UTF-8.
    EXPECT_EQ(_snwprintf(buffer, 8, L"%hs", "\xC3\xA9"), 1);
    EXPECT_STREQ(buffer, L"\u00E9");

    char narrow[16];
    EXPECT_EQ(_snprintf(narrow, 16, "%s-%S", "ab", L"\u00E9"), 5);
    EXPECT_STREQ(narrow, "ab-\xC3\xA9");
}

TEST(WidePrintf, WsprintfStopsAt1024Characters)
{
    std::wstring text(2000, L'z');
    std::wstring buffer(1100, L'#');
    EXPECT_EQ(wsprintfW(buffer.data(), L"%s", text.c_str()), 1023);
    EXPECT_EQ(std::wstring(buffer.c_str()), text.substr(0, 1023));
}

} // namespace

namespace {

TEST(WidePrintf, UnconvertibleArgumentFailsAtOnce)
{
    wchar_t buffer[8];
    // Malformed UTF-8 in a narrow argument: the host refuses it; the call fails instead of looping.
    EXPECT_LT(_snwprintf(buffer, 8, L"%hs", "\xFF\xFE"), 0);
    EXPECT_EQ(wsprintfW(buffer, L"%hs", "\xFF"), 0);
    EXPECT_STREQ(buffer, L"");
}

} // namespace

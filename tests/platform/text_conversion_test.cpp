/*
 * Feeds the platform layer's text conversions with tables of plain and awkward input and compares
 * the results: the Win32 code page calls, the layer's own UTF-8 and UTF-16 codecs, and the wide
 * and narrow printf calls. The tests share no variables, so their order does not matter. A wchar_t
 * holds a whole code point here, even 0x110000, so a surrogate pair in a wide string is text taken
 * over from 16-bit units, and lone surrogates from U+DC80 to U+DCFF are free to stand for host
 * bytes that cannot be decoded.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/text/utf8.h"
#include "platform/win32.h"

namespace {

TEST(CodePages, Utf8ToWideSizesAndConverts)
{
    struct Case {
        UINT page;
        const char* bytes;
        // With -1 the call runs to the zero byte and converts that too, so the ten bytes of the
        // first case give four characters plus a terminator, 5 in all. With a positive length it
        // takes that many bytes and adds no terminator: "abc" with 2 gives just "ab".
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
    // With -1 the text needs four characters, three letters and the terminator, so two are too
    // few. The error code has to be read before the next call that may replace it.
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "abc", -1, small, 2), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    // The flag turns the U+FFFD of the test above into a failure, and does so even when just the
    // size is asked for.
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, "\xFF", 1, nullptr, 0), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_UNICODE_TRANSLATION));
    EXPECT_EQ(MultiByteToWideChar(1252, 0, "a", -1, nullptr, 0), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    BOOL used = FALSE;
    // Windows accepts neither a default character nor a used flag together with UTF-8; passing
    // them is a parameter error, whatever the text.
    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, L"a", -1, nullptr, 0, "?", &used), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

TEST(CodePages, WideToUtf8JoinsSurrogatePairsAndReplacesLoneOnes)
{
    struct Case {
        // 0xD83D and 0xDE00 join as 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, which takes four
        // bytes; encoded one by one they would give six.
        std::wstring wide;
        // EF BF BD is U+FFFD. Its literal is split before the a below because a hex escape
        // swallows the hex digits after it, and a is one.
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

// The layer's UTF-8 codec under its three rules. No value: the rule refuses the input.
TEST(Utf8Codec, EachRuleDecodesAndEncodes)
{
    using platform::Utf8Rule;
    using Result = std::optional<std::wstring>;
    const std::wstring wellFormed = L"a\u00E9\u20AC\U0001F600";
    struct Case {
        const char* why;
        std::string bytes;
        // Escape maps a byte b that cannot be decoded to 0xDC00 + b, so FF becomes U+DCFF; Replace
        // gives U+FFFD for that byte. Bad bytes are handled one at a time: C0 AF, which a careless
        // decoder would read as 2F, the slash, gives two results.
        Result replace, refuse, escape;
    } decodes[] = {
        {"well formed, one to four bytes", "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", wellFormed, wellFormed, wellFormed},
        {"a zero byte is a character", std::string("a\0b", 3), std::wstring(L"a\0b", 3), std::wstring(L"a\0b", 3),
         std::wstring(L"a\0b", 3)},
        {"a byte that begins nothing", "\xFF", L"\uFFFD", {}, L"\xDCFF"},
        {"an overlong slash never becomes a separator", "\xC0\xAF", L"\uFFFD\uFFFD", {}, L"\xDCC0\xDCAF"},
        {"an encoded surrogate, byte by byte", "\xED\xA0\x80", L"\uFFFD\uFFFD\uFFFD", {}, L"\xDCED\xDCA0\xDC80"},
        {"cut short at the end", "a\xE2\x82", L"a\uFFFD\uFFFD", {}, L"a\xDCE2\xDC82"},
        {"above U+10FFFF", "\xF4\x90\x80\x80", L"\uFFFD\uFFFD\uFFFD\uFFFD", {}, L"\xDCF4\xDC90\xDC80\xDC80"},
    };
    for (const Case& c : decodes) {
        const Utf8Rule rules[] = {Utf8Rule::Replace, Utf8Rule::Refuse, Utf8Rule::Escape};
        const Result* expected[] = {&c.replace, &c.refuse, &c.escape};
        for (int r = 0; r < 3; ++r) {
            std::wstring out;
            bool ok = platform::Utf8Decode(c.bytes, rules[r], out);
            EXPECT_EQ(ok ? Result(out) : Result(), *expected[r]) << c.why << ", rule " << r;
        }
    }

    using Bytes = std::optional<std::string>;
    struct EncodeCase {
        const char* why;
        std::wstring text;
        // Escape undoes the decoder's escapes: U+DCE9 goes back to the byte E9. The other two
        // rules treat it as a lone surrogate.
        Bytes replace, refuse, escape;
    } encodes[] = {
        {"well formed", wellFormed, "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80",
         "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"},
        // Text from 16-bit units; no host name decodes to a pair, so it has no host form.
        {"a surrogate pair",
         std::wstring{wchar_t(0xD83D), wchar_t(0xDE00)},
         "\xF0\x9F\x98\x80",
         "\xF0\x9F\x98\x80",
         {}},
        {"a lone high surrogate",
         std::wstring{wchar_t(0xD800), L'a'},
         "\xEF\xBF\xBD"
         "a",
         {},
         {}},
        {"above U+10FFFF", std::wstring{wchar_t(0x110000)}, "\xEF\xBF\xBD", {}, {}},
        {"an escaped byte", L"\xDCE9t\xDCE9", "\xEF\xBF\xBDt\xEF\xBF\xBD", {}, "\xE9t\xE9"},
        // These bytes read back as U+00E9: the name is another name's host form.
        {"escapes that form a character", L"\xDCC3\xDCA9", "\xEF\xBF\xBD\xEF\xBF\xBD", {}, {}},
        {"a byte below 0x80 is never escaped", L"\xDC41", "\xEF\xBF\xBD", {}, {}},
    };
    for (const EncodeCase& c : encodes) {
        const Utf8Rule rules[] = {Utf8Rule::Replace, Utf8Rule::Refuse, Utf8Rule::Escape};
        const Bytes* expected[] = {&c.replace, &c.refuse, &c.escape};
        for (int r = 0; r < 3; ++r) {
            std::string out;
            bool ok = platform::Utf8Encode(c.text, rules[r], out);
            EXPECT_EQ(ok ? Bytes(out) : Bytes(), *expected[r]) << c.why << ", rule " << r;
        }
    }
}

// Every host name of up to two bytes comes back byte for byte, and no two of them share a name.
TEST(Utf8Codec, FileNamesComeBackByteForByte)
{
    for (int first = 0; first < 256; ++first) {
        for (int second = -1; second < 256; ++second) {
            std::string bytes(1, static_cast<char>(first));
            if (second >= 0)
                bytes += static_cast<char>(second);
            std::string back;
            // Two names sharing a wide form would come back as one byte string and fail for one of
            // them, so the round trip also proves the names distinct. Zero bytes are among the
            // 65,792 names, so the conversions must go by length.
            ASSERT_TRUE(platform::HostNameFromWide(platform::WideFromHostName(bytes), back)) << first << " " << second;
            ASSERT_EQ(back, bytes);
        }
    }
}

// The layer's UTF-16 codec: a pair is one character, anything else that is no character U+FFFD.
TEST(Utf16Codec, PairsJoinAndTheRestIsReplaced)
{
    struct DecodeCase {
        const char* why;
        std::vector<BYTE> littleEndian;
        std::wstring text;
    } decodes[] = {
        {"plain and a pair", {'A', 0, 0x3D, 0xD8, 0x00, 0xDE}, L"A\U0001F600"},
        {"a high surrogate before another character", {0x00, 0xD8, 'a', 0}, L"\uFFFDa"},
        {"a low surrogate alone", {0x00, 0xDC}, L"\uFFFD"},
        {"a high surrogate at the end", {'a', 0, 0x3D, 0xD8}, L"a\uFFFD"},
    };
    // The size passed is in 16-bit units: the six bytes of the first case are three units, 0x0041,
    // 0xD83D and 0xDE00, and come out as two characters.
    for (const DecodeCase& c : decodes)
        EXPECT_EQ(platform::WideFromUtf16(c.littleEndian.data(), c.littleEndian.size() / 2), c.text) << c.why;

    struct EncodeCase {
        const char* why;
        std::wstring text;
        std::u16string units;
    } encodes[] = {
        {"plain and beyond 16 bits", L"A\U0001F600", u"A\xD83D\xDE00"},
        {"a pair already", std::wstring{wchar_t(0xD83D), wchar_t(0xDE00)}, u"\xD83D\xDE00"},
        {"a lone surrogate", std::wstring{wchar_t(0xD800), L'a'},
         u"\xFFFD"
         u"a"},
        {"an escaped host byte", L"\xDCE9", u"\xFFFD"},
        {"above U+10FFFF", std::wstring{wchar_t(0x110000)}, u"\xFFFD"},
    };
    for (const EncodeCase& c : encodes)
        EXPECT_EQ(platform::Utf16FromWide(c.text), c.units) << c.why;
}

TEST(WidePrintf, PlatformConventionIsRewrittenForTheHost)
{
    struct Case {
        // In a wide format the platform's %s and %c take wide arguments and %S a narrow one; in
        // standard C %s is narrow and %ls wide. Flags, width, precision and stars are carried
        // over, and I64 becomes ll.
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
    // Built with an explicit length because the buffer holds no terminator; the # left in the
    // fifth place shows that nothing was written past the four.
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
    // The limit of 1024 includes the terminator, so 1023 characters of the 2000 are written.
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
    // wsprintfW reports the failure as 0 rather than a negative number, and still terminates the
    // buffer.
    EXPECT_EQ(wsprintfW(buffer, L"%hs", "\xFF"), 0);
    EXPECT_STREQ(buffer, L"");
}

} // namespace

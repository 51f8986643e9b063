#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <string>

#include "lib/cwstrext.h"

namespace {

int FormatAlloc(wchar_t** out, const wchar_t* format, ...)
{
    va_list args;
    va_start(args, format);
    int result = WcsFormatAlloc(out, format, args);
    va_end(args);
    return result;
}

TEST(WcsIsBlank, OnlySpaceTabCrLfAreBlank)
{
    struct Case {
        const wchar_t* text;
        bool blank;
    } cases[] = {
        {nullptr, true},    {L"", true}, {L" \t\r\n \n", true}, {L"\v", false}, // vertical tab is not in the set
        {L"\f", false},                                                         // nor form feed
        {L"\u00A0", false},                                                     // nor no-break space
        {L"  a  ", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WcsIsBlank(c.text), c.blank) << (c.text ? c.text : L"(null)");
    EXPECT_TRUE(WStringIsBlank(L" \t"));
    EXPECT_FALSE(WStringIsBlank(L" x"));
}

// The buffer grows by 512 characters per try, so the lengths at a capacity's edge decide
// whether the text comes back.
TEST(WcsFormatAlloc, CapacityEdges)
{
    struct Case {
        int length;
        bool fits;
    } cases[] = {
        {0, true},     {511, true},  // fits the first buffer with its terminator
        {512, true},                 // needs the second try
        {1023, true},  {8191, true}, // the sixteenth try, 8192 characters
        {8192, false},               // never fits: the last try fills 8192 characters without a terminator
        {9000, false},               // the last try overflows
    };
    for (const Case& c : cases) {
        std::wstring text(c.length, L'x');
        wchar_t* out = reinterpret_cast<wchar_t*>(1);
        int result = FormatAlloc(&out, L"%s", text.c_str());
        if (c.fits) {
            ASSERT_NE(out, nullptr) << c.length;
            EXPECT_EQ(result, c.length);
            EXPECT_EQ(std::wstring(out), text);
            std::free(out);
        } else {
            EXPECT_EQ(out, nullptr) << c.length;
            // The last try's result: its count when the text filled it exactly, else negative.
            if (c.length == 8192)
                EXPECT_EQ(result, 8192);
            else
                EXPECT_LT(result, 0);
        }
    }
}

TEST(WStringFormat, FormatsWideArgumentsAndEmptiesOnOverflow)
{
    std::wstring out = L"old";
    EXPECT_EQ(WStringFormat(out, L"%s %d %c|", L"caf\u00E9", 42, L'\u20AC'), 10);
    EXPECT_EQ(out, L"caf\u00E9 42 \u20AC|");

    std::wstring huge(8192, L'y');
    WStringFormat(out, L"%s", huge.c_str());
    EXPECT_TRUE(out.empty());
}

TEST(WStringSplit, CutsAnAccountEntryAtTheTilde)
{
    std::wstring text = L"ActiveSync~SMTP~{01234567-89AB-CDEF-0123-456789ABCDEF}";
    std::wstring head = L"unchanged";
    ASSERT_TRUE(WStringSplit(text, head, L"~"));
    EXPECT_EQ(head, L"ActiveSync");
    EXPECT_EQ(text, L"SMTP~{01234567-89AB-CDEF-0123-456789ABCDEF}");
    ASSERT_TRUE(WStringSplit(text, head, L"~"));
    EXPECT_EQ(head, L"SMTP");
    EXPECT_EQ(text, L"{01234567-89AB-CDEF-0123-456789ABCDEF}");
    EXPECT_FALSE(WStringSplit(text, head, L"~"));
    EXPECT_EQ(head, L"SMTP");
    EXPECT_EQ(text, L"{01234567-89AB-CDEF-0123-456789ABCDEF}");

    // An empty delimiter is found at position 0.
    std::wstring whole = L"abc";
    ASSERT_TRUE(WStringSplit(whole, head, L""));
    EXPECT_EQ(head, L"");
    EXPECT_EQ(whole, L"abc");

    // A delimiter longer than one character is skipped whole.
    std::wstring pair = L"a::b::c";
    ASSERT_TRUE(WStringSplit(pair, head, L"::"));
    EXPECT_EQ(head, L"a");
    EXPECT_EQ(pair, L"b::c");
}

TEST(WStringUnescape, ResolvesEscapes)
{
    struct Case {
        std::wstring in;
        std::wstring out;
    } cases[] = {
        {L"\\x41", L"A"},
        {L"\\x4g", L"4g"}, // x without two digits drops the backslash and the x
        {L"\\x", L""},
        {L"\\q", L"q"},
        {L"\\t", L"t"},
        {L"\\0", std::wstring(1, L'\0')},
        {L"a\\\\b\\r\\n", L"a\\b\r\n"},
        {L"end\\", L"end"}, // a final backslash is dropped
        {L"\\x4A\\x6b", L"Jk"},
        {L"\\\\x41", L"\\x41"},              // an escaped backslash does not start another escape
        {std::wstring(L"ab\0cd", 5), L"ab"}, // reading stops at the first NUL
    };
    for (const Case& c : cases)
        EXPECT_EQ(WStringUnescape(c.in), c.out) << c.in;
}

TEST(WcsMid, CopiesAnInclusiveRangeWithinCapacity)
{
    struct Case {
        unsigned start, end, capacity;
        const wchar_t* out;
    } cases[] = {
        {2, 4, 10, L"cde"}, {2, 4, 3, L"cd"}, {3, 2, 10, L""}, {4, 9, 10, L"ef"}, // stops at the source's terminator
        {0, 5, 1, L""},
    };
    for (const Case& c : cases) {
        wchar_t dst[16];
        std::wmemset(dst, L'#', 16);
        EXPECT_STREQ(WcsMid(dst, L"abcdef", c.start, c.end, c.capacity), c.out) << c.start << "," << c.end;
    }
}

TEST(WcsTrim, TrimsRunsOfOneCharacter)
{
    struct Case {
        const wchar_t* in;
        const wchar_t* left;
        const wchar_t* right;
    } cases[] = {
        {L"xxabcxx", L"abcxx", L"xxabc"},
        {L"xxxx", L"", L""},
        {L"", L"", L""},
        {L"axa", L"axa", L"axa"},
    };
    for (const Case& c : cases) {
        wchar_t left[16], right[16];
        std::wcscpy(left, c.in);
        std::wcscpy(right, c.in);
        EXPECT_STREQ(WcsTrimLeftChar(left, L'x'), c.left);
        EXPECT_STREQ(WcsTrimRightChar(right, L'x'), c.right);
    }
}

TEST(WcsHelpers, MoveHexAndCount)
{
    wchar_t text[] = L"abcdef";
    WcsMove(text + 2, text, 3); // overlapping, destination after source
    EXPECT_STREQ(text, L"ababcf");
    wchar_t forward[] = L"abcdef";
    WcsMove(forward, forward + 2, 3);
    EXPECT_STREQ(forward, L"cdedef");

    EXPECT_EQ(WcsHexToInt(L"fF", 2), 255);
    EXPECT_EQ(WcsHexToInt(L"1g2", 3), 1);
    EXPECT_EQ(WcsHexToInt(L"123", 2), 0x12);
    EXPECT_EQ(WcsHexToInt(L"z", 2), 0);
    // Long runs wrap as the device's 32-bit arithmetic does, without a signed overflow on the way.
    EXPECT_EQ(WcsHexToInt(L"80000000", 8), INT_MIN);
    EXPECT_EQ(WcsHexToInt(L"123456789", 9), 0x23456789);
    EXPECT_EQ(WcsHexToInt(L"ffffffffffffffffffffffffffffffff", 32), -1);

    const wchar_t counted[] = {L'|', L'a', L'\0', L'|', L'|'};
    EXPECT_EQ(WcsCountChar(counted, L'|', 5), 3); // goes past the terminator
    EXPECT_EQ(WcsCountChar(counted, L'|', 1), 1);
}

TEST(WStringHelpers, EdgesOfTheSmallFunctions)
{
    struct StripCase {
        std::wstring in, out;
    } strips[] = {{L"a\r\n", L"a"}, {L"a\n", L"a"}, {L"a\r", L"a\r"}, {L"\n", L""}, {L"", L""}};
    for (StripCase c : strips)
        EXPECT_EQ(WStringStripNewline(c.in), c.out);

    std::wstring mixed = L"AZaz\u00C0\u00E9[@";
    EXPECT_EQ(WStringToLower(mixed), L"azaz\u00C0\u00E9[@");
    EXPECT_EQ(WStringToUpper(mixed), L"AZAZ\u00C0\u00E9[@");

    std::wstring spaced = L" \t x \n";
    EXPECT_EQ(WStringTrimRight(spaced), L" \t x");
    EXPECT_EQ(WStringTrimLeft(spaced), L"x");
    std::wstring allSpace = L" \t\n";
    EXPECT_EQ(WStringTrimRight(allSpace), L"");

    EXPECT_TRUE(WStringIsSpaceOrTab(L""));
    EXPECT_TRUE(WStringIsSpaceOrTab(L" \t "));
    EXPECT_FALSE(WStringIsSpaceOrTab(L" \r"));

    std::wstring dots = L"a.b.c";
    EXPECT_EQ(WStringReplaceChar(dots, L'.', L','), 2);
    EXPECT_EQ(dots, L"a,b,c");

    EXPECT_EQ(WStringFirstChar(L""), L'\0');
    EXPECT_EQ(WStringLastChar(L"xyz"), L'z');
    EXPECT_EQ(WStringLeft(L"abc", 2), L"ab");
    EXPECT_EQ(WStringLeft(L"abc", 9), L"abc");
    EXPECT_EQ(WStringRight(L"abc", 2), L"bc");
    EXPECT_EQ(WStringRight(L"abc", 9), L"abc");

    std::wstring pad = L"7";
    EXPECT_EQ(WStringPadLeft(pad, 3, L'0'), L"007");
    EXPECT_EQ(WStringPadRight(pad, 5, L'.'), L"007..");
    EXPECT_EQ(WStringPadRight(pad, 2, L'.'), L"007..");
}

} // namespace

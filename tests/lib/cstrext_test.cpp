/*
 * Pins the edge-case behaviour of the C string and memory helpers with literal inputs and expected
 * results. Table-driven tests give each row fresh buffers, because the helpers edit text in place.
 * The copy and pad checks instead reuse one buffer, so their order matters. Size arguments differ
 * in meaning between helpers: some count bytes read, others the whole destination with its
 * terminator.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

#include "lib/cstrext.h"

namespace {

TEST(Cstrext, TrimOnceAndRuns)
{
    struct Case {
        const char* in;
        const char* once;
        const char* left;
        const char* right;
    } cases[] = {
        {"\"quoted\"", "quoted", "quoted\"", "\"quoted"},
        {"\"open", "open", "open", "\"open"},
        {"\"\"\"", "\"", "", ""},
        {"\"", "", "", ""},
        {"", "", "", ""},
    };
    for (const Case& c : cases) {
        // Three separate copies keep one trim from feeding the next. For three quotes, the single
        // trim takes one from each end and leaves one, while the left and right trims eat the
        // whole run.
        char once[32], left[32], right[32];
        std::strcpy(once, c.in);
        std::strcpy(left, c.in);
        std::strcpy(right, c.in);
        EXPECT_STREQ(StrTrimCharOnce(once, '"'), c.once) << c.in;
        EXPECT_STREQ(StrTrimLeftChar(left, '"'), c.left) << c.in;
        EXPECT_STREQ(StrTrimRightChar(right, '"'), c.right) << c.in;
    }
}

TEST(Cstrext, NumbersInAndOut)
{
    struct Case {
        int value, radix;
        const char* text;
    } cases[] = {
        {255, 16, "FF"},
        {-10, 2, "-1010"},
        {7, 40, "7"}, // an unknown radix means 10
        {0, 10, "0"},
        {35, 36, "Z"},
        {INT_MIN, 10, "-2147483648"},
        {INT_MIN, 16, "-80000000"},
    };
    for (const Case& c : cases) {
        // The longest possible result is binary INT_MIN: a sign, 32 digits and a terminator, 34
        // bytes in all.
        char out[40];
        EXPECT_STREQ(StrFromInt(c.value, out, c.radix), c.text);
    }
    // The second argument limits the bytes examined, and leading blanks use it up too. Parsing
    // stops quietly at the first non-digit.
    EXPECT_EQ(StrParseDecimal(" \t42x", 10), 42);
    EXPECT_EQ(StrParseDecimal(" \t42x", 2), 0); // both bytes looked at were blanks
    EXPECT_EQ(StrParseDecimal("-5", 5), 0);     // no sign is read
    EXPECT_EQ(StrParseDecimal("12345", 3), 123);
    EXPECT_EQ(StrHexToInt("7fz", 8), 0x7F);
    // A non-hex character yields 0, so the result alone cannot tell it from '0'.
    EXPECT_EQ(StrHexDigitValue('g'), 0);
    EXPECT_EQ(StrHexDigitValue('B'), 11);
    EXPECT_EQ(StrHexDigitChar(10), 'A');
    EXPECT_EQ(StrHexDigitChar(16), '0');
}

// Long runs of digits wrap as the device's 32-bit arithmetic does; the sanitizer build turns any
// signed overflow on the way into a failure.
TEST(Cstrext, LongDigitRunsWrapToThirtyTwoBits)
{
    struct Case {
        const char* text;
        int decimal; // StrParseDecimal over the whole text
    } decimals[] = {
        {"2147483647", INT_MAX},      {"2147483648", INT_MIN}, // one past the largest int
        {"4294967295", -1},           {"4294967296", 0},
        {"111111111111", -558038585}, {"99999999999999999999", 1661992959},
    };
    for (const Case& c : decimals)
        EXPECT_EQ(StrParseDecimal(c.text, 64), c.decimal) << c.text;

    struct HexCase {
        const char* text;
        int value;
    } hexes[] = {
        {"7fffffff", INT_MAX},
        {"80000000", INT_MIN},
        {"123456789", 0x23456789}, // the first digit is shifted out
        {"ffffffffffffffffffffffffffffffffffffffff", -1},
    };
    for (const HexCase& c : hexes)
        EXPECT_EQ(StrHexToInt(c.text, 64), c.value) << c.text;
}

TEST(Cstrext, UnescapeInPlace)
{
    struct Case {
        const char* in;
        std::string out;
    } cases[] = {
        {"\\x41", "A"},           {"\\x4g", "4g"},    {"\\q", "q"},      {"a\\0b", std::string("a\0b", 3)},
        {"\\\\\\r\\n", "\\\r\n"}, {"tail\\", "tail"}, {"\\xff", "\xff"},
    };
    for (const Case& c : cases) {
        char text[32];
        std::strcpy(text, c.in);
        int length = StrUnescape(text);
        // Comparing by returned length keeps bytes after an embedded NUL in the check; the
        // terminator is then tested separately.
        EXPECT_EQ(std::string(text, length), c.out) << c.in;
        EXPECT_EQ(text[length], '\0');
    }
}

TEST(Cstrext, CopiesPadsAndInserts)
{
    char out[16];
    // The size includes the terminator, so 4 leaves room for three characters.
    EXPECT_STREQ(StrCopyN(out, "abcdef", 4), "abc");
    EXPECT_EQ(StrCopyUntil(out, "key=value", '=', 0), 3);
    EXPECT_STREQ(out, "key");
    // The last argument bounds only the search for the delimiter, with 0 meaning no bound. When
    // nothing is found the whole source is copied, so the destination must hold all of it.
    EXPECT_EQ(StrCopyUntil(out, "key=value", '=', 2), 9); // '=' lies beyond the searched bytes
    EXPECT_STREQ(out, "key=value");
    EXPECT_EQ(StrCopyUntil(out, "novalue", '=', 0), 7);

    char text[16] = "abcdef";
    EXPECT_STREQ(StrInsertFront(text, "XYZ", 8), "XYZabcd"); // 3 + the first 4 of the old text
    char whole[16] = "ab";
    EXPECT_STREQ(StrInsertFront(whole, "0123456789", 5), "0123");

    char pad[16] = "42";
    EXPECT_STREQ(StrPadLeft(pad, 5, '0'), "00042");
    EXPECT_STREQ(StrPadRight(pad, 7, '.'), "00042..");
    // A width below the current length leaves the text as it is; padding never truncates.
    EXPECT_STREQ(StrPadRight(pad, 3, '.'), "00042..");

    char crlf[] = "line\r\n";
    EXPECT_STREQ(StrStripNewline(crlf), "line");
    char cr[] = "line\r";
    EXPECT_STREQ(StrStripNewline(cr), "line\r");
    EXPECT_EQ(StrLastChar(nullptr), '\0');
    EXPECT_EQ(StrLastChar("ab"), 'b');
    EXPECT_TRUE(StrIsBlank(nullptr));
    EXPECT_TRUE(StrIsBlank(" \t\r\n"));
    EXPECT_FALSE(StrIsBlank(" \v"));
    // The count runs over the given length, past the NUL, so the second 'a' is included.
    const char counted[] = {'a', '\0', 'a', 'b'};
    EXPECT_EQ(StrCountChar(counted, 'a', 4), 2);
}

TEST(Cstrext, MemorySearches)
{
    const char data[] = "xxABcabcab";
    EXPECT_EQ(MemFind(data, 10, "abc", 3), data + 5);
    EXPECT_EQ(MemFind(data, 10, "abd", 3), nullptr);
    // An empty pattern finds nothing, unlike strstr, which returns the start of the text.
    EXPECT_EQ(MemFind(data, 10, "", 0), nullptr);
    // The pattern is longer than the two-byte range, so it must not match even though the next
    // byte in the array would complete it.
    EXPECT_EQ(MemFind(data, 2, "xxA", 3), nullptr);
    EXPECT_EQ(MemFind(data, 10, "ab", 2), data + 5);
    EXPECT_EQ(MemFind(data, 10, "b", 1), data + 6); // the pattern at the very end is found
    EXPECT_EQ(MemFindNoCase(data, 10, "abc", 3), data + 2);
    EXPECT_EQ(MemFindNoCase(data, 10, "CAB", 3), data + 4);
    EXPECT_EQ(MemChrNoCase(data, 'b', 10), data + 3);
    EXPECT_EQ(MemChrNoCase(data, 'q', 10), nullptr);
    EXPECT_EQ(MemCompareNoCase("ABC", "abd", 3), -1);
    EXPECT_EQ(MemCompareNoCase("abd", "ABC", 3), 1);
    EXPECT_EQ(MemCompareNoCase("Ab\xE9", "aB\xE9", 3), 0);
    // 0xE9 is 233 unsigned and ranks above 'a' (97); as a signed char it would be -23 and rank
    // below.
    EXPECT_EQ(MemCompareNoCase("\xE9", "a", 1), 1); // compared as unsigned bytes
}

TEST(Cstrext, FormatAllocGrowsUntilTheTextFits)
{
    // 16383 characters plus the terminator make 16384 bytes, the largest result accepted here; one
    // more character gives null.
    for (int length : {0, 1023, 1024, 5000, 16383}) {
        std::string text(length, 'q');
        char* out = nullptr;
        EXPECT_EQ(StrFormatAlloc(&out, "%s", text.c_str()), length);
        // ASSERT leaves the test on null, since building a std::string from a null pointer is
        // undefined.
        ASSERT_NE(out, nullptr);
        EXPECT_EQ(std::string(out), text);
        std::free(out);
    }
    std::string tooLong(16384, 'q');
    // Starting from a non-null dummy proves that the failing call itself writes null to the output
    // pointer.
    char* out = reinterpret_cast<char*>(1);
    StrFormatAlloc(&out, "%s", tooLong.c_str());
    EXPECT_EQ(out, nullptr);
}

} // namespace

/*
 * Checks CString through its visible results: formatting, extraction, searching, trimming,
 * comparing, editing, direct buffer access and conversion. Formatting, extraction and searching
 * are driven by tables whose rows hold a label, a captureless lambda and the expected value; one
 * loop runs the rows and prints the label when a row fails. The remaining tests are straight
 * sequences in which one string is often changed step by step, so a later expectation depends on
 * the calls before it. No state is shared between tests, since each makes its own strings.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/mfc.h"
#include "platform/text/utf8.h"

// Readable failures: gtest prints the text instead of the object's bytes.
void PrintTo(const CString& s, std::ostream* os) { *os << '"' << platform::NarrowFromWide(s.Str()) << '"'; }

namespace {

// The device's format convention: "%s"/"%c" take wide arguments, "%hs"/"%hc" and the capital
// forms narrow ones; flags, widths, precisions and the device's "I64" size keep their meaning.
struct FormatCase {
    const char* what;
    // A function rather than a ready CString, so the formatting runs inside the test loop and not
    // while the table is being built.
    CString (*format)();
    const wchar_t* expected;
};

// Takes the arguments by value, so string literals decay to pointers before they reach Format, as
// they would in an ordinary call.
template <typename... Args>
CString Formatted(const wchar_t* format, Args... args)
{
    CString s;
    s.Format(format, args...);
    return s;
}

// In the width and precision row, .3 first cuts "abcdef" to "abc", then -6 pads it on the right to
// six characters. In the star row the width 4 comes from the argument list ahead of the text,
// giving two leading spaces.
const FormatCase kFormats[] = {
    {"wide %s", [] { return Formatted(L"[%s]", L"\u00e9t\u00e9"); }, L"[\u00e9t\u00e9]"},
    {"wide %c", [] { return Formatted(L"[%c]", L'\u20ac'); }, L"[\u20ac]"},
    {"explicit wide", [] { return Formatted(L"%ls|%lc", L"ab", L'c'); }, L"ab|c"},
    {"narrow %hs %hc", [] { return Formatted(L"%hs|%hc", "ab", 'c'); }, L"ab|c"},
    {"narrow text is UTF-8", [] { return Formatted(L"%hs", "caf\xc3\xa9"); }, L"caf\u00e9"},
    {"capital forms are narrow", [] { return Formatted(L"%S|%C", "ab", 'c'); }, L"ab|c"},
    {"width and precision", [] { return Formatted(L"[%-6.3s]", L"abcdef"); }, L"[abc   ]"},
    {"star width", [] { return Formatted(L"[%*s]", 4, L"ab"); }, L"[  ab]"},
    {"percent sign", [] { return Formatted(L"100%% %d", 5); }, L"100% 5"},
    {"I64", [] { return Formatted(L"%I64d|%I64X", -5000000000LL, 0x1234567890ULL); }, L"-5000000000|1234567890"},
    {"settings colour", [] { return Formatted(L"%02x%02x%02x", 0xb9u, 0xdau, 0xffu); }, L"b9daff"},
    {"recent file name", [] { return Formatted(L"File.%02X", 10); }, L"File.0A"},
};

TEST(CStringFormatTest, FollowsTheDeviceConvention)
{
    for (const auto& row : kFormats)
        EXPECT_EQ(row.format(), row.expected) << row.what;
}

TEST(CStringFormatTest, WideAndNarrowArgumentsFollowTheDeviceConvention)
{
    CString s;
    s.Format(L"%s%c%s%c%s", L"Outlook", L'~', L"SMTP", L'~', L"{GUID}");
    EXPECT_EQ(s, L"Outlook~SMTP~{GUID}");
    s.Format(L"Error Loading:\n'%s'\nUnsupported File Format", L"\\My Documents\\\u00e9t\u00e9.gif");
    EXPECT_EQ(s, L"Error Loading:\n'\\My Documents\\\u00e9t\u00e9.gif'\nUnsupported File Format");
    s.Format(L"%hs(%d)", "cwstrext", 334);
    EXPECT_EQ(s, L"cwstrext(334)");
    // The last two fields stand side by side in the format, so 0xAA and 0x2B come out joined as
    // AA2B.
    s.Format(L"{%08X-%04X-%04X-%02X%02X}", 0x30A7BC00u, 0x59B6u, 0x40BBu, 0xAAu, 0x2Bu);
    EXPECT_EQ(s, L"{30A7BC00-59B6-40BB-AA2B}");
    s.Format(L"File.%02X", 10);
    EXPECT_EQ(s, L"File.0A");
    // Characters beyond the basic plane are one unit each.
    s.Format(L"%s|%c", L"\U0001F600x", L'\U0001F600');
    EXPECT_EQ(s, L"\U0001F600x|\U0001F600");
    // Four units: the emoji, x, the bar and the emoji again. This holds where wchar_t is wide
    // enough for a whole code point; with 16-bit units the same text would count six.
    EXPECT_EQ(s.GetLength(), 4);
}

TEST(CStringFormatTest, LongResultsAreNotCutAndAppendFormatKeepsTheText)
{
    // Far longer than a fixed scratch buffer would hold; the expected length is the 100000 letters
    // plus the two angle brackets.
    std::wstring big(100000, L'z');
    CString s;
    s.Format(L"<%s>", big.c_str());
    EXPECT_EQ(s.GetLength(), 100002);
    EXPECT_EQ(s.Right(2), L"z>");

    CString log(L"a=");
    log.AppendFormat(L"%d,%s", -7, L"b");
    EXPECT_EQ(log, L"a=-7,b");
}

TEST(CStringFormatTest, ARefusedArgumentLeavesTheTextEmpty)
{
    CString s(L"old");
    // The byte 0xff can't occur in UTF-8, so the conversion fails and the old text is dropped as
    // well. The narrow constructor differs: it puts U+FFFD in place of such a byte.
    s.Format(L"%hs", "bad \xff byte");
    EXPECT_TRUE(s.IsEmpty());
}

TEST(CStringFormatTest, TheOwnTextMayBeAnArgument)
{
    CString s(L"abc");
    // The argument points into the string being written, so Format must finish reading it before
    // it replaces or frees the old text.
    s.Format(L"[%s]", static_cast<LPCTSTR>(s));
    EXPECT_EQ(s, L"[abc]");
}

// Extraction clamps like the framework: negative counts give nothing, large ones stop at the end.
struct Extract {
    const char* what;
    CString (*op)(const CString&);
    const wchar_t* expected;
};

// A negative start is moved to 0 without shortening the count: Mid(-2, 2) gives "ab", not an empty
// text. Starting at 6, the length, or beyond it gives an empty text.
const Extract kExtracts[] = {
    {"Left 3", [](const CString& s) { return s.Left(3); }, L"abc"},
    {"Left past end", [](const CString& s) { return s.Left(99); }, L"abcdef"},
    {"Left negative", [](const CString& s) { return s.Left(-1); }, L""},
    {"Right 2", [](const CString& s) { return s.Right(2); }, L"ef"},
    {"Right past end", [](const CString& s) { return s.Right(99); }, L"abcdef"},
    {"Right zero", [](const CString& s) { return s.Right(0); }, L""},
    {"Mid 2", [](const CString& s) { return s.Mid(2); }, L"cdef"},
    {"Mid 2,3", [](const CString& s) { return s.Mid(2, 3); }, L"cde"},
    {"Mid at end", [](const CString& s) { return s.Mid(6); }, L""},
    {"Mid past end", [](const CString& s) { return s.Mid(9, 2); }, L""},
    {"Mid negative start", [](const CString& s) { return s.Mid(-2, 2); }, L"ab"},
    {"Mid count past end", [](const CString& s) { return s.Mid(4, 10); }, L"ef"},
};

TEST(CStringTest, ExtractionClampsToTheText)
{
    const CString text(L"abcdef");
    for (const auto& row : kExtracts)
        EXPECT_EQ(row.op(text), row.expected) << row.what;
}

struct Search {
    const char* what;
    int (*op)(const CString&);
    int expected;
};

// Positions count from 0 in "\Program\pword.exe": the backslashes are at 0 and 8, the d at 13 and
// ".exe" at 14. FindOneOf(".d") therefore gives 13, the earliest match in the text, whatever the
// order of the set. A negative start finds nothing, even though an x is there.
const Search kSearches[] = {
    {"char", [](const CString& s) { return s.Find(L'\\'); }, 0},
    {"char from", [](const CString& s) { return s.Find(L'\\', 1); }, 8},
    {"char missing", [](const CString& s) { return s.Find(L'#'); }, -1},
    {"char start past end", [](const CString& s) { return s.Find(L'a', 99); }, -1},
    {"text", [](const CString& s) { return s.Find(L".exe"); }, 14},
    {"text from its start", [](const CString& s) { return s.Find(L".exe", 14); }, 14},
    {"text from past it", [](const CString& s) { return s.Find(L".exe", 15); }, -1},
    {"text negative start", [](const CString& s) { return s.Find(L"x", -1); }, -1},
    {"reverse", [](const CString& s) { return s.ReverseFind(L'\\'); }, 8},
    {"reverse missing", [](const CString& s) { return s.ReverseFind(L'#'); }, -1},
    {"one of", [](const CString& s) { return s.FindOneOf(L".d"); }, 13},
};

TEST(CStringTest, SearchesGivePositionsOrMinusOne)
{
    const CString text(L"\\Program\\pword.exe");
    for (const auto& row : kSearches)
        EXPECT_EQ(row.op(text), row.expected) << row.what;
}

TEST(CStringTest, TrimRemovesWhiteSpaceOrTheGivenCharacters)
{
    CString s(L" \t name@example.org \r\n");
    EXPECT_EQ(s.Trim(), L"name@example.org");
    CString blank(L" \t\r\n ");
    EXPECT_TRUE(blank.Trim().IsEmpty());
    CString left(L"  a b  ");
    EXPECT_EQ(left.TrimLeft(), L"a b  ");
    CString right(L"  a b  ");
    EXPECT_EQ(right.TrimRight(), L"  a b");
    CString slashes(L"\\\\Skins\\\\");
    // Only the right end is trimmed, so the two leading backslashes stay.
    EXPECT_EQ(slashes.TrimRight(L'\\'), L"\\\\Skins");
    CString set(L"-+x+-");
    // The argument is a set of characters and not a sequence: "-+" and "+-" both go.
    EXPECT_EQ(set.Trim(L"+-"), L"x");
}

TEST(CStringTest, CaseChangesAndComparisons)
{
    CString program(L"\"\\Windows\\PMAIL.EXE\" -To");
    program.MakeLower();
    EXPECT_EQ(program, L"\"\\windows\\pmail.exe\" -to");
    EXPECT_EQ(CString(L"\u00e9t\u00e9").MakeUpper(), L"\u00c9T\u00c9");

    EXPECT_EQ(CString(L"MMS").CompareNoCase(L"mms"), 0);
    // With case ignored the third letters decide, c before d; in the next line the first three are
    // equal and the longer text is the greater.
    EXPECT_LT(CString(L"abc").CompareNoCase(L"ABD"), 0);
    EXPECT_GT(CString(L"abcd").CompareNoCase(L"ABC"), 0);
    // Compare goes by character code, where capital A (65) comes before small a (97).
    EXPECT_LT(CString(L"Abc").Compare(L"abc"), 0);
    EXPECT_GT(CString(L"x").Compare(nullptr), 0);

    EXPECT_TRUE(CString(L"a") == L"a");
    EXPECT_TRUE(L"a" == CString(L"a"));
    EXPECT_TRUE(CString(L"a") != CString(L"A"));
    EXPECT_TRUE(CString(L"a") < CString(L"b"));
}

TEST(CStringTest, ReplaceRemoveInsertDelete)
{
    CString path(L"\\Program Files\\Scrivelark\\Scrivelark.exe");
    // Replace returns the number of replacements, not the new length.
    EXPECT_EQ(path.Replace(L'\\', L'/'), 3);
    EXPECT_EQ(path, L"/Program Files/Scrivelark/Scrivelark.exe");
    EXPECT_EQ(path.Replace(L"Scrivelark", L"S"), 2);
    EXPECT_EQ(path, L"/Program Files/S/S.exe");
    EXPECT_EQ(path.Replace(L"absent", L"x"), 0);
    CString aaa(L"aaaa");
    EXPECT_EQ(aaa.Replace(L"aa", L"a"), 2); // no re-scan of replaced text
    EXPECT_EQ(aaa, L"aa");

    CString s(L"a-b-c");
    EXPECT_EQ(s.Remove(L'-'), 2);
    EXPECT_EQ(s, L"abc");
    // Insert and Delete return the new length. Position 99 is past the end, so the character is
    // appended; Delete(3, 99) finds only the "!" to remove and leaves 3.
    EXPECT_EQ(s.Insert(1, L"XY"), 5);
    EXPECT_EQ(s.Insert(99, L'!'), 6);
    EXPECT_EQ(s, L"aXYbc!");
    EXPECT_EQ(s.Delete(1, 2), 4);
    EXPECT_EQ(s.Delete(3, 99), 3);
    EXPECT_EQ(s, L"abc");
}

TEST(CStringTest, BufferAccessForCallersThatFillText)
{
    CString s(L"old");
    wchar_t* buffer = s.GetBuffer(260);
    EXPECT_EQ(std::wstring(buffer), L"old"); // the current text is in the buffer
    wcscpy(buffer, L"\\My Documents");
    // Without a length, ReleaseBuffer measures up to the terminator that wcscpy wrote. Until this
    // call the string doesn't know its new length.
    s.ReleaseBuffer();
    EXPECT_EQ(s.GetLength(), 13);
    EXPECT_EQ(s, L"\\My Documents");

    // Asking for 0 characters still gives access to the whole present text. The terminator written
    // at index 3 then cuts it to "\My", as -1 also means measuring.
    buffer = s.GetBuffer(0);
    buffer[3] = L'\0';
    s.ReleaseBuffer(-1);
    EXPECT_EQ(s, L"\\My");

    buffer = s.GetBuffer(10);
    wcscpy(buffer, L"abcdef");
    // An explicit length wins over the terminator: six characters were written, two are kept.
    s.ReleaseBuffer(2);
    EXPECT_EQ(s, L"ab");

    // A buffer filled to its end without a terminator keeps every character.
    CString full;
    buffer = full.GetBufferSetLength(3);
    buffer[0] = L'x';
    buffer[1] = L'y';
    buffer[2] = L'z';
    full.ReleaseBuffer();
    EXPECT_EQ(full, L"xyz");
}

TEST(CStringTest, ConstructionConcatenationAndConversion)
{
    EXPECT_EQ(CString("caf\xc3\xa9 \xe2\x82\xac"), L"caf\u00e9 \u20ac"); // UTF-8 narrow text
    EXPECT_EQ(CString("bad\xff"), L"bad\ufffd");
    // The casts choose between the narrow and wide constructors; a bare nullptr would fit both.
    EXPECT_TRUE(CString(static_cast<const char*>(nullptr)).IsEmpty());
    EXPECT_TRUE(CString(static_cast<const wchar_t*>(nullptr)).IsEmpty());
    // The same argument order means two things: a character with a repeat count here, a text with
    // a maximum length in the next line.
    EXPECT_EQ(CString(L'-', 3), L"---");
    EXPECT_EQ(CString(L"abcdef", 3), L"abc");

    CString folder(L"\\Program Files\\Scrivelark\\");
    CString skins = folder + L"\\Skins\\";
    // Concatenation knows nothing of paths, so the doubled backslash stays.
    EXPECT_EQ(skins, L"\\Program Files\\Scrivelark\\\\Skins\\");
    EXPECT_EQ(L"<" + CString(L"a") + L'>', L"<a>");
    CString built;
    built += L"a";
    built += CString(L"b");
    built += L'c';
    // Appending a null pointer adds nothing.
    built += static_cast<const wchar_t*>(nullptr);
    EXPECT_EQ(built, L"abc");

    // The pointer refers to the string's own text, so it must not be used after the string is
    // changed, as it is a few lines below.
    LPCTSTR raw = built; // passes where the system API wants a text
    EXPECT_EQ(wcslen(raw), 3u);
    EXPECT_EQ(built[1], L'b');
    built.SetAt(1, L'B');
    EXPECT_EQ(built.GetAt(1), L'B');
    built.Empty();
    EXPECT_TRUE(built.IsEmpty());
    // An emptied string still converts to a valid, terminated text and not to a null pointer.
    EXPECT_STREQ(static_cast<LPCTSTR>(built), L"");
}

} // namespace

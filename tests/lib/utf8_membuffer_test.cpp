/*
 * Checks the conversions between UTF-8 and wide text, and a byte buffer that looks for writes just
 * outside its data when it is destroyed. The buffer reports through message boxes, which the test
 * platform records. A buffer test therefore starts from an empty record, lets the buffer go out of
 * scope and only then reads the boxes.
 */
#include <gtest/gtest.h>

#include <string>

#include "lib/membuffer.h"
#include "lib/utf8_convert.h"
#include "platform/message_box/message_box_script.h"

namespace {

TEST(Utf8Converters, EmptyAndKnownTexts)
{
    EXPECT_STREQ(Utf8ToWide(nullptr).GetString(), L"");
    EXPECT_STREQ(Utf8ToWide("").GetString(), L"");
    EXPECT_STREQ(Utf8ToWide("\xC3\xA9").GetString(), L"\u00E9");
    EXPECT_STREQ(WideToUtf8(nullptr).GetString(), "");
    EXPECT_STREQ(WideToUtf8(L"\u20AC").GetString(), "\xE2\x82\xAC");
    // An explicit length without a terminator is still terminated.
    EXPECT_STREQ(Utf8ToWide("abcdef", 3).GetString(), L"abc");
}

TEST(Utf8Converters, RoundTripOfEveryPlane)
{
    // The last text holds the edges of the one-, two- and three-byte forms of UTF-8; the emoji and
    // the Gothic letter need four bytes.
    const wchar_t* texts[] = {
        L"plain ascii",
        L"\u00E9\u00DF\u0416\u4E2D\uFFFD\uFB01",
        L"\U0001F600 emoji and \U00010348 gothic",
        L"\u0001\u007F\u0080\u07FF\u0800\uFFFF",
    };
    for (const wchar_t* text : texts) {
        WideToUtf8 narrow(text);
        EXPECT_STREQ(Utf8ToWide(narrow.GetString()).GetString(), text);
    }
}

// Each bad byte gives its own replacement character, so the three bytes of a surrogate give three,
// and a good byte after a bad one survives.
TEST(Utf8Converters, MalformedBytesBecomeReplacementCharacters)
{
    // The literal is split because \xFFb would be read as a single hex escape that swallows the b.
    EXPECT_STREQ(Utf8ToWide("a\xFF"
                            "b")
                     .GetString(),
                 L"a\uFFFDb");
    EXPECT_STREQ(Utf8ToWide("\xC3").GetString(), L"\uFFFD");                     // cut sequence
    EXPECT_STREQ(Utf8ToWide("\xC0\xAF").GetString(), L"\uFFFD\uFFFD");           // overlong slash
    EXPECT_STREQ(Utf8ToWide("\xED\xA0\x80").GetString(), L"\uFFFD\uFFFD\uFFFD"); // surrogate
}

class MemBufferTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::ClearMessageBoxScript();
        platform::ClearRecordedMessageBoxes();
    }
    static std::wstring ReportFor(int line)
    {
        // The report names a source line of lib/membuffer.cpp, so moving its checks means updating
        // the numbers 26, 73 and 77 in these tests.
        return L"ASSERTION Failed: \nlib/membuffer.cpp(" + std::to_wstring(line) + L"):\n";
    }
};

TEST_F(MemBufferTest, AtGivesOnlyTheDataBytes)
{
    MemBuffer buffer(16);
    EXPECT_EQ(buffer.At(0), buffer.data);
    EXPECT_EQ(buffer.At(15), buffer.data + 15);
    EXPECT_EQ(buffer.At(16), nullptr);
    EXPECT_EQ(buffer.At(-1), nullptr);
}

TEST_F(MemBufferTest, GuardsReportTheirLines)
{
    struct Case {
        int offset; // where a byte is written, relative to data
        const char* why;
        int line; // 0: no report
    } cases[] = {
        {0, "first data byte", 0},
        {15, "last data byte", 0},
        {16, "one past the end", 77},
        {-1, "one before the start", 73},
    };
    for (const Case& c : cases) {
        platform::ClearRecordedMessageBoxes();
        {
            MemBuffer buffer(16);
            // Written through data because At gives null for -1 and 16. The damage is noticed at
            // the closing brace below, where the buffer is destroyed.
            buffer.data[c.offset] = 0x5A;
        }
        const auto& boxes = platform::RecordedMessageBoxes();
        if (c.line == 0) {
            EXPECT_TRUE(boxes.empty()) << c.why;
            continue;
        }
        ASSERT_EQ(boxes.size(), 1u) << c.why;
        EXPECT_EQ(boxes[0].request.text, ReportFor(c.line)) << c.why;
        EXPECT_EQ(boxes[0].request.caption, L"NOBUG");
    }
}

TEST_F(MemBufferTest, ZeroSizeIsReportedAndStillFramed)
{
    {
        MemBuffer buffer(0);
        EXPECT_EQ(buffer.At(0), nullptr);
    }
    const auto& boxes = platform::RecordedMessageBoxes();
    // Exactly one box: the size is reported, and the guard checks must stay quiet even with no
    // data bytes between them.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].request.text, ReportFor(26));
}

} // namespace

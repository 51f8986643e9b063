/*
 * Checks the texts of the debugging helpers, which go either to a message box or to the last debug
 * text. The message box layer records each request, so the tests read back text, caption, type and
 * owner afterwards. Narrow input is UTF-8 and must arrive as wide characters.
 */
#include <gtest/gtest.h>

#include <string>

#include "lib/nobug.h"
#include "platform/message_box.h"
#include "platform/message_box/message_box_script.h"

namespace {

class NobugTest : public ::testing::Test {
protected:
    // The records outlive a single test, so they are cleared here; the counts and indexes below
    // depend on it.
    void SetUp() override
    {
        platform::ClearMessageBoxScript();
        platform::ClearRecordedMessageBoxes();
    }
};

TEST_F(NobugTest, AssertionBoxShowsANonAsciiSourcePath)
{
    // The path mixes two-byte and three-byte sequences: \xC3\xA9 becomes U+00E9 and \xE6\x97\xA5
    // becomes U+65E5.
    EXPECT_TRUE(AssertionFailed("lib/\xC3\xA9t\xC3\xA9/\xE6\x97\xA5\xE6\x9C\xAC.cpp", 334));
    const auto& boxes = platform::RecordedMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].request.text, L"ASSERTION Failed: \nlib/\u00E9t\u00E9/\u65E5\u672C.cpp(334):\n");
    EXPECT_EQ(boxes[0].request.caption, L"NOBUG");
    EXPECT_EQ(boxes[0].request.type, static_cast<UINT>(MB_OK));
    EXPECT_EQ(boxes[0].request.owner, nullptr);
}

TEST_F(NobugTest, NobugBoxesFormatTheirTexts)
{
    NobugBox(L"%s=%d", L"w\u00E9", 7);
    NobugLineBox("caf\xC3\xA9", 12);
    const auto& boxes = platform::RecordedMessageBoxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].request.text, L"w\u00E9=7");
    EXPECT_EQ(boxes[0].request.caption, L"NOBUG");
    EXPECT_EQ(boxes[1].request.text, L"caf\u00E9\nLine: 12");
    EXPECT_EQ(boxes[1].request.caption, L"Nobug");
}

TEST_F(NobugTest, LongTextsKeepTheirFirst1023Characters)
{
    // The lengths straddle the limit: 1022 and 1023 come back whole, while 1024 and 5000 are cut
    // to 1023. Each round shows one box, hence four at the end.
    for (size_t length : {1022u, 1023u, 1024u, 5000u}) {
        std::wstring text(length, L'k');
        DebugPrint(0, L"%s", text.c_str());
        EXPECT_EQ(std::wstring(LastDebugText()), text.substr(0, 1023)) << length;

        std::string narrow(length, 'n');
        DebugPrintUtf8(0, "%s", narrow.c_str());
        EXPECT_EQ(std::wstring(LastDebugText()), std::wstring(length < 1023 ? length : 1023, L'n')) << length;

        NobugBox(L"%s", text.c_str());
        EXPECT_EQ(platform::RecordedMessageBoxes().back().request.text, text.substr(0, 1023));
    }
    // Traces show nothing.
    EXPECT_EQ(platform::RecordedMessageBoxes().size(), 4u);
}

} // namespace

/*
 * Checks that message boxes are answered without a user: a queued answer is taken first, and with
 * the queue empty the default button decides. Each box is recorded with its request and answer.
 * Script and record outlast a single test, so the fixture clears both beforehand.
 */
#include <gtest/gtest.h>

#include "platform/message_box/message_box_script.h"
#include "platform/win32.h"

namespace {

class MessageBoxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::ClearMessageBoxScript();
        platform::ClearRecordedMessageBoxes();
    }
};

TEST_F(MessageBoxTest, ScriptedAnswersAreUsedInOrderAndEveryBoxIsRecorded)
{
    platform::QueueMessageBoxAnswer(IDNO);
    EXPECT_EQ(MessageBoxW(nullptr, L"Do You want to save\nyour drawing", L"Scrivelark", MB_YESNO), IDNO);
    // The one queued answer is spent, so MB_DEFBUTTON2 picks the second button, No.
    EXPECT_EQ(MessageBoxW(nullptr, L"second", nullptr, MB_YESNO | MB_DEFBUTTON2), IDNO);
    EXPECT_EQ(MessageBoxW(nullptr, L"third", L"Debug", MB_OK), IDOK);

    const auto& boxes = platform::RecordedMessageBoxes();
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[0].request.text, L"Do You want to save\nyour drawing");
    EXPECT_EQ(boxes[0].request.caption, L"Scrivelark");
    // A null caption is recorded as "Error".
    EXPECT_EQ(boxes[1].request.caption, L"Error");
    EXPECT_EQ(boxes[2].answer, IDOK);
}

TEST(MessageBoxDefaults, DefaultButtonAnswersWhenNothingIsScripted)
{
    // MB_DEFBUTTON3 picks Cancel among Yes, No and Cancel; an icon flag doesn't move the choice.
    struct Case {
        UINT type;
        int answer;
    } cases[] = {
        {MB_OK, IDOK},
        {MB_YESNO, IDYES},
        {MB_YESNO | MB_DEFBUTTON2, IDNO},
        {MB_YESNOCANCEL | MB_DEFBUTTON3, IDCANCEL},
        {MB_OKCANCEL | MB_ICONQUESTION, IDOK},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::DefaultMessageBoxAnswer(c.type), c.answer) << c.type;
}

} // namespace

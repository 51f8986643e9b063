// The framework's file-name dialog: what a typed name becomes, the question before an existing
// file is replaced, and Cancel.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/message_box/message_box_script.h"
#include "platform/mfc.h"
#include "tests/support/headless_device.h"

namespace {

using FileDialogTest = test_support::HeadlessDeviceTest;

TEST_F(FileDialogTest, TypedNameBecomesAPath)
{
    struct Case {
        const wchar_t* initial;
        const wchar_t* typed;
        const wchar_t* defExt;
        const wchar_t* path;
    } cases[] = {
        {nullptr, L"sketch", L"jpg", L"\\My Documents\\sketch.jpg"},
        // A name with an extension keeps it.
        {nullptr, L"sketch.png", L"jpg", L"\\My Documents\\sketch.png"},
        // A path from the root stays where it is.
        {nullptr, L"\\Storage Card\\a", L".jpg", L"\\Storage Card\\a.jpg"},
        // Without a default extension, nothing is added; the initial name is offered.
        {L"Untitled", L"", nullptr, L"\\My Documents\\Untitled"},
    };
    for (const Case& c : cases) {
        CFileDialog dialog(FALSE, c.defExt, c.initial, OFN_OVERWRITEPROMPT,
                           L"Files (*.jpg)|*.jpg|All Files (*.*)|*.*||");
        if (*c.typed)
            screen.Script().Text(c.typed);
        screen.Script().Key(VK_RETURN);
        EXPECT_EQ(dialog.DoModal(), IDOK) << c.path;
        EXPECT_EQ(dialog.GetPathName(), CString(c.path));
        EXPECT_TRUE(screen.ScriptDone());
    }
}

TEST_F(FileDialogTest, ExistingFileIsReplacedOnlyWhenTheUserAgrees)
{
    std::filesystem::create_directories(device->Root() + "/My Documents");
    std::ofstream(device->Root() + "/My Documents/old.jpg") << "x";

    // No: the dialog stays, and Cancel then ends it.
    platform::QueueMessageBoxAnswer(IDNO);
    CFileDialog refused(FALSE, L"jpg", nullptr, OFN_OVERWRITEPROMPT);
    screen.Script().Text(L"old").Key(VK_RETURN).Key(VK_ESCAPE);
    EXPECT_EQ(refused.DoModal(), IDCANCEL);
    EXPECT_TRUE(refused.GetPathName().IsEmpty());
    ASSERT_EQ(platform::RecordedMessageBoxes().size(), 1u);
    EXPECT_EQ(platform::RecordedMessageBoxes()[0].request.text,
              L"\\My Documents\\old.jpg already exists.\nDo you want to replace it?");

    platform::QueueMessageBoxAnswer(IDYES);
    CFileDialog agreed(FALSE, L"jpg", nullptr, OFN_OVERWRITEPROMPT);
    screen.Script().Text(L"old").Key(VK_RETURN);
    EXPECT_EQ(agreed.DoModal(), IDOK);
    EXPECT_EQ(agreed.GetPathName(), CString(L"\\My Documents\\old.jpg"));

    // Without the flag nobody is asked.
    platform::ClearRecordedMessageBoxes();
    CFileDialog silent(FALSE, L"jpg", nullptr, 0);
    screen.Script().Text(L"old").Key(VK_RETURN);
    EXPECT_EQ(silent.DoModal(), IDOK);
    EXPECT_TRUE(platform::RecordedMessageBoxes().empty());
}

} // namespace

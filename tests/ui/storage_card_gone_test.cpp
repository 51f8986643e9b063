// The Open picker last used on a storage card that is not in the device now: it opens in My
// Documents instead of an empty list of a folder that is not there.
#include <gtest/gtest.h>

#include <string>

#include "controls/WndFilePicker.h"
#include "tests/ui/program_steps.h"

namespace {

using namespace ui_test;

TEST(StorageCardGone, TheOpenPickerFallsBackToMyDocuments)
{
    ProgramRun program;
    PlantSettings(program, {{"LastOpenPath", "\\Storage Card"}});
    std::wstring folder;
    program.Screen()
        .Script()
        .Call([] { ::PostMessageW(AfxGetMainWnd()->m_hWnd, WM_COMMAND, 4001, 0); })
        .Call([&] {
            auto* browser = static_cast<WndFilePicker*>(
                CWnd::FromHandlePermanent(::GetDlgItem(::GetActiveWindow(), 9001)));
            if (browser != nullptr)
                folder = browser->CurrentFolder().GetString();
            CancelOpenDialog();
        })
        .Call([] { PostExit(); });
    EXPECT_EQ(program.Run(), 0);
    ExpectRanThrough(program);
    EXPECT_EQ(folder, L"\\My Documents\\");
}

} // namespace

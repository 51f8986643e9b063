// The program started as a user starts it: the frame's place, the toolbar, the canvas, and the
// ways out.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "controls/UI_ButtonGrid.h"
#include "controls/WndDrawPad.h"
#include "platform/message_box/message_box_script.h"
#include "settings/Settings.h"
#include "tests/ui/program_fixture.h"

namespace {

using ui_test::MainFrame;
using ui_test::ProgramRun;
using ui_test::View;

CRect WindowRect(CWnd* wnd)
{
    CRect r;
    wnd->GetWindowRect(&r);
    return r;
}

struct ScreenCase {
    int width;
    int height;
    CRect frame;
    CSize toolbar; // the expanded grid: six cells and five gaps
    CSize fileItem;
    CRect canvas; // the default canvas of at most 480 x 640, centred in the client area
};

class ScreenSizes : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(ScreenSizes, FrameBelowTaskBarAndToolbarAtBottomRight)
{
    const ScreenCase& c = GetParam();
    ProgramRun program(c.width, c.height);
    // Each start on a fresh device first says that there is no settings file.
    CRect frame, toolbar, canvas;
    CSize fileItem;
    program.Screen().Script().Answer(IDOK).Call([&] {
        frame = WindowRect(MainFrame());
        toolbar = WindowRect(MainFrame()->GetToolbar());
        canvas = WindowRect(View()->GetCanvas());
        fileItem = MainFrame()->GetFileItemSize();
        ui_test::PostExit();
    });
    EXPECT_EQ(program.Run(), 0);
    EXPECT_EQ(program.Screen().ScriptFailure(), "");
    EXPECT_EQ(frame, c.frame);
    EXPECT_EQ(toolbar.Size(), c.toolbar);
    EXPECT_EQ(toolbar.BottomRight(), frame.BottomRight());
    EXPECT_EQ(canvas, c.canvas);
    EXPECT_EQ(fileItem, c.fileItem);
}

INSTANTIATE_TEST_SUITE_P(
    Program, ScreenSizes,
    ::testing::Values(
        // Skins drawn for this screen: 64-pixel cells, 4-pixel gaps.
        ScreenCase{480, 640, CRect(0, 26, 480, 640), CSize(6 * 64 + 5 * 4, 64), CSize(64, 64), CRect(0, 26, 480, 640)},
        // Half size: cells and menu items scaled by 0.5, 2-pixel gaps.
        ScreenCase{240, 320, CRect(0, 26, 240, 320), CSize(6 * 32 + 5 * 2, 32), CSize(32, 32), CRect(0, 26, 240, 320)},
        // Landscape: wide and tall enough for unscaled pictures; gaps from the width.
        ScreenCase{640, 480, CRect(0, 26, 640, 480), CSize(6 * 64 + 5 * 5, 64), CSize(64, 64), CRect(80, 26, 560, 480)},
        // Wide but short: toolbar unscaled, menus scaled by 0.425 (64 -> 27).
        ScreenCase{480, 272, CRect(0, 26, 480, 272), CSize(6 * 64 + 5 * 4, 64), CSize(27, 27),
                   CRect(0, 26, 480, 272)}));

TEST(ProgramClose, ExitUnmodifiedAsksNothingAndWritesNoAutosave)
{
    ProgramRun program;
    platform::ClearRecordedMessageBoxes();
    program.Screen().Script().Answer(IDOK).Call([] { ui_test::PostExit(); });
    EXPECT_EQ(program.Run(), 0);
    EXPECT_TRUE(program.Screen().ScriptDone());
    EXPECT_FALSE(std::filesystem::exists(program.HostPath("\\Program Files\\Scrivelark\\tmpsave.jpg")));
    for (const auto& box : platform::RecordedMessageBoxes())
        EXPECT_EQ(box.request.text.find(L"save"), std::wstring::npos) << "no question on an unmodified sketch";
    EXPECT_TRUE(std::filesystem::exists(program.HostPath("\\Program Files\\Scrivelark\\Scrivelark.xml")) ||
                !std::filesystem::is_empty(program.HostPath("\\Program Files\\Scrivelark")));
}

TEST(ProgramClose, ExitModifiedWritesAutosaveBeforeTheQuestionAndStoresThePen)
{
    ProgramRun program;
    platform::ClearRecordedMessageBoxes();
    bool autosaveBeforeQuestion = false;
    std::string autosave = program.HostPath("\\Program Files\\Scrivelark\\tmpsave.jpg");
    program.Screen()
        .Script()
        .Answer(IDOK) // "No Config file. Using Default" on a fresh device
        .Call([] {
            WndDrawPad* canvas = View()->GetCanvas();
            canvas->SetPenStyle(WndDrawPad::Thick);
            canvas->SetColorIndex(5);
        })
        .Press(CPoint(100, 200))
        .MoveTo(CPoint(150, 250))
        .Release(CPoint(150, 250))
        .Call([] { ui_test::PostExit(); })
        .Call([&] { autosaveBeforeQuestion = std::filesystem::exists(autosave); })
        .Answer(IDNO);
    EXPECT_EQ(program.Run(), 0);
    EXPECT_EQ(program.Screen().ScriptFailure(), "");
    EXPECT_TRUE(autosaveBeforeQuestion);
    ASSERT_FALSE(platform::RecordedMessageBoxes().empty());
    const auto& question = platform::RecordedMessageBoxes().back().request;
    EXPECT_EQ(question.text, L"Do You want to save\nyour drawing");
    EXPECT_EQ(question.caption, L"Scrive-Lark");
    EXPECT_EQ(question.type, static_cast<UINT>(MB_YESNO));
    EXPECT_EQ(GetSettings()->GetPenStyleIndex(), static_cast<int>(WndDrawPad::Thick));
    EXPECT_EQ(GetSettings()->GetPenColorIndex(), 5);
}

} // namespace

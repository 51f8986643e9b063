// Pictures whose host names are not text, opened through the File popup and the file picker as a
// user does: each row opens its own picture, and a host name holding the device's separator is
// not offered at all.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "controls/WndDrawPad.h"
#include "controls/WndFilePicker.h"
#include "libmfcx/cldib.h"
#include "platform/message_box/message_box_script.h"
#include "tests/ui/program_steps.h"

namespace {

namespace fs = std::filesystem;
using namespace ui_test;

constexpr COLORREF kRed = RGB(220, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 220);
constexpr COLORREF kGreen = RGB(0, 200, 0);

// A 40 x 60 picture of one colour at the host path `host`, whatever bytes its name holds.
void WritePicture(ProgramRun& program, const std::string& host, COLORREF colour)
{
    CLDIB picture;
    picture.Create(40, 60, 24);
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 40; ++x)
            picture.SetPixelRGB(x, y, GetRValue(colour), GetGValue(colour), GetBValue(colour));
    ASSERT_EQ(picture.SaveBMP(L"\\My Documents\\written.bmp"), 0);
    fs::rename(program.HostPath("\\My Documents\\written.bmp"), host);
}

HWND PickerList() { return ::GetDlgItem(::GetDlgItem(::GetActiveWindow(), 9001), WndFilePicker::kListId); }

std::vector<std::wstring> RowTexts()
{
    std::vector<std::wstring> texts;
    HWND list = PickerList();
    int count = static_cast<int>(::SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
    for (int row = 0; row < count; ++row) {
        wchar_t text[MAX_PATH] = {};
        LVITEMW item{};
        item.iSubItem = 0;
        item.pszText = text;
        item.cchTextMax = MAX_PATH;
        ::SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
        texts.emplace_back(text);
    }
    return texts;
}

CPoint RowCentre(int row)
{
    HWND list = PickerList();
    RECT bounds{};
    bounds.left = LVIR_BOUNDS;
    ::SendMessageW(list, LVM_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&bounds));
    POINT centre{20, (bounds.top + bounds.bottom) / 2};
    ::ClientToScreen(list, &centre);
    return CPoint(centre);
}

// Inside the picture's top-left corner on the canvas.
COLORREF PictureColour(ProgramRun& program)
{
    POINT origin{5, 5};
    ::ClientToScreen(View()->GetCanvas()->m_hWnd, &origin);
    return program.Screen().Pixel(origin.x, origin.y);
}

} // namespace

TEST(HostFileNames, EachPictureWhoseNameIsNotTextOpensItselfAndASeparatorInANameIsNotOffered)
{
    ProgramRun program;
    PlantSettings(program);
    fs::create_directories(program.HostPath("\\My Documents"));
    const std::string documents = program.HostPath("\\My Documents") + "/";
    WritePicture(program, documents + "\xE8.bmp", kRed);  // Latin-1 "è.bmp"
    WritePicture(program, documents + "\xE9.bmp", kBlue); // Latin-1 "é.bmp"
    WritePicture(program, documents + "..\\victim.bmp", kRed);
    WritePicture(program, program.HostPath("\\victim.bmp"), kGreen);

    std::vector<std::vector<std::wstring>> listed;
    std::vector<COLORREF> shown;
    platform::ClearRecordedMessageBoxes();
    platform::HeadlessScript script = program.Screen().Script();
    for (int picture = 0; picture < 2; ++picture) {
        script.Call([] { TapNow(ToolbarCellCentre(0)); })
            .Call([] { TapNow(PopupItemRect(0, MainFrame()->GetFileItemSize()).CenterPoint()); })
            .Call([&, picture] {
                listed.push_back(RowTexts());
                // The pictures are the rows after the parent row, in the order they are listed.
                TapNow(RowCentre(1 + picture));
            })
            .Call([] { ::PostMessageW(::GetActiveWindow(), WM_COMMAND, IDOK, 0); })
            .Answer(IDNO) // the canvas keeps its size
            .Call([&] { shown.push_back(PictureColour(program)); });
    }
    script.Call([] { PostExit(); });
    EXPECT_EQ(program.Run(), 0);
    ExpectRanThrough(program);

    ASSERT_EQ(listed.size(), 2u);
    ASSERT_EQ(listed[0].size(), 3u) << "the parent row and the two pictures, not the name with a separator";
    EXPECT_NE(listed[0][1], listed[0][2]);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0], kRed);
    EXPECT_EQ(shown[1], kBlue);
    EXPECT_EQ(platform::RecordedMessageBoxes().size(), 2u) << "one canvas-size question per picture";
}

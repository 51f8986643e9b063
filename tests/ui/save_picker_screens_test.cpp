// Save's file picker with a name typed into it, on every screen size the launcher offers: the name
// field shows the typed name's whole line of text, no other control of the picker lies on that
// line, and the folder chooser, the name field, the extension chooser and the list stay apart,
// apart from the one strip that the picker's own layout gives the name field and the list
// together. The screen is compared with a reference picture of each size.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "controls/WndFilePicker.h"
#include "resources/resource.h"
#include "tests/support/screen_png.h"
#include "tests/ui/program_steps.h"

namespace {

using namespace ui_test;

void PostCommand(unsigned command) { ::PostMessageW(AfxGetMainWnd()->m_hWnd, WM_COMMAND, command, 0); }

std::string Describe(const CRect& r)
{
    std::ostringstream text;
    text << "(" << r.left << ", " << r.top << ")-(" << r.right << ", " << r.bottom << ")";
    return text.str();
}

// What the test reads off the picker while it is up.
struct PickerSeen {
    CRect folders, name, extensions, list;
    CRect nameClient; // the name field's client area, on the screen
    int textHeight = 0; // the line height of the name field's font
    std::wstring typed;
    LONG baseUnits = 0;
};

PickerSeen LookAtPicker()
{
    PickerSeen seen;
    HWND browser = ::GetDlgItem(::GetActiveWindow(), 9001);
    HWND name = ::GetDlgItem(browser, WndFilePicker::kNameId);
    seen.folders = ScreenRect(::GetDlgItem(browser, WndFilePicker::kFolderId));
    seen.name = ScreenRect(name);
    seen.extensions = ScreenRect(::GetDlgItem(browser, WndFilePicker::kExtensionId));
    seen.list = ScreenRect(::GetDlgItem(browser, WndFilePicker::kListId));
    ::GetClientRect(name, &seen.nameClient);
    ::MapWindowPoints(name, nullptr, reinterpret_cast<POINT*>(&seen.nameClient), 2);
    // A field without a font of its own draws with the default interface font.
    auto font = reinterpret_cast<HGDIOBJ>(::SendMessageW(name, WM_GETFONT, 0, 0));
    HDC dc = ::GetDC(name);
    HGDIOBJ old = ::SelectObject(dc, font ? font : ::GetStockObject(DEFAULT_GUI_FONT));
    TEXTMETRICW metrics{};
    ::GetTextMetricsW(dc, &metrics);
    ::SelectObject(dc, old);
    ::ReleaseDC(name, dc);
    seen.textHeight = metrics.tmHeight;
    wchar_t text[64] = {};
    ::GetWindowTextW(name, text, 64);
    seen.typed = text;
    seen.baseUnits = ::GetDialogBaseUnits();
    return seen;
}

std::string Reference(CSize size)
{
    return std::string(SCRIVELARK_TEST_DATA) + "/ui/references/save_picker_typed_" + std::to_string(size.cx) + "x" +
        std::to_string(size.cy) + ".png";
}

class SavePickerScreens : public ::testing::TestWithParam<CSize> {};

TEST_P(SavePickerScreens, TypedNameShowsWholeAndNoControlCoversAnother)
{
    CSize size = GetParam();
    ProgramRun program(size.cx, size.cy);
    PlantSettings(program);
    // A row in the list under the header.
    PlantDatedListRow(program.HostPath("\\My Documents\\beach.jpg"));

    PickerSeen seen;
    ::testing::AssertionResult looks = ::testing::AssertionFailure();
    platform::HeadlessScript script = program.Screen().Script();
    script.Call([] { PostCommand(IDM_FILE_SAVE); }).AdvanceClock(1);
    // Save puts the keyboard in the name field.
    script.Text(L"Jolly sketch").AdvanceClock(1);
    script.Call([&] {
        seen = LookAtPicker();
        looks = test_support::ScreenMatchesReference(Reference(size), 8);
    });
    script.Call([] { CancelOpenDialog(); });
    script.Call([] { PostExit(); });
    EXPECT_EQ(program.Run(), 0);
    ExpectRanThrough(program);
    EXPECT_TRUE(looks);
    ASSERT_EQ(seen.typed, L"Jolly sketch");

    // The field holds its font's whole line, and the line as the field centres it is covered by
    // no other control.
    EXPECT_GE(seen.nameClient.Height(), seen.textHeight) << "name field " << Describe(seen.name);
    int lineTop = seen.nameClient.top + (seen.nameClient.Height() - seen.textHeight) / 2;
    CRect line(seen.nameClient.left, lineTop, seen.nameClient.right, lineTop + seen.textHeight);
    struct Named {
        const char* name;
        CRect rect;
    };
    const std::vector<Named> others = {
        {"folder chooser", seen.folders}, {"extension chooser", seen.extensions}, {"list", seen.list}};
    for (const Named& other : others) {
        CRect common;
        EXPECT_FALSE(common.IntersectRect(&line, &other.rect))
            << other.name << " " << Describe(other.rect) << " lies on the name's line " << Describe(line);
    }

    // No two controls overlap, except the name field and the list: the layout puts the list
    // (11 * bx / 4 + 1) below the name field's top and makes the field 12 * bx / 4 high, so they
    // share that difference, the field's bottom edge, whatever the base units.
    int bx = LOWORD(seen.baseUnits);
    int shared = std::max(0, 12 * bx / 4 - (11 * bx / 4 + 1));
    const std::vector<Named> controls = {{"folder chooser", seen.folders},
                                         {"name field", seen.name},
                                         {"extension chooser", seen.extensions},
                                         {"list", seen.list}};
    for (size_t i = 0; i < controls.size(); ++i) {
        for (size_t j = i + 1; j < controls.size(); ++j) {
            CRect common;
            if (!common.IntersectRect(&controls[i].rect, &controls[j].rect))
                continue;
            bool nameAndList = controls[i].rect == seen.name && controls[j].rect == seen.list;
            EXPECT_TRUE(nameAndList && common.Height() <= shared && common == CRect(seen.name.left, seen.list.top,
                                                                                     seen.name.right, seen.name.bottom))
                << controls[i].name << " " << Describe(controls[i].rect) << " and " << controls[j].name << " "
                << Describe(controls[j].rect) << " share " << Describe(common);
        }
    }
}

// The four screens of the launcher: two at the handheld's 192 dpi and two at 96 dpi, where the
// base units are half as big and a pixel more or less decides whether a line of text fits.
INSTANTIATE_TEST_SUITE_P(Program, SavePickerScreens,
                         ::testing::Values(CSize(480, 640), CSize(640, 480), CSize(240, 320),
                                           // the short landscape screen, where the name was cut
                                           CSize(480, 272)),
                         [](const auto& info) {
                             return std::to_string(info.param.cx) + "x" + std::to_string(info.param.cy);
                         });

} // namespace

// The whole program's pen and colour popups and its settings sheet, driven from the toolbar and the
// File popup as a user drives them: what the popups show and choose, when the colour popup is
// refused, what the sheet's pages store and save, and what OK and Cancel do to the canvas.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "controls/UI_ButtonGrid.h"
#include "controls/WndColorPicker.h"
#include "controls/WndDrawPad.h"
#include "lib/hsl.h"
#include "libmfcx/cldib.h"
#include "platform/screen/host_screen.h"
#include "settings/Settings.h"
#include "tests/support/screen_png.h"
#include "tests/support/settings_sheet_driver.h"
#include "tests/ui/program_fixture.h"
#include "tests/ui/program_steps.h"

namespace {

using test_support::SettingsSheetDriver;
using ui_test::MainFrame;
using ui_test::ProgramRun;
using ui_test::View;

// Columns in row 0 of the toolbar, counted from 0. CellOnScreen and PopupItemCentre both take
// them; column 0 is the cell whose popup holds Settings.
constexpr int kPenCell = 2;
constexpr int kColorCell = 3;
constexpr int kSettingsItem = 2; // of the File popup
// Control ids inside the settings sheet. The edits, lists and swatches are reached through the
// sheet driver, while the picker is looked up as a child of the sheet window itself, not of a
// page.
constexpr int kThinEdit = 1000;
constexpr int kCanvasSizeList = 1018;
constexpr int kFirstPaletteSwatch = 1166;
constexpr int kSkinList = 1161;
constexpr int kColorPicker = 1160;

// A path as the program sees it on its device; ProgramRun::HostPath turns it into the file on the
// host that the tests inspect, delete or make read-only.
const char* const kSettingsFile = "\\Program Files\\Scrivelark\\Scrivelark.xml";

// Down and up are queued at one point, and the program takes them after the calling step has
// returned. What the tap causes is therefore visible in a later step, not in the one that queued
// it.
void QueueTap(POINT at)
{
    platform::QueueStylus(platform::StylusAction::Down, at);
    platform::QueueStylus(platform::StylusAction::Up, at);
}

// The middle of a toolbar cell on the screen.
// A toolbar cell as drawn, in screen coordinates (the grid's "screen rectangle" is in its own).
CRect CellOnScreen(int col)
{
    CRect cell;
    MainFrame()->GetToolbar()->GetCellScreenRect(0, col, &cell);
    MainFrame()->GetToolbar()->ClientToScreen(&cell);
    return cell;
}

// Needs the main frame to exist, so it is called from inside script steps and not while the script
// is being written.
POINT CellCentre(int col) { return CellOnScreen(col).CenterPoint(); }

// The middle of item `index` of a popup of `count` items of `itemSize` whose bottom edge the
// program put at the top of toolbar cell `col`; the popup has a one-pixel border.
POINT PopupItemCentre(int col, int count, int index, CSize itemSize)
{
    int x = 0;
    int y = 0;
    MainFrame()->GetToolbarButtonPos(0, col, &x, &y);
    // With the cell's top at y = 600 and 4 items 20 high, the popup starts at 520, and item 2 has
    // its middle at 520 + 1 + 40 + 10 = 571. A count that differs from the entries shown shifts
    // the point by a whole item for each one missing or extra.
    return POINT{x + 1 + itemSize.cx / 2, y - count * itemSize.cy + 1 + index * itemSize.cy + itemSize.cy / 2};
}

// Asks the live canvas for the size, so the tests follow the program's own layout on each screen
// size. The pen and the colour popup share this size; the File popup has its own.
CSize CanvasItemSize()
{
    int cx = 0;
    int cy = 0;
    View()->GetCanvas()->GetMenuItemSize(&cx, &cy);
    return CSize(cx, cy);
}

// Tells that some toolbar popup is open, not which one, so a step has to follow the tap on the
// cell it asks about.
bool PopupOpenFlag() { return (MainFrame()->GetToolbarState() & CMainFrame::kPopupOpen) != 0; }

// Steps of a user at the program.
class User {
public:
    // The sheet driver works on the same screen, so its steps and those of User go into one script
    // and run in the order the test wrote them.
    explicit User(platform::HeadlessScreen& screen) : screen(screen), sheet(screen) {}

    User& TapCell(int col)
    {
        // The cell is passed by value and its position worked out when the step runs: the toolbar
        // does not exist yet while the test is still adding steps.
        screen.Script().Call([col] { QueueTap(CellCentre(col)); });
        return *this;
    }
    // Chooses an entry of the pen popup that is open (`count` entries).
    User& ChoosePen(int style, int count = 4)
    {
        // The pen style doubles as the row in the popup, counted from the top. The count is 4 on a
        // plain canvas and 5 once a picture is set, and it has to be right because the popup is
        // measured upwards from its bottom edge.
        screen.Script().Call([style, count] { QueueTap(PopupItemCentre(kPenCell, count, style, CanvasItemSize())); });
        return *this;
    }
    // The popup has eight entries, and the row tapped is the colour index the canvas takes: row 4
    // gives index 4.
    User& ChooseColor(int index)
    {
        screen.Script().Call([index] { QueueTap(PopupItemCentre(kColorCell, 8, index, CanvasItemSize())); });
        return *this;
    }
    // File > Settings.
    User& OpenSettings()
    {
        TapCell(0);
        // The File popup has five entries and takes its item size from the frame, not from the
        // canvas as the other two popups do.
        screen.Script().Call([] { QueueTap(PopupItemCentre(0, 5, kSettingsItem, MainFrame()->GetFileItemSize())); });
        return *this;
    }
    // The step runs later, during ProgramRun::Run, so anything it captures by reference must live
    // until then. That is why the tests keep their result variables at the scope of the test and
    // not inside the helper lambdas.
    User& Then(std::function<void()> step)
    {
        screen.Script().Call(std::move(step));
        return *this;
    }
    // Takes its place in the script like any other step, so it has to be added at the point where
    // the message box will be on the screen.
    User& Answer(int answer)
    {
        screen.Script().Answer(answer);
        return *this;
    }
    User& Exit()
    {
        return Then([] { ui_test::PostExit(); });
    }

    platform::HeadlessScreen& screen;
    SettingsSheetDriver sheet;
};

class ProgramSettingsTest : public ::testing::Test {
protected:
    // The answer queued here is the first step of every test of this fixture, ahead of the steps
    // the test body adds. Derived fixtures pass another screen size to run the same program on a
    // smaller device.
    explicit ProgramSettingsTest(int width = 480, int height = 640) : program(width, height), user(program.Screen())
    {
        user.Answer(IDOK); // "No Config file. Using Default" on a fresh device
    }

    // Call it once, after the last step is added and before any captured result is read. Besides
    // the exit code it checks that the script reached its end: a step left over would mean that
    // some result variables still hold their initial values.
    void RunProgram()
    {
        EXPECT_EQ(program.Run(), 0);
        EXPECT_EQ(program.Screen().ScriptFailure(), "");
        EXPECT_TRUE(program.Screen().ScriptDone()) << program.Screen().StepsLeft() << " steps were not taken";
        EXPECT_FALSE(program.Screen().BlockedWithoutInput());
    }
    bool SettingsFileExists() const { return std::filesystem::exists(program.HostPath(kSettingsFile)); }
    void DeleteSettingsFile() const { std::filesystem::remove(program.HostPath(kSettingsFile)); }

    // The order of these two members matters: user is built from program.Screen(), and members are
    // initialised in the order they are declared.
    ProgramRun program;
    User user;
};

// The colour of a pixel of a device bitmap.
COLORREF BitmapPixel(CBitmap* bitmap, int x, int y)
{
    CClientDC screenDc(nullptr);
    CDC dc;
    dc.CreateCompatibleDC(&screenDc);
    CBitmap* previous = dc.SelectObject(bitmap);
    COLORREF colour = dc.GetPixel(x, y);
    // The bitmap belongs to the program. A bitmap can be selected into one memory DC at a time, so
    // it is taken out again before this DC goes away and the program can go on drawing with it.
    dc.SelectObject(previous);
    return colour;
}

TEST_F(ProgramSettingsTest, PenPopupFromItsCellIsDrawnFromTheStripAndTheErasersRefuseTheColourPopup)
{
    std::vector<bool> flagWhileOpen;
    std::vector<COLORREF> shownIcons;
    std::vector<COLORREF> stripIcons;
    std::vector<bool> colourPopupOpened;
    std::vector<int> colourIndexes;
    auto lookAtPenPopup = [&] {
        flagWhileOpen.push_back(PopupOpenFlag());
        CSize item = CanvasItemSize();
        for (int k = 0; k < 4; ++k) {
            POINT c = PopupItemCentre(kPenCell, 4, k, item);
            shownIcons.push_back(program.Screen().Pixel(c.x, c.y));
            // The strip stacks the icons one item height apart, so with items 20 high the icon of
            // row 2 is sampled at y = 2 * 20 + 10 = 50. The popup is sampled at the middle of the
            // same row, which makes the two pixels comparable.
            stripIcons.push_back(BitmapPixel(MainFrame()->GetPencilBitmap(), item.cx / 2, k * item.cy + item.cy / 2));
        }
    };
    // The colour cell opens its popup only while the pen is not an eraser; a step taken inside a
    // popup sees the popup-open flag.
    auto tryColourPopup = [&](bool expectOpen) {
        user.TapCell(kColorCell).Then([&] { colourPopupOpened.push_back(PopupOpenFlag()); });
        // Decided while the script is written, not while it runs. Where the popup should be
        // refused no choosing tap is added, since it would land on whatever lies there instead.
        if (expectOpen)
            user.ChooseColor(4);
        user.Then([&] { colourIndexes.push_back(View()->GetCanvas()->GetColorIndex()); });
    };

    user.TapCell(kPenCell).Then(lookAtPenPopup).ChoosePen(WndDrawPad::Eraser);
    user.Then([&] { flagWhileOpen.push_back(PopupOpenFlag()); });
    tryColourPopup(false);
    user.TapCell(kPenCell).ChoosePen(WndDrawPad::Fine);
    tryColourPopup(true);
    // With a picture the pen popup has the soft eraser as a fifth entry.
    user.Then([] {
        CLDIB picture;
        picture.Create(40, 40, 24);
        View()->GetCanvas()->SetImage(&picture);
    });
    user.TapCell(kPenCell).ChoosePen(WndDrawPad::SoftEraser, 5);
    tryColourPopup(false);
    // The pen style goes into the same vector as a fourth entry, behind the three colour indexes.
    user.Then([&] { colourIndexes.push_back(View()->GetCanvas()->GetPenStyle()); });
    user.Exit();
    RunProgram();

    // The first value was read inside the pen popup, the second in the step after an entry had
    // been chosen.
    EXPECT_EQ(flagWhileOpen, (std::vector<bool>{true, false}));
    EXPECT_EQ(shownIcons, stripIcons);
    EXPECT_EQ(colourPopupOpened, (std::vector<bool>{false, true, false}));
    // Fine, magenta chosen; the soft eraser keeps the index; the stored style of an eraser is Fine.
    EXPECT_EQ(colourIndexes, (std::vector<int>{0, 4, 4, WndDrawPad::Fine}));
}

// Dismissing the pen popup counts as a pen that is not an eraser: the colour cell works again.
TEST_F(ProgramSettingsTest, ADismissedPenPopupGivesTheColourCellBack)
{
    std::vector<bool> colourPopupOpened;
    auto tryColourPopup = [&] {
        user.TapCell(kColorCell).Then([&] {
            bool open = PopupOpenFlag();
            colourPopupOpened.push_back(open);
            // Here the choice is made while the script runs: the tap is queued from within the
            // open popup, and a refused popup gets none. Only the second attempt is expected to
            // open, which leaves index 2.
            if (open)
                QueueTap(PopupItemCentre(kColorCell, 8, 2, CanvasItemSize()));
        });
    };
    std::vector<DrawPadPen*> pens;
    // Pens are compared by address, so equal pointers mean that the canvas still holds the very
    // same pen object.
    auto lookAtPen = [&] { pens.push_back(View()->GetCanvas()->CurrentPen()); };
    user.TapCell(kPenCell).ChoosePen(WndDrawPad::Eraser).Then(lookAtPen);
    tryColourPopup();
    user.TapCell(kPenCell).Then([] { QueueTap(POINT{100, 100}); }); // outside the popup
    user.Then(lookAtPen);
    tryColourPopup();
    int colourIndex = -1;
    user.Then([&] { colourIndex = View()->GetCanvas()->GetColorIndex(); });
    user.Exit();
    RunProgram();
    EXPECT_EQ(colourPopupOpened, (std::vector<bool>{false, true}));
    ASSERT_EQ(pens.size(), 2u);
    EXPECT_EQ(pens[1], pens[0]) << "dismissing chose no pen: the eraser is still in hand";
    EXPECT_EQ(colourIndex, 2);
}

TEST_F(ProgramSettingsTest, ColourPopupShowsThePaletteAndChoosesWithTheStylus)
{
    std::vector<COLORREF> swatches;
    bool flag = false;
    COLORREF current = 0;
    user.TapCell(kColorCell).Then([&] {
        flag = PopupOpenFlag();
        for (int k = 0; k < 8; ++k) {
            POINT c = PopupItemCentre(kColorCell, 8, k, CanvasItemSize());
            swatches.push_back(program.Screen().Pixel(c.x, c.y));
        }
    });
    user.ChooseColor(2).Then([&] { current = View()->GetCanvas()->CurrentColor(); }).Exit();
    RunProgram();
    // A newly built CSettings serves as the reference, because the run started without a settings
    // file and so used the defaults.
    CSettings defaults;
    EXPECT_TRUE(flag);
    EXPECT_EQ(swatches,
              (std::vector<COLORREF>{defaults.GetColor1(), defaults.GetColor2(), defaults.GetColor3(),
                                     defaults.GetColor4(), defaults.GetColor5(), defaults.GetColor6(),
                                     defaults.GetColor7(), defaults.GetColor8()}));
    // The popup counts from 0 and the getters from 1, so row 2 is GetColor3.
    EXPECT_EQ(current, defaults.GetColor3());
}

TEST_F(ProgramSettingsTest, PenWidthsAreCheckedAndOkAppliesThemToTheCanvas)
{
    std::vector<HWND> focusAfterRefusal;
    std::vector<HWND> fields;
    user.OpenSettings();
    // The values just outside the accepted range of 1 to 20. Tapping another tab makes the Pen
    // page check its fields, which brings up the message that the next step answers.
    for (const wchar_t* refused : {L"0", L"21"}) {
        user.sheet.TypeInto(kThinEdit, refused).TapTab(1);
        user.Answer(IDOK).Then([&] {
            // The field and the focus are both noted after the message is answered. They must be
            // the same window: the user is put back into the field that was refused, with the Pen
            // page still in front.
            fields.push_back(SettingsSheetDriver::PageControl(kThinEdit));
            focusAfterRefusal.push_back(::GetFocus());
            EXPECT_EQ(SettingsSheetDriver::OpenSheet()->GetActiveIndex(), 0);
        });
    }
    // Both ends of the range are accepted: 20 lets the page be left, and on the way back 1
    // replaces it and is what OK applies.
    user.sheet.TypeInto(kThinEdit, L"20").TapTab(1).TapTab(0).TypeInto(kThinEdit, L"1").TapOk();
    int width = 0;
    user.Then([&] { width = View()->GetCanvas()->CurrentPen()->GetWidth(); });
    // Choosing Fine puts the pen that uses the thin width into the hand before it is measured.
    user.TapCell(kPenCell).ChoosePen(WndDrawPad::Fine).Then([&] {
        width = View()->GetCanvas()->CurrentPen()->GetWidth();
    });
    user.Exit();
    // The record of message boxes is shared by the whole process, so it is emptied before the run
    // to keep boxes of earlier tests out of the comparison.
    platform::ClearRecordedMessageBoxes();
    RunProgram();
    EXPECT_EQ(fields, focusAfterRefusal);
    std::vector<std::wstring> texts;
    for (const auto& box : platform::RecordedMessageBoxes()) {
        if (box.request.text != L"No Config file. Using Default")
            texts.push_back(box.request.text);
    }
    // One message for each refused value; 20 and 1 must add none.
    EXPECT_EQ(texts, (std::vector<std::wstring>(2, L"Please enter an integer between 1 and 20.")));
    EXPECT_EQ(GetSettings()->GetThin(), 1);
    EXPECT_EQ(width, 1);
}

TEST_F(ProgramSettingsTest, LeavingThePenAndColorPagesSavesAndLeavingSystemDoesNot)
{
    std::vector<bool> saved;
    // Deleting the file after each look makes the next look independent: finding it again means it
    // was written since.
    auto fileNow = [&] {
        saved.push_back(SettingsFileExists());
        DeleteSettingsFile();
    };
    // The program has already written the file at its start, so it is removed before the sheet
    // opens. Otherwise the first look would find that one.
    user.Then([&] { DeleteSettingsFile(); }).OpenSettings();
    // The tabs leave Pen, then Color, then System, which gives true, true, false. Cancel comes
    // after the last look and so has no part in the result.
    user.sheet.TapTab(1).Then(fileNow).TapTab(2).Then(fileNow).TapTab(0).Then(fileNow).Cancel();
    user.Exit();
    RunProgram();
    EXPECT_EQ(saved, (std::vector<bool>{true, true, false}));
}

// A settings file the program may not write (read-only) keeps what it held; OK and the close each
// say so on standard error, with the reason, and the settings still apply for the run.
TEST_F(ProgramSettingsTest, ASettingsFileThatCannotBeWrittenIsSaidAtOkAndAtTheClose)
{
    std::string saidAtOk;
    std::string fileBefore;
    // Done in a step because the file exists only once the program has started and written it. The
    // contents are kept to show later that nothing changed them.
    user.Then([&] {
        ASSERT_EQ(::chmod(program.HostPath(kSettingsFile).c_str(), 0444), 0);
        fileBefore = ui_test::ReadBytes(program.HostPath(kSettingsFile));
        testing::internal::CaptureStderr();
    });
    user.OpenSettings();
    user.sheet.TypeInto(kThinEdit, L"7").TapOk();
    // Splits standard error into two spans, one up to OK and one for the close. Google Test allows
    // a single capture of it at a time, so the first has to be fetched before the second begins.
    user.Then([&] {
        saidAtOk = testing::internal::GetCapturedStderr();
        testing::internal::CaptureStderr();
    });
    user.Exit();
    RunProgram();
    // Fetched after the run, because the second message is written while the program closes.
    const std::string saidAtClose = testing::internal::GetCapturedStderr();
    const std::string told =
        "Scrivelark: could not write the settings file " + program.HostPath(kSettingsFile) + ": access denied";
    EXPECT_NE(saidAtOk.find(told), std::string::npos) << saidAtOk;
    EXPECT_NE(saidAtClose.find(told), std::string::npos) << saidAtClose;
    EXPECT_EQ(ui_test::ReadBytes(program.HostPath(kSettingsFile)), fileBefore);
    EXPECT_EQ(GetSettings()->GetThin(), 7);
}

TEST_F(ProgramSettingsTest, APageRefusesToBeLeftWhileItsOwnStepRuns)
{
    // Starts as TRUE, so the final check passes only if SetActivePage really ran and refused.
    BOOL nested = TRUE;
    user.OpenSettings();
    user.sheet.TypeInto(kThinEdit, L"0").TapTab(1);
    // The range message is on the screen while the Pen page's step runs: another tab asks again.
    user.Then([&] { nested = SettingsSheetDriver::OpenSheet()->SetActivePage(2); }).Answer(IDOK);
    // With the message answered, the sheet is still on the Pen page: neither the tap on tab 1 nor
    // the nested request for page 2 went through.
    user.Then([&] { EXPECT_EQ(SettingsSheetDriver::OpenSheet()->GetActiveIndex(), 0); });
    user.sheet.Cancel();
    user.Exit();
    RunProgram();
    EXPECT_EQ(nested, FALSE);
}

TEST_F(ProgramSettingsTest, ThePickerChoosesExactColoursAndOkAppliesThePalette)
{
    std::vector<COLORREF> picked;
    auto pickerColour = [&] {
        HWND picker = ::GetDlgItem(SettingsSheetDriver::OpenSheet()->m_hWnd, kColorPicker);
        picked.push_back(dynamic_cast<WndColorPicker*>(CWnd::FromHandlePermanent(picker))->GetColor());
    };
    // FromHandlePermanent returns the object the program itself attached to the window and makes
    // no temporary wrapper, so the cast can reach the picker's own type.
    auto picker = [](HWND window) { return dynamic_cast<WndColorPicker*>(CWnd::FromHandlePermanent(window)); };
    COLORREF canvasColour = 0;
    user.OpenSettings();
    user.sheet.TapTab(1).TapControl(kFirstPaletteSwatch);
    // The function passed to TapPicker gets the picker's window when the step runs and returns the
    // point to tap, in the picker's own coordinates. By then the tap on the swatch has brought the
    // picker up.
    user.sheet.TapPicker([&](HWND w) { return picker(w)->GetSpectrumRect().TopLeft(); }).Then(pickerColour);
    // The right and bottom edges of a CRect lie just outside it, so the last column and row are at
    // right - 1 and bottom - 1. The outermost pixels are tapped on purpose, to show that the ends
    // of the scales can be reached.
    user.sheet
        .TapPicker(
            [&](HWND w) { return CPoint(picker(w)->GetSpectrumRect().right - 1, picker(w)->GetSpectrumRect().top); })
        .Then(pickerColour);
    user.sheet
        .TapPicker(
            [&](HWND w) { return CPoint(picker(w)->GetSpectrumRect().left, picker(w)->GetSpectrumRect().bottom - 1); })
        .Then(pickerColour);
    user.sheet
        .TapPicker([&](HWND w) {
            return CPoint(picker(w)->GetSpectrumRect().right - 1, picker(w)->GetSpectrumRect().bottom - 1);
        })
        .Then(pickerColour);
    // Pure blue at full saturation, then the bar's two ends.
    user.Then([&] {
        picker(::GetDlgItem(SettingsSheetDriver::OpenSheet()->m_hWnd, kColorPicker))->SetColor(RGB(0, 0, 255));
    });
    user.sheet.TapPicker([&](HWND w) { return CPoint(picker(w)->GetBarRect().left + 2, picker(w)->GetBarRect().top); })
        .Then(pickerColour);
    user.sheet
        .TapPicker([&](HWND w) { return CPoint(picker(w)->GetBarRect().left + 2, picker(w)->GetBarRect().bottom - 1); })
        .Then(pickerColour);
    // A dark red to keep: the spectrum's top-left, then a little down the bar.
    user.sheet.TapPicker([&](HWND w) { return picker(w)->GetSpectrumRect().TopLeft(); });
    // The bar was last left at black, yet the colour kept is expected to have luminance 120, so
    // the tap in the spectrum sets the whole colour. The tap on the picker's swatch then gives it
    // to the palette entry, and OK carries it to the canvas.
    user.sheet.TapPicker([&](HWND w) { return picker(w)->GetSwatchRect().CenterPoint(); }).TapOk();
    user.Then([&] { canvasColour = View()->GetCanvas()->CurrentColor(); }).Exit();
    RunProgram();
    // The four corners come first: hue runs from 0 to 239 across, saturation from 240 down to 0,
    // with luminance at 120 throughout. The last two are the top and the bottom of the bar, white
    // and black.
    EXPECT_EQ(picked,
              (std::vector<COLORREF>{HslToRgb(0, 240, 120), HslToRgb(239, 240, 120), HslToRgb(0, 0, 120),
                                     HslToRgb(239, 0, 120), RGB(255, 255, 255), RGB(0, 0, 0)}));
    EXPECT_EQ(canvasColour, HslToRgb(0, 240, 120)) << "colour 1 is the canvas's colour index 0";
    EXPECT_EQ(GetSettings()->GetColor1(), HslToRgb(0, 240, 120));
}

TEST_F(ProgramSettingsTest, AnotherPageShownTakesTheOpenPickerAwayFromTheScreen)
{
    // The picker edits a colour of the page that showed it: the System page comes without it, and
    // what the screen shows where the picker was is the page, not the picker's last picture.
    CPoint spectrumCentre;
    std::vector<COLORREF> seen;
    std::vector<bool> shown;
    // The first call has to come while the picker is visible. It remembers the middle of the
    // spectrum in screen coordinates, and the second call reads that same spot after the page has
    // changed; a point of (0, 0) stands for "not yet taken".
    auto look = [&] {
        HWND window = ::GetDlgItem(SettingsSheetDriver::OpenSheet()->m_hWnd, kColorPicker);
        if (spectrumCentre == CPoint()) {
            auto* picker = dynamic_cast<WndColorPicker*>(CWnd::FromHandlePermanent(window));
            CRect spectrum = picker->GetSpectrumRect();
            picker->ClientToScreen(&spectrum);
            spectrumCentre = spectrum.CenterPoint();
        }
        shown.push_back(::IsWindowVisible(window) != FALSE);
        seen.push_back(platform::GetScreenPixel(spectrumCentre.x, spectrumCentre.y));
    };
    user.OpenSettings();
    user.sheet.TapTab(1).TapControl(kFirstPaletteSwatch).Then(look).TapTab(2).Then(look).Cancel();
    user.Exit();
    RunProgram();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(shown, (std::vector<bool>{true, false}));
    EXPECT_NE(seen[1], seen[0]) << "the picker's pixels went with it";
}

TEST_F(ProgramSettingsTest, CancelAfterAPageChangeLeavesTheCanvasAlone)
{
    int widthAfterCancel = 0;
    WndDrawPad* before = nullptr;
    WndDrawPad* after = nullptr;
    user.Then([&] { before = View()->GetCanvas(); }).OpenSettings();
    // The change of tab makes the Pen page store its values in the settings, and Cancel does not
    // take them back. What it holds back is applying them to the canvas, so the settings say 9
    // while the pen stays at 1.
    user.sheet.TypeInto(kThinEdit, L"9").ChooseListItem(kCanvasSizeList, L"240x240").TapTab(1).Cancel();
    user.Then([&] {
        after = View()->GetCanvas();
        // Puts the thin pen in the hand, so that the width read next is the one the Pen page's
        // field would have changed.
        View()->GetCanvas()->SelectPenStyle(WndDrawPad::Fine);
        widthAfterCancel = View()->GetCanvas()->CurrentPen()->GetWidth();
    });
    user.Exit();
    RunProgram();
    EXPECT_EQ(before, after) << "the canvas was not made anew";
    EXPECT_EQ(widthAfterCancel, 1) << "the pens keep the widths they had";
    EXPECT_EQ(GetSettings()->GetThin(), 9) << "what the Pen page stored when it was left stays stored";
    EXPECT_EQ(GetSettings()->GetXPoint(), 240);
}

TEST_F(ProgramSettingsTest, ANewCanvasSizeMakesTheCanvasAnewCentred)
{
    CRect canvas;
    CRect client;
    user.OpenSettings();
    user.sheet.ChooseListItem(kCanvasSizeList, L"240x320").TapOk();
    user.Then([&] {
        View()->GetCanvas()->GetWindowRect(&canvas);
        View()->GetWindowRect(&client);
    });
    user.Exit();
    RunProgram();
    EXPECT_EQ(canvas.Size(), CSize(240, 320));
    // The space left over is split evenly: a canvas 240 wide in a view 480 wide starts (480 - 240)
    // / 2 = 120 from the view's left edge.
    EXPECT_EQ(canvas.left - client.left, (client.Width() - 240) / 2);
    EXPECT_EQ(canvas.top - client.top, (client.Height() - 320) / 2);
}

class HalfScreenSettingsTest : public ProgramSettingsTest {
protected:
    HalfScreenSettingsTest() : ProgramSettingsTest(240, 320) {}
};

// Unlike New, the Settings command keeps a size larger than the view, centred and overhanging on
// every side, and "Fit Screen" gives the view's size.
TEST_F(HalfScreenSettingsTest, ACanvasLargerThanTheViewOverhangsAndFitScreenFillsIt)
{
    CRect client;
    std::vector<CRect> canvases;
    // Canvas positions are turned into the view's client coordinates, so an overhang shows as a
    // negative left or top.
    auto look = [&] {
        View()->GetClientRect(&client);
        CRect canvas;
        View()->GetCanvas()->GetWindowRect(&canvas);
        View()->ScreenToClient(&canvas);
        canvases.push_back(canvas);
    };
    // All three sizes are set in one run, so each change starts from the canvas the previous one
    // left behind.
    for (const wchar_t* size : {L"240x240", L"480x640", L"Fit Screen"}) {
        user.OpenSettings();
        user.sheet.ChooseListItem(kCanvasSizeList, size).TapOk();
        user.Then(look);
    }
    user.Exit();
    RunProgram();
    ASSERT_EQ(canvases.size(), 3u);
    // The view must be shorter than the 320-pixel screen, so its size cannot be mistaken for the
    // screen's when "Fit Screen" is checked.
    ASSERT_LT(client.Height(), 320);
    auto centred = [&](int width, int height) {
        // The same formula covers a canvas that is too large: 480 wide in a client area 240 wide
        // starts at (240 - 480) / 2 = -120.
        return CRect(CPoint((client.Width() - width) / 2, (client.Height() - height) / 2), CSize(width, height));
    };
    EXPECT_EQ(canvases[0], centred(240, 240));
    EXPECT_EQ(canvases[1], centred(480, 640));
    EXPECT_LT(canvases[1].left, 0);
    EXPECT_LT(canvases[1].top, 0);
    EXPECT_EQ(canvases[2], client);
}

TEST_F(ProgramSettingsTest, ANewSkinRedrawsTheToolbarAtOnce)
{
    // The pen cell's middle, before and after, against the pixel of the new skin's strip.
    COLORREF before = 0;
    COLORREF after = 0;
    COLORREF nocturne = 0;
    user.Then([&] {
        POINT c = CellCentre(kPenCell);
        before = program.Screen().Pixel(c.x, c.y);
        CLDIB strip;
        strip.LoadBMP(GetSettings()->GetSkinsFolder() + L"Nocturne\\menu-sl-up.bmp");
        CRect cell = CellOnScreen(kPenCell);
        // The strip holds six cells side by side. In cells 80 wide, a point 40 into column 2 is at
        // x = 2 * 80 + 40 = 200 of the strip.
        int cellWidth = strip.GetWidth() / 6;
        BYTE* row = strip.GetScanLine(c.y - cell.top);
        int x = kPenCell * cellWidth + (c.x - cell.left);
        // Pixels take three bytes each, stored blue, green, red, so x = 200 starts at byte 600 and
        // red is byte 602.
        nocturne = RGB(row[x * 3 + 2], row[x * 3 + 1], row[x * 3]);
    });
    user.OpenSettings();
    user.sheet.TapTab(2).ChooseListItem(kSkinList, L"Nocturne").TapOk();
    user.Then([&] {
        POINT c = CellCentre(kPenCell);
        after = program.Screen().Pixel(c.x, c.y);
    });
    user.Exit();
    RunProgram();
    EXPECT_EQ(GetSettings()->GetSkinDefault(), L"Nocturne");
    EXPECT_NE(before, after);
    EXPECT_EQ(after, nocturne);
}

TEST_F(ProgramSettingsTest, OnAModifiedCanvasANewSizeAndColourWaitForTheNextNew)
{
    WndDrawPad* before = nullptr;
    WndDrawPad* after = nullptr;
    COLORREF eraser = 0;
    COLORREF lilac = 0;
    user.Then([&] {
        before = View()->GetCanvas();
        lilac = GetSettings()->GetCanvasCustom(1);
    });
    // A stroke makes the sketch modified.
    user.screen.Script().Press(POINT{100, 200}).MoveTo(POINT{150, 200}).Release(POINT{150, 200});
    user.OpenSettings();
    // The sheet opens on the Pen page, where both controls are. The final check ties control 1150
    // to the colour that GetCanvasCustom(1) returns.
    user.sheet.ChooseListItem(kCanvasSizeList, L"240x240").TapControl(1150).TapOk();
    // OK brings up two notices in turn, first for the size and then for the colour, and each needs
    // its own answer before the next step can look at the canvas.
    user.Answer(IDOK).Answer(IDOK).Then([&] {
        after = View()->GetCanvas();
        View()->GetCanvas()->SelectPenStyle(WndDrawPad::Eraser);
        eraser = View()->GetCanvas()->CurrentPen()->GetColor();
    });
    user.Exit().Answer(IDNO); // the question on close about the modified sketch
    platform::ClearRecordedMessageBoxes();
    RunProgram();
    std::vector<std::wstring> texts;
    for (const auto& box : platform::RecordedMessageBoxes()) {
        // rfind with position 0 tests whether the text starts with "New Canvas". That keeps the
        // two notices and drops the box at the start and the question at the close.
        if (box.request.text.rfind(L"New Canvas", 0) == 0)
            texts.push_back(box.request.text);
    }
    EXPECT_EQ(texts,
              (std::vector<std::wstring>{L"New Canvas size\nwill be used for new drawing",
                                         L"New Canvas color will\nbe used for new drawing"}));
    EXPECT_EQ(before, after) << "the drawing stays";
    EXPECT_EQ(eraser, lilac) << "the eraser paints the new canvas colour at once";
}

TEST_F(ProgramSettingsTest, OnAnUntouchedCanvasANewColourClearsItAtOnce)
{
    COLORREF shown = 0;
    COLORREF lilac = 0;
    user.OpenSettings();
    user.sheet.TapControl(1150).TapOk();
    // Read after OK with no New in between, so the middle of the canvas must already show the new
    // colour.
    user.Then([&] {
        lilac = GetSettings()->GetCanvasCustom(1);
        CRect canvas;
        View()->GetCanvas()->GetWindowRect(&canvas);
        shown = program.Screen().Pixel(canvas.CenterPoint().x, canvas.CenterPoint().y);
    });
    user.Exit();
    RunProgram();
    EXPECT_EQ(shown, lilac);
}

struct SmallScreen {
    int width;
    int height;
    std::vector<bool> scrollable; // per page
};

class SmallScreenSettingsTest : public ProgramSettingsTest, public ::testing::WithParamInterface<SmallScreen> {
protected:
    SmallScreenSettingsTest() : ProgramSettingsTest(GetParam().width, GetParam().height) {}
};

TEST_P(SmallScreenSettingsTest, EveryPageShowsItsLastControlScrollingWhereItMust)
{
    std::vector<bool> scrollable;
    std::vector<bool> lastShown;
    // The arrow is taken as a square at the foot of the scroll bar, hence the bar's width is used
    // in both directions. The active page is looked up when the step runs, so one lambda serves
    // all three pages.
    auto tapDownArrow = [] {
        CPropertyPage* page = SettingsSheetDriver::OpenSheet()->GetActivePage();
        CRect r;
        page->GetWindowRect(&r);
        QueueTap(
            POINT{r.right - ::GetSystemMetrics(SM_CXVSCROLL) / 2, r.bottom - ::GetSystemMetrics(SM_CXVSCROLL) / 2});
    };
    // Runs after the scrolling and measures the child windows where they now are. The one with the
    // lowest bottom edge counts as the last control, and it has to lie wholly between the top and
    // bottom of the page's client area.
    auto lastControlShown = [&] {
        CPropertyPage* page = SettingsSheetDriver::OpenSheet()->GetActivePage();
        scrollable.push_back((page->GetStyle() & WS_VSCROLL) != 0);
        CRect client;
        page->GetClientRect(&client);
        int lowest = 0;
        HWND last = nullptr;
        for (HWND child = ::GetWindow(page->m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
            CRect r;
            ::GetWindowRect(child, &r);
            page->ScreenToClient(&r);
            if (r.bottom > lowest) {
                lowest = r.bottom;
                last = child;
            }
        }
        CRect r;
        ::GetWindowRect(last, &r);
        page->ScreenToClient(&r);
        lastShown.push_back(r.top >= 0 && r.bottom <= client.bottom);
    };
    user.OpenSettings();
    for (int page = 0; page < 3; ++page) {
        user.sheet.TapTab(page);
        // Seven taps have to be enough to reach the end of the longest page; a page that grows may
        // need more. They are given to pages without a scroll bar too, which must still show their
        // last control afterwards.
        for (int i = 0; i < 7; ++i)
            user.Then(tapDownArrow);
        user.Then(lastControlShown);
    }
    user.sheet.Cancel();
    user.Exit();
    RunProgram();
    EXPECT_EQ(scrollable, GetParam().scrollable);
    EXPECT_EQ(lastShown, (std::vector<bool>{true, true, true}));
}

INSTANTIATE_TEST_SUITE_P(Program, SmallScreenSettingsTest,
                         ::testing::Values(
                             // The pages fit the portrait screen's 242-pixel page area.
                             SmallScreen{240, 320, {false, false, false}},
                             // The short landscape screen leaves too little room for any of them.
                             SmallScreen{480, 272, {true, true, true}}));

// The popups and the pages as pictures, on the full and the half-size screen.
class SettingsScreens : public ::testing::TestWithParam<CSize> {};

TEST_P(SettingsScreens, PopupsAndPagesLookAsBefore)
{
    CSize size = GetParam();
    ProgramRun program(size.cx, size.cy);
    User user(program.Screen());
    std::string folder = std::string(SCRIVELARK_TEST_DATA) + "/ui/references/";
    // Completes the name of the reference picture, such as pen_popup_480x640.png. A new screen
    // size in the list of parameters needs its own set of pictures.
    std::string suffix = "_" + std::to_string(size.cx) + "x" + std::to_string(size.cy) + ".png";
    // A window shown by the last tap may still have paint waiting at the next step; the picture is
    // taken one step later.
    auto compare = [&user, folder, suffix](const std::string& name) {
        user.screen.Script().AdvanceClock(1);
        return [=] { EXPECT_TRUE(test_support::ScreenMatchesReference(folder + name + suffix, 8)) << name; };
    };
    // This test does not use the fixture, so it answers the box about the missing settings file
    // itself and repeats the checks after the run.
    user.Answer(IDOK);
    user.TapCell(kPenCell);
    user.Then(compare("pen_popup")).ChoosePen(WndDrawPad::Fine);
    user.TapCell(kColorCell);
    user.Then(compare("colour_popup")).ChooseColor(0);
    user.OpenSettings();
    user.Then(compare("page_pen"));
    user.sheet.TapTab(2);
    user.Then(compare("page_system"));
    // The Color page is visited last, so the picker can be opened from it and pictured before
    // Cancel closes the sheet.
    user.sheet.TapTab(1);
    user.Then(compare("page_color")).sheet.TapControl(kFirstPaletteSwatch);
    user.Then(compare("page_color_picker")).sheet.Cancel();
    user.Exit();
    EXPECT_EQ(program.Run(), 0);
    EXPECT_EQ(program.Screen().ScriptFailure(), "");
    EXPECT_TRUE(program.Screen().ScriptDone());
}

INSTANTIATE_TEST_SUITE_P(Program, SettingsScreens, ::testing::Values(CSize(480, 640), CSize(240, 320)));

} // namespace

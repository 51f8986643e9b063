// The settings sheet and the protocol of its pages: which page stores and saves when, the width
// range check, the canvas size and colour of the Pen page, the palette of the Color page and the
// shared colour picker.
#include <gtest/gtest.h>

#include <vector>

#include "app/SettingsPageProtocol.h"
#include "controls/WndColorPicker.h"
#include "lib/hsl.h"
#include "platform/message_box/message_box_script.h"
#include "tests/app/config_sheet_fixture.h"

namespace {

using namespace test_support;

const wchar_t* const kRangeMessage = L"Please enter an integer between 1 and 20.";

// Null both for a window that no permanent CWnd object owns and for one of another class. The two
// helpers below use the result unchecked, so they must be given the sheet's picker.
WndColorPicker* PickerOf(HWND window) { return dynamic_cast<WndColorPicker*>(CWnd::FromHandlePermanent(window)); }

POINT SpectrumTopLeft(HWND picker) { return PickerOf(picker)->GetSpectrumRect().TopLeft(); }
POINT PickerSwatch(HWND picker) { return PickerOf(picker)->GetSwatchRect().CenterPoint(); }

std::vector<std::wstring> BoxTexts()
{
    std::vector<std::wstring> texts;
    for (const auto& box : platform::RecordedMessageBoxes())
        texts.push_back(box.request.text);
    return texts;
}

// OK on a sheet whose other tabs were not opened touches only the page that exists: page 1 has no
// window yet. The colour and the start option are changed after the sheet was built from the
// record, so a page that wrote an old copy back would undo them and fail the test.
TEST_F(ConfigSheetTest, OkAtOnceStoresAndSavesOnlyThePenPage)
{
    ASSERT_FALSE(SettingsFileExists());
    driver.Then([&] {
        CPropertySheet* sheet = SettingsSheetDriver::OpenSheet();
        // An ASSERT inside a lambda leaves only the lambda: the test itself goes on, with the
        // remaining steps still queued.
        ASSERT_NE(sheet, nullptr);
        EXPECT_EQ(sheet->GetActiveIndex(), 0);
        EXPECT_EQ(sheet->GetPage(1)->m_hWnd, nullptr);
        EXPECT_NE(sheet->m_psh.dwFlags & PSH_NOAPPLYNOW, 0u);
        // Values the Color and System pages copied or would read: they must survive untouched.
        settings->SetColor2(RGB(1, 2, 3));
        settings->SetStartOpt(2);
    });
    driver.TypeInto(kThickEdit, L"7").TapOk();
    EXPECT_EQ(RunSheet(), IDOK);
    EXPECT_EQ(settings->GetThick(), 7);
    EXPECT_EQ(settings->GetColor2(), RGB(1, 2, 3));
    EXPECT_EQ(settings->GetStartOpt(), 2);
    ASSERT_TRUE(SettingsFileExists());
    auto saved = SavedSettings();
    EXPECT_EQ(saved->GetThick(), 7);
    EXPECT_EQ(saved->GetColor2(), RGB(1, 2, 3)) << "a save writes the whole record";
}

TEST_F(ConfigSheetTest, WidthsOutsideOneToTwentyKeepThePageWithTheFocusOnTheField)
{
    // A refused case taps OK, then a tab, and each attempt brings the message, hence two equal
    // texts. Neither closes the sheet, so the case has to queue a Cancel, or DoModal would not
    // end. The cases share one record, and the last checks read what the accepted ones left: thin
    // 1, thick 20, eraser 12.
    struct Case {
        int edit;
        const wchar_t* typed;
        const wchar_t* message; // null: accepted
    } cases[] = {
        {kThinEdit, L"0", kRangeMessage},    {kThinEdit, L"21", kRangeMessage},
        {kMediumEdit, L"99", kRangeMessage}, {kEraserEdit, L"", L"Please enter an integer."},
        {kThinEdit, L"1", nullptr},          {kThickEdit, L"20", nullptr},
        {kEraserEdit, L"123", nullptr}, // the field takes two digits only: 12
    };
    for (const Case& c : cases) {
        platform::ClearRecordedMessageBoxes();
        // The file from an earlier accepted case would hide whether this one saved.
        DeleteSettingsFile();
        HWND focusAfterRefusal = nullptr;
        HWND field = nullptr;
        driver.TypeInto(c.edit, c.typed).TapOk();
        if (c.message) {
            driver.TapTab(1).Then([&] {
                field = SettingsSheetDriver::PageControl(c.edit);
                focusAfterRefusal = ::GetFocus();
                EXPECT_EQ(SettingsSheetDriver::OpenSheet()->GetActiveIndex(), 0) << c.typed;
            });
            driver.Cancel();
        }
        INT_PTR result = RunSheet([&](CDlgConfig& sheet) {
            if (!c.message)
                return;
            EXPECT_EQ(sheet.m_pageColor.m_hWnd, nullptr);
        });
        if (c.message) {
            EXPECT_EQ(result, IDCANCEL) << c.typed;
            EXPECT_EQ(BoxTexts(), (std::vector<std::wstring>{c.message, c.message})) << c.typed;
            EXPECT_EQ(focusAfterRefusal, field) << c.typed;
            EXPECT_FALSE(SettingsFileExists()) << "nothing of a refused page is stored";
        } else {
            EXPECT_EQ(result, IDOK) << c.typed;
            EXPECT_TRUE(BoxTexts().empty());
            EXPECT_TRUE(SettingsFileExists());
        }
    }
    EXPECT_EQ(settings->GetThin(), 1);
    EXPECT_EQ(settings->GetThick(), 20);
    EXPECT_EQ(settings->GetEraser(), 12);
    EXPECT_EQ(settings->GetMedium(), 2) << "the refused 99 never reached the record";
}

// The width picks the entry and the height counts only for width 240: 178 by 999 becomes 178x220,
// while 240 by 100 fits neither 240 entry and falls to Fit Screen. OK writes the shown entry back,
// with Fit Screen stored as -1 for both, so opening and closing the sheet changes a size that is
// not in the list.
TEST_F(ConfigSheetTest, CanvasSizeListShowsTheNearestEntryAndStoresIt)
{
    struct Case {
        int x, y;
        const wchar_t* shown;
        int storedX, storedY;
    } cases[] = {
        {178, 999, L"178x220", 178, 220}, // only the 240 entries look at the height
        {240, 240, L"240x240", 240, 240}, {240, 320, L"240x320", 240, 320}, {240, 100, L"Fit Screen", -1, -1},
        {320, 1, L"320x320", 320, 320},   {480, 480, L"480x640", 480, 640}, {640, 480, L"Fit Screen", -1, -1},
        {-1, -1, L"Fit Screen", -1, -1},
    };
    for (const Case& c : cases) {
        settings->SetXPoint(c.x);
        settings->SetYPoint(c.y);
        std::wstring shown;
        driver.Then([&] { shown = TextOf(SettingsSheetDriver::PageControl(kCanvasSizeList)); }).TapOk();
        EXPECT_EQ(RunSheet(), IDOK);
        EXPECT_EQ(shown, c.shown) << c.x << "x" << c.y;
        EXPECT_EQ(settings->GetXPoint(), c.storedX) << c.x << "x" << c.y;
        EXPECT_EQ(settings->GetYPoint(), c.storedY) << c.x << "x" << c.y;
    }

    // Chosen by the user.
    driver.ChooseListItem(kCanvasSizeList, L"320x320").TapOk();
    // The loop's last case left Fit Screen in the record, so the two 320s can come only from the
    // choice.
    EXPECT_EQ(RunSheet(), IDOK);
    EXPECT_EQ(settings->GetXPoint(), 320);
    EXPECT_EQ(settings->GetYPoint(), 320);
}

TEST_F(ConfigSheetTest, CanvasColourFollowsTheRadiosAndAPickedSwatchBecomesTheCanvasColour)
{
    // A canvas colour that is none of the four: no radio is checked, and leaving stores colour 0.
    settings->SetColorCANVAS(RGB(1, 2, 3));
    std::vector<UINT> checks;
    driver
        .Then([&] {
            // The page's window is reached as the parent of one of its controls; the radio ids run
            // on from the first, 1149 to 1152.
            for (int i = 0; i < 4; ++i)
                checks.push_back(::IsDlgButtonChecked(::GetParent(SettingsSheetDriver::PageControl(kThinEdit)),
                                                      kFirstCanvasRadio + i));
        })
        .TapOk();
    EXPECT_EQ(RunSheet(), IDOK);
    EXPECT_EQ(checks, (std::vector<UINT>{0, 0, 0, 0}));
    EXPECT_EQ(settings->GetColorCANVAS(), settings->GetCanvasCustom(0));

    // Picking a colour for the fourth swatch checks its radio.
    COLORREF red = HslToRgb(0, 240, 120);
    COLORREF pickerStart = 0;
    bool shownWhileOpen = false;
    bool hiddenAfterPick = false;
    driver.TapControl(kFirstCanvasSwatch + 3)
        .Then([&] {
            HWND picker = ::GetDlgItem(SettingsSheetDriver::OpenSheet()->m_hWnd, kColorPicker);
            shownWhileOpen = ::IsWindowVisible(picker) != FALSE;
            // Read before the spectrum is tapped, since that tap is there to change the picker's
            // colour; it must be the colour of the swatch that opened it.
            pickerStart = PickerOf(picker)->GetColor();
        })
        .TapPicker(SpectrumTopLeft)
        .TapPicker(PickerSwatch)
        .Then([&] {
            // A tap on the spectrum only chooses a colour; the tap on the picker's own swatch
            // takes it over and hides the picker. The picker is a child of the sheet and not of
            // the page, so it is looked up there.
            HWND picker = ::GetDlgItem(SettingsSheetDriver::OpenSheet()->m_hWnd, kColorPicker);
            hiddenAfterPick = !::IsWindowVisible(picker);
            HWND page = ::GetParent(SettingsSheetDriver::PageControl(kThinEdit));
            EXPECT_EQ(::IsDlgButtonChecked(page, kFirstCanvasRadio + 3), UINT(BST_CHECKED));
            EXPECT_EQ(::IsDlgButtonChecked(page, kFirstCanvasRadio), UINT(BST_UNCHECKED));
        })
        .TapOk();
    // Taken before the run, because the steps queued above have not run yet and will replace this
    // very colour with red.
    COLORREF fourth = settings->GetCanvasCustom(3);
    EXPECT_EQ(RunSheet(), IDOK);
    EXPECT_TRUE(shownWhileOpen);
    EXPECT_EQ(pickerStart, fourth);
    EXPECT_TRUE(hiddenAfterPick);
    EXPECT_EQ(settings->GetCanvasCustom(3), red);
    EXPECT_EQ(settings->GetColorCANVAS(), red);
    EXPECT_EQ(SavedSettings()->GetColorCANVAS(), red);
}

TEST_F(ConfigSheetTest, PaletteColoursArePickedForTheSwatchTappedLastAndSavedWhenThePageIsLeft)
{
    COLORREF red = HslToRgb(0, 240, 120);
    settings->SetColor1(RGB(0, 0, 0));
    COLORREF before2 = settings->GetColor2();
    WndColorPicker* fromPen = nullptr;
    WndColorPicker* fromColor = nullptr;
    int pickers = 0;
    driver.TapControl(kFirstCanvasSwatch).Then([&] {
        fromPen = PickerOf(::GetDlgItem(SettingsSheetDriver::OpenSheet()->m_hWnd, kColorPicker));
    });
    // Leaving the Pen page has just saved a file; it is removed so that the next checks speak of
    // the Color page alone.
    driver.TapTab(1).Then(DeleteSettingsFile);
    // Swatch 2, then swatch 1 (the two the open picker does not cover): the picker edits colour 1.
    driver.TapControl(kFirstPaletteSwatch + 1).TapControl(kFirstPaletteSwatch);
    driver.TapPicker(SpectrumTopLeft).TapPicker(PickerSwatch).Then([&] {
        HWND sheet = SettingsSheetDriver::OpenSheet()->m_hWnd;
        fromColor = PickerOf(::GetDlgItem(sheet, kColorPicker));
        // Counts the sheet's direct children with the picker's id: the picker was shown from both
        // pages, and a second instance would make this 2.
        for (HWND child = ::GetWindow(sheet, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
            pickers += ::GetDlgCtrlID(child) == kColorPicker ? 1 : 0;
        EXPECT_FALSE(SettingsFileExists()) << "picking alone stores nothing";
    });
    driver.TapTab(2).Then([&] {
        EXPECT_TRUE(SettingsFileExists()) << "leaving the Color page saves at once";
        EXPECT_EQ(SavedSettings()->GetColor1(), red);
        // Deleted again so that the final check can show that OK on the System page writes no
        // file.
        DeleteSettingsFile();
    });
    driver.TapOk(); // on the System page: stored, not saved
    EXPECT_EQ(RunSheet(), IDOK);
    EXPECT_NE(fromPen, nullptr);
    EXPECT_EQ(fromPen, fromColor) << "one picker per sheet";
    EXPECT_EQ(pickers, 1);
    EXPECT_EQ(settings->GetColor1(), red);
    EXPECT_EQ(settings->GetColor2(), before2);
    EXPECT_FALSE(SettingsFileExists());
}

// The picker edits a colour of the page that showed it: opened for canvas colour 0 on the Pen page,
// it goes when the Color tab is tapped, so a tap where its swatch was picks nothing for colour 1.
TEST_F(ConfigSheetTest, APickerLeftOpenGoesWithItsPage)
{
    settings->SetColor1(RGB(0, 0, 0));
    COLORREF canvas0 = settings->GetCanvasCustom(0);
    // Each flag starts at the value its check rejects, so a step that never ran cannot pass.
    bool shownOnPen = false;
    bool shownOnColor = true;
    driver.TapControl(kFirstCanvasSwatch)
        .TapPicker(SpectrumTopLeft)
        .Then([&] {
            shownOnPen = ::IsWindowVisible(::GetDlgItem(SettingsSheetDriver::OpenSheet()->m_hWnd, kColorPicker)) != 0;
        })
        .TapTab(1)
        .Then([&] {
            shownOnColor = ::IsWindowVisible(::GetDlgItem(SettingsSheetDriver::OpenSheet()->m_hWnd, kColorPicker)) != 0;
        })
        .TapPicker(PickerSwatch)
        .TapOk();
    EXPECT_EQ(RunSheet(), IDOK);
    EXPECT_TRUE(shownOnPen);
    EXPECT_FALSE(shownOnColor);
    EXPECT_EQ(settings->GetColor1(), RGB(0, 0, 0));
    EXPECT_EQ(settings->GetCanvasCustom(0), canvas0);
}

TEST_F(ConfigSheetTest, CancelAfterAPageChangeKeepsWhatThePageStored)
{
    driver.TypeInto(kThinEdit, L"7").ChooseListItem(kCanvasSizeList, L"240x320").TapTab(1).TapTab(0).Then([&] {
        // Back on the Pen page the fields show what the page holds.
        EXPECT_EQ(TextOf(SettingsSheetDriver::PageControl(kThinEdit)), L"7");
        EXPECT_EQ(TextOf(SettingsSheetDriver::PageControl(kCanvasSizeList)), L"240x320");
    });
    // The 7 went into record and file when the tab changed. The 9 is typed after that and the
    // sheet is cancelled on the same page, so it reaches neither.
    driver.TypeInto(kThinEdit, L"9").Cancel();
    EXPECT_EQ(RunSheet(), IDCANCEL);
    EXPECT_EQ(settings->GetThin(), 7) << "stored when the tab changed; Cancel takes nothing back";
    EXPECT_EQ(settings->GetYPoint(), 320);
    EXPECT_EQ(SavedSettings()->GetThin(), 7);
}

TEST_F(ConfigSheetTest, APageIsNotLeftWhileItsOwnStepRuns)
{
    // The range message runs while the Pen page's step is in progress; a tab tapped meanwhile asks
    // the page again and is refused without a message.
    CDlgConfig* sheet = nullptr;
    BOOL nested = TRUE;
    int boxes = 0;
    // Takes the place of the message box and, from inside the first one, asks for page 1. The
    // page's own step is then still running, so the request must come back FALSE; if the page
    // checked its fields again, a second box would raise the count to 2. The lambda refers to
    // locals of this test, so the former presenter is put back before they go.
    platform::MessageBoxPresenter previous = platform::SetMessageBoxPresenter([&](const platform::MessageBoxRequest&) {
        if (++boxes == 1)
            nested = sheet->SetActivePage(1);
        return IDOK;
    });
    // Must be the first step, as the presenter uses the sheet pointer as soon as the range message
    // appears.
    driver.Then([&] { sheet = dynamic_cast<CDlgConfig*>(SettingsSheetDriver::OpenSheet()); });
    driver.TypeInto(kThinEdit, L"0").TapTab(1).Then([&] {
        EXPECT_EQ(sheet->GetActiveIndex(), 0);
        EXPECT_EQ(sheet->m_pageColor.m_hWnd, nullptr);
    });
    // The same page accepts 3 afterwards, which shows that the refusal did not leave it marked as
    // busy.
    driver.TypeInto(kThinEdit, L"3").TapTab(1).Then([&] { EXPECT_EQ(sheet->GetActiveIndex(), 1); });
    driver.TapOk();
    EXPECT_EQ(RunSheet(), IDOK);
    platform::SetMessageBoxPresenter(previous);
    EXPECT_EQ(nested, FALSE);
    EXPECT_EQ(boxes, 1) << "the refused request shows nothing";
    EXPECT_EQ(settings->GetThin(), 3);
}

TEST(SettingsPageProtocol, DataExchangeFailuresAndNestedRequests)
{
    platform::ClearRecordedMessageBoxes();
    CWnd page;
    EXPECT_TRUE(RunPageDataExchange(&page, TRUE, [](CDataExchange*) {}));
    // AfxThrowUserException is MFC's way to abandon an operation after the user has been told, so
    // it yields FALSE with no box. The plain CException below gets the general message instead.
    // MFC exceptions are thrown as pointers, hence the new there.
    EXPECT_FALSE(RunPageDataExchange(&page, TRUE, [](CDataExchange*) { AfxThrowUserException(); }));
    EXPECT_TRUE(platform::RecordedMessageBoxes().empty()) << "a failed routine has told the user already";
    EXPECT_FALSE(RunPageDataExchange(&page, FALSE, [](CDataExchange*) { throw new CException; }));
    ASSERT_EQ(platform::RecordedMessageBoxes().size(), 1u);
    EXPECT_EQ(platform::RecordedMessageBoxes()[0].request.text, L"Internal application error.");
    EXPECT_NE(platform::RecordedMessageBoxes()[0].request.type & MB_ICONEXCLAMATION, 0u);

    int depth = 0;
    int stored = 0;
    auto store = [&] { ++stored; };
    EXPECT_TRUE(RunKillActiveStep(
        depth, [] { return TRUE; }, store));
    EXPECT_FALSE(RunKillActiveStep(
        depth, [] { return FALSE; }, store));
    EXPECT_EQ(depth, 0) << "the counter is back at 0 after a refusal";
    BOOL inner = TRUE;
    EXPECT_TRUE(RunKillActiveStep(
        depth,
        [&] {
            // The counter is above 0 while the outer check runs, so this inner call is turned down
            // although its own check would return TRUE, and it stores nothing. The total of 2
            // comes from the first call and the outer one; the refused and the inner call add
            // none.
            inner = RunKillActiveStep(
                depth, [] { return TRUE; }, store);
            return TRUE;
        },
        store));
    EXPECT_FALSE(inner);
    EXPECT_EQ(stored, 2);
    EXPECT_EQ(depth, 0);
}

} // namespace

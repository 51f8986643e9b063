// The colour picker on the headless screen: its layout, the colours that taps on the spectrum and
// the lightness bar choose, the hint on the swatch and its timer, and the report to the parent.
#include <gtest/gtest.h>

#include <vector>

#include "controls/WndColorPicker.h"
#include "lib/hsl.h"
#include "tests/support/headless_device.h"

namespace {

using test_support::HeadlessDeviceTest;

// Stands in for the picker's parent. It keeps both parameters of each WM_COMMAND in order of
// arrival, so a test can check how many reports came as well as what they said.
class CommandRecorder : public CWnd {
public:
    std::vector<std::pair<WPARAM, LPARAM>> commands;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        commands.emplace_back(wParam, lParam);
        // TRUE marks the command as handled, so MFC routes it no further.
        return TRUE;
    }
};

// The fixture places a picker as a child of a recording host. Destroying the host's window in
// TearDown also destroys the picker's window, so the order there is window first, then the host
// object, then the base fixture.
class ColorPickerTest : public HeadlessDeviceTest {
protected:
    static constexpr int kWidth = 240; // the client area: the picker has no border here
    static constexpr int kHeight = 300;

    void SetUp() override
    {
        host = new CommandRecorder;
        ASSERT_TRUE(host->CreateEx(0, nullptr, L"host", WS_POPUP | WS_VISIBLE, CRect(0, 26, 480, 640), nullptr, 0));
        picker = new WndColorPicker;
        ASSERT_TRUE(picker->Create(RGB(0xA0, 0xA0, 0xA0), WS_CHILD | WS_VISIBLE | WS_TABSTOP,
                                   CRect(20, 20, 20 + kWidth, 20 + kHeight), host, 1160));
        // The first paint has to be finished before a test reads pixels back from the screen.
        screen.RunUntilIdle();
    }

    void TearDown() override
    {
        host->DestroyWindow();
        delete host;
        HeadlessDeviceTest::TearDown();
    }

    // Tests give points in the picker's client coordinates; taps and pixel reads need screen
    // coordinates, so both go through here.
    POINT OnScreen(int x, int y) const
    {
        POINT p{x, y};
        picker->ClientToScreen(&p);
        return p;
    }
    void TapAt(int x, int y) { screen.Tap(OnScreen(x, y)); }
    COLORREF Shown(int x, int y) const
    {
        POINT p = OnScreen(x, y);
        return screen.Pixel(p.x, p.y);
    }
    // Looks for one pixel of exactly this colour inside the swatch, leaving out its outermost
    // pixels. It can only detect hint text whose colour differs from the swatch fill, since the
    // fill itself would match too.
    bool SwatchShows(COLORREF color) const
    {
        const CRect& s = picker->GetSwatchRect();
        for (int y = s.top + 1; y < s.bottom - 1; ++y)
            for (int x = s.left + 1; x < s.right - 1; ++x)
                if (Shown(x, y) == color)
                    return true;
        return false;
    }

    CommandRecorder* host = nullptr;
    WndColorPicker* picker = nullptr;
};

TEST_F(ColorPickerTest, AreasFollowTheClientSizeAndTheDialogUnits)
{
    // With a client width of 240, a is 24: the spectrum ends at 210 and the bar runs from 212 to
    // 236, which leaves a gap of two pixels. If the dialog unit is 16 high, b is 24, so the
    // spectrum ends at 270 and the swatch runs from 272 to 296.
    int a = kWidth / 10;
    int b = HIWORD(GetDialogBaseUnits()) * 12 / 8;
    EXPECT_EQ(picker->GetSpectrumRect(), CRect(4, 4, kWidth - a - 6, kHeight - b - 6));
    EXPECT_EQ(picker->GetBarRect(), CRect(kWidth - a - 4, 4, kWidth - 4, kHeight - b - 6));
    EXPECT_EQ(picker->GetSwatchRect(), CRect(4, kHeight - 4 - b, kWidth - 4, kHeight - 4));
    // The spectrum's top-left is hue 0 at full saturation: red; its bottom row is grey.
    EXPECT_EQ(Shown(4, 4), HslToRgb(0, 240, 120));
    EXPECT_EQ(Shown(4, picker->GetSpectrumRect().bottom - 1), HslToRgb(0, 0, 120));
}

TEST_F(ColorPickerTest, SpectrumCornersGiveTheEndsOfHueAndSaturation)
{
    const CRect& s = picker->GetSpectrumRect();
    struct Case {
        int x, y;
        double hue, saturation;
    } cases[] = {
        {s.left, s.top, 0, 240},
        {s.right - 1, s.top, 239, 240},
        {s.left, s.bottom - 1, 0, 0},
        {s.right - 1, s.bottom - 1, 239, 0},
    };
    for (const Case& c : cases) {
        TapAt(c.x, c.y);
        EXPECT_EQ(picker->GetColor(), HslToRgb(c.hue, c.saturation, 120)) << c.x << ", " << c.y;
    }
}

TEST_F(ColorPickerTest, BarEndsGiveWhiteAndBlackAndKeepHueAndSaturation)
{
    const CRect& bar = picker->GetBarRect();
    picker->SetColor(RGB(0, 0, 255));
    TapAt(bar.left + 2, bar.top);
    EXPECT_EQ(picker->GetColor(), RGB(255, 255, 255));
    // White and black carry no hue of their own, so each tap starts again from pure blue instead
    // of from the previous result.
    picker->SetColor(RGB(0, 0, 255));
    TapAt(bar.left + 2, bar.bottom - 1);
    EXPECT_EQ(picker->GetColor(), RGB(0, 0, 0));

    picker->SetColor(RGB(0, 0, 255));
    TapAt(bar.left + 2, bar.top + bar.Height() / 2);
    unsigned char h = 0, s = 0, l = 0;
    RgbToHslBytes(picker->GetColor(), h, s, l);
    // Blue is at 240 of 360 degrees, which is 160 on a scale of 240. The lightness is read as well
    // but not compared; only hue and saturation have to survive the tap.
    EXPECT_EQ(h, 160);
    EXPECT_EQ(s, 240);
}

// The ramp leaves four rows in the window colour at each end, but those rows still accept taps:
// the test above taps the bar's first and last rows and gets pure white and pure black.
TEST_F(ColorPickerTest, GreyGivesAPlainGreyRampWithFourBackgroundRowsEachEnd)
{
    picker->SetColor(RGB(100, 100, 100));
    screen.RunUntilIdle();
    const CRect& bar = picker->GetBarRect();
    int x = bar.left + 1;
    EXPECT_EQ(Shown(x, bar.top + 3), GetSysColor(COLOR_WINDOW));
    EXPECT_EQ(Shown(x, bar.top + 4), RGB(255, 255, 255));
    // The bottom edge is exclusive, so bottom - 1 to bottom - 4 are the four background rows and
    // bottom - 5 is the last row of the ramp.
    EXPECT_EQ(Shown(x, bar.bottom - 5), RGB(0, 0, 0));
    EXPECT_EQ(Shown(x, bar.bottom - 4), GetSysColor(COLOR_WINDOW));
    for (int y = bar.top + 4; y < bar.bottom - 4; ++y) {
        COLORREF c = Shown(x, y);
        ASSERT_TRUE(GetRValue(c) == GetGValue(c) && GetGValue(c) == GetBValue(c)) << "row " << y;
    }
}

TEST_F(ColorPickerTest, HintTextIsBlackOnBrightColoursAndYellowOtherwise)
{
    struct Case {
        COLORREF color;
        COLORREF text;
    } cases[] = {
        {RGB(255, 255, 255), RGB(0, 0, 0)},
        {RGB(0, 0, 0), RGB(255, 255, 0)},
        {RGB(130, 130, 130), RGB(255, 255, 0)}, // 38 + 76 + 14: each product rounds down on its own
    };
    for (const Case& c : cases) {
        picker->SetColor(c.color);
        screen.RunUntilIdle();
        // SetColor alone is enough to turn the hint on.
        EXPECT_TRUE(picker->IsHintShown());
        EXPECT_TRUE(SwatchShows(c.text)) << std::hex << c.color;
    }
}

TEST_F(ColorPickerTest, HintGoesAtTheNextTickAndComesBackWithShowWithHint)
{
    picker->SetColor(RGB(0, 0, 0));
    // Moving the simulated clock fires the picker's timer without any real waiting.
    screen.AdvanceClock(5000);
    EXPECT_FALSE(picker->IsHintShown());
    EXPECT_FALSE(SwatchShows(RGB(255, 255, 0)));

    // The flags keep position, size, stacking order and activation as they are, so the call can
    // only affect visibility and the hint.
    picker->ShowWithHint(nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    screen.RunUntilIdle();
    EXPECT_TRUE(SwatchShows(RGB(255, 255, 0)));

    // While the hint is on, showing again does not repaint the swatch.
    picker->ShowWithHint(nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    RECT update{};
    // The update region must be read before the screen runs again: painting would empty it, and
    // the check would then pass even if the call had asked for a repaint.
    EXPECT_FALSE(::GetUpdateRect(picker->m_hWnd, &update, FALSE));
}

TEST_F(ColorPickerTest, SwatchReportsToTheParentAndGapsDoNothing)
{
    COLORREF before = picker->GetColor();
    const CRect& s = picker->GetSpectrumRect();
    // The right and bottom edges are exclusive, so s.right and s.bottom are the first pixels
    // outside the spectrum.
    TapAt(s.right, s.top + 10);  // the gap between spectrum and bar
    TapAt(1, 1);                 // the margin
    TapAt(s.left + 5, s.bottom); // between spectrum and swatch
    screen.RunUntilIdle();
    EXPECT_EQ(picker->GetColor(), before);
    EXPECT_TRUE(host->commands.empty());

    TapAt(picker->GetSwatchRect().CenterPoint().x, picker->GetSwatchRect().CenterPoint().y);
    screen.RunUntilIdle();
    // An assertion that stops the test, because the next lines index the first element.
    ASSERT_EQ(host->commands.size(), 1u);
    // The report has the form of a control notification: the control's id, 1160 from SetUp, in the
    // low word, code 0 in the high word, and the picker's window handle as the second parameter.
    EXPECT_EQ(host->commands[0].first, MAKEWPARAM(1160, 0));
    EXPECT_EQ(host->commands[0].second, reinterpret_cast<LPARAM>(picker->m_hWnd));
    EXPECT_TRUE(picker->IsWindowVisible()) << "the picker stays after reporting";
}

TEST_F(ColorPickerTest, HidesWhenItLosesTheFocusOnlyWhenAsked)
{
    CWnd other;
    ASSERT_TRUE(other.Create(nullptr, L"other", WS_CHILD | WS_VISIBLE, CRect(300, 0, 340, 40), host, 2));
    picker->SetFocus();
    // Moving the focus to a sibling makes the picker lose it. This first round, before
    // SetHideOnKillFocus, shows that hiding is off by default.
    other.SetFocus();
    EXPECT_TRUE(picker->IsWindowVisible());
    picker->SetHideOnKillFocus(true);
    picker->SetFocus();
    other.SetFocus();
    EXPECT_FALSE(picker->IsWindowVisible());
    other.DestroyWindow();
}

} // namespace

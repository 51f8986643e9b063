// The link label on the headless screen: its box measured from the client area's top-left corner
// (and so cut off there), the text on one line cut at the window's edge, and what a tap opens.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "controls/UI_HyperLink.h"
#include "tests/support/headless_device.h"
#include "tests/support/recording_programs.h"

namespace {

using test_support::HeadlessDeviceTest;

constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kYellow = RGB(255, 255, 0);
constexpr wchar_t kAddress[] = L"https://scrivelark.example.org/";

class HyperLinkTest : public HeadlessDeviceTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(host.CreateEx(0, nullptr, L"host", WS_POPUP | WS_VISIBLE, CRect(0, 26, 480, 640), nullptr, 0));
    }
    void TearDown() override
    {
        if (host.m_hWnd)
            host.DestroyWindow();
        HeadlessDeviceTest::TearDown();
    }

    void Make(const wchar_t* text, int width, int height = 24)
    {
        ASSERT_TRUE(link.Create(text, kBlue, kYellow, WS_CHILD | WS_VISIBLE | WS_TABSTOP,
                                CRect(20, 20, 20 + width, 20 + height), &host, 2001));
        screen.RunUntilIdle();
    }

    COLORREF Shown(int x, int y)
    {
        POINT p{x, y};
        link.ClientToScreen(&p);
        return screen.Pixel(p.x, p.y);
    }

    // The text's extent as the label measures it, in its own font.
    CSize TextExtent(const wchar_t* text)
    {
        CClientDC dc(&link);
        CFont font;
        font.CreateFont(-8 * dc.GetDeviceCaps(LOGPIXELSY) / 72, 0, 0, 0, 600, FALSE, TRUE, FALSE, 0, 0, 0, 0, FF_SWISS,
                        L"Arial");
        CFont* previous = dc.SelectObject(&font);
        CRect box(0, 0, 400, 100);
        dc.DrawText(text, -1, &box, DT_CALCRECT | DT_VCENTER);
        dc.SelectObject(previous);
        return box.Size();
    }

    // Blue enough to be text: the text's colour blended over the box.
    static bool IsText(COLORREF c) { return GetBValue(c) > 128 && GetRValue(c) < 160 && GetGValue(c) < 160; }

    CWnd host;
    UI_HyperLink link;
};

TEST_F(HyperLinkTest, BoxGrowsFromTheTextExtentAndIsCutOffAtTheTopLeft)
{
    Make(kAddress, 440, 40);
    CSize text = TextExtent(kAddress);
    ASSERT_GT(text.cx, 0);
    const COLORREF window = GetSysColor(COLOR_WINDOW);
    // The box reaches 8 pixels left of and 2 above the client area, so its corner sits at (0, 0).
    EXPECT_EQ(Shown(0, 0), kYellow);
    EXPECT_EQ(Shown(text.cx + 7, 0), kYellow);
    EXPECT_EQ(Shown(text.cx + 8, 0), window);
    EXPECT_EQ(Shown(0, text.cy + 1), kYellow);
    EXPECT_EQ(Shown(text.cx + 7, text.cy + 1), kYellow);
    EXPECT_EQ(Shown(0, text.cy + 2), window);
    EXPECT_EQ(Shown(439, 39), window);
    // The text, centred in the grown box, starts at the client area's left edge.
    int first = -1;
    for (int x = 0; x < 440 && first < 0; ++x) {
        for (int y = 0; y < text.cy && first < 0; ++y) {
            if (IsText(Shown(x, y)))
                first = x;
        }
    }
    EXPECT_GE(first, 0);
    EXPECT_LE(first, 2);
}

TEST_F(HyperLinkTest, NarrowLabelCutsTheTextAtItsRightEdgeWithoutWrapping)
{
    Make(kAddress, 40, 60);
    CSize text = TextExtent(kAddress);
    bool textAtEdge = false;
    for (int y = 0; y < text.cy; ++y)
        textAtEdge = textAtEdge || IsText(Shown(38, y)) || IsText(Shown(39, y));
    EXPECT_TRUE(textAtEdge) << "the text runs on to the window's edge";
    for (int y = text.cy + 2; y < 60; ++y) {
        for (int x = 0; x < 40; ++x)
            ASSERT_EQ(Shown(x, y), GetSysColor(COLOR_WINDOW)) << "nothing below the line, at " << x << ", " << y;
    }
    EXPECT_EQ(Shown(40, 0), screen.Pixel(20 + 40 + 5, 26 + 20 + 70)) << "nothing drawn right of the window";
}

TEST_F(HyperLinkTest, TapHandsTheTextToTheDesktopOpenerAsOneArgumentAndChangesNothingShown)
{
    test_support::RecordingPrograms programs({"xdg-open"});
    struct Case {
        const char* why;
        const wchar_t* text;
        std::string argument;
    } cases[] = {
        {"the About box's address", kAddress, "https://scrivelark.example.org/"},
        {"characters a command interpreter would read", L"https://example.org/a b;$(touch x)`id`&z|w\"q'",
         "https://example.org/a b;$(touch x)`id`&z|w\"q'"},
        {"a mail link", L"mailto:someone@example.org?subject=Hi there", "mailto:someone@example.org?subject=Hi there"},
    };
    std::vector<std::vector<std::string>> expected;
    for (const Case& c : cases) {
        Make(c.text, 440, 40);
        std::vector<COLORREF> before;
        for (int x = 0; x < 440; x += 7)
            before.push_back(Shown(x, 10));
        POINT middle{30, 10};
        link.ClientToScreen(&middle);
        screen.Tap(middle);
        std::vector<COLORREF> after;
        for (int x = 0; x < 440; x += 7)
            after.push_back(Shown(x, 10));
        EXPECT_EQ(after, before) << c.why << ": the label shows no pressed state";
        expected.push_back({c.argument});
        link.DestroyWindow();
    }
    // The opener is not waited for, so the stand-ins may record in any order.
    std::vector<std::vector<std::string>> calls = programs.Calls("xdg-open");
    std::sort(calls.begin(), calls.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(calls, expected);
}

} // namespace

// The scrolling settings page: what it measures, the scroll range it sets up, and how each scroll
// code moves its child controls.
#include <gtest/gtest.h>

#include "controls/UI_ScrollablePropertyPage.h"
#include "tests/platform/dialog_test_support.h"
#include "tests/support/headless_device.h"

namespace {

using dialog_test::Dialog;
using dialog_test::StandardTemplate;
using dialog_test::TemplateBytes;
using test_support::HeadlessDeviceTest;

constexpr int kTop = 1000;    // a control at the page's top
constexpr int kBottom = 1001; // the control that decides how far the page reaches
constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
constexpr WORD kStaticOrdinal = 0x82;

// Places and sizes are in dialog units. Both controls start well inside the 120 x 100 page, so it
// fits until a test moves kBottom.
Dialog PageTemplate()
{
    Dialog d{};
    d.style = WS_CHILD | WS_VISIBLE | DS_SETFONT;
    d.cx = 120;
    d.cy = 100;
    d.face = L"MS Shell Dlg";
    d.pointSize = 8;
    d.items = {
        {kChild, 4, 4, 40, 10, kTop, L"", kStaticOrdinal, L"top", {}},
        {kChild, 4, 40, 40, 10, kBottom, L"", kStaticOrdinal, L"bottom", {}},
    };
    return d;
}

// Passes 0 as the template id because the page is created from a template in memory, through
// CreateIndirect.
class ScrollPage : public UI_ScrollablePropertyPage {
public:
    ScrollPage() : UI_ScrollablePropertyPage(0) {}
};

class ScrollablePageTest : public HeadlessDeviceTest {
protected:
    void SetUp() override
    {
        bytes = StandardTemplate(PageTemplate());
        host = new CWnd;
        ASSERT_TRUE(host->CreateEx(0, nullptr, L"host", WS_POPUP | WS_VISIBLE, CRect(0, 26, 480, 640), nullptr, 0));
        ASSERT_TRUE(page.CreateIndirect(bytes.Get(), host));
        screen.RunUntilIdle();
        CRect client;
        page.GetClientRect(&client);
        // Measured after creation, since the page's pixel height depends on how the dialog font
        // turns dialog units into pixels.
        clientHeight = client.Height();
    }
    void TearDown() override
    {
        // The page is a member and outlives this call, so its window is destroyed by hand, before
        // its parent's.
        page.DestroyWindow();
        host->DestroyWindow();
        delete host;
        HeadlessDeviceTest::TearDown();
    }

    // Puts a control at a pixel place of the page's client area.
    void Place(int id, int left, int top, int width, int height)
    {
        ::SetWindowPos(::GetDlgItem(page.m_hWnd, id), nullptr, left, top, width, height, SWP_NOZORDER);
    }
    // Relative to the page's client area, so the value falls as the page scrolls down and the
    // children move up.
    int TopOf(int id) const
    {
        CRect r;
        ::GetWindowRect(::GetDlgItem(page.m_hWnd, id), &r);
        page.ScreenToClient(&r);
        return r.top;
    }
    // WM_VSCROLL takes the code in the low word and the thumb position in the high word; an lParam
    // of 0 means the window's own scroll bar, not a control.
    void Scroll(UINT code, UINT thumb = 0)
    {
        page.SendMessage(WM_VSCROLL, MAKEWPARAM(code, thumb), 0);
        screen.RunUntilIdle();
    }

    TemplateBytes bytes;
    CWnd* host = nullptr;
    ScrollPage page;
    int clientHeight = 0;
};

TEST_F(ScrollablePageTest, ATallPageGetsSixStepsThatReachHalfAsFarAgainBeyondTheLastControl)
{
    Place(kBottom, 10, clientHeight + 100 - 20, 40, 20); // 100 pixels below the page
    page.SetupScrolling();
    // The high word of the base units is the character height, and a vertical dialog unit is an
    // eighth of it. A height of 16 gives a margin of 24, a step of (100 + 24) / 4 = 31 and a range
    // of 186, one and a half times 124. The range is compared as 6 * step because the division may
    // drop a remainder.
    int margin = HIWORD(GetDialogBaseUnits()) * 12 / 8; // 12 vertical dialog units
    int step = (100 + margin) / 4;
    EXPECT_EQ(page.ScrollStep(), step);
    EXPECT_EQ(page.ScrollRange(), 6 * step);
    EXPECT_EQ(page.ScrollPosition(), 0);
    int low = -1;
    int high = -1;
    page.GetScrollRange(SB_VERT, &low, &high);
    EXPECT_EQ(low, 0);
    EXPECT_EQ(high, 6 * step);
    EXPECT_NE(page.GetStyle() & WS_VSCROLL, 0u) << "the range shows the page's scroll bar";

    int top = TopOf(kTop);
    struct Case {
        UINT code;
        UINT thumb;
        int position; // after the scroll
        const char* why;
    } cases[] = {
        {SB_LINEDOWN, 0, step, "one step"},
        {SB_PAGEDOWN, 0, 2 * step, "a page is one step too"},
        {SB_THUMBTRACK, 5, 5, "dragging goes to the thumb at once"},
        {SB_THUMBPOSITION, 99, 5, "releasing the thumb changes nothing"},
        {SB_ENDSCROLL, 0, 5, "nor does the end of a scroll"},
        {SB_BOTTOM, 0, 6 * step, "the bottom is the range"},
        {SB_LINEDOWN, 0, 6 * step, "no further than the range"},
        {SB_LINEUP, 0, 5 * step, "one step back"},
        {SB_TOP, 0, 0, "the top"},
        {SB_PAGEUP, 0, 0, "no further than the top"},
    };
    // The order of the cases matters, as each starts where the one before left the page: the thumb
    // leaves it at 5, and the line down after SB_BOTTOM can test the limit because the page is
    // already there. The page's own position, the scroll bar and the child must agree each time.
    for (const Case& c : cases) {
        Scroll(c.code, c.thumb);
        EXPECT_EQ(page.ScrollPosition(), c.position) << c.why;
        EXPECT_EQ(page.GetScrollPos(SB_VERT), c.position) << c.why;
        EXPECT_EQ(TopOf(kTop), top - c.position) << c.why << ": the children move with the position";
    }

    // Leaves the top first, or ScrollToTop would have nothing to undo.
    Scroll(SB_BOTTOM);
    page.ScrollToTop();
    EXPECT_EQ(page.ScrollPosition(), 0);
    EXPECT_EQ(TopOf(kTop), top);
}

TEST_F(ScrollablePageTest, APageThatFitsDoesNotScroll)
{
    Place(kBottom, 10, clientHeight - 30, 40, 20);
    page.SetupScrolling();
    EXPECT_EQ(page.ScrollStep(), 0);
    EXPECT_EQ(page.ScrollRange(), 0);
    EXPECT_EQ(page.GetStyle() & WS_VSCROLL, 0u);
    int top = TopOf(kTop);
    for (UINT code : {UINT(SB_LINEDOWN), UINT(SB_PAGEDOWN), UINT(SB_BOTTOM), UINT(SB_THUMBTRACK)}) {
        // The thumb value of 10 is not 0, so a drag that ignored the empty range would show up as
        // movement.
        Scroll(code, 10);
        EXPECT_EQ(page.ScrollPosition(), 0);
        EXPECT_EQ(TopOf(kTop), top);
    }
}

TEST_F(ScrollablePageTest, MeasuringReportsBothDirectionsButOnlyTheVerticalScrolls)
{
    CRect client;
    page.GetClientRect(&client);
    CRect content;
    // With both controls inside the page, the content is the whole client area, not the smaller
    // box around the controls, and no scroll style is reported.
    EXPECT_EQ(page.MeasureChildren(&content), 0u);
    EXPECT_EQ(content, CRect(0, 0, client.Width(), client.Height()));

    // A hidden control counts as well.
    Place(kBottom, client.Width() - 10, 10, 50, 20);
    ::ShowWindow(::GetDlgItem(page.m_hWnd, kBottom), SW_HIDE);
    EXPECT_EQ(page.MeasureChildren(&content), DWORD(WS_HSCROLL));
    // The control starts 10 pixels before the right edge and is 50 wide, so it reaches 40 beyond.
    EXPECT_EQ(content.right, client.Width() + 40);
    page.SetupScrolling();
    EXPECT_EQ(page.ScrollRange(), 0) << "no horizontal scrolling is set up";
    EXPECT_EQ(page.GetStyle() & (WS_HSCROLL | WS_VSCROLL), 0u);

    // Now it also starts 5 pixels above the bottom edge and is 20 high, reaching 15 below, so both
    // style bits come back together.
    Place(kBottom, client.Width() - 10, client.Height() - 5, 50, 20);
    EXPECT_EQ(page.MeasureChildren(&content), DWORD(WS_HSCROLL | WS_VSCROLL));
    EXPECT_EQ(content.bottom, client.Height() + 15);
}

} // namespace

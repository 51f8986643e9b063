// The framework's control wrappers and its scroll messages, used as the program's windows use them.
#include <gtest/gtest.h>

#include "platform/mfc.h"
#include "tests/platform/controls_test_support.h"

using namespace controls_test;

namespace {

// A page that scrolls its controls, as the settings pages do.
class ScrollingPane : public CWnd {
public:
    // Each entry keeps the scroll code, the position and the sender, in order of arrival. The
    // sender is null when the message came from the pane's own bar.
    std::vector<std::tuple<UINT, UINT, CScrollBar*>> seen;
    int position = 0;

protected:
    void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
    {
        seen.emplace_back(nSBCode, nPos, pScrollBar);
        // A line down is a fixed step of 30. A thumb drag gives an absolute position, so the step
        // is the difference: from 30, a thumb at 100 gives 70. Other codes, such as SB_ENDSCROLL,
        // give 0 and are only recorded.
        int delta = nSBCode == SB_LINEDOWN ? 30 : nSBCode == SB_THUMBTRACK ? static_cast<int>(nPos) - position : 0;
        if (!delta)
            return;
        position += delta;
        // The contents move against the position: scrolling down by 30 shifts them up by 30.
        // SW_SCROLLCHILDREN takes the child windows along; without it the edit field would stay
        // where it is.
        ScrollWindowEx(0, -delta, nullptr, nullptr, nullptr, nullptr, SW_SCROLLCHILDREN);
        SetScrollPos(SB_VERT, position, TRUE);
    }
    void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) { seen.emplace_back(nSBCode, nPos, pScrollBar); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ScrollingPane, CWnd)
    ON_WM_VSCROLL()
    ON_WM_HSCROLL()
END_MESSAGE_MAP()

class Framework : public ControlsTest {};

TEST_F(Framework, ThePaneScrollsItsControlsFromItsScrollBar)
{
    ScrollingPane pane;
    ASSERT_TRUE(pane.CreateEx(0, nullptr, L"", WS_CHILD | WS_VISIBLE, {0, 0, 400, 300}, CWnd::FromHandle(parent), 3));
    CEdit width;
    ASSERT_TRUE(width.Create(WS_BORDER | ES_NUMBER | ES_AUTOHSCROLL, {20, 100, 120, 140}, &pane, 1000));
    // The pane was created without WS_VSCROLL; giving it a range is what brings up the bar that is
    // tapped below.
    pane.SetScrollRange(SB_VERT, 0, 180, FALSE);
    pane.SetScrollPos(SB_VERT, 0, TRUE);
    screen.RunUntilIdle();
    RECT bar;
    // The bar lies outside the client area, so the tap is worked out from the window rectangle.
    // Four pixels in from the bottom right corner is the down arrow.
    pane.GetWindowRect(&bar);
    screen.Tap({bar.right - 4, bar.bottom - 4});
    // One tap gives two messages, SB_LINEDOWN and then SB_ENDSCROLL.
    ASSERT_EQ(pane.seen.size(), 2u);
    EXPECT_EQ(pane.seen[0], std::make_tuple(static_cast<UINT>(SB_LINEDOWN), 0u, static_cast<CScrollBar*>(nullptr)));
    RECT r;
    width.GetWindowRect(&r);
    // The field was created at 100 and moved up by one step of 30.
    EXPECT_EQ(r.top, bar.top + 70);
    EXPECT_EQ(pane.GetScrollPos(SB_VERT), 30);

    CScrollBar slider;
    ASSERT_TRUE(slider.Create(SBS_HORZ | WS_VISIBLE, {0, 250, 300, 280}, &pane, 4));
    slider.SetScrollRange(0, 10);
    pane.seen.clear();
    screen.RunUntilIdle();
    screen.Tap(At(slider, 295, 15));
    ASSERT_FALSE(pane.seen.empty());
    EXPECT_EQ(std::get<2>(pane.seen[0]), &slider) << "the control's own object comes with the message";
}

TEST_F(Framework, WrappersSendTheControlsMessages)
{
    CWnd* host = CWnd::FromHandle(parent);
    CEdit edit;
    ASSERT_TRUE(edit.Create(WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, {10, 10, 200, 50}, host, 1));
    edit.SetWindowText(L"abcdef");
    edit.LimitText(6);
    EXPECT_EQ(edit.GetLimitText(), 6u);
    // Characters 1 and 2, "bc", are selected, since the end is exclusive; replacing them with "Z"
    // leaves "aZdef".
    edit.SetSel(1, 3);
    int start = 0, end = 0;
    edit.GetSel(start, end);
    EXPECT_EQ(std::make_pair(start, end), std::make_pair(1, 3));
    edit.ReplaceSel(L"Z");
    CString text;
    edit.GetWindowText(text);
    EXPECT_EQ(std::wstring(static_cast<LPCTSTR>(text)), L"aZdef");
    edit.SetReadOnly(TRUE);
    EXPECT_TRUE(edit.GetStyle() & ES_READONLY);

    CButton check;
    ASSERT_TRUE(check.Create(L"X Button Close", WS_VISIBLE | BS_AUTOCHECKBOX, {10, 60, 200, 90}, host, 1163));
    check.SetCheck(BST_CHECKED);
    EXPECT_EQ(check.GetCheck(), BST_CHECKED);
    EXPECT_EQ(check.GetButtonStyle() & BS_TYPEMASK, static_cast<UINT>(BS_AUTOCHECKBOX));

    CStatic label;
    ASSERT_TRUE(label.Create(L"", WS_VISIBLE | SS_BITMAP, {10, 100, 50, 140}, host, 2000));
    HDC screenDc = ::GetDC(nullptr);
    HBITMAP picture = ::CreateCompatibleBitmap(screenDc, 8, 8);
    ::ReleaseDC(nullptr, screenDc);
    // SetBitmap answers the picture held before, and a new label has none.
    EXPECT_EQ(label.SetBitmap(picture), nullptr);
    EXPECT_EQ(label.GetBitmap(), picture);
    // The label goes first, so that it never holds a deleted bitmap.
    label.DestroyWindow();
    ::DeleteObject(picture);
}

} // namespace

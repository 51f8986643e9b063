// Labels and pictures: which taps they take, and pictures that size their control.
#include <gtest/gtest.h>

#include "tests/platform/controls_test_support.h"

using namespace controls_test;

namespace {

class Statics : public ControlsTest {};

TEST_F(Statics, ALabelLetsTapsThroughUnlessItReportsThem)
{
    // Without SS_NOTIFY a label is transparent to the stylus; with it, as for the link, it takes
    // the tap and reports STN_CLICKED to its parent.
    HWND label = Make(L"STATIC", L"Thin Width", SS_LEFT, {20, 20, 200, 50}, 10);
    HWND link = Make(L"STATIC", L"www.example.org", SS_NOTIFY, {20, 80, 200, 110}, 11);
    Tap(label);
    EXPECT_EQ(window_test::Messages(parent, {WM_LBUTTONDOWN}).size(), 1u) << "the tap reaches the window below";
    EXPECT_TRUE(Commands().empty());
    ClearLog();
    Tap(link);
    EXPECT_EQ(Commands(), (std::vector<std::pair<int, int>>{{11, STN_CLICKED}}));
    ClearLog();
    // The stylus goes down on the link but lifts at (400, 400), outside it.
    screen.Drag(At(link), {400, 400}, 2);
    EXPECT_TRUE(Commands().empty()) << "lifted elsewhere: no click";
    EXPECT_EQ(SendMessageW(label, WM_GETDLGCODE, 0, 0), DLGC_STATIC);
}

TEST_F(Statics, APictureControlTakesItsPictureAndItsSize)
{
    // Created 75 by 75; the control later takes the size of its picture, so these numbers do not
    // last.
    HWND logo = Make(L"STATIC", L"", SS_BITMAP | WS_BORDER, {5, 5, 80, 80}, 2000);
    HDC screenDc = GetDC(nullptr);
    HBITMAP picture = CreateCompatibleBitmap(screenDc, 40, 30);
    ReleaseDC(nullptr, screenDc);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, picture);
    RECT all{0, 0, 40, 30};
    HBRUSH green = CreateSolidBrush(RGB(0, 200, 0));
    FillRect(dc, &all, green);
    DeleteObject(green);
    // Puts the context's first bitmap back, so that the picture is no longer selected when the
    // control gets it.
    SelectObject(dc, old);
    DeleteDC(dc);

    // The answer is the picture held before, which is none here.
    EXPECT_EQ(SendMessageW(logo, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(picture)), 0);
    EXPECT_EQ(reinterpret_cast<HBITMAP>(SendMessageW(logo, STM_GETIMAGE, IMAGE_BITMAP, 0)), picture);
    // The refused icon must leave the bitmap in place; the size and the pixel checked below still
    // belong to it.
    EXPECT_EQ(SendMessageW(logo, STM_SETIMAGE, IMAGE_ICON, 0), 0) << "a picture control holds no icon";
    RECT r;
    GetWindowRect(logo, &r);
    // The border adds one pixel on each side: 40 + 2 = 42, and 30 + 2 = 32 for the height.
    EXPECT_EQ(r.right - r.left, 42) << "the picture's width and the border";
    EXPECT_EQ(r.bottom - r.top, 32);
    screen.RunUntilIdle();
    EXPECT_EQ(screen.Pixel(r.left + 20, r.top + 15), RGB(0, 200, 0));
    DestroyWindow(logo);
    DeleteObject(picture);
}

TEST_F(Statics, TextAndFontAreTheControlsToKeep)
{
    HWND label = Make(L"STATIC", L"Scrive-Lark", SS_NOPREFIX, {20, 20, 200, 50}, 823);
    SetWindowTextW(label, L"Scrive-Lark 1.0");
    EXPECT_EQ(TextOf(label), L"Scrive-Lark 1.0");
    HFONT font = CreateFontW(-20, 0, 0, 0, FW_BOLD, 0, 0, 0, 0, 0, 0, 0, 0, L"Tahoma");
    // The control keeps the handle but does not own the font, so the test deletes it, and only
    // after the label is gone.
    SendMessageW(label, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageW(label, WM_GETFONT, 0, 0)), font);
    DestroyWindow(label);
    DeleteObject(font);
}

// Which WM_CTLCOLOR* message each control sends its parent, and the parent's brush filling it.
TEST_F(Statics, TheParentColoursEachControlThroughItsOwnMessage)
{
    // A control's class, style and state, with the message its parent must get for them.
    struct Case {
        const wchar_t* className;
        DWORD style;
        bool enabled;
        UINT message;
    } cases[] = {
        {L"STATIC", SS_LEFT, true, WM_CTLCOLORSTATIC},
        {L"EDIT", ES_AUTOHSCROLL, true, WM_CTLCOLOREDIT},
        {L"EDIT", ES_AUTOHSCROLL | ES_READONLY, true, WM_CTLCOLORSTATIC}, // read-only fields look like labels
        {L"EDIT", ES_AUTOHSCROLL, false, WM_CTLCOLORSTATIC},
        {L"BUTTON", BS_AUTOCHECKBOX, true, WM_CTLCOLORBTN},
    };
    HBRUSH green = CreateSolidBrush(RGB(0, 200, 0));
    for (const Case& c : cases) {
        std::vector<std::pair<UINT, HWND>> asked;
        // Set before the control is made, so that its first painting is caught as well.
        window_test::SetHandler([&](HWND, UINT m, WPARAM, LPARAM l, LRESULT* result) {
            // The colour messages have consecutive numbers, so a range check picks them out. Their
            // lParam is the asking control, and the result is the brush to fill it with.
            if (m < WM_CTLCOLORMSGBOX || m > WM_CTLCOLORSTATIC)
                return false;
            asked.emplace_back(m, reinterpret_cast<HWND>(l));
            *result = reinterpret_cast<LRESULT>(green);
            return true;
        });
        HWND control = Make(c.className, L"", c.style | (c.enabled ? 0 : WS_DISABLED), {20, 20, 300, 60}, 9);
        screen.RunUntilIdle();
        ASSERT_FALSE(asked.empty()) << c.style;
        // A control may ask more than once while it is painted, so only the last request is
        // compared.
        EXPECT_EQ(asked.back(), std::make_pair(c.message, control)) << c.style;
        RECT r;
        GetWindowRect(control, &r);
        // The text is empty and a check box has its mark at the left, so this corner shows nothing
        // but the background.
        EXPECT_EQ(screen.Pixel(r.right - 3, r.bottom - 3), RGB(0, 200, 0)) << c.style;
        // The handler refers to the list of this pass, so it is removed before the list goes away.
        window_test::SetHandler(nullptr);
        DestroyWindow(control);
    }
    DeleteObject(green);
}

} // namespace

// The rotate-picture dialog on the headless screen: its square preview between the list and the
// bottom, the preview following the list, shrinking of large pictures, the choice reported with
// "Ok", and a cancelled dialog.
#include <gtest/gtest.h>

#include <memory>

#include "app/DlgRotateImage.h"
#include "controls/UI_ImgView.h"
#include "libmfcx/cldib.h"
#include "platform/win32.h"
#include "tests/support/headless_device.h"

namespace {

// The preview search below treats whatever differs from the background as picture, so neither half
// may have the background's colour.
constexpr COLORREF kLeftColour = RGB(200, 0, 0);
constexpr COLORREF kRightColour = RGB(0, 0, 200);
constexpr COLORREF kBackground = RGB(255, 250, 205);

// A picture whose left half is red and right half blue, so every turn shows where its left went.
std::unique_ptr<CLDIB> HalvesPicture(int width, int height)
{
    auto picture = std::make_unique<CLDIB>();
    picture->Create(width, height, 24);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Integer halving: of 40 columns, 0 to 19 are red and 20 to 39 blue.
            COLORREF c = x < width / 2 ? kLeftColour : kRightColour;
            picture->SetPixelRGB(x, y, GetRValue(c), GetGValue(c), GetBValue(c));
        }
    return picture;
}

class RotateDialog : public test_support::HeadlessDeviceTest {
protected:
    // The box of the preview's client area that is not background, in client coordinates, and
    // the colour at its top-left corner.
    struct Shown {
        CRect box;
        COLORREF topLeft = 0;
    };
    Shown Preview(DlgRotateImage& dialog) const
    {
        UI_ImgView* view = dialog.Preview();
        CRect client;
        view->GetClientRect(&client);
        Shown shown;
        // An inside-out box, with left and top far beyond the preview and right and bottom before
        // it, so the first picture pixel sets all four sides. If there is none, the box stays
        // inside out and the corner read below lies outside the preview.
        shown.box.SetRect(10000, 10000, -1, -1);
        for (int y = 0; y < client.Height(); ++y)
            for (int x = 0; x < client.Width(); ++x) {
                POINT p{x, y};
                view->ClientToScreen(&p);
                if (screen.Pixel(p.x, p.y) == kBackground)
                    continue;
                // Right and bottom are exclusive, hence the + 1: a picture covering x from 100 to
                // 139 gives left 100, right 140 and a width of 40.
                shown.box.SetRect(std::min<int>(shown.box.left, x), std::min<int>(shown.box.top, y),
                                  std::max<int>(shown.box.right, x + 1), std::max<int>(shown.box.bottom, y + 1));
            }
        POINT corner{shown.box.left, shown.box.top};
        view->ClientToScreen(&corner);
        shown.topLeft = screen.Pixel(corner.x, corner.y);
        return shown;
    }
    // Posted and not sent, so the script step that calls this returns before the dialog handles
    // the command and closes. It goes to whichever window is active, so the dialog must be the
    // active one.
    static void Post(int id) { ::PostMessageW(::GetActiveWindow(), WM_COMMAND, static_cast<WPARAM>(id), 0); }
};

TEST_F(RotateDialog, ThePreviewIsASquareBetweenTheListAndTheSoftKeys)
{
    auto picture = HalvesPicture(40, 20);
    DlgRotateImage dialog(nullptr);
    dialog.SetImage(picture.get());
    CRect client, list, preview, bar;
    screen.Script().Call([&] {
        dialog.GetClientRect(&client);
        // Brought to screen coordinates, as the other rectangles come from GetWindowRect and the
        // margins are differences between them.
        dialog.ClientToScreen(&client);
        dialog.GetDlgItem(1174)->GetWindowRect(&list);
        dialog.Preview()->GetWindowRect(&preview);
        // The full-screen dialog ends above its soft-key bar.
        ::GetWindowRect(::FindWindowW(L"menu_worker", nullptr), &bar);
        Post(IDCANCEL);
    });
    // DoModal runs the queued step, so the rectangles are filled only once it returns.
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    ASSERT_TRUE(screen.ScriptDone());
    EXPECT_EQ(preview.Width(), preview.Height());
    EXPECT_EQ(client.bottom - preview.bottom, 20);
    EXPECT_LE(client.bottom, bar.top);
    EXPECT_GE(preview.top - list.bottom, 20);
    EXPECT_GE(preview.left - client.left, 20);
    // When the free width is odd the two sides cannot be equal: a 401-pixel square in a 480-pixel
    // client leaves 79, or 39 and 40.
    EXPECT_LE(std::abs((preview.left - client.left) - (client.right - preview.right)), 1);
    // The side is the largest that keeps those margins.
    EXPECT_TRUE(preview.left - client.left == 20 || preview.top - list.bottom == 20);
}

TEST_F(RotateDialog, ThePreviewFollowsTheListAndOkReportsTheChoice)
{
    auto picture = HalvesPicture(40, 20);
    DlgRotateImage dialog(nullptr);
    dialog.SetImage(picture.get());
    Shown none, right, left, back;
    screen.Script()
        .Call([&] { none = Preview(dialog); })
        .Key(VK_DOWN) // "90 Left"
        .Call([&] { left = Preview(dialog); })
        .Key(VK_DOWN) // "90 Right"
        .Call([&] { right = Preview(dialog); })
        .Key(VK_UP)
        .Key(VK_UP) // "None" again
        .Call([&] { back = Preview(dialog); })
        .Key(VK_DOWN)
        .Call([] { Post(IDOK); });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    ASSERT_TRUE(screen.ScriptDone()) << screen.ScriptFailure();
    // The run ends one step below None, so the left turn is reported, although the right one had
    // been shown in between.
    EXPECT_EQ(dialog.GetChoice(), DlgRotateImage::kLeft);

    EXPECT_EQ(none.box.Size(), CSize(40, 20));
    EXPECT_EQ(none.topLeft, kLeftColour);
    EXPECT_EQ(right.box.Size(), CSize(20, 40));
    EXPECT_EQ(right.topLeft, kLeftColour) << "a clockwise turn takes the left half to the top";
    EXPECT_EQ(left.box.Size(), CSize(20, 40));
    EXPECT_EQ(left.topLeft, kRightColour) << "a counter-clockwise turn takes the right half to the top";
    EXPECT_EQ(back.box, none.box);
    EXPECT_EQ(back.topLeft, kLeftColour);
    // The dialog shows turned copies; the caller's picture is as it was.
    EXPECT_EQ(picture->GetWidth(), 40);
    EXPECT_EQ(picture->GetHeight(), 20);
}

TEST_F(RotateDialog, ALargePictureIsShrunkToThePreviewAndTurnedThere)
{
    auto picture = HalvesPicture(2000, 1000);
    DlgRotateImage dialog(nullptr);
    dialog.SetImage(picture.get());
    Shown none, right;
    int side = 0;
    screen.Script()
        .Call([&] {
            CRect client;
            dialog.Preview()->GetClientRect(&client);
            // The side is read from the open dialog and not assumed. A 2000 by 1000 picture fills
            // the width and half the height: with a side of 200 it shows as 200 by 100, and turned
            // as 100 by 200.
            side = client.Width();
            none = Preview(dialog);
        })
        .Key(VK_DOWN)
        .Key(VK_DOWN)
        .Call([&] { right = Preview(dialog); })
        .Call([] { Post(IDOK); });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.GetChoice(), DlgRotateImage::kRight);
    EXPECT_EQ(none.box.Width(), side);
    EXPECT_EQ(none.box.Height(), side / 2);
    EXPECT_EQ(right.box.Width(), side / 2);
    EXPECT_EQ(right.box.Height(), side);
    EXPECT_EQ(right.topLeft, kLeftColour);
}

TEST_F(RotateDialog, EveryRunStartsAtNoneAndACancelReportsCancel)
{
    auto picture = HalvesPicture(10, 10);
    DlgRotateImage dialog(nullptr);
    dialog.SetImage(picture.get());
    // -1 is also what CB_GETCURSEL gives when nothing is selected, so only a real first entry
    // passes the check for 0.
    int selection = -1;
    screen.Script()
        .Call([&] { selection = static_cast<int>(::SendDlgItemMessageW(dialog.m_hWnd, 1174, CB_GETCURSEL, 0, 0)); })
        .Key(VK_ESCAPE);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(selection, 0);
    EXPECT_EQ(dialog.GetChoice(), 0);
}

} // namespace

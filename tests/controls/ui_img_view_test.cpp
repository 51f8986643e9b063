// The picture preview on the headless screen: pictures centred, cut off on both sides when too
// large, and a background that wipes what was shown.
#include <gtest/gtest.h>

#include "controls/UI_ImgView.h"
#include "libmfcx/cldib.h"
#include "tests/support/headless_device.h"

namespace {

using test_support::HeadlessDeviceTest;

constexpr COLORREF kBackground = RGB(255, 250, 205);
constexpr COLORREF kPicture = RGB(20, 40, 200);

class ImgViewTest : public HeadlessDeviceTest {
protected:
    void SetUp() override
    {
        host = new CWnd;
        ASSERT_TRUE(host->CreateEx(0, nullptr, L"host", WS_POPUP | WS_VISIBLE, CRect(0, 26, 480, 640), nullptr, 0));
        view = new UI_ImgView;
        // A border of one pixel each side leaves a client area of 200 x 200.
        ASSERT_TRUE(view->Create(nullptr, L"ImgView", WS_CHILD | WS_BORDER, CRect(10, 10, 212, 212), host, 1));
        view->ShowWindow(SW_SHOW);
        screen.RunUntilIdle();
    }

    void TearDown() override
    {
        host->DestroyWindow(); // the preview deletes itself with its window
        delete host;
        HeadlessDeviceTest::TearDown();
    }

    static CLDIB* Picture(int width, int height)
    {
        auto* picture = new CLDIB;
        picture->Create(width, height, 24);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                picture->SetPixelRGB(x, y, GetRValue(kPicture), GetGValue(kPicture), GetBValue(kPicture));
        return picture;
    }

    COLORREF Shown(int x, int y) const
    {
        POINT p{x, y};
        view->ClientToScreen(&p);
        return screen.Pixel(p.x, p.y);
    }

    // The client-area box of the pixels shown in the picture's colour.
    CRect PictureBox() const
    {
        CRect box(1000, 1000, -1, -1);
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 200; ++x)
                if (Shown(x, y) == kPicture)
                    box.SetRect(std::min<int>(box.left, x), std::min<int>(box.top, y), std::max<int>(box.right, x + 1),
                                std::max<int>(box.bottom, y + 1));
        return box;
    }

    CWnd* host = nullptr;
    UI_ImgView* view = nullptr;
};

TEST_F(ImgViewTest, StartsAsPlainBackground)
{
    EXPECT_EQ(Shown(0, 0), kBackground);
    EXPECT_EQ(Shown(199, 199), kBackground);
}

TEST_F(ImgViewTest, PicturesAreCentredAndCutOffOnBothSidesWhenTooLarge)
{
    struct Case {
        int width, height;
        CRect expected;
    } cases[] = {
        {100, 50, CRect(50, 75, 150, 125)},
        {220, 20, CRect(0, 90, 200, 110)}, // 10 columns lost on each side
        {1, 201, CRect(99, 0, 100, 200)},
    };
    for (const Case& c : cases) {
        CLDIB* picture = Picture(c.width, c.height);
        view->ShowImage(picture);
        delete picture; // the preview keeps only the pixels
        screen.RunUntilIdle();
        EXPECT_EQ(PictureBox(), c.expected) << c.width << " x " << c.height;
    }
}

TEST_F(ImgViewTest, SetBackgroundWipesThePictureUntilTheNext)
{
    CLDIB* picture = Picture(100, 50);
    view->ShowImage(picture);
    view->SetBackground(RGB(0, 128, 0));
    screen.RunUntilIdle();
    EXPECT_EQ(Shown(100, 100), RGB(0, 128, 0));
    view->ShowImage(picture);
    screen.RunUntilIdle();
    EXPECT_EQ(Shown(100, 100), kPicture);
    EXPECT_EQ(Shown(10, 10), RGB(0, 128, 0));
    delete picture;
}

} // namespace

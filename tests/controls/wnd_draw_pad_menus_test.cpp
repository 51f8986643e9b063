// The canvas's pen and colour popups: where they open, what their owner-drawn items show, and what
// choosing or dismissing an entry does to the canvas.
#include <gtest/gtest.h>

#include "libmfcx/cldib.h"
#include "tests/controls/canvas_fixture.h"

namespace {

using test_support::CanvasTest;

constexpr COLORREF kStripBackground = RGB(10, 20, 30);

// The pen icons' mark colours, one per style; each icon is the background with a centred mark.
constexpr COLORREF kMarks[5] = {RGB(200, 0, 0), RGB(0, 200, 0), RGB(0, 0, 200), RGB(200, 200, 0), RGB(0, 200, 200)};

class CanvasMenuTest : public CanvasTest {
protected:
    void TearDown() override
    {
        CanvasTest::TearDown();
        strip.DeleteObject();
    }

    // A strip of five icons of width by iconHeight, stacked; the canvas borrows it.
    void MakeStrip(int width, int iconHeight)
    {
        CClientDC screenDc(nullptr);
        CDC dc;
        dc.CreateCompatibleDC(&screenDc);
        strip.CreateCompatibleBitmap(&screenDc, width, iconHeight * 5);
        CBitmap* previous = dc.SelectObject(&strip);
        dc.FillSolidRect(0, 0, width, iconHeight * 5, kStripBackground);
        for (int k = 0; k < 5; ++k)
            dc.FillSolidRect(width / 4, k * iconHeight + iconHeight / 4, width / 2, iconHeight / 2, kMarks[k]);
        dc.SelectObject(previous);
    }

    void CreateCanvasWithStrip()
    {
        canvas = new WndDrawPad(&strip);
        CRect place(kCanvasLeft, kCanvasTop, kCanvasLeft + kCanvasWidth, kCanvasTop + kCanvasHeight);
        ASSERT_TRUE(canvas->Create(nullptr, L"WndDrawPad", WS_CHILD | WS_VISIBLE | WS_BORDER, place, host, 0));
        screen.RunUntilIdle();
    }

    // The centre of item `index` of a popup whose window's top-left is (x, top); the window has a
    // one-pixel border around its items.
    POINT ItemCentre(int x, int top, int index, int cx, int cy) const
    {
        return POINT{x + 1 + cx / 2, top + 1 + index * cy + cy / 2};
    }

    CBitmap strip;
};

TEST_F(CanvasMenuTest, PenPopupOpensAboveThePointShowsTheIconsAndSelectsTheChoice)
{
    MakeStrip(64, 64);
    CreateCanvasWithStrip();
    int cx = 0;
    int cy = 0;
    canvas->GetMenuItemSize(&cx, &cy);
    ASSERT_EQ(cx, 64);
    ASSERT_EQ(cy, 64);

    // Four entries opened at (100, 300): the popup's top is 300 - 4 * 64 = 44.
    COLORREF shown[4] = {};
    COLORREF corner = 0;
    screen.Script()
        .Call([&] {
            for (int k = 0; k < 4; ++k) {
                POINT c = ItemCentre(100, 44, k, cx, cy);
                shown[k] = screen.Pixel(c.x, c.y);
            }
            corner = screen.Pixel(100 + 2, 44 + 2);
        })
        .Tap(ItemCentre(100, 44, 3, cx, cy));
    EXPECT_EQ(canvas->ShowPenMenu(100, 300), WndDrawPad::Eraser);
    EXPECT_EQ(screen.ScriptFailure(), "");
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(shown[k], kMarks[k]) << "icon " << k;
    EXPECT_EQ(corner, kStripBackground) << "the item is filled with the strip's top-left colour";
    EXPECT_EQ(canvas->CurrentPen()->GetWidth(), GetSettings()->GetEraser());
}

TEST_F(CanvasMenuTest, DismissingThePenPopupKeepsTheStyle)
{
    MakeStrip(64, 64);
    CreateCanvasWithStrip();
    canvas->SelectPenStyle(WndDrawPad::Thick);
    screen.Script().Key(VK_ESCAPE);
    EXPECT_EQ(canvas->ShowPenMenu(100, 300), -1);
    screen.Script().Tap(POINT{400, 600}); // outside the popup
    EXPECT_EQ(canvas->ShowPenMenu(100, 300), -1);
    EXPECT_EQ(canvas->GetPenStyle(), WndDrawPad::Thick);
    EXPECT_EQ(screen.ScriptFailure(), "");
}

TEST_F(CanvasMenuTest, APictureAddsTheSoftEraserAndClearTakesItAway)
{
    MakeStrip(48, 40);
    CreateCanvasWithStrip();
    CLDIB picture;
    ASSERT_TRUE(picture.Create(20, 20, 24));
    canvas->SetImage(&picture);

    // Five entries of 40: the top is 400 - 200.
    COLORREF fifth = 0;
    screen.Script()
        .Call([&] {
            POINT c = ItemCentre(50, 200, 4, 48, 40);
            fifth = screen.Pixel(c.x, c.y);
        })
        .Tap(ItemCentre(50, 200, 4, 48, 40));
    EXPECT_EQ(canvas->ShowPenMenu(50, 400), WndDrawPad::SoftEraser);
    EXPECT_EQ(fifth, kMarks[4]);

    // After Clear the popup has four entries again, so its top moves down by one item, and the
    // fifth entry's place is below the popup.
    canvas->Clear();
    COLORREF firstShown = 0;
    screen.Script()
        .Call([&] {
            POINT c = ItemCentre(50, 240, 0, 48, 40);
            firstShown = screen.Pixel(c.x, c.y);
        })
        .Key(VK_ESCAPE);
    EXPECT_EQ(canvas->ShowPenMenu(50, 400), -1);
    EXPECT_EQ(firstShown, kMarks[0]);
    EXPECT_EQ(screen.ScriptFailure(), "");
}

TEST_F(CanvasMenuTest, ColourSwatchesFollowThePaletteOfTheSettings)
{
    MakeStrip(64, 32);
    settings->SetColor3(RGB(12, 34, 56)); // "Blue" is now a dark grey-blue
    CreateCanvasWithStrip();
    int cx = 64;
    int cy = 32;
    int x = 120;
    int top = 500 - 8 * cy;
    COLORREF fill = 0;
    COLORREF ring = 0;
    COLORREF frame = 0;
    screen.Script()
        .Call([&] {
            POINT c = ItemCentre(x, top, 2, cx, cy);
            fill = screen.Pixel(c.x, c.y);
            int itemLeft = x + 1;
            int itemTop = top + 1 + 2 * cy;
            ring = screen.Pixel(itemLeft + 1, itemTop + 1); // outside the frame: white
            frame = screen.Pixel(itemLeft + 3, c.y);        // the frame, 3 in from the left
        })
        .Tap(ItemCentre(x, top, 2, cx, cy));
    canvas->ShowColorMenu(x, 500);
    EXPECT_EQ(screen.ScriptFailure(), "");
    EXPECT_EQ(fill, RGB(12, 34, 56));
    EXPECT_EQ(ring, RGB(255, 255, 255));
    EXPECT_EQ(frame, RGB(0, 0, 0)) << "the item DC's own pen draws the frame";
    EXPECT_EQ(canvas->GetColorIndex(), 2);
    EXPECT_EQ(canvas->CurrentColor(), RGB(12, 34, 56));

    // Dismissed: the index stays.
    screen.Script().Key(VK_ESCAPE);
    canvas->ShowColorMenu(x, 500);
    EXPECT_EQ(canvas->GetColorIndex(), 2);
}

} // namespace

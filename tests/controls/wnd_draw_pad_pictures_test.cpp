// A background picture on the canvas, and the canvas written to files.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "libmfcx/cldib.h"
#include "tests/controls/canvas_fixture.h"

namespace {

using test_support::CanvasTest;

// Yellow is the canvas's own colour, so it shows wherever no picture or ink covers the canvas.
constexpr COLORREF kYellow = RGB(255, 255, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr COLORREF kBlack = RGB(0, 0, 0);

// A 24-bit picture, blue left of `split` and green from there on.
std::unique_ptr<CLDIB> TwoColourPicture(int width, int height, int split)
{
    auto picture = std::make_unique<CLDIB>();
    // EXPECT rather than ASSERT: a failing ASSERT returns without a value, which does not compile
    // in a function that returns something.
    EXPECT_TRUE(picture->Create(width, height, 24));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (x < split)
                picture->SetPixelRGB(x, y, 0, 0, 255);
            else
                picture->SetPixelRGB(x, y, 0, 255, 0);
        }
    }
    // The caller owns the picture. The tests hand the canvas a plain pointer and hold on to the
    // picture until they end.
    return picture;
}

class CanvasPictureTest : public CanvasTest {
protected:
    // A black bar across the canvas at row y, to see what the soft eraser uncovers.
    void Bar(int y)
    {
        // Leaves the thick pen and colour index 6, black, selected for whatever the test does
        // next.
        canvas->SelectPenStyle(WndDrawPad::Thick);
        canvas->SetColorIndex(6);
        Press(5, y);
        for (int x = 25; x <= 185; x += 20)
            Move(x, y);
        // The last move already reached 185, so the final segment has no length and the bar does
        // not depend on the limits for lifting the pen.
        Release(185, y);
    }

    // What the soft eraser uncovers at a point: the backdrop.
    COLORREF Backdrop(int x, int y)
    {
        // Pen-down with the soft eraser copies a square from the backdrop to the canvas, and the
        // pixel is read before the pen lifts. This changes the sketch at that point and leaves the
        // soft eraser selected.
        canvas->SelectPenStyle(WndDrawPad::SoftEraser);
        Press(x, y);
        COLORREF shown = Shown(x, y);
        Release(x, y);
        return shown;
    }
};

TEST_F(CanvasPictureTest, ALargerPictureShowsItsTopLeftPartOnBothSurfaces)
{
    CreateCanvas();
    // Drawing first makes the canvas modified, so the check after SetImage shows that the call
    // resets the flag.
    Bar(60);
    ASSERT_TRUE(canvas->IsModified());

    auto picture = TwoColourPicture(400, 300, 100);
    EXPECT_EQ(canvas->SetImage(picture.get()), 0);
    screen.RunUntilIdle();
    EXPECT_FALSE(canvas->IsModified());
    EXPECT_EQ(Shown(50, 60), kBlue);
    EXPECT_EQ(Shown(150, 60), kGreen);
    EXPECT_EQ(ShownCount(kYellow), 0) << "the picture covers the whole canvas";

    // New ink over the picture, then erased in both halves: blue and green come back only if
    // SetImage also put the picture on the backdrop.
    Bar(100);
    EXPECT_EQ(Backdrop(50, 100), kBlue);
    EXPECT_EQ(Backdrop(150, 100), kGreen);
}

TEST_F(CanvasPictureTest, ASmallerPictureLeavesTheRestInTheCanvasColour)
{
    CreateCanvas();
    // This bar passes through (100, 100), outside the 60 by 40 picture, so yellow there later
    // proves that the old ink was removed and not just covered.
    Bar(100);
    auto picture = TwoColourPicture(60, 40, 30);
    canvas->SetImage(picture.get());
    screen.RunUntilIdle();
    EXPECT_EQ(Shown(10, 10), kBlue);
    EXPECT_EQ(Shown(40, 10), kGreen);
    EXPECT_EQ(Shown(100, 100), kYellow) << "the old sketch is gone";
    EXPECT_EQ(Shown(70, 10), kYellow);

    Bar(20);
    // The ink must really cover the picture here, or finding blue after erasing would prove
    // nothing.
    ASSERT_EQ(Shown(10, 20), kBlack);
    EXPECT_EQ(Backdrop(10, 20), kBlue);
    EXPECT_EQ(Backdrop(100, 20), kYellow);
}

TEST_F(CanvasPictureTest, ASaveWritesTheCanvasAsA24BitPictureAndClearsTheChange)
{
    CreateCanvas();
    auto picture = TwoColourPicture(60, 40, 30);
    canvas->SetImage(picture.get());
    Bar(100);
    ASSERT_TRUE(canvas->IsModified());

    EXPECT_EQ(canvas->SaveBmp(L"\\My Documents\\sketch.bmp"), 0);
    EXPECT_FALSE(canvas->IsModified());

    CLDIB saved;
    ASSERT_EQ(saved.LoadBMP(L"\\My Documents\\sketch.bmp"), 0);
    EXPECT_EQ(saved.GetBitCount(), 24);
    EXPECT_EQ(saved.GetWidth(), kCanvasWidth);
    EXPECT_EQ(saved.GetHeight(), kCanvasHeight);
    struct {
        int x, y;
        int r, g, b;
    } probes[] = {{10, 10, 0, 0, 255}, {40, 10, 0, 255, 0}, {100, 50, 255, 255, 0}, {100, 100, 0, 0, 0}};
    for (const auto& p : probes) {
        // If the read left these untouched, RGB would cut each -1 to 255 and give white, which
        // matches none of the probes.
        int r = -1, g = -1, b = -1;
        saved.GetPixelRGB(p.x, p.y, &r, &g, &b);
        EXPECT_EQ(RGB(r, g, b), RGB(p.r, p.g, p.b)) << p.x << "," << p.y;
    }
}

TEST_F(CanvasPictureTest, EveryFormatSavesAndAFailedSaveKeepsTheChange)
{
    CreateCanvas();
    struct {
        const wchar_t* path;
        std::function<int(const wchar_t*)> save;
        std::function<int(CLDIB&, const wchar_t*)> load;
    } formats[] = {
        {L"\\My Documents\\sketch.bmp", [&](const wchar_t* path) { return canvas->SaveBmp(path); },
         [](CLDIB& picture, const wchar_t* path) { return picture.LoadBMP(path); }},
        {L"\\My Documents\\sketch.png", [&](const wchar_t* path) { return canvas->SavePng(path); },
         [](CLDIB& picture, const wchar_t* path) { return picture.LoadPNG(path, RGB(255, 255, 255)); }},
        {L"\\My Documents\\sketch.jpg", [&](const wchar_t* path) { return canvas->SaveJpeg(path, 100, 1); },
         [](CLDIB& picture, const wchar_t* path) { return picture.LoadJPEG(path, nullptr); }},
    };
    for (const auto& f : formats) {
        // A successful save clears the flag, so each format needs a new change to start from.
        Bar(50);
        ASSERT_TRUE(canvas->IsModified());
        // The folder does not exist, so the file cannot be created. The failing save comes before
        // the good one, while there is still a change to lose.
        EXPECT_NE(f.save(L"\\No Such Folder\\sketch"), 0) << f.path;
        EXPECT_TRUE(canvas->IsModified()) << f.path << ": a failed save loses nothing";
        EXPECT_EQ(f.save(f.path), 0) << f.path;
        EXPECT_FALSE(canvas->IsModified()) << f.path;

        CLDIB saved;
        ASSERT_EQ(f.load(saved, f.path), 0) << f.path;
        // Only the size is compared for all three formats; JPEG is lossy and would not give back
        // exact colours.
        EXPECT_EQ(saved.GetWidth(), kCanvasWidth) << f.path;
        EXPECT_EQ(saved.GetHeight(), kCanvasHeight) << f.path;
    }
}

TEST_F(CanvasPictureTest, TheLoadersSetThePictureOrFail)
{
    CreateCanvas();
    auto picture = TwoColourPicture(60, 40, 30);
    ASSERT_EQ(picture->SaveBMP(L"\\My Documents\\p.bmp"), 0);
    ASSERT_EQ(picture->SaveJPEG(L"\\My Documents\\p.jpg", 100, 1), 0);

    EXPECT_EQ(canvas->LoadBmpFile(L"\\My Documents\\missing.bmp"), -1);
    // The file exists but holds a BMP, so the JPEG loader has to fail on the content and not on a
    // missing file.
    EXPECT_EQ(canvas->LoadJpegFile(L"\\My Documents\\p.bmp"), -1);
    EXPECT_EQ(canvas->LoadBmpFile(L"\\My Documents\\p.bmp"), 0);
    screen.RunUntilIdle();
    EXPECT_EQ(Shown(10, 10), kBlue);

    // Removes the picture loaded from the BMP; without this the green check below could pass even
    // if the JPEG never reached the canvas.
    canvas->Clear();
    EXPECT_EQ(canvas->LoadJpegFile(L"\\My Documents\\p.jpg"), 0);
    screen.RunUntilIdle();
    // The probe is 15 pixels right of the split at 30, away from the blocks that mix both colours.
    // The bounds leave 40 levels of room around pure green for compression loss.
    COLORREF jpeg = Shown(45, 20);
    EXPECT_LT(GetRValue(jpeg), 40);
    EXPECT_GT(GetGValue(jpeg), 215);
}

} // namespace

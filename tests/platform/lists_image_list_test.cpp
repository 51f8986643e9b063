// Image lists: adding strips with a mask bitmap or a mask colour, drawing them through the mask,
// on a background colour and selected, removing, and handles that are refused once gone.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/win32.h"
#include "tests/platform/lists_fixture.h"
#include "tests/support/headless_device.h"

namespace {

constexpr COLORREF kMask = RGB(0, 128, 128); // the file browser's mask colour
constexpr COLORREF kCanvas = RGB(200, 10, 10);

// A 32-bit strip of `count` 4 x 4 images: image i is a square of colour[i] with a one-pixel
// border of the mask colour.
HBITMAP MakeStrip(const std::vector<COLORREF>& colors)
{
    int width = 4 * static_cast<int>(colors.size());
    std::uint32_t* pixels = nullptr;
    HBITMAP strip = lists_test::MakeBitmap32(width, 4, &pixels);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < width; ++x) {
            bool border = x % 4 == 0 || x % 4 == 3 || y == 0 || y == 3;
            pixels[y * width + x] = lists_test::PixelOf(border ? kMask : colors[static_cast<std::size_t>(x / 4)]);
        }
    }
    return strip;
}

// A memory DC with an 8 x 8 bitmap filled with the canvas colour.
struct Canvas {
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = nullptr;
    HGDIOBJ old = nullptr;
    Canvas()
    {
        std::uint32_t* pixels = nullptr;
        bitmap = lists_test::MakeBitmap32(8, 8, &pixels);
        old = SelectObject(dc, bitmap);
        HBRUSH brush = CreateSolidBrush(kCanvas);
        RECT all{0, 0, 8, 8};
        FillRect(dc, &all, brush);
        DeleteObject(brush);
    }
    ~Canvas()
    {
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
};

class ImageList : public test_support::HeadlessDeviceTest {};

TEST_F(ImageList, AMaskColourMakesItsPixelsTransparent)
{
    HIMAGELIST list = ImageList_Create(4, 4, ILC_COLORDDB | ILC_MASK, 5, 4);
    ASSERT_NE(list, nullptr);
    HBITMAP strip = MakeStrip({RGB(0, 0, 255), RGB(0, 255, 0), RGB(255, 255, 0)});
    EXPECT_EQ(ImageList_AddMasked(list, strip, kMask), 0);
    EXPECT_EQ(ImageList_AddMasked(list, strip, kMask), 3); // a second strip follows the first
    EXPECT_EQ(ImageList_GetImageCount(list), 6);
    int cx = 0;
    int cy = 0;
    EXPECT_TRUE(ImageList_GetIconSize(list, &cx, &cy));
    EXPECT_EQ(cx, 4);
    EXPECT_EQ(cy, 4);

    struct Case {
        const char* name;
        UINT style;
        COLORREF background; // the list's background colour
        COLORREF border;     // what the masked border shows afterwards
        COLORREF inside;     // what the image's inside shows
    };
    const Case cases[] = {
        {"transparent", ILD_TRANSPARENT, CLR_NONE, kCanvas, RGB(0, 255, 0)},
        {"normal without a background", ILD_NORMAL, CLR_NONE, kCanvas, RGB(0, 255, 0)},
        {"normal on a background", ILD_NORMAL, RGB(1, 2, 3), RGB(1, 2, 3), RGB(0, 255, 0)},
        {"transparent despite a background", ILD_TRANSPARENT, RGB(1, 2, 3), kCanvas, RGB(0, 255, 0)},
    };
    for (const Case& c : cases) {
        Canvas canvas;
        ImageList_SetBkColor(list, c.background);
        EXPECT_TRUE(ImageList_Draw(list, 1, canvas.dc, 2, 2, c.style)) << c.name;
        EXPECT_EQ(GetPixel(canvas.dc, 2, 2), c.border) << c.name;
        EXPECT_EQ(GetPixel(canvas.dc, 3, 3), c.inside) << c.name;
        EXPECT_EQ(GetPixel(canvas.dc, 1, 1), kCanvas) << c.name; // outside the image: untouched
    }
    ImageList_SetBkColor(list, CLR_NONE);

    // Selected: the image mixed with the highlight colour, the mask still honoured.
    Canvas selected;
    ImageList_Draw(list, 1, selected.dc, 0, 0, ILD_SELECTED);
    COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
    COLORREF mixed = GetPixel(selected.dc, 1, 1);
    EXPECT_EQ(GetGValue(mixed), (255 + GetGValue(highlight)) / 2);
    EXPECT_EQ(GetBValue(mixed), (0 + GetBValue(highlight)) / 2);
    EXPECT_EQ(GetPixel(selected.dc, 0, 0), kCanvas);

    // Removing one image moves the later ones up; -1 removes them all.
    EXPECT_TRUE(ImageList_Remove(list, 0));
    Canvas after;
    ImageList_Draw(list, 0, after.dc, 0, 0, ILD_NORMAL);
    EXPECT_EQ(GetPixel(after.dc, 1, 1), RGB(0, 255, 0));
    EXPECT_FALSE(ImageList_Remove(list, 9));
    EXPECT_FALSE(ImageList_Draw(list, 5, after.dc, 0, 0, ILD_NORMAL));
    EXPECT_TRUE(ImageList_Remove(list, -1));
    EXPECT_EQ(ImageList_GetImageCount(list), 0);
    DeleteObject(strip);
    EXPECT_TRUE(ImageList_Destroy(list));
}

TEST_F(ImageList, AMaskBitmapGivesTheTransparentPixelsAndWithoutILC_MASKAllIsOpaque)
{
    // A monochrome mask: 1 bits (white) are transparent. Rows of 16 bits: only the middle
    // 2 x 2 pixels of the 4 x 4 image are opaque.
    const std::uint8_t rows[4][2] = {{0xF0, 0}, {0x90, 0}, {0x90, 0}, {0xF0, 0}};
    HBITMAP mask = CreateBitmap(4, 4, 1, 1, rows);
    HBITMAP image = MakeStrip({RGB(10, 20, 30)});
    HIMAGELIST masked = ImageList_Create(4, 4, ILC_COLOR24 | ILC_MASK, 1, 1);
    HIMAGELIST opaque = ImageList_Create(4, 4, ILC_COLOR24, 1, 1);
    EXPECT_EQ(ImageList_Add(masked, image, mask), 0);
    EXPECT_EQ(ImageList_Add(opaque, image, mask), 0);
    Canvas a;
    ImageList_Draw(masked, 0, a.dc, 0, 0, ILD_TRANSPARENT);
    EXPECT_EQ(GetPixel(a.dc, 0, 1), kCanvas);
    EXPECT_EQ(GetPixel(a.dc, 1, 1), RGB(10, 20, 30));
    Canvas b;
    ImageList_Draw(opaque, 0, b.dc, 0, 0, ILD_TRANSPARENT);
    EXPECT_EQ(GetPixel(b.dc, 0, 0), kMask); // no mask: the border is drawn as it is
    ImageList_Destroy(masked);
    ImageList_Destroy(opaque);
    DeleteObject(mask);
    DeleteObject(image);
}

TEST_F(ImageList, HandlesAreRefusedOnceDestroyedAndSizesMustBePositive)
{
    EXPECT_EQ(ImageList_Create(0, 16, ILC_MASK, 1, 1), nullptr);
    HIMAGELIST list = ImageList_Create(16, 16, ILC_MASK, 1, 1);
    HBITMAP narrow = MakeStrip({RGB(1, 1, 1)}); // 4 pixels wide: less than one 16-pixel image
    EXPECT_EQ(ImageList_AddMasked(list, narrow, kMask), -1);
    EXPECT_EQ(ImageList_AddMasked(list, nullptr, kMask), -1);
    EXPECT_TRUE(ImageList_Destroy(list));
    EXPECT_FALSE(ImageList_Destroy(list));
    EXPECT_EQ(ImageList_GetImageCount(list), 0);
    int cx = 0;
    int cy = 0;
    EXPECT_FALSE(ImageList_GetIconSize(list, &cx, &cy));
    EXPECT_EQ(ImageList_AddMasked(list, narrow, kMask), -1);
    // A window handle is not an image list.
    EXPECT_FALSE(ImageList_Destroy(reinterpret_cast<HIMAGELIST>(GetDesktopWindow())));
    DeleteObject(narrow);
}

} // namespace

// The palette window's colours, the colour combo box's lists and selection, and the pixel-font
// painter's pixels.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/BitmapText.h"
#include "controls/UI_ColorCombo.h"
#include "controls/UI_ColorPalette.h"
#include "tests/support/headless_device.h"

namespace {

using test_support::HeadlessDeviceTest;

TEST(UI_ColorPalette, HoldsTheTwelveColoursInOrder)
{
    const COLORREF expected[UI_ColorPalette::kColorCount] = {
        0x0000FF, 0x00FF00, 0xFF0000, 0xFFFF00, 0xFF00FF, 0x00FFFF,
        0x000000, 0xFFFFFF, 0xCDFAFF, 0xFFF8F0, 0xE1E4FF, 0xFAE6E6,
    };
    UI_ColorPalette palette;
    for (int i = 0; i < UI_ColorPalette::kColorCount; ++i)
        EXPECT_EQ(palette.GetColor(i), expected[i]) << "position " << i;
    EXPECT_EQ(palette.GetColor(-1), CLR_INVALID);
    EXPECT_EQ(palette.GetColor(12), CLR_INVALID);
}

class ColorComboTest : public HeadlessDeviceTest {
protected:
    static constexpr UINT kComboId = 1300;

    void SetUp() override
    {
        // The system's classes are always registered: a missing one is a fault, not a smaller build.
        WNDCLASSW probe;
        ASSERT_TRUE(GetClassInfoW(nullptr, L"COMBOBOX", &probe));
        ASSERT_TRUE(host.CreateEx(0, nullptr, L"host", WS_POPUP | WS_VISIBLE, CRect(0, 26, 480, 640), nullptr, 0));
        HWND box =
            CreateWindowExW(0, L"COMBOBOX", L"", WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, 10, 10, 150, 200,
                            host.m_hWnd, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(kComboId)), nullptr, nullptr);
        ASSERT_NE(box, nullptr);
        // Something the fill must clear.
        SendMessageW(box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"left over"));
        ASSERT_TRUE(combo.AttachToDialog(kComboId, &host));
    }
    void TearDown() override
    {
        if (host.m_hWnd)
            host.DestroyWindow();
        HeadlessDeviceTest::TearDown();
    }

    std::vector<std::wstring> Entries() const
    {
        std::vector<std::wstring> entries;
        for (int i = 0; i < combo.GetCount(); ++i) {
            CString text;
            combo.GetLBText(i, text);
            entries.emplace_back(text.GetString());
        }
        return entries;
    }

    CWnd host;
    UI_ColorCombo combo;
};

TEST_F(ColorComboTest, AttachingFillsTheEightNamedColoursAndAddingAppends)
{
    const std::vector<std::wstring> eight = {L"Red",     L"Green",  L"Blue",  L"Cyan",
                                             L"Magenta", L"Yellow", L"Black", L"White"};
    EXPECT_EQ(Entries(), eight);

    EXPECT_EQ(combo.AddColor(L"Lemon", RGB(255, 250, 205)), 9);
    std::vector<std::wstring> nine = eight;
    nine.push_back(L"Lemon");
    EXPECT_EQ(Entries(), nine);
    combo.Fill(); // a second fill gives the same list, not a doubled one
    EXPECT_EQ(Entries(), nine);
}

TEST_F(ColorComboTest, SelectingByColourAndReadingTheSelection)
{
    COLORREF color = 0x123456;
    EXPECT_EQ(combo.GetSelectedColor(color), -1);
    EXPECT_EQ(color, 0x123456u) << "nothing is written without a selection";

    EXPECT_EQ(combo.SelectColor(RGB(0, 0, 255)), 2);
    EXPECT_EQ(combo.GetSelectedColor(color), 2);
    EXPECT_EQ(color, RGB(0, 0, 255));

    // A colour that stands twice selects its first entry.
    EXPECT_EQ(combo.AddColor(L"Red again", RGB(255, 0, 0)), 9);
    EXPECT_EQ(combo.SelectColor(RGB(255, 0, 0)), 0);
    EXPECT_EQ(combo.GetCurSel(), 0);

    EXPECT_EQ(combo.SelectColor(RGB(1, 2, 3)), -1);
    EXPECT_EQ(combo.GetCurSel(), 0) << "an unknown colour leaves the selection";
}

// The painter on a white memory bitmap; the pixels it set are read back as a picture of text.
class BitmapTextTest : public HeadlessDeviceTest {
protected:
    static constexpr int kWidth = 40;
    static constexpr int kHeight = 20;
    static constexpr COLORREF kPaper = RGB(255, 255, 255);

    void SetUp() override
    {
        dc = CreateCompatibleDC(nullptr);
        bitmap = CreateBitmap(kWidth, kHeight, 1, 32, nullptr);
        previous = SelectObject(dc, bitmap);
        RECT all{0, 0, kWidth, kHeight};
        HBRUSH paper = CreateSolidBrush(kPaper);
        FillRect(dc, &all, paper);
        DeleteObject(paper);
    }
    void TearDown() override
    {
        SelectObject(dc, previous);
        DeleteObject(bitmap);
        DeleteDC(dc);
        HeadlessDeviceTest::TearDown();
    }

    // Rows of '#' (the colour given) and '.' (paper) of the box at x, y.
    std::vector<std::string> Picture(int x, int y, int width, int height, COLORREF ink) const
    {
        std::vector<std::string> rows;
        for (int row = 0; row < height; ++row) {
            std::string line;
            for (int column = 0; column < width; ++column) {
                COLORREF pixel = GetPixel(dc, x + column, y + row);
                line += pixel == ink ? '#' : pixel == kPaper ? '.' : '?';
            }
            rows.push_back(line);
        }
        return rows;
    }

    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ previous = nullptr;
};

TEST_F(BitmapTextTest, DrawsTheSetBitsOfEachGlyphAndAdvancesByWidthAndSpacing)
{
    // Two 4 x 3 glyphs in a table of 3 bytes a glyph: 'A' is a frame, 'B' a diagonal. Bits past
    // the glyph width are not drawn.
    unsigned char table[256 * 3] = {};
    const unsigned char frame[3] = {0xF0 | 0x0F, 0x90, 0xF0};
    const unsigned char diagonal[3] = {0x80, 0x40, 0x20};
    std::copy(frame, frame + 3, table + 'A' * 3);
    std::copy(diagonal, diagonal + 3, table + 'B' * 3);

    const COLORREF ink = RGB(200, 0, 0);
    // 0x142 has the low byte 0x42: it is drawn as 'B'.
    DrawBitmapText(dc, 2, 1, L"AB\x142", ink, 1, 12345, 4, 3, table);
    const std::vector<std::string> expected = {
        "...............", "..####.#....#..", "..#..#..#....#.", "..####...#....#", "...............",
    };
    EXPECT_EQ(Picture(0, 0, 15, 5, ink), expected);
}

TEST_F(BitmapTextTest, VgaFontsDrawTheirGlyphsOverWhatIsThere)
{
    const COLORREF ink = RGB(0, 0, 0);
    // Something drawn before stays where the glyphs leave their pixels unset.
    SetPixel(dc, 0, 0, RGB(0, 128, 0));
    DrawVgaText8x16(dc, 0, 0, L"H", ink, 0, 0);
    DrawVgaText8x8(dc, 10, 0, L"A", ink, 0, 0);
    EXPECT_EQ(GetPixel(dc, 0, 0), RGB(0, 128, 0));

    // The letter H of the 8 x 16 VGA font, and A of the 8 x 8 one: the VGA's own, narrower than
    // the console's redrawn 8 x 8 A (38 6c c6 c6 fe c6 c6 00).
    const std::string bar = "##...##.", cross = "#######.", none = "........";
    const std::vector<std::string> h16 = {none, none, bar, bar, bar,  bar,  cross, bar,
                                          bar,  bar,  bar, bar, none, none, none,  none};
    std::vector<std::string> shown16 = Picture(0, 0, 8, 16, ink);
    shown16[0][0] = '.';
    EXPECT_EQ(shown16, h16);
    const std::vector<std::string> a8 = {"..##....", ".####...", "##..##..", "##..##..",
                                         "######..", "##..##..", "##..##..", none};
    EXPECT_EQ(Picture(10, 0, 8, 8, ink), a8);
    // Code page 437's order: glyph 1 is the smiling face, 0xDB the full block.
    EXPECT_EQ(kVgaFont8x16[1 * 16 + 4], 0xA5);
    EXPECT_EQ(kVgaFont8x8[1 * 8 + 2], 0xA5);
    EXPECT_EQ(kVgaFont8x16[0xDB * 16 + 7], 0xFF);
    EXPECT_EQ(kVgaFont8x8[0xDB * 8 + 7], 0xFF);
}

} // namespace

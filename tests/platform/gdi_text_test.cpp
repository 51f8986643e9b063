// Fonts and text: sizes and metrics, the DrawText layout flags, background modes, clipping,
// mnemonic prefixes and the face mapping.
#include <algorithm>

#include <gtest/gtest.h>

#include "platform/win32.h"
#include "tests/platform/gdi_fixture.h"

using namespace gditest;

namespace {

// Draws or measures text on small memory surfaces and judges it by its pixels and rectangles, with
// no reference images. MakeFont creates a font and TextSurface takes it over, selects it, and
// deletes it when the surface goes out of scope. From there a test either measures through
// CalcRect and the extent and metrics calls, for which a 4 by 4 surface is enough, or draws and
// reads back the bounding box from Ink. Expected positions are mostly computed from the measured
// size of the same text or from a second surface, so few glyph sizes are written into the tests.
HFONT MakeFont(int height, const wchar_t* face = L"Arial", int weight = FW_NORMAL, bool underline = false)
{
    return CreateFontW(height, 0, 0, 0, weight, 0, underline, 0, 0, 0, 0, 0, FF_SWISS, face);
}

// A surface with a font selected and black text; the font goes with it.
class TextSurface : public Surface {
public:
    // Takes ownership of the font, so each surface needs a fresh one from MakeFont; sharing a
    // handle would delete it twice. The previously selected object is kept for the destructor.
    TextSurface(int width, int height, HFONT font) : Surface(width, height, kWhite), font(font)
    {
        oldFont = SelectObject(dc, font);
        SetTextColor(dc, kBlack);
    }
    ~TextSurface()
    {
        // The old font goes back first because a font should not be deleted while a DC still has
        // it selected. This body runs before the base class destructor, while dc can still be
        // used.
        SelectObject(dc, oldFont);
        DeleteObject(font);
    }
    // The box of every pixel that is not the background colour.
    RECT Ink(COLORREF background = kWhite) const
    {
        // Starts inside out so that the first inked pixel sets all four sides. Right and bottom
        // are exclusive: one pixel at (3, 2) gives {3, 2, 4, 3}. A surface without ink returns
        // {width, height, 0, 0}, whose right lies left of its left.
        RECT box{width, height, 0, 0};
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (At(x, y) != background) {
                    box.left = std::min<LONG>(box.left, x);
                    box.top = std::min<LONG>(box.top, y);
                    box.right = std::max<LONG>(box.right, x + 1);
                    box.bottom = std::max<LONG>(box.bottom, y + 1);
                }
        return box;
    }
    HFONT font;
    HGDIOBJ oldFont;
};

// DT_CALCRECT makes DrawText write the measured size into the rectangle instead of drawing. The
// rectangle is passed by value, so the caller's copy stays as it was and can be measured again
// with other flags.
RECT CalcRect(HDC dc, const wchar_t* text, UINT format, RECT start = {0, 0, 200, 200})
{
    DrawTextW(dc, text, -1, &start, format | DT_CALCRECT);
    return start;
}

TEST(GdiFonts, MeasuredSizesGrowWithTheCharacterHeight)
{
    int lastWidth = 0, lastHeight = 0;
    // The order matters: each size is compared with the one before it, and the zeros at the start
    // make the first size prove that it measures something at all.
    for (int height : {-8, -12, -16, -24, -40}) {
        TextSurface s(4, 4, MakeFont(height));
        RECT r = CalcRect(s.dc, L"Click here", 0);
        EXPECT_EQ(r.left, 0);
        EXPECT_EQ(r.top, 0);
        EXPECT_GT(r.right, lastWidth) << height;
        EXPECT_GT(r.bottom, lastHeight) << height;
        EXPECT_GE(r.bottom, -height) << "the cell holds the character height";
        lastWidth = r.right;
        lastHeight = r.bottom;
    }
}

TEST(GdiFonts, NegativeHeightIsTheCharacterHeightAndPositiveTheCellHeight)
{
    for (int height : {12, 20, 33}) {
        TextSurface cell(4, 4, MakeFont(height));
        TEXTMETRICW tm{};
        ASSERT_TRUE(GetTextMetricsW(cell.dc, &tm));
        // A cell height may miss by one pixel, so 20 accepts 19 to 21. The negative height below
        // has to match exactly.
        EXPECT_NEAR(tm.tmHeight, height, 1) << height;
        EXPECT_EQ(tm.tmHeight, tm.tmAscent + tm.tmDescent);

        TextSurface character(4, 4, MakeFont(-height));
        ASSERT_TRUE(GetTextMetricsW(character.dc, &tm));
        // Internal leading is the part of the cell above the character height. For -20 with a
        // leading of 3, tmHeight has to be 23.
        EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, height) << -height;
        SIZE extent{};
        ASSERT_TRUE(GetTextExtentPoint32W(character.dc, L"Ag", 2, &extent));
        EXPECT_EQ(extent.cy, tm.tmHeight);
    }
}

TEST(GdiFonts, FaceNamesMapToInstalledFamiliesAndWeightsToBoldFaces)
{
    // Measures on a surface of its own with a 20 pixel character height, so two results differ
    // only through the face, the weight or the text.
    auto width = [](const wchar_t* face, const wchar_t* text, int weight = FW_NORMAL) {
        TextSurface s(4, 4, MakeFont(-20, face, weight));
        SIZE extent{};
        GetTextExtentPoint32W(s.dc, text, static_cast<int>(wcslen(text)), &extent);
        return extent.cx;
    };
    EXPECT_EQ(width(L"Courier New", L"iiii"), width(L"Courier New", L"MMMM")) << "fixed pitch";
    EXPECT_LT(width(L"Arial", L"iiii"), width(L"Arial", L"MMMM"));
    EXPECT_NE(width(L"Arial", L"Sample text"), width(L"Tahoma", L"Sample text")) << "two different families";
    // The dialog font's names are the handheld's interface face, narrower than the default face.
    EXPECT_EQ(width(L"MS Shell Dlg", L"Sample text"), width(L"Tahoma", L"Sample text"));
    EXPECT_EQ(width(L"System", L"Sample text"), width(L"Tahoma", L"Sample text"));
    // An unknown face still yields a usable font, and its text comes out wider than Tahoma's.
    EXPECT_LT(width(L"Tahoma", L"Sample text"), width(L"No Such Face", L"Sample text"));
    EXPECT_GT(width(L"Arial", L"Sample text", FW_BOLD), width(L"Arial", L"Sample text"));
}

TEST(GdiText, AGlyphDrawsPixelsOfTheTextColourBlendedAtItsEdges)
{
    TextSurface s(40, 40, MakeFont(-30));
    SetTextColor(s.dc, kRed);
    SetBkMode(s.dc, TRANSPARENT);
    TextOutW(s.dc, 5, 2, L"H", 1);
    EXPECT_GT(s.Count(kRed), 30) << "the stems are fully covered";
    RECT ink = s.Ink();
    EXPECT_GE(ink.left, 5);
    EXPECT_GE(ink.top, 2);
    EXPECT_GT(ink.bottom - ink.top, 15);
    int partial = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) {
            COLORREF c = s.At(x, y);
            if (c != kRed && c != kWhite) {
                ++partial;
                EXPECT_EQ(GetRValue(c), 255) << "a blend of red over white keeps full red";
                // White and red differ only in green and blue, so an edge pixel lowers both by the
                // same amount: half coverage gives about (255, 128, 128). Unequal values would
                // mean that the channels were blended separately.
                EXPECT_EQ(GetGValue(c), GetBValue(c));
            }
        }
    (void)partial; // a hinted 'H' may have no grey pixels at all
}

TEST(GdiText, CentredSingleLineTextLandsInTheMiddleOfTheRectangle)
{
    // Drawn once at the top-left and once centred: the ink moves by exactly the free space / 2.
    const wchar_t* text = L"Click here";
    TextSurface plain(160, 60, MakeFont(-14));
    RECT whole{0, 0, 160, 60};
    DrawTextW(plain.dc, text, -1, &whole, DT_LEFT | DT_TOP | DT_SINGLELINE);
    // Glyphs rarely start exactly at the cell's corner. Comparing ink with ink cancels that
    // offset, leaving only the distance the layout moved the text.
    RECT atCorner = plain.Ink();
    SIZE extent{};
    GetTextExtentPoint32W(plain.dc, text, 10, &extent);

    TextSurface centred(160, 60, MakeFont(-14));
    RECT box{10, 8, 150, 52};
    int result = DrawTextW(centred.dc, text, -1, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    RECT moved = centred.Ink();
    // The box is 140 wide and 44 high. Text measuring 61 by 16 would give dx = 10 + 79 / 2 = 49,
    // rounded down, and dy = 8 + 28 / 2 = 22.
    int dx = 10 + (140 - extent.cx) / 2, dy = 8 + (44 - extent.cy) / 2;
    EXPECT_EQ(moved.left - atCorner.left, dx);
    EXPECT_EQ(moved.top - atCorner.top, dy);
    EXPECT_EQ(moved.right - atCorner.right, dx);
    // The return value counts from the top of the box, not of the surface: with the same numbers,
    // 22 - 8 + 16 = 30.
    EXPECT_EQ(result, dy - 8 + extent.cy) << "offset from the top to the text's bottom";

    // Right and bottom alignment.
    TextSurface lowerRight(160, 60, MakeFont(-14));
    DrawTextW(lowerRight.dc, text, -1, &box, DT_RIGHT | DT_BOTTOM | DT_SINGLELINE);
    // The plain text began at x 0, so a right-aligned one moves by the box's right edge less the
    // text width, 150 - 61 = 89 in the example above.
    EXPECT_EQ(lowerRight.Ink().right - atCorner.right, 150 - extent.cx);
    EXPECT_EQ(lowerRight.Ink().top - atCorner.top, 52 - extent.cy);
}

TEST(GdiText, VerticalCentringAppliesToSingleLinesOnly)
{
    TextSurface single(100, 60, MakeFont(-12));
    TextSurface multi(100, 60, MakeFont(-12));
    RECT box{0, 0, 100, 60};
    DrawTextW(single.dc, L"Hi", -1, &box, DT_VCENTER | DT_SINGLELINE);
    DrawTextW(multi.dc, L"Hi", -1, &box, DT_VCENTER);
    // Centred in 60 rows, a line of about 15 starts near row 22. Without DT_SINGLELINE the flag
    // has no effect and the ink stays near the top, so the two limits cannot both be met by one
    // layout.
    EXPECT_GT(single.Ink().top, 15);
    EXPECT_LT(multi.Ink().top, 10);
}

TEST(GdiText, OpaqueModeFillsTheCellWithTheBackgroundColourAndTransparentLeavesIt)
{
    struct Case {
        int mode;
        bool expectGreen;
    } cases[] = {{OPAQUE, true}, {TRANSPARENT, false}};
    for (const Case& c : cases) {
        TextSurface s(100, 30, MakeFont(-14));
        SetBkColor(s.dc, kGreen);
        SetBkMode(s.dc, c.mode);
        TextOutW(s.dc, 3, 2, L"Mode", 4);
        SIZE extent{};
        GetTextExtentPoint32W(s.dc, L"Mode", 4, &extent);
        int green = s.Count(kGreen);
        if (c.expectGreen) {
            EXPECT_GT(green, extent.cx * extent.cy / 2);
            // Ink counts whatever is not white, so here the box covers the green fill as well as
            // the black glyphs.
            RECT ink = s.Ink();
            EXPECT_EQ(ink.left, 3) << "exactly the text cell";
            EXPECT_EQ(ink.top, 2);
            EXPECT_EQ(ink.right, 3 + extent.cx);
            EXPECT_EQ(ink.bottom, 2 + extent.cy);
        } else {
            EXPECT_EQ(green, 0);
        }
        EXPECT_GT(s.Count(kBlack), 0) << c.mode;
    }
}

TEST(GdiText, DrawTextClipsToItsRectangleUnlessToldNotTo)
{
    for (UINT extra : {0u, static_cast<UINT>(DT_NOCLIP)}) {
        TextSurface s(120, 40, MakeFont(-20));
        // At 20 by 10 the box is too small for this font in both directions, so unclipped text
        // would have to cross its edges.
        RECT box{10, 10, 30, 20};
        DrawTextW(s.dc, L"Wide text", -1, &box, DT_SINGLELINE | extra);
        RECT ink = s.Ink();
        if (extra == 0) {
            EXPECT_GE(ink.left, 10);
            EXPECT_GE(ink.top, 10);
            EXPECT_LE(ink.right, 30);
            EXPECT_LE(ink.bottom, 20);
        } else {
            EXPECT_GT(ink.right, 30);
        }
    }
}

TEST(GdiText, ExtTextOutOpaqueRectangleAndClipping)
{
    TextSurface s(100, 30, MakeFont(-16));
    SetBkColor(s.dc, kYellow);
    RECT box{0, 0, 20, 30};
    ExtTextOutW(s.dc, 2, 2, ETO_OPAQUE | ETO_CLIPPED, &box, L"Clipped words", 13, nullptr);
    // The last pixel inside the box, far below the text: the fill covers the whole rectangle and
    // not just the text cell.
    EXPECT_EQ(s.At(19, 29), kYellow);
    EXPECT_EQ(s.At(0, 0), kYellow);
    EXPECT_LE(s.Ink().right, 20);
    // With the opaque rectangle alone, an empty text fills it: the framework's FillSolidRect.
    RECT other{30, 5, 40, 10};
    ExtTextOutW(s.dc, 0, 0, ETO_OPAQUE, &other, nullptr, 0, nullptr);
    EXPECT_EQ(s.At(30, 5), kYellow);
    EXPECT_EQ(s.At(39, 9), kYellow);
    // The right edge is exclusive, so column 39 is the last one filled.
    EXPECT_EQ(s.At(40, 9), kWhite);
}

TEST(GdiText, WordBreakWrapsAtSpacesAndMeasuresEveryLine)
{
    TextSurface s(4, 4, MakeFont(-12));
    TEXTMETRICW tm{};
    GetTextMetricsW(s.dc, &tm);
    SIZE word{};
    GetTextExtentPoint32W(s.dc, L"alpha beta", 10, &word);
    // Two words fit with two pixels to spare, but a third does not, which forces the break after
    // the second. The height of 0 is no limit, since measuring extends the bottom.
    RECT narrow{0, 0, word.cx + 2, 0};
    RECT r = CalcRect(s.dc, L"alpha beta alpha beta", DT_WORDBREAK, narrow);
    EXPECT_EQ(r.bottom, 2 * tm.tmHeight) << "two lines of two words";
    EXPECT_LE(r.right, word.cx + 2);
    r = CalcRect(s.dc, L"alpha beta alpha beta", 0, narrow);
    EXPECT_EQ(r.bottom, tm.tmHeight) << "no wrapping without the flag";
    EXPECT_GT(r.right, word.cx + 2);
    // The text mixes both line endings; counting \r\n as two breaks would give four lines instead
    // of three.
    r = CalcRect(s.dc, L"one\ntwo\r\nthree", 0);
    EXPECT_EQ(r.bottom, 3 * tm.tmHeight) << "line ends start lines";
    r = CalcRect(s.dc, L"one\ntwo", DT_SINGLELINE);
    EXPECT_EQ(r.bottom, tm.tmHeight);
}

TEST(GdiText, AmpersandsMarkMnemonicsUnlessPrefixesAreOff)
{
    TextSurface s(4, 4, MakeFont(-14));
    RECT plain = CalcRect(s.dc, L"File", 0);
    RECT marked = CalcRect(s.dc, L"&File", 0);
    RECT doubled = CalcRect(s.dc, L"A&&B", 0);
    RECT literal = CalcRect(s.dc, L"A&B", DT_NOPREFIX);
    EXPECT_EQ(marked.right, plain.right);
    EXPECT_EQ(doubled.right, literal.right) << "&& shows one ampersand";

    // The marked letter is underlined below the baseline.
    TextSurface drawn(60, 30, MakeFont(-14));
    TextSurface undrawn(60, 30, MakeFont(-14));
    RECT box{0, 0, 60, 30};
    DrawTextW(drawn.dc, L"&File", -1, &box, DT_SINGLELINE);
    // DT_HIDEPREFIX still swallows the ampersand and only leaves out the underline. Both surfaces
    // therefore show the same letters, none of which reaches below the baseline, and the
    // difference in ink is the underline.
    DrawTextW(undrawn.dc, L"&File", -1, &box, DT_SINGLELINE | DT_HIDEPREFIX);
    EXPECT_GT(drawn.Ink().bottom, undrawn.Ink().bottom);
}

TEST(GdiText, EndEllipsisShortensALineThatDoesNotFit)
{
    TextSurface s(4, 4, MakeFont(-14));
    SIZE dots{};
    GetTextExtentPoint32W(s.dc, L"...", 3, &dots);
    RECT r = CalcRect(s.dc, L"A very long file name.jpg", DT_SINGLELINE | DT_END_ELLIPSIS, RECT{0, 0, 60, 20});
    EXPECT_LE(r.right, 60);
    // The lower limit catches a result that fits only because the text was shrunk to less than the
    // dots themselves.
    EXPECT_GE(r.right, dots.cx);
}

TEST(GdiText, UnderlinedFontsRuleTheWholeRun)
{
    TextSurface plain(80, 30, MakeFont(-16));
    TextSurface ruled(80, 30, MakeFont(-16, L"Arial", 600, true));
    TextOutW(plain.dc, 2, 2, L"link", 4);
    TextOutW(ruled.dc, 2, 2, L"link", 4);
    SIZE extent{};
    GetTextExtentPoint32W(ruled.dc, L"link", 4, &extent);
    RECT ink = ruled.Ink();
    // No letter in "link" descends below the baseline, so the extra depth comes from the rule.
    EXPECT_GT(ink.bottom, plain.Ink().bottom);
    // The lowest row is the rule, solid in the text colour across the text.
    for (int x = 2; x < 2 + extent.cx; ++x)
        EXPECT_EQ(ruled.At(x, ink.bottom - 1), kBlack) << x;
}

} // namespace

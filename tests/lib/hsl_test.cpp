/*
 * Checks the conversions between a COLORREF and hue, saturation and lightness on a scale of 0 to
 * 240, in both directions. The double form is compared at landmark colours, the byte form for its
 * rounding and clamping, and the way back for its truncated channels. One test feeds the bytes
 * into HslToRgb to show colours that survive the round trip. The per-channel helper is probed
 * last, and its hue is a fraction of a turn, not a value out of 240.
 */
#include <gtest/gtest.h>

#include "lib/hsl.h"

namespace {

TEST(RgbToHsl, PrimariesAndGreys)
{
    // With red the largest channel, magenta's hue is (0 - 255) / 255 of a 40-unit sixth, so -40;
    // adding a full turn of 240 gives 200.
    struct Case {
        COLORREF colour;
        double h, s, l;
    } cases[] = {
        {RGB(255, 0, 0), 0, 240, 120},     {RGB(0, 255, 0), 80, 240, 120},  {RGB(0, 0, 255), 160, 240, 120},
        {RGB(255, 255, 0), 40, 240, 120},  {RGB(255, 255, 255), 0, 0, 240}, {RGB(0, 0, 0), 0, 0, 0},
        {RGB(255, 0, 255), 200, 240, 120}, // magenta: negative hue wrapped
    };
    for (const Case& c : cases) {
        double h, s, l;
        RgbToHsl(c.colour, h, s, l);
        EXPECT_DOUBLE_EQ(h, c.h) << std::hex << c.colour;
        EXPECT_DOUBLE_EQ(s, c.s) << std::hex << c.colour;
        EXPECT_DOUBLE_EQ(l, c.l) << std::hex << c.colour;
    }
}

TEST(RgbToHslBytes, RoundsAndClamps)
{
    // For RGB(86, 52, 18) lightness is 104 / 510 x 240 = 48.94, stored as 49, and saturation is 68
    // / 104 x 240 = 156.92, stored as 157.
    struct Case {
        COLORREF colour;
        unsigned h, s, l;
    } cases[] = {
        {RGB(128, 128, 128), 0, 0, 120}, // l is 120.47 before rounding
        {RGB(86, 52, 18), 20, 157, 49},
        {RGB(255, 0, 1), 239, 240, 120}, // a hue of 239.96 is clamped to 239, not wrapped to 240
        {RGB(255, 255, 255), 0, 0, 240},
    };
    for (const Case& c : cases) {
        unsigned char h, s, l;
        RgbToHslBytes(c.colour, h, s, l);
        EXPECT_EQ(h, c.h) << std::hex << c.colour;
        EXPECT_EQ(s, c.s) << std::hex << c.colour;
        EXPECT_EQ(l, c.l) << std::hex << c.colour;
    }
}

TEST(HslToRgb, ValuesIncludingTruncation)
{
    // Saturation 480 at lightness 60 puts the channel limits at 0.75 and -0.25: red is 191.25 cut
    // to 191, and the negative channels become 0.
    struct Case {
        double h, s, l;
        COLORREF colour;
    } cases[] = {
        {0, 0, 240, RGB(255, 255, 255)}, {0, 0, 120, RGB(127, 127, 127)},
        {0, 240, 120, RGB(255, 0, 0)},   {80, 240, 120, RGB(0, 255, 0)},
        {160, 240, 120, RGB(0, 0, 255)}, {40, 240, 120, RGB(254, 255, 0)}, // truncation: not quite yellow
        {240, 240, 120, RGB(255, 0, 0)},                                   // one full turn is hue 0
        {0, 0, 0, RGB(0, 0, 0)},         {0, 480, 60, RGB(191, 0, 0)}, // beyond the scale: channels below 0 become 0
    };
    for (const Case& c : cases)
        EXPECT_EQ(HslToRgb(c.h, c.s, c.l), c.colour) << c.h << "," << c.s << "," << c.l;
}

TEST(HslToRgb, BytesOfAColourGiveTheColourBack)
{
    unsigned char h, s, l;
    // The rounded bytes 20, 157, 49 give channels of about 86.12, 52.06 and 18.005, so truncation
    // still lands on the starting colour.
    RgbToHslBytes(RGB(86, 52, 18), h, s, l);
    EXPECT_EQ(HslToRgb(h, s, l), RGB(86, 52, 18));
    for (COLORREF colour : {RGB(0, 0, 0), RGB(255, 255, 255), RGB(255, 0, 0), RGB(0, 0, 255)}) {
        RgbToHslBytes(colour, h, s, l);
        EXPECT_EQ(HslToRgb(h, s, l), colour) << std::hex << colour;
    }
}

TEST(HueToChannel, SegmentsOfTheTurn)
{
    EXPECT_DOUBLE_EQ(HueToChannel(0.2, 0.8, 0.0), 0.2);
    EXPECT_DOUBLE_EQ(HueToChannel(0.2, 0.8, 0.25), 0.8);
    EXPECT_DOUBLE_EQ(HueToChannel(0.2, 0.8, 0.9), 0.2);
    // -0.75 and 1.25 both wrap to 0.25, which lies between 1/6 and 1/2 of the turn, where the
    // channel holds the upper value.
    EXPECT_DOUBLE_EQ(HueToChannel(0.2, 0.8, -0.75), 0.8); // wrapped
    EXPECT_DOUBLE_EQ(HueToChannel(0.2, 0.8, 1.25), 0.8);
}

} // namespace

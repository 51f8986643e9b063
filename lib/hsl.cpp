/*
 * Converts between a packed RGB colour and hue, saturation and lightness in doubles, with a byte
 * form rounded for display fields. Both directions work internally on 0..1 and apply the factor
 * 240 only at the edge. HslToRgb derives two levels from saturation and lightness, and
 * HueToChannel picks a value between them for each channel.
 */
#include "lib/hsl.h"

namespace {

constexpr double kOneOver255 = 1.0 / 255.0;
constexpr double kOneOver240 = 1.0 / 240.0;
constexpr double kOneSixth = 1.0 / 6.0;
constexpr double kOneThird = 1.0 / 3.0;
constexpr double kTwoThirds = 2.0 / 3.0;

unsigned char ChannelByte(double channel)
{
    // Inside the scale a channel is never below 0; a value from outside it must not reach the
    // conversion to unsigned, which would be undefined.
    double scaled = channel * 255.0;
    // Written as a negation so that NaN also ends up here.
    if (!(scaled >= 0.0))
        return 0;
    if (scaled >= 4294967296.0)
        return 0xFF;
    return static_cast<unsigned char>(static_cast<unsigned>(scaled) & 0xFF);
}

} // namespace

void RgbToHsl(COLORREF colour, double& h, double& s, double& l)
{
    double r = static_cast<double>(GetRValue(colour)) * kOneOver255;
    double g = static_cast<double>(GetGValue(colour)) * kOneOver255;
    double b = static_cast<double>(GetBValue(colour)) * kOneOver255;
    double max = r > (g > b ? g : b) ? r : (g > b ? g : b);
    double min = r < (g < b ? g : b) ? r : (g < b ? g : b);
    l = (min + max) * 0.5;
    // Greys leave early: d would be 0, and for black or white so would the divisor of the
    // saturation.
    if (max == min) {
        h = 0.0;
        s = 0.0;
    } else {
        double d = max - min;
        s = l < 0.5 ? d / (min + max) : d / ((2.0 - max) - min);
        // Hue is counted in sixths of a turn from the largest channel. Red 255, green 0, blue 128
        // gives about -0.5, which wraps to 0.916 of a turn, or 220 of 240. On a tie the earlier
        // channel wins: yellow takes the red branch and gets 40.
        if (r == max)
            h = (g - b) / d;
        else if (g == max)
            h = (b - r) / d + 2.0;
        else
            h = (r - g) / d + 4.0;
        h = h * kOneSixth;
        if (h < 0.0)
            h = h + 1.0;
    }
    h = h * 240.0;
    s = s * 240.0;
    l = l * 240.0;
}

void RgbToHslBytes(COLORREF colour, unsigned char& h, unsigned char& s, unsigned char& l)
{
    double dh, ds, dl;
    RgbToHsl(colour, dh, ds, dl);
    auto hue = static_cast<unsigned>(dh + 0.5);
    auto saturation = static_cast<unsigned>(ds + 0.5);
    auto lightness = static_cast<unsigned>(dl + 0.5);
    // 240 would be a full turn, so a hue that rounds up to it is held at 239.
    h = static_cast<unsigned char>(hue > 239 ? 239 : hue);
    s = static_cast<unsigned char>(saturation > 240 ? 240 : saturation);
    l = static_cast<unsigned char>(lightness > 240 ? 240 : lightness);
}

double HueToChannel(double m1, double m2, double hue)
{
    // Wraps by one turn at most, enough for a hue of 0..1 shifted by a third.
    if (hue < 0.0)
        hue = hue + 1.0;
    if (hue > 1.0)
        hue = hue - 1.0;
    if (hue * 6.0 < 1.0)
        return ((m2 - m1) * hue) * 6.0 + m1;
    if (hue * 2.0 < 1.0)
        return m2;
    if (hue * 3.0 < 2.0)
        return ((m2 - m1) * (kTwoThirds - hue)) * 6.0 + m1;
    return m1;
}

COLORREF HslToRgb(double h, double s, double l)
{
    h = h * kOneOver240;
    s = s * kOneOver240;
    l = l * kOneOver240;
    double red, green, blue;
    if (s == 0.0) {
        red = green = blue = l;
    } else {
        double m2 = l <= 0.5 ? (s + 1.0) * l : (s + l) - (s * l);
        double m1 = l * 2.0 - m2;
        red = HueToChannel(m1, m2, h + kOneThird);
        green = HueToChannel(m1, m2, h);
        blue = HueToChannel(m1, m2, h - kOneThird);
    }
    return static_cast<COLORREF>(ChannelByte(red)) | (static_cast<COLORREF>(ChannelByte(green)) << 8) |
        (static_cast<COLORREF>(ChannelByte(blue)) << 16);
}

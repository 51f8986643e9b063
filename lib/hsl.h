// RGB (COLORREF) <-> hue, saturation and lightness on the 0..240 scale of the platform's colour
// dialogs: hue 0 red, 80 green, 160 blue. The arithmetic order is fixed: the truncations make the
// last bit of some results visible, and the colour picker depends on those exact values.
#pragma once

#include "platform/win32_types.h"

void RgbToHsl(COLORREF colour, double& h, double& s, double& l);
void RgbToHslBytes(COLORREF colour, unsigned char& h, unsigned char& s, unsigned char& l);
// hue in turns (0..1).
double HueToChannel(double m1, double m2, double hue);
COLORREF HslToRgb(double h, double s, double l);

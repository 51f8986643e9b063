#!/bin/sh
# Draws the hidden command bar's two toolbar strips on the mask colour (red 192, green 192,
# blue 192): toolbar_large.bmp, three 32 x 32 buttons (pen, colour, about), and toolbar_small.bmp,
# seven 16 x 16 buttons (pen, colour, about, cut, and three shades of a pen stroke).
# Run from anywhere; needs ImageMagick.
set -eu
cd "$(dirname "$0")"
convert -size 96x32 xc:'#c0c0c0' \
  -stroke '#000000' -fill '#ffd040' -draw 'polygon 6,26 22,6 27,11 11,30 4,30' \
  -stroke '#000000' -fill '#f0e0c0' -draw 'ellipse 48,16 13,10 0,360' \
  -stroke none -fill '#d00000' -draw 'circle 42,13 44,13' -fill '#00a000' -draw 'circle 49,10 51,10' \
  -fill '#0000d0' -draw 'circle 55,14 57,14' \
  -stroke '#000080' -fill '#ffffff' -draw 'circle 80,16 80,4' \
  -stroke none -fill '#000080' -draw 'rectangle 78,13 82,24' -draw 'rectangle 78,7 82,10' \
  -type TrueColor BMP3:toolbar_large.bmp
convert -size 112x16 xc:'#c0c0c0' \
  -stroke '#000000' -fill '#ffd040' -draw 'polygon 2,13 11,3 13,5 4,15 1,15' \
  -stroke '#000000' -fill '#f0e0c0' -draw 'ellipse 24,8 7,5 0,360' \
  -stroke '#000080' -fill '#ffffff' -draw 'circle 40,8 40,2' \
  -stroke none -fill '#000080' -draw 'rectangle 39,7 41,12' -draw 'point 40,4' \
  -stroke '#000000' -fill none -draw 'line 51,2 59,11' -draw 'line 59,2 51,11' -draw 'circle 51,13 51,11' -draw 'circle 59,13 59,11' \
  -stroke '#000000' -strokewidth 1 -draw 'line 66,12 76,4' \
  -strokewidth 2 -draw 'line 82,12 92,4' \
  -strokewidth 3 -draw 'line 98,12 108,4' \
  -type TrueColor BMP3:toolbar_small.bmp

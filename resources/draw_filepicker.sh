#!/bin/sh
# Draws the file browser's icon strip, filepicker.bmp: five 16 x 16 pictures side by side on the
# mask colour (red 0, green 128, blue 128), in the order ROM, the device, a file, a folder and the
# personal folder. Run from anywhere; needs ImageMagick.
set -eu
cd "$(dirname "$0")"
convert -size 80x16 xc:'#008080' \
  -stroke '#202020' -fill '#404040' -draw 'rectangle 3,4 12,11' \
  -stroke '#c0c0c0' -draw 'line 4,2 4,3 line 7,2 7,3 line 10,2 10,3 line 4,12 4,13 line 7,12 7,13 line 10,12 10,13' \
  -stroke '#000000' -fill '#808080' -draw 'roundrectangle 20,1 27,14 1,1' \
  -stroke none -fill '#a0e0ff' -draw 'rectangle 22,3 25,9' \
  -fill '#000000' -draw 'point 23,12 point 24,12' \
  -stroke '#000000' -fill '#ffffff' -draw 'polygon 35,1 41,1 44,4 44,14 35,14' \
  -fill '#c0c0c0' -draw 'polygon 41,1 41,4 44,4' \
  -stroke '#808080' -draw 'line 37,7 42,7 line 37,9 42,9 line 37,11 42,11' \
  -stroke '#806000' -fill '#ffd040' -draw 'polygon 49,3 54,3 55,5 62,5 62,13 49,13' \
  -fill '#ffe080' -draw 'rectangle 49,6 62,13' \
  -stroke '#806000' -fill '#ffd040' -draw 'polygon 65,3 70,3 71,5 78,5 78,13 65,13' \
  -stroke '#000000' -fill '#ffffff' -draw 'rectangle 68,6 75,14' \
  -stroke '#0000c0' -draw 'line 69,8 74,8 line 69,10 74,10 line 69,12 72,12' \
  -type TrueColor BMP3:filepicker.bmp

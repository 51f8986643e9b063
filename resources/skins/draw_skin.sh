#!/usr/bin/env bash
# Draws a skin's five pictures with ImageMagick: 64-pixel cells, 24-bit uncompressed BMP files.
#   draw_skin.sh OUTDIR PAPER INK ACCENT PRESSED
# PAPER is the background (every strip's top-left pixel), INK the strokes, ACCENT the fills,
# PRESSED the background of the pressed toolbar cells.
set -euo pipefail
out=$1 paper=$2 ink=$3 accent=$4 pressed=$5
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# cell NAME BACKGROUND DRAW...: one 64 x 64 cell.
cell() {
    local name=$1 background=$2
    shift 2
    convert -size 64x64 "xc:$background" -stroke "$ink" -strokewidth 3 -fill none "$@" "$work/$name.png"
}

draw_toolbar() { # BACKGROUND SUFFIX
    local bg=$1 s=$2
    # File: a sheet with a folded corner and lines of writing.
    cell file$s "$bg" -draw "path 'M 18,8 L 38,8 L 48,18 L 48,56 L 18,56 Z'" -draw "path 'M 38,8 L 38,18 L 48,18'" \
        -strokewidth 2 -draw "line 24,28 42,28" -draw "line 24,36 42,36" -draw "line 24,44 36,44"
    # New: a blank sheet with a star of light.
    cell new$s "$bg" -draw "rectangle 14,12 42,56" -fill "$accent" -stroke "$accent" \
        -draw "polygon 48,4 51,13 60,16 51,19 48,28 45,19 36,16 45,13"
    # Pen: a pencil on the slant.
    cell pen$s "$bg" -fill "$accent" -draw "polygon 14,50 44,12 54,22 24,58 12,60" -fill "$ink" \
        -draw "polygon 12,60 14,50 20,56"
    # Colour: a palette with four paint dots.
    cell colour$s "$bg" -fill "$accent" -draw "ellipse 32,34 26,20 0,360" -fill "$bg" -draw "circle 40,44 44,44" \
        -stroke none -fill red -draw "circle 20,28 25,28" -fill "#2a62c9" -draw "circle 32,22 37,22" \
        -fill "#2f9e44" -draw "circle 44,28 49,28"
    # Send: a paper dart.
    cell send$s "$bg" -fill "$accent" -draw "polygon 6,30 58,10 40,54 30,38" -draw "line 30,38 58,10"
    # Save: a floppy disk.
    cell save$s "$bg" -draw "path 'M 10,10 L 48,10 L 56,18 L 56,56 L 10,56 Z'" -fill "$accent" \
        -draw "rectangle 20,10 44,24" -fill none -draw "rectangle 18,36 48,56"
    convert "$work"/{file,new,pen,colour,send,save}$s.png +append -type TrueColor "BMP3:$out/menu-sl-$3.bmp"
}
draw_toolbar "$paper" u up
draw_toolbar "$pressed" d dn

# The File popup: Open, Camera, Settings, About, Exit.
cell open "$paper" -fill "$accent" -draw "polygon 8,20 24,20 28,26 54,26 54,52 8,52" -fill "$paper" \
    -draw "polygon 14,32 60,32 52,52 8,52"
cell camera "$paper" -fill "$accent" -draw "roundrectangle 6,20 58,52 6,6" -draw "rectangle 22,12 38,20" \
    -fill "$paper" -draw "circle 32,36 42,36"
cell settings "$paper" -strokewidth 6 -draw "line 32,8 32,56" -draw "line 8,32 56,32" -draw "line 15,15 49,49" \
    -draw "line 15,49 49,15" -strokewidth 3 -fill "$accent" -draw "circle 32,32 46,32" -fill "$paper" \
    -draw "circle 32,32 38,32"
cell about "$paper" -fill "$accent" -draw "circle 32,32 56,32" -stroke "$paper" -strokewidth 6 \
    -draw "line 32,28 32,46" -draw "point 32,18" -draw "line 32,17 32,19"
cell exit "$paper" -draw "rectangle 12,8 38,56" -fill "$accent" -draw "polygon 34,32 48,20 48,28 58,28 58,36 48,36 48,44"
convert "$work"/{open,camera,settings,about,exit}.png -append -type TrueColor "BMP3:$out/menu-sl-file.bmp"

# The Send popup: upload, e-mail, MMS, Bluetooth.
cell upload "$paper" -fill "$accent" -draw "polygon 32,6 52,28 40,28 40,52 24,52 24,28 12,28" -draw "line 10,58 54,58"
cell email "$paper" -fill "$accent" -draw "rectangle 6,16 58,50" -draw "polyline 6,16 32,36 58,16"
cell mms "$paper" -fill "$accent" -draw "roundrectangle 18,4 46,60 5,5" -fill "$paper" -draw "rectangle 22,12 42,44" \
    -stroke none -fill "#2a62c9" -draw "polygon 24,42 30,30 35,38 38,34 40,42"
cell bluetooth "$paper" -fill "$accent" -draw "roundrectangle 14,4 50,60 16,16" -stroke "$paper" \
    -draw "polyline 22,20 42,40 32,50 32,14 42,24 22,44"
convert "$work"/{upload,email,mms,bluetooth}.png -append -type TrueColor "BMP3:$out/menu-sl-send.bmp"

# The pens: fine, medium, thick, eraser, soft eraser.
cell fine "$paper" -strokewidth 1 -draw "line 8,56 56,8"
cell medium "$paper" -strokewidth 4 -draw "line 8,56 56,8"
cell thick "$paper" -strokewidth 9 -draw "line 10,54 54,10"
cell eraser "$paper" -fill "$accent" -draw "polygon 8,42 30,20 54,44 32,58 20,58" -fill "$paper" \
    -draw "polygon 8,42 18,32 40,54 32,58 20,58"
cell softeraser "$paper" -fill "$accent" -draw "polygon 8,42 30,20 54,44 32,58 20,58" -stroke "$accent" \
    -strokewidth 2 -draw "line 4,60 14,60" -draw "line 40,60 60,60" -draw "point 10,52" -draw "point 52,54"
convert "$work"/{fine,medium,thick,eraser,softeraser}.png -append -type TrueColor "BMP3:$out/menu-sl-pencil.bmp"

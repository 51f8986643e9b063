#!/usr/bin/env bash
# Draws the About box's five 64 x 64 pictures with ImageMagick: the logo (a lark holding a quill
# over a sheet) and four frames of the lark writing a line, the quill a little further each time.
# Each picture is written as a raw block, about_logo.raw and about_frame0.raw .. about_frame3.raw:
# width and height as 32-bit little-endian integers (64, 64), then 64 rows of 192 bytes, top row
# first, blue, green and red for every pixel. Run from anywhere; needs ImageMagick.
set -euo pipefail
cd "$(dirname "$0")"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

sky='#dceefb' paper='#fffdf2' ink='#1d3b72' feather='#8a5a2b' breast='#e8c48a' beak='#e39b22' quill='#f4f4f4'

# lark DY: appends the bird's drawing to args, moved down by DY (its head bobs while it writes).
lark() {
    local dy=$1
    local move="translate 0,$dy"
    args+=(-stroke '#3a2410' -strokewidth 1 -fill "$feather"
        -draw "$move polygon 8,34 2,44 8,43 12,38"
        -draw "$move ellipse 20,30 13,9 0,360"
        -fill "$breast" -draw "$move ellipse 24,33 8,5 0,360"
        -fill "$feather" -draw "$move circle 33,20 33,27"
        -draw "$move polygon 29,14 31,8 34,13"
        -fill '#5e3a18' -draw "$move ellipse 17,28 8,4 -20,200"
        -fill "$beak" -draw "$move polygon 39,18 46,21 39,23"
        -fill '#000000' -stroke none -draw "$move circle 35,18 36,18")
}

# sheet LENGTH: appends the sheet to args, with LENGTH pixels of the written line.
sheet() {
    local length=$1
    args+=(-stroke '#9aa7b8' -strokewidth 1 -fill "$paper" -draw "rectangle 6,46 60,62")
    if ((length > 0)); then
        local line="path 'M 12,56"
        for ((x = 14; x <= 12 + length; x += 4)); do
            line+=" L $x,$((x % 8 == 6 ? 53 : 57))"
        done
        args+=(-stroke "$ink" -strokewidth 2 -fill none -draw "$line'")
    fi
}

# picture NAME X Y BOB LENGTH: the lark with its quill from the beak to the nib at X, Y.
picture() {
    local name=$1 x=$2 y=$3 bob=$4 length=$5
    args=(-size 64x64 "xc:$sky")
    sheet "$length"
    lark "$bob"
    # The quill: its shaft from the nib through the beak and on past it, its vane beyond the beak.
    local bx=44 by=$((21 + bob))
    local tx=$((bx + (bx - x) * 2 / 5)) ty=$((by + (by - y) * 2 / 5))
    args+=(-stroke '#8c8c8c' -strokewidth 1 -fill "$quill"
        -draw "polygon $bx,$by $((tx - 4)),$((ty + 1)) $tx,$ty $((tx + 2)),$((ty + 5))"
        -stroke '#505050' -draw "line $x,$y $tx,$ty"
        -stroke "$ink" -strokewidth 2 -draw "line $((x - 1)),$((y - 1)) $x,$y")
    convert "${args[@]}" "$work/$name.png"
    convert "$work/$name.png" -depth 8 "bgr:$work/$name.bgr"
    { printf '\100\000\000\000\100\000\000\000'; cat "$work/$name.bgr"; } >"about_$name.raw"
    [ -n "${PREVIEW:-}" ] && cp "$work/$name.png" "$PREVIEW/about_$name.png"
    return 0
}

picture logo 44 46 0 0
picture frame0 16 55 0 4
picture frame1 28 53 1 16
picture frame2 40 55 0 28
picture frame3 52 53 1 40

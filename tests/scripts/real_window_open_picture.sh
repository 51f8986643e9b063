#!/usr/bin/env bash
# The real program in a real window opens a picture: File > Open through the toolbar's popup, the
# picture chosen in the file picker with clicks and "Ok", then a stroke drawn over it. The
# screenshot must show the stroke on the picture, the picture on the canvas's top-left part and the
# canvas colour beside it. Each click waits for the program's signal that it has handled it.
set -euo pipefail
build=${1:?build folder}
work=$(mktemp -d)
# shellcheck source=tests/scripts/support/x_session.sh
source "$(dirname "$0")/support/x_session.sh"
trap end_x_session EXIT

prepare_device "$work/device"
# 480 x 700: as wide as the canvas and taller, so it is shrunk to 421 x 614 without a question.
convert -size 480x700 xc:'rgb(0,0,255)' "$work/device/My Documents/photo.png"

start_scrivelark "$build"
tap 108 608 # the toolbar's File cell: the File popup
tap 109 292 # its first item, Open: the file picker in My Documents
tap 86 167  # the row of photo.png
tap 100 613 # the soft key "Ok"

drag_and_look 100 300 300
stroke=$(pixel $((X + 290)) $((Y + 300)))
picture=$(pixel $((X + 200)) $((Y + 450)))
beside=$(pixel $((X + 460)) $((Y + 200)))
echo "stroke: $stroke, picture: $picture, canvas beside the picture: $beside"
[ "$stroke" = "255,0,0" ] || fail "the stroke is not red on the picture"
[ "$picture" = "0,0,255" ] || fail "the picture is not on the canvas"
[ "$beside" = "255,255,0" ] || fail "the canvas colour does not show beside the shrunk picture"
echo "real window: the picture opened through the picker shows on the canvas under the stroke"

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
trap 'stop_x_session; rm -rf "$work"' EXIT

device="$work/device"
mkdir -p "$device/My Documents" "$device/Program Files/Scrivelark"
# The toolbar stays out for an hour, so that no timer folds it away between clicks.
cat >"$device/Program Files/Scrivelark/Scrivelark.xml" <<'XML'
<?xml version="1.0" ?>
<Settings><System BulbTimerDelay="3600" /><Drawing /><MRUFile /><Session /></Settings>
XML
# 480 x 700: as wide as the canvas and taller, so it is shrunk to 421 x 614 without a question.
convert -size 480x700 xc:'rgb(0,0,255)' "$device/My Documents/photo.png"

start_x_session 800x800
start_program "$build/scrivelark" --device "$device"
wait_for_signal 0
window=$(find_window)

# Clicks window pixel ($1, $2) and waits until the program has handled it.
click 108 608 # the toolbar's File cell: the File popup
click 109 292 # its first item, Open: the file picker in My Documents
click 86 167  # the row of photo.png
click 100 613 # the soft key "Ok"

drag_and_capture "$window" 100 300 300 "255,0,0"
stroke=$(pixel $((X + 290)) $((Y + 300)))
picture=$(pixel $((X + 200)) $((Y + 450)))
beside=$(pixel $((X + 460)) $((Y + 200)))
echo "stroke: $stroke, picture: $picture, canvas beside the picture: $beside"
fail() { echo "$1"; cp "$work/screen.png" "$build/real_window_open_picture_failure.png"; exit 1; }
[ "$stroke" = "255,0,0" ] || fail "the stroke is not red on the picture"
[ "$picture" = "0,0,255" ] || fail "the picture is not on the canvas"
[ "$beside" = "255,255,0" ] || fail "the canvas colour does not show beside the shrunk picture"
echo "real window: the picture opened through the picker shows on the canvas under the stroke"

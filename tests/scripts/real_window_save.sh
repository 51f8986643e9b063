#!/usr/bin/env bash
# Saving in the real window, with the mouse and the keyboard as a person would: a stroke drawn on
# the canvas, a click on the toolbar's Save cell, a name typed into the file picker with real X key
# events, a click on its "Ok" soft key, and the picture on the device decoded with ImageMagick
# showing the stroke.
set -euo pipefail
build=${1:?build folder}
work=$(mktemp -d)
# shellcheck source=tests/scripts/support/x_session.sh
source "$(dirname "$0")/support/x_session.sh"
trap 'stop_x_session; rm -rf "$work"' EXIT
skins="$(cd "$(dirname "$0")/../../resources/skins/Renaissance" && pwd)"

fail() {
  cp "$work/screen.png" "$build/real_window_save_failure.png" 2>/dev/null || true
  echo "$1"
  cat "$work/program.log"
  exit 1
}

# Colour of pixel ($2, $3) of picture $1 as "red,green,blue".
picture_pixel() {
  convert "$1" -format "%[fx:int(255*p{$2,$3}.r)],%[fx:int(255*p{$2,$3}.g)],%[fx:int(255*p{$2,$3}.b)]" info:
}

start_x_session 800x800
start_program "$build/scrivelark" --device "$work/device"
wait_for_signal 0
window=$(find_window)
answer_first_start_box "$window"

# A stroke in the first palette colour (red) across the canvas, along window row 150.
drag_and_capture "$window" 60 300 150 "255,0,0"
[ "$(pixel $((X + 200)) $((Y + 150)))" = "255,0,0" ] || fail "the stroke is not on the screen"

# The Save cell is the last of the six at the bottom-right corner (480 x 640 screen). The toolbar
# folds away to its File cell after a few seconds; a click on it then unfolds it first.
save_cell_shown() {
  convert "$work/screen.png" -crop "64x64+$((X + 416))+$((Y + 576))" +repage "$work/seen.png"
  convert "$skins/menu-sl-up.bmp" -crop 64x64+320+0 +repage "$work/expected.png"
  [ "$(compare -metric AE "$work/seen.png" "$work/expected.png" null: 2>&1 || true)" = 0 ]
}
if ! save_cell_shown; then
  before=$(wc -l <"$signals")
  xdotool mousemove --window "$window" 448 608 click 1
  wait_for_signal "$before"
  import -window root "$work/screen.png"
  save_cell_shown || fail "the toolbar does not show its Save cell"
fi
before=$(wc -l <"$signals")
xdotool mousemove --window "$window" 448 608 click 1
wait_for_signal "$before"

# The picker is up with the keyboard in its name field: a full path at the device's root, which the
# picker completes with the preselected ".jpg".
xdotool windowfocus --sync "$window"
xdotool type --delay 30 '\stroke'
# "Ok" is the left soft key of the bar along the bottom of the screen (52 pixels high at this size).
xdotool mousemove --window "$window" 100 614 click 1

saved="$work/device/stroke.jpg"
for _ in $(seq 100); do [ -s "$saved" ] && break; sleep 0.1; done
[ -s "$saved" ] || { import -window root "$work/screen.png"; fail "no picture at \\stroke.jpg"; }
identify -format '%m %wx%h\n' "$saved" | grep -qx 'JPEG 480x614' || fail "\\stroke.jpg is not the canvas as a JPEG"

# The canvas's pixel (x, y) is shown at window (x + 1, y + 27): below the task bar, inside a border.
on_stroke=$(picture_pixel "$saved" 199 123)
off_stroke=$(picture_pixel "$saved" 199 300)
echo "saved picture: $on_stroke on the stroke, $off_stroke beside it"
IFS=, read -r red green blue <<<"$on_stroke"
[ "$red" -gt 200 ] && [ "$green" -lt 80 ] && [ "$blue" -lt 80 ] || fail "the stroke is not in the saved picture"
[ "$on_stroke" != "$off_stroke" ] || fail "the saved picture is all one colour"
echo "real window: Save wrote the drawn stroke to \\stroke.jpg"

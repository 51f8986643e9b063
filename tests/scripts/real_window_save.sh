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
trap end_x_session EXIT
skins="$(cd "$(dirname "$0")/../../resources/skins/Renaissance" && pwd)"

# Colour of pixel ($2, $3) of picture $1 as "red,green,blue".
picture_pixel() {
  convert "$1" -format "%[fx:int(255*p{$2,$3}.r)],%[fx:int(255*p{$2,$3}.g)],%[fx:int(255*p{$2,$3}.b)]" info:
}

start_scrivelark "$build"

# A stroke in the first palette colour (red) across the canvas, along window row 150.
drag_and_look 60 300 150
[ "$(pixel $((X + 200)) $((Y + 150)))" = "255,0,0" ] || fail "the stroke is not on the screen"

# The Save cell is the last of the six at the bottom-right corner (480 x 640 screen); the device's
# settings keep the toolbar out.
convert "$work/screen.png" -crop "64x64+$((X + 416))+$((Y + 576))" +repage "$work/seen.png"
convert "$skins/menu-sl-up.bmp" -crop 64x64+320+0 +repage "$work/expected.png"
[ "$(compare -metric AE "$work/seen.png" "$work/expected.png" null: 2>&1 || true)" = 0 ] ||
  fail "the toolbar does not show its Save cell"
tap 448 608

# The picker is up with the keyboard in its name field: a full path at the device's root, which the
# picker completes with the preselected ".jpg".
type_text '\stroke'
# "Ok" is the left soft key of the bar along the bottom of the screen (52 pixels high at this size).
tap 100 614

saved="$work/device/stroke.jpg"
wait_until "a picture at \\stroke.jpg" test -s "$saved"
identify -format '%m %wx%h\n' "$saved" | grep -qx 'JPEG 480x614' || fail "\\stroke.jpg is not the canvas as a JPEG"

# The canvas's pixel (x, y) is shown at window (x + 1, y + 27): below the task bar, inside a border.
on_stroke=$(picture_pixel "$saved" 199 123)
off_stroke=$(picture_pixel "$saved" 199 300)
echo "saved picture: $on_stroke on the stroke, $off_stroke beside it"
IFS=, read -r red green blue <<<"$on_stroke"
[ "$red" -gt 200 ] && [ "$green" -lt 80 ] && [ "$blue" -lt 80 ] || fail "the stroke is not in the saved picture"
[ "$on_stroke" != "$off_stroke" ] || fail "the saved picture is all one colour"
echo "real window: Save wrote the drawn stroke to \\stroke.jpg"

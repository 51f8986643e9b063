#!/usr/bin/env bash
# The Save picker in the real window, the extension chosen before the name: a stroke drawn, a click
# on the toolbar's Save cell, ".png" chosen from the extension list with clicks, a click on "Ok"
# with no name yet (the picker stays open and nothing is written), a click on the name field,
# "sketch2" typed with real X key events and "Ok": the sketch is in "sketch2.png", and no hidden
# file was made on the way.
set -euo pipefail
build=${1:?build folder}
work=$(mktemp -d)
# shellcheck source=tests/scripts/support/x_session.sh
source "$(dirname "$0")/support/x_session.sh"
trap end_x_session EXIT

documents="$work/device/My Documents"
start_scrivelark "$build"

drag_and_look 60 300 150
[ "$(pixel $((X + 200)) $((Y + 150)))" = "255,0,0" ] || fail "the stroke is not on the screen"

# The Save cell is the last of the six at the bottom-right corner (480 x 640 screen).
canvas=$(pixel $((X + 240)) $((Y + 300)))
tap_and_look 448 608
[ "$(pixel $((X + 240)) $((Y + 300)))" = "255,255,255" ] || fail "Save did not show the picker"

# On the picker's second row, the name field (left) and the extension chooser (right). Its list
# drops below it with its three extensions in view, ".bmp", ".jpg" and ".png" one under the other.
tap 430 77
tap 415 164

# "Ok" is the left soft key of the bar along the bottom of the screen.
tap_and_look 100 614
[ "$(pixel $((X + 240)) $((Y + 300)))" = "255,255,255" ] || fail "Ok without a name closed the picker"
[ -z "$(ls -A "$documents")" ] || fail "Ok without a name wrote: $(ls -A "$documents")"

tap 200 77
type_text sketch2
tap_and_look 100 614
saved="$documents/sketch2.png"
wait_until "a picture at \\My Documents\\sketch2.png" test -s "$saved"
look
[ "$(pixel $((X + 240)) $((Y + 300)))" = "$canvas" ] || fail "the picker is still up after the save"
identify -format '%m %wx%h\n' "$saved" | grep -qx 'PNG 480x614' || fail "sketch2.png is not the canvas as a PNG"
[ "$(ls -A "$documents")" = "sketch2.png" ] || fail "besides sketch2.png the save left: $(ls -A "$documents")"
echo "real window: the extension chosen first waited for the name, and Save wrote sketch2.png alone"

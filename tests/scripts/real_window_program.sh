#!/usr/bin/env bash
# The whole program in a real window, used with the mouse as a person would: the skinned toolbar
# at the bottom-right corner, a click on its File cell opening the File popup drawn from the skin,
# and a click on Exit ending the program with exit code 0 and its settings file on the device.
set -euo pipefail
build=${1:?build folder}
work=$(mktemp -d)
# shellcheck source=tests/scripts/support/x_session.sh
source "$(dirname "$0")/support/x_session.sh"
trap end_x_session EXIT
skins="$(cd "$(dirname "$0")/../../resources/skins/Renaissance" && pwd)"

# Differing pixels between window area $1 (WxH+X+Y) of the last screenshot and area $3 of picture $2.
differing_pixels() {
  local window_area=$1 picture=$2 picture_area=$3 width height x y
  IFS='x+' read -r width height x y <<<"$window_area"
  convert "$work/screen.png" -crop "${width}x${height}+$((X + x))+$((Y + y))" +repage "$work/seen.png"
  convert "$picture" -crop "$picture_area" +repage "$work/expected.png"
  compare -metric AE "$work/seen.png" "$work/expected.png" null: 2>&1 || true
}

# The fewest differing pixels of window area $1 (WxH+X+Y) moved by up to two pixels right and down
# (a popup's border may move its items) against area $3 of picture $2.
best_match() {
  local width height x y dx dy count best=999999
  IFS='x+' read -r width height x y <<<"$1"
  for dx in 0 1 2; do
    for dy in 0 1 2; do
      count=$(differing_pixels "${width}x${height}+$((x + dx))+$((y + dy))" "$2" "$3")
      [ "$count" -lt "$best" ] && best=$count
    done
  done
  echo "$best"
}

start_scrivelark "$build"
look

# 480 x 640 screen: the frame's client area is 480 x 614 below the task bar, and the toolbar's
# six 64-pixel cells with 4-pixel gaps end at its bottom-right corner: the File cell is at (76, 576).
file_cell=$(differing_pixels 64x64+76+576 "$skins/menu-sl-up.bmp" 64x64+0+0)
save_cell=$(differing_pixels 64x64+416+576 "$skins/menu-sl-up.bmp" 64x64+320+0)
echo "toolbar: File cell differs in $file_cell pixels, Save cell in $save_cell"
[ "$file_cell" -eq 0 ] && [ "$save_cell" -eq 0 ] || fail "the toolbar is not at the bottom-right"

# The File cell opens the File popup above it: five 64-pixel items, Open at the top.
tap_and_look 108 608
open_item=$(best_match 48x48+84+264 "$skins/menu-sl-file.bmp" 48x48+8+8)
exit_item=$(best_match 48x48+84+520 "$skins/menu-sl-file.bmp" 48x48+8+264)
echo "File popup: Open item differs in $open_item pixels, Exit item in $exit_item"
[ "$open_item" -eq 0 ] && [ "$exit_item" -eq 0 ] || fail "the File popup is not shown"

# Exit ends the program: no question on an untouched sketch, exit code 0, settings written.
send_tap 108 544
wait_for_program_exit
echo "exit code: $code"
[ "$code" -eq 0 ] || fail "the program ended with $code"
grep -q '<Session PenStyleIndex=' "$work/device/Program Files/Scrivelark/Scrivelark.xml" ||
  fail "no settings file on the device"
echo "real window: toolbar, File popup and Exit behave"

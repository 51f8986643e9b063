#!/usr/bin/env bash
# The Save picker's tap-and-hold menu in the real window: the mouse held down on a file row until
# the Delete/Cancel menu shows, let go, "Cancel" clicked; the click after that must reach the
# control under it. First the "Close" soft key, which must close the picker; then, in a second
# picker, the name field, where a typed name must be saved as typed.
set -euo pipefail
build=${1:?build folder}
work=$(mktemp -d)
# shellcheck source=tests/scripts/support/x_session.sh
source "$(dirname "$0")/support/x_session.sh"
trap end_x_session EXIT

prepare_device "$work/device"
echo "not a picture" >"$work/device/My Documents/held.jpg"
start_scrivelark "$build"

# Window pixels (480 x 640 screen): the toolbar's Save cell, the file's row (below ".."), the name
# field, the soft keys, and the menu that opens at the held point with "Delete" above "Cancel".
save_cell="448 608"
row="60 168"
field="190 78"
ok="100 614"
close="300 614"
menu_cancel="120 228"
menu_border="60 228" # the menu's left edge beside "Cancel", white list before it opens

menu_shown() {
  import -window root "$work/screen.png"
  [ "$(pixel $((X + ${menu_border% *})) $((Y + ${menu_border#* })))" = "0,0,0" ]
}

# Holds the mouse on the file's row until the menu is up, lets go and clicks "Cancel".
hold_and_cancel() {
  xdotool mousemove --window "$window" ${row} mousedown 1
  wait_until "the tap-and-hold menu" menu_shown
  xdotool mouseup 1
  lifts=$((lifts + 1))
  wait_for_idle
  menu_shown || fail "letting go after the hold closed the menu"
  tap ${menu_cancel}
}

tap ${save_cell}
hold_and_cancel
tap_and_look ${close}
# The picker is gone: the canvas (yellow by default) shows where the list was.
[ "$(pixel $((X + 240)) $((Y + 300)))" = "255,255,0" ] || fail "Close after the menu did not close the picker"

tap ${save_cell}
hold_and_cancel
tap ${field}
type_text 'kept'
tap ${ok}
wait_until "a picture at \\My Documents\\kept.jpg" test -s "$work/device/My Documents/kept.jpg"
hidden=$(find "$work/device/My Documents" -name '.*')
[ -z "$hidden" ] || fail "a hidden file was written: $hidden"
[ -s "$work/device/My Documents/held.jpg" ] || fail "the held file went away"
echo "real window: after the tap-and-hold menu, Close and the name field take their taps"

#!/usr/bin/env bash
# The program's command line from outside: --help; a missing display named for what it is, in one
# line, before the device root is touched; and a --scale too large for the display reduced to the
# largest that fits, said on standard error, with the screen and the stylus scaled to match; a screen
# larger than the display at scale 1 shown smaller, said too.
set -euo pipefail
build=${1:?build folder}
work=$(mktemp -d)
# shellcheck source=tests/scripts/support/x_session.sh
source "$(dirname "$0")/support/x_session.sh"
trap end_x_session EXIT
failures=0
# A failed check is counted and the script goes on, so that one run shows every fault.
check_failed() { echo "FAIL: $*"; failures=$((failures + 1)); }
# Starts the program (its arguments follow $3) on a fresh device on a display of $1, answers the
# first start's box, and checks that it said $2 on standard error and opened a window of $3.
start_on_display() {
  local display=$1 said=$2 size=$3
  shift 3
  start_x_session "$display"
  start_program "$build/scrivelark" "$@"
  take_window
  answer_first_start_box
  grep -qxF "scrivelark: $said" "$work/program.log" || check_failed "\"$said\" was not said: $(cat "$work/program.log")"
  [ "$WIDTH x $HEIGHT" = "$size" ] || check_failed "the window is $WIDTH x $HEIGHT, not $size"
}
# Each argument "X Y COLOUR": window pixel (X, Y) of the last look must have that colour.
check_pixels() {
  local point x y colour
  for point in "$@"; do
    read -r x y colour <<<"$point"
    [ "$(pixel $((X + x)) $((Y + y)))" = "$colour" ] || check_failed "window pixel ($x, $y) is $(pixel $((X + x)) $((Y + y))), not $colour"
  done
}

# --help: the usage on standard output, nothing else, success.
if "$build/scrivelark" --help >"$work/out" 2>"$work/err"; then
  grep -q "^usage: scrivelark .*--scale N" "$work/out" || check_failed "--help printed: $(cat "$work/out")"
  [ ! -s "$work/err" ] || check_failed "--help wrote to standard error: $(cat "$work/err")"
else
  check_failed "--help ended with $?"
fi

# No display: one line naming the cause, a failure, and no device root made.
# Each row: the DISPLAY to set ("-" for none), then the message expected.
while IFS='|' read -r display expected; do
  device="$work/device-$RANDOM"
  set +e
  if [ "$display" = "-" ]; then
    env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$build/scrivelark" --device "$device" 2>"$work/err"
  else
    env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY="$display" "$build/scrivelark" --device "$device" 2>"$work/err"
  fi
  code=$?
  set -e
  [ "$code" -eq 1 ] || check_failed "DISPLAY=$display: ended with $code"
  [ "$(cat "$work/err")" = "$expected" ] || check_failed "DISPLAY=$display: said \"$(cat "$work/err")\", not \"$expected\""
  [ ! -e "$device" ] || check_failed "DISPLAY=$display: made the device root"
done <<'EOF'
-|scrivelark: no display to show the device screen on: DISPLAY is not set
:4999|scrivelark: no display server reachable at DISPLAY=":4999" (it is not running, or it refuses the connection)
EOF

# A scale too large: on an 800x800 display a 240x320 screen fits at scale 2 (480x640), not 3.
start_on_display 800x800 "--scale 3 makes a 720x960 window, larger than the 800x800 display; using --scale 2" \
  "480 x 640" --device "$work/device" --screen 240x320 --scale 3

# A drag across the canvas at window (100, 300) to (300, 300) is device (50, 150) to (150, 150);
# the stroke shows two window pixels thick per device pixel, the canvas around it yellow.
drag_and_look 100 300 300
check_pixels "200 300 255,0,0" "200 301 255,0,0" "200 400 255,255,0"

# A screen larger than the display even at scale 1: on an 800x600 display the 480x640 screen is
# shown smaller, in a 450x600 window, and the stylus is mapped to match.
stop_x_session
start_on_display 800x600 "the 480x640 screen is larger than the 800x600 display; showing it at 450x600" \
  "450 x 600" --device "$work/device-small"

# A drag at window row 300 is one at device row 320; the stroke, two device pixels thick, shows in
# a window row about there, the canvas above and below it yellow.
drag_and_look 75 375 300
red=no
for y in 298 299 300 301 302; do
  [ "$(pixel $((X + 225)) $((Y + y)))" = "255,0,0" ] && red=yes
done
[ "$red" = yes ] || check_failed "no stroke at window column 225 near row 300"
check_pixels "225 280 255,255,0" "225 320 255,255,0"

[ "$failures" -eq 0 ] || fail "$failures checks failed"
echo "launcher: --help, the missing display, the reduced scale and the smaller screen behave"

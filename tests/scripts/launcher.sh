#!/usr/bin/env bash
# The program's command line from outside: --help; a missing display named for what it is, in one
# line, before the device root is touched; and a --scale too large for the display reduced to the
# largest that fits, said on standard error, with the screen and the stylus scaled to match.
set -euo pipefail
build=${1:?build folder}
work=$(mktemp -d)
# shellcheck source=tests/scripts/support/x_session.sh
source "$(dirname "$0")/support/x_session.sh"
trap 'stop_x_session; rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# --help: the usage on standard output, nothing else, success.
if "$build/scrivelark" --help >"$work/out" 2>"$work/err"; then
  grep -q "^usage: scrivelark .*--scale N" "$work/out" || fail "--help printed: $(cat "$work/out")"
  [ ! -s "$work/err" ] || fail "--help wrote to standard error: $(cat "$work/err")"
else
  fail "--help ended with $?"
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
  [ "$code" -eq 1 ] || fail "DISPLAY=$display: ended with $code"
  [ "$(cat "$work/err")" = "$expected" ] || fail "DISPLAY=$display: said \"$(cat "$work/err")\", not \"$expected\""
  [ ! -e "$device" ] || fail "DISPLAY=$display: made the device root"
done <<'EOF'
-|scrivelark: no display to show the device screen on: DISPLAY is not set
:4999|scrivelark: no display server reachable at DISPLAY=":4999" (it is not running, or it refuses the connection)
EOF

# A scale too large: on an 800x800 display a 240x320 screen fits at scale 2 (480x640), not 3.
start_x_session 800x800
start_program "$build/scrivelark" --device "$work/device" --screen 240x320 --scale 3
wait_for_signal 0
window=$(find_window)
answer_first_start_box "$window"
expected="scrivelark: --scale 3 makes a 720x960 window, larger than the 800x800 display; using --scale 2"
grep -qxF "$expected" "$work/program.log" || fail "the reduced scale was not said: $(cat "$work/program.log")"
eval "$(xdotool getwindowgeometry --shell "$window")"
[ "$WIDTH x $HEIGHT" = "480 x 640" ] || fail "the window is $WIDTH x $HEIGHT, not 480 x 640"

# A drag across the canvas at window (100, 300) to (300, 300) is device (50, 150) to (150, 150);
# the stroke shows two window pixels thick per device pixel, the canvas around it yellow.
drag_and_capture "$window" 100 300 300 "255,0,0"
for point in "200 300 255,0,0" "200 301 255,0,0" "200 400 255,255,0"; do
  read -r x y colour <<<"$point"
  [ "$(pixel $((X + x)) $((Y + y)))" = "$colour" ] || fail "window pixel ($x, $y) is $(pixel $((X + x)) $((Y + y))), not $colour"
done

[ "$failures" -eq 0 ] || { cp "$work/screen.png" "$build/launcher_failure.png" 2>/dev/null || true; exit 1; }
echo "launcher: --help, the missing display and the reduced scale behave"

#!/usr/bin/env bash
# File > Camera in a real window while the capture program runs: the capture program here waits
# until the script lets it go. Meanwhile the window keeps painting (the File popup is gone from the
# screen) and a close request sent to the window (WM_DELETE_WINDOW) does not end the shot: the
# program ends, with exit code 0, once the capture program has written its shot.
set -euo pipefail
build=${1:?build folder}
work=$(mktemp -d)
# shellcheck source=tests/scripts/support/x_session.sh
source "$(dirname "$0")/support/x_session.sh"
trap end_x_session EXIT

prepare_device "$work/device"
mkdir -p "$work/device/Windows"
convert -size 200x150 xc:red "$work/shot.jpg"
mkfifo "$work/release"
cat >"$work/capture.sh" <<SH
echo \$\$ >"$work/capture.pid"
read line <"$work/release"
cp "$work/shot.jpg" "\$1"
SH
cat >"$work/device/Windows/Registry.txt" <<REG
[HKEY_LOCAL_MACHINE\\Hardware\\Camera]
"Command"=sz:"/bin/sh $work/capture.sh {file}"
REG

start_scrivelark "$build"

# The File cell opens the File popup of five 64-pixel items above it, Open at 256 and Camera at
# 320; the popup covers the canvas at (110, 290).
tap_and_look 108 608
popup=$(pixel $((X + 110)) $((Y + 290)))
[ "$popup" != "255,255,0" ] || fail "the File popup is not shown"

# Camera: the capture program starts and waits; the program handles the click and shows the
# screen while it runs.
tap_and_look 108 352
wait_until "the capture program to start" test -s "$work/capture.pid"
kill -0 "$(cat "$work/capture.pid")" 2>/dev/null || fail "the capture program no longer runs"
[ "$(pixel $((X + 110)) $((Y + 290)))" = "255,255,0" ] ||
  fail "the File popup is still drawn while the capture program runs"

# A close during the shot is taken and held: the program still runs, and so does the shot.
request_close
wait_for_idle
program_running || fail "the close ended the program during the shot"
kill -0 "$(cat "$work/capture.pid")" 2>/dev/null || fail "the close ended the capture program"

# The shot ends: the close follows.
timeout "$bound" sh -c "echo go >'$work/release'" || fail "the capture program did not take its release"
wait_for_program_exit
[ "$code" -eq 0 ] || fail "the program ended with exit code $code"
[ -s "$work/device/My Documents/IMG_0001.jpg" ] || fail "the shot was not stored"
echo "real window: the window painted during the capture and the close came once the shot had ended"

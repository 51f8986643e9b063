#!/usr/bin/env bash
# File > About in a real window, with the mouse: a click on the toolbar's File cell and one on the
# popup's About entry open the About box; the screenshot must show the box with its caption, its
# logo and its title; a click on Close closes it, and Exit then ends the program with exit code 0.
set -euo pipefail
build=${1:?build folder}
work=$(mktemp -d)
# shellcheck source=tests/scripts/support/x_session.sh
source "$(dirname "$0")/support/x_session.sh"
trap end_x_session EXIT
resources="$(cd "$(dirname "$0")/../../resources" && pwd)"
reference="$(cd "$(dirname "$0")/.." && pwd)/app/references/about_480x640.png"

# Differing pixels between window area $1 (WxH+X+Y) of the last screenshot and the same area of
# picture $2, colours within $3 percent counting as equal.
differing_pixels() {
  local width height x y
  IFS='x+' read -r width height x y <<<"$1"
  convert "$work/screen.png" -crop "${width}x${height}+$((X + x))+$((Y + y))" +repage "$work/seen.png"
  convert "$2" -crop "$1" +repage "$work/expected.png"
  compare -fuzz "${3:-0}%" -metric AE "$work/seen.png" "$work/expected.png" null: 2>&1 || true
}

start_scrivelark "$build"

# The File cell (76, 576) opens the File popup of five 64-pixel items above it: Open at 256, then
# Camera, Settings, About at 448 and Exit at 512.
tap_and_look 108 608
tap_and_look 108 480

# The box fills the screen below the task bar: its caption bar, the lark logo at the top left of its
# client area (a raw block: 8 bytes of size, then blue-green-red rows), and the title beside it.
caption=$(pixel $((X + 240)) $((Y + 40)))
echo "caption pixel: $caption"
[ "$caption" = "0,0,128" ] || fail "no About box caption"
tail -c +9 "$resources/about_logo.raw" >"$work/logo.bgr"
convert -size 64x64 -depth 8 "bgr:$work/logo.bgr" "$work/logo.png"
convert "$work/screen.png" -crop "64x64+$((X + 9))+$((Y + 87))" +repage "$work/logo_seen.png"
logo=$(compare -metric AE "$work/logo_seen.png" "$work/logo.png" null: 2>&1 || true)
echo "logo differs from the program's picture in $logo pixels"
[ "$logo" -eq 0 ] || fail "the logo is not shown"
title=$(differing_pixels 240x24+170+116 "$reference" 30)
echo "title area differs from the headless screen's in $title pixels"
[ "$title" -lt 200 ] || fail "the title is not shown"

# Close ends the box: the caption's place shows the program again.
tap_and_look 146 410
after=$(pixel $((X + 240)) $((Y + 40)))
echo "after Close: $after"
[ "$after" != "0,0,128" ] || fail "the About box is still open"

# File > Exit ends the program.
tap 108 608
send_tap 108 544
wait_for_program_exit
echo "exit code: $code"
[ "$code" -eq 0 ] || fail "the program ended with $code"
echo "real window: File > About shows the About box, and Close closes it"

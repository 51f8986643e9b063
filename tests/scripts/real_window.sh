#!/usr/bin/env bash
# The real program in a real window: started by its binary under Xvfb, a drag with the mouse given
# as real X input events, and a screenshot that must show the stroke in the pen colour on the canvas
# colour. The program signals each time it has handled input and shown the screen (--notify-idle),
# and the script waits on that signal instead of sleeping.
set -euo pipefail
build=${1:?build folder}
work=$(mktemp -d)
display_number=$((90 + RANDOM % 400))
cleanup() {
  [ -n "${program:-}" ] && kill "$program" 2>/dev/null || true
  [ -n "${server:-}" ] && kill "$server" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

Xvfb ":$display_number" -screen 0 800x800x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
server=$!
export DISPLAY=":$display_number"
for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done

signals="$work/idle"
: >"$signals"
"$build/scrivelark" --device "$work/device" --notify-idle "$signals" >"$work/program.log" 2>&1 &
program=$!

# Waits until the program has signalled more than $1 times (at most $2 seconds, default 20).
wait_for_signal() {
  local seen=$1
  for _ in $(seq $((${2:-20} * 10))); do
    [ "$(wc -l <"$signals")" -gt "$seen" ] && return 0
    kill -0 "$program" 2>/dev/null || { echo "the program ended"; cat "$work/program.log"; return 1; }
    sleep 0.1
  done
  echo "no signal from the program (signals: $(wc -l <"$signals"), window: ${window:-none} at ${X:-?},${Y:-?})"
  cat "$work/program.log"; return 1
}

# The first signal says the program is ready for input.
wait_for_signal 0
# By process: the program's locale gives the legacy window name an encoding xdotool cannot read.
window=$(timeout 20 xdotool search --sync --onlyvisible --pid "$program" | head -n 1)
[ -n "$window" ] || { echo "no window"; cat "$work/program.log"; exit 1; }
eval "$(xdotool getwindowgeometry --shell "$window")"

# A drag across the canvas, below the 26-pixel task bar: from (100, 300) to (300, 300).
before=$(wc -l <"$signals")
xdotool mousemove --window "$window" 100 300 mousedown 1
for x in $(seq 110 10 300); do xdotool mousemove --window "$window" "$x" 300; done
xdotool mouseup 1
# Each signal means input was handled and the screen shown; the screen is read after each one
# until the whole drag is there (input is handled in order, so this ends by the lift's signal).
pixel() { convert "$work/screen.png" -format "%[fx:int(255*p{$1,$2}.r)],%[fx:int(255*p{$1,$2}.g)],%[fx:int(255*p{$1,$2}.b)]" info:; }
for attempt in $(seq 10); do
  # After the first signal a later one may not come (the last input may already be handled), so
  # later looks wait for a signal a short while only.
  if [ "$attempt" -eq 1 ]; then wait_for_signal "$before"; else wait_for_signal "$before" 5 || true; fi
  before=$(wc -l <"$signals")
  import -window root "$work/screen.png"
  stroke=$(pixel $((X + 290)) $((Y + 300)))
  canvas=$(pixel $((X + 200)) $((Y + 400)))
  [ "$stroke" = "255,0,0" ] && break
done
echo "stroke pixel: $stroke, canvas pixel: $canvas"
[ "$stroke" = "255,0,0" ] || { echo "the stroke is not red"; cp "$work/screen.png" "$build/real_window_failure.png"; exit 1; }
[ "$canvas" = "255,255,0" ] || { echo "the canvas is not yellow"; cp "$work/screen.png" "$build/real_window_failure.png"; exit 1; }
[ "$(pixel $((X + 200)) $((Y + 300)))" = "255,0,0" ] || { echo "the stroke has a gap"; exit 1; }
echo "real window: the stroke shows in the pen colour on the canvas colour"

# Sourced by the scripts that run a program in a real window: an X server of its own, a program
# started with --notify-idle, and a wait on its signals instead of sleeps. Callers set `work` (a
# temporary folder) and call stop_x_session on exit.

# Starts Xvfb on a display number it picks itself (so parallel tests never collide) with a screen
# of $1 (default 800x800) and exports DISPLAY.
start_x_session() {
  local size=${1:-800x800}
  Xvfb -displayfd 1 -screen 0 "${size}x24" -nolisten tcp >"$work/display_number" 2>"$work/xvfb.log" &
  x_server=$!
  for _ in $(seq 100); do [ -s "$work/display_number" ] && break; sleep 0.1; done
  [ -s "$work/display_number" ] || { echo "Xvfb did not start"; cat "$work/xvfb.log"; return 1; }
  export DISPLAY=":$(head -n 1 "$work/display_number")"
}

# Starts a program (its command line follows) with its idle signals in $work/signals and its
# output in $work/program.log.
start_program() {
  signals="$work/signals"
  : >"$signals"
  "$@" --notify-idle "$signals" >"$work/program.out" 2>"$work/program.log" &
  program=$!
}

# Waits until the program has signalled more than $1 times (at most $2 seconds, default 20).
wait_for_signal() {
  local seen=$1
  for _ in $(seq $((${2:-20} * 10))); do
    [ "$(wc -l <"$signals")" -gt "$seen" ] && return 0
    kill -0 "$program" 2>/dev/null || { echo "the program ended"; cat "$work/program.log"; return 1; }
    sleep 0.1
  done
  echo "no signal from the program"
  cat "$work/program.log"
  return 1
}

# The program's visible window, found by its process: in a UTF-8 locale the legacy window name is
# in an encoding that xdotool cannot read, so a search by name misses it.
find_window() {
  local window
  window=$(timeout 20 xdotool search --sync --onlyvisible --pid "$program" | head -n 1)
  if [ -z "$window" ]; then
    { echo "no window for the program"; xwininfo -root -tree; cat "$work/program.log"; } >&2
    return 1
  fi
  echo "$window"
}

# On a fresh device the program first says that it has no settings file; Return answers the box
# (its one button) in window $1, and the call returns once the program has handled it.
answer_first_start_box() {
  local before
  before=$(wc -l <"$signals")
  xdotool key --window "$1" Return
  wait_for_signal "$before"
}

# Starts the program on a fresh device in $work/device on an 800 x 800 display, answers its
# first-start box, and sets `window` and the window's place (X, Y, WIDTH, HEIGHT).
start_scrivelark() {
  start_x_session 800x800
  start_program "$1/scrivelark" --device "$work/device"
  wait_for_signal 0
  window=$(find_window)
  answer_first_start_box "$window"
  eval "$(xdotool getwindowgeometry --shell "$window")"
}

# True once the program has ended, within $1 seconds.
program_ends_within() {
  for _ in $(seq $(($1 * 10))); do kill -0 "$program" 2>/dev/null || return 0; sleep 0.1; done
  return 1
}

# Waits up to ten seconds for the program to end and sets `code` to its exit code.
wait_for_program_exit() {
  code=0
  program_ends_within 10 || true
  wait "$program" || code=$?
  program=
}

# Waits for the program's next signal after $1 of them, then takes a screenshot ($work/screen.png).
look() {
  wait_for_signal "$1"
  import -window root "$work/screen.png"
}

# Clicks window pixel ($1, $2) and waits until the program has handled it.
click() {
  local before
  before=$(wc -l <"$signals")
  xdotool mousemove --window "$window" "$1" "$2" click 1
  wait_for_signal "$before"
}

# Clicks window pixel ($1, $2) and takes a screenshot once the program has handled it.
click_and_look() {
  local before
  before=$(wc -l <"$signals")
  xdotool mousemove --window "$window" "$1" "$2" click 1
  look "$before"
}

# Ends the program and the X server. The program is waited for (five seconds, then killed): asked
# to end, it may still be writing its settings into $work, which the caller removes next.
stop_x_session() {
  if [ -n "${program:-}" ] && kill "$program" 2>/dev/null; then
    program_ends_within 5 || kill -KILL "$program" 2>/dev/null || true
    wait "$program" 2>/dev/null || true
  fi
  [ -n "${x_server:-}" ] && kill "$x_server" 2>/dev/null || true
}

# The colour of pixel ($1, $2) of the last screenshot ($work/screen.png) as "red,green,blue".
pixel() {
  convert "$work/screen.png" -format "%[fx:int(255*p{$1,$2}.r)],%[fx:int(255*p{$1,$2}.g)],%[fx:int(255*p{$1,$2}.b)]" info:
}

# Drags the stylus across window $1 along row $4 from x $2 to x $3 (window pixels, steps of 10),
# then takes a screenshot after each of the program's signals until the window pixel 10 short of
# the drag's end shows the colour $5, or ten looks have passed. Sets X and Y to the window's place.
drag_and_capture() {
  local window=$1 from=$2 to=$3 row=$4 colour=$5 before attempt x
  eval "$(xdotool getwindowgeometry --shell "$window")"
  before=$(wc -l <"$signals")
  xdotool mousemove --window "$window" "$from" "$row" mousedown 1
  for x in $(seq $((from + 10)) 10 "$to"); do xdotool mousemove --window "$window" "$x" "$row"; done
  xdotool mouseup 1
  # Each signal means input was handled and the screen shown; input is handled in order, so this
  # ends by the lift's signal. After the first look a later signal may not come (the last input
  # may already be handled), so later looks wait for one a short while only.
  for attempt in $(seq 10); do
    if [ "$attempt" -eq 1 ]; then wait_for_signal "$before"; else wait_for_signal "$before" 5 || true; fi
    before=$(wc -l <"$signals")
    import -window root "$work/screen.png"
    [ "$(pixel $((X + to - 10)) $((Y + row)))" = "$colour" ] && break
  done
  return 0
}

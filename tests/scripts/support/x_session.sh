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

stop_x_session() {
  [ -n "${program:-}" ] && kill "$program" 2>/dev/null || true
  [ -n "${x_server:-}" ] && kill "$x_server" 2>/dev/null || true
}

#!/usr/bin/env bash
# The real window's cost, against a plain SDL program (bench/real_window/baseline.cpp) in the same
# run: both are started under one Xvfb, both get the same stylus strokes as real X input events from
# xdotool (paced at about 200 moves a second, the rate of a quick hand), and for each the script
# reports
#   - the CPU time per drawn event: utime + stime from /proc/PID/stat across the strokes, divided by
#     the number of moves;
#   - the peak memory of the idle program (VmHWM once it is ready for input) and its thread count.
# The two take turns for several rounds and each figure is the median of its rounds, so that a
# machine whose load changes during the run weighs on both alike.
# Goals: CPU per event within 1.5 times the baseline's; idle peak memory within 1.5 times the
# baseline's plus the canvas surfaces (the canvas and its backdrop, 32 bits a pixel, below the
# task bar). Exits with 1 when a goal is missed.
#
#   bench/real_window.sh [BUILD] [MOVES] [ROUNDS]     (default build/, 1500 moves, 3 rounds)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$top/build}
moves=${2:-1500}
rounds=${3:-3}
work=$(mktemp -d)
# shellcheck source=tests/scripts/support/x_session.sh
source "$top/tests/scripts/support/x_session.sh"
trap 'stop_x_session; rm -rf "$work"' EXIT
start_x_session 800x800

ticks_per_second=$(getconf CLK_TCK)
width=480 height=640 task_bar=26

# utime + stime of a process, in clock ticks (the name in field 2 may hold spaces).
cpu_ticks() { sed 's/.*) //' "/proc/$1/stat" | awk '{ print $12 + $13 }'; }
status_field() { awk -v f="$2:" '$1 == f { print $2 }' "/proc/$1/status"; }

# The strokes as one xdotool command: ten strokes down the canvas, each a zigzag of moves.
stroke_commands() {
  local window=$1 per_stroke=$((moves / 10)) s i x y
  for s in $(seq 0 9); do
    y=$((60 + s * 55))
    echo "mousemove --window $window 40 $y mousedown 1"
    for i in $(seq 1 "$per_stroke"); do
      x=$((40 + (i * 7) % 400))
      echo "mousemove --window $window $x $((y + (i % 2) * 20)) sleep 0.005"
    done
    echo "mouseup 1"
  done
}

# Runs one program (its command line) and prints "cpu_us_per_event vmhwm_kb threads".
measure() {
  local window before after seen fresh=0
  [ "$1" = "$build/scrivelark" ] && [ ! -e "$work/device/Program Files/Scrivelark/Scrivelark.xml" ] && fresh=1
  start_program "$@"
  take_window >&2
  # The program's first start on the benchmark's device says that it has no settings file yet.
  if [ "$fresh" -eq 1 ]; then answer_first_start_box >&2; fi
  sleep 0.5 # let the first exposure settle before reading the idle figures
  local hwm threads
  hwm=$(status_field "$program" VmHWM)
  threads=$(status_field "$program" Threads)

  stroke_commands "$window" >"$work/strokes"
  before=$(cpu_ticks "$program")
  # shellcheck disable=SC2046 # the words of the file are xdotool's arguments
  xdotool $(cat "$work/strokes")
  # The program has caught up when it has signalled nothing new for a second.
  seen=-1
  while [ "$(wc -l <"$signals")" != "$seen" ]; do
    seen=$(wc -l <"$signals")
    sleep 1
  done
  after=$(cpu_ticks "$program")
  kill -KILL "$program" # a close request would ask to save the strokes
  wait "$program" 2>/dev/null || true
  program=
  awk -v t=$((after - before)) -v hz="$ticks_per_second" -v n="$moves" -v h="$hwm" -v th="$threads" \
    'BEGIN { printf "%.1f %d %d\n", t * 1e6 / hz / n, h, th }'
}

for _ in $(seq "$rounds"); do
  measure "$build/bench/real_window_baseline" >>"$work/baseline"
  measure "$build/scrivelark" --device "$work/device" >>"$work/program"
done
# The median of each column of a file of rounds.
medians() { for column in 1 2 3; do cut -d' ' -f"$column" "$1" | sort -g | awk '{ v[NR] = $1 } END { printf "%s ", v[int((NR + 1) / 2)] }'; done; }
echo "rounds (us per event, kB, threads): baseline | program"
paste -d'|' "$work/baseline" "$work/program" | sed 's/^/  /; s/|/ | /'
read -r base_cpu base_hwm base_threads <<<"$(medians "$work/baseline")"
read -r prog_cpu prog_hwm prog_threads <<<"$(medians "$work/program")"
canvas_kb=$((2 * width * (height - task_bar) * 4 / 1024))

echo "medians of $rounds rounds of $moves moves each"
printf '%-9s %12s %14s %8s\n' "" "CPU/event" "idle VmHWM" "threads"
printf '%-9s %9s us %11s kB %8s\n' baseline "$base_cpu" "$base_hwm" "$base_threads"
printf '%-9s %9s us %11s kB %8s\n' program "$prog_cpu" "$prog_hwm" "$prog_threads"
awk -v pc="$prog_cpu" -v bc="$base_cpu" -v ph="$prog_hwm" -v bh="$base_hwm" -v c="$canvas_kb" 'BEGIN {
  cpu_ratio = bc > 0 ? pc / bc : 0
  memory_limit = 1.5 * bh + c
  printf "CPU per event: %.2f times the baseline (goal: at most 1.5) %s\n", cpu_ratio, cpu_ratio <= 1.5 ? "met" : "MISSED"
  printf "idle peak memory: %d kB, limit 1.5 x %d + %d kB canvas = %d kB %s\n", ph, bh, c, memory_limit, ph <= memory_limit ? "met" : "MISSED"
  exit !(cpu_ratio <= 1.5 && ph <= memory_limit)
}'

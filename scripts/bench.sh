#!/usr/bin/env bash
# Runs every benchmark of a build folder (default build/); each reports itself against its
# baseline, prints each goal's ratio and verdict, and exits non-zero when a goal is missed. A
# benchmark that misses is run once more, since one run on a busy machine can be noise; missing
# twice in a row fails this script, after every benchmark has run.
set -uo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$top/build}
shopt -s nullglob

missed=()
# Runs a benchmark: its name, its command line for the first try, then "--", then its command line
# for the retry, which takes more runs of each side so that its medians are steadier than the first
# try's when the machine is busy.
run() {
  local name=$1
  shift
  local first=() retry=()
  while [ "$1" != "--" ]; do
    first+=("$1")
    shift
  done
  shift
  retry=("$@")
  echo "-- $name"
  "${first[@]}" && return
  echo "-- $name missed a goal; once more, with more runs"
  "${retry[@]}" && return
  missed+=("$name")
}

# Each benchmark runs five times (nine on the retry), in random turns with the others of its
# program, and each goal takes the median run of each side: a run or two that a busy or a quiet
# moment moved decide nothing.
for bench in "$build"/bench/bench_*; do
  common=("$bench" --benchmark_min_time=0.2 --benchmark_enable_random_interleaving=true --benchmark_color=false)
  run "$(basename "$bench")" "${common[@]}" --benchmark_repetitions=5 -- "${common[@]}" --benchmark_repetitions=9
done
run startup "$top/bench/startup.sh" "$build" 21 -- "$top/bench/startup.sh" "$build" 41
run close_after_no "$top/bench/close_after_no.sh" "$build" 21 -- "$top/bench/close_after_no.sh" "$build" 41
run real_window "$top/bench/real_window.sh" "$build" 1500 3 -- "$top/bench/real_window.sh" "$build" 1500 5

if [ ${#missed[@]} -gt 0 ]; then
  echo "benchmarks that missed a goal twice in a row: ${missed[*]}"
  exit 1
fi
echo "every benchmark met its goals"

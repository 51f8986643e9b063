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
# Runs a benchmark (its name, then its command line) and runs it again when it misses a goal.
run() {
  local name=$1
  shift
  echo "-- $name"
  "$@" && return
  echo "-- $name missed a goal; once more"
  "$@" && return
  missed+=("$name")
}

# Each benchmark runs three times, in random turns with the others of its program, and each goal
# takes the median run of each side: one run that a busy or a quiet moment moved decides nothing.
for bench in "$build"/bench/bench_*; do
  run "$(basename "$bench")" "$bench" --benchmark_min_time=0.2 --benchmark_repetitions=3 \
    --benchmark_enable_random_interleaving=true --benchmark_color=false
done
run startup "$top/bench/startup.sh" "$build"
run real_window "$top/bench/real_window.sh" "$build"

if [ ${#missed[@]} -gt 0 ]; then
  echo "benchmarks that missed a goal twice in a row: ${missed[*]}"
  exit 1
fi
echo "every benchmark met its goals"

#!/usr/bin/env bash
# Runs every benchmark of a build folder (default build/); each reports itself against its baseline.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$top/build}
shopt -s nullglob
for bench in "$build"/bench/bench_*; do
  echo "-- $(basename "$bench")"
  "$bench" --benchmark_min_time=0.2
done
echo "-- startup"
"$top/bench/startup.sh" "$build"
echo "-- real_window"
"$top/bench/real_window.sh" "$build"

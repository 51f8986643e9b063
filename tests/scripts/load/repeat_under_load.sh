#!/usr/bin/env bash
# Runs each real-window script many times in a row while every core is kept busy, and prints per
# script the runs, the passes and the shortest and longest run. A script that only passes on an
# idle machine fails here. Not part of the test command: run it by hand after changing a script.
#
#   tests/scripts/load/repeat_under_load.sh BUILD [RUNS] [SCRIPT...]
#
# RUNS defaults to 20; the scripts default to every tests/scripts/*.sh. The output of each failed
# run is kept in BUILD/script_load/NAME-RUN.log.
set -uo pipefail
build=$(cd "${1:?build folder}" && pwd)
runs=${2:-20}
shift $(($# > 1 ? 2 : 1))
here=$(cd "$(dirname "$0")/.." && pwd)
if [ $# -eq 0 ]; then set -- "$here"/*.sh; fi
logs="$build/script_load"
mkdir -p "$logs"

# One busy loop per core, ended with this script.
load=()
for _ in $(seq "$(nproc)"); do
  (while :; do :; done) &
  load+=($!)
done
trap 'kill "${load[@]}" 2>/dev/null' EXIT

failed=0
printf '%-36s %5s %6s %9s %9s\n' script runs passes shortest longest
for script in "$@"; do
  name=$(basename "$script" .sh)
  passes=0 shortest= longest=
  rm -f "$logs/$name"-*.log
  for run in $(seq "$runs"); do
    start=$(date +%s%N)
    if "$script" "$build" >"$logs/$name-$run.log" 2>&1; then
      passes=$((passes + 1))
      rm -f "$logs/$name-$run.log"
    else
      failed=1
    fi
    took=$((($(date +%s%N) - start) / 1000000))
    [ -z "$shortest" ] || [ "$took" -lt "$shortest" ] && shortest=$took
    [ -z "$longest" ] || [ "$took" -gt "$longest" ] && longest=$took
  done
  awk -v n="$name" -v r="$runs" -v p="$passes" -v s="$shortest" -v l="$longest" \
    'BEGIN { printf "%-36s %5d %6d %8.1fs %8.1fs\n", n, r, p, s / 1000, l / 1000 }'
done
exit "$failed"

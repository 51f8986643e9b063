#!/usr/bin/env bash
# Start-up on the headless screen: the time from starting the process to its first wait for input
# (the program's idle moment: frame shown, canvas made) and the peak memory at that moment, for
# the whole program (bench/startup/program.cpp) against a program that only shows one filled
# frame on the same screen (bench/startup/baseline.cpp). The two take turns and each figure is
# the median of the runs. What starting any process costs (the launcher, the kernel, the dynamic
# loader: the median start of a program that reports at once, bench/startup/trivial.cpp, timed the
# same way) is taken off both, so that the ratio compares the two programs' own start-ups. The
# program runs on a device root that already holds its settings, as on every start but the first.
# Goal: start-up within 2 times the baseline's. Exits with 1 when the goal is missed.
#
#   bench/startup.sh [BUILD] [RUNS]     (default build/, 21 runs)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$top/build}
runs=${2:-21}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Runs a program (its command line) and prints "MICROSECONDS PEAK_KB". The clock is read just
# before the process is made, so that what the shell does around it is not counted.
measure() {
  python3 -c '
import subprocess, sys, time
started = time.time_ns()
out = subprocess.run(sys.argv[1:], stdout=subprocess.PIPE, text=True, check=True).stdout
_, idle, peak = next(l for l in out.splitlines() if l.startswith("idle ")).split()
print((int(idle) - started) // 1000, peak)' "$@"
}

"$build/bench/startup_program" "$work/device" >/dev/null # the first start writes the settings
for _ in $(seq "$runs"); do
  measure "$build/bench/startup_trivial" >>"$work/trivial"
  measure "$build/bench/startup_baseline" >>"$work/baseline"
  measure "$build/bench/startup_program" "$work/device" >>"$work/program"
done
median() { cut -d' ' -f"$2" "$1" | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
zero_us=$(median "$work/trivial" 1)
base_us=$(median "$work/baseline" 1) base_kb=$(median "$work/baseline" 2)
prog_us=$(median "$work/program" 1) prog_kb=$(median "$work/program" 2)
echo "medians of $runs starts each (process start to first wait for input)"
printf '%-9s %10s %12s\n' "" "start-up" "peak memory"
printf '%-9s %7s us\n' "any start" "$zero_us"
printf '%-9s %7s us %9s kB\n' baseline "$base_us" "$base_kb"
printf '%-9s %7s us %9s kB\n' program "$prog_us" "$prog_kb"
awk -v p="$prog_us" -v b="$base_us" -v z="$zero_us" 'BEGIN {
  r = b - z > 0 ? (p - z) / (b - z) : 0
  met = (r > 0 && r <= 2)
  printf "start-up, less any start: %.2f times the baseline (goal: at most 2) %s\n", r, met ? "met" : "MISSED"
  exit !met
}'

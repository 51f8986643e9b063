#!/usr/bin/env bash
# Start-up on the headless screen: from the making of the process to its first wait for input
# (the program's idle moment: frame shown, canvas made), for the whole program
# (bench/startup/program.cpp) against a program that only shows one filled frame on the same screen
# (bench/startup/baseline.cpp). The two take turns and each figure is the median of the runs. A
# small launcher (bench/startup/launch.cpp) starts each process and reads the clock just before
# making it, so that the time counted is the program's own start-up, not what a script takes to
# start a process. The program runs on a device root that already holds its settings, as on every
# start but the first.
# Each start reports three figures: its elapsed time, its peak memory, and the processor time the
# process spent (loading its libraries included). The goal compares the processor time, as every
# benchmark goal does: with every core busy, the elapsed time of a start that needs one time slice
# more than the other's turns on how long it waits behind the busy processes for that slice, not on
# its own cost. The elapsed time is shown beside it.
# Goal: start-up within 2 times the baseline's processor time. Exits with 1 when it is missed.
#
#   bench/startup.sh [BUILD] [RUNS]     (default build/, 21 runs)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
. "$top/bench/support/ratios.sh"
build=${1:-$top/build}
runs=${2:-21}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Runs a program (its command line) and prints "MICROSECONDS PEAK_KB PROCESSOR_MICROSECONDS".
measure() { "$build/bench/startup_launch" "$@"; }

"$build/bench/startup_program" "$work/device" >/dev/null # the first start writes the settings
for _ in $(seq "$runs"); do
  measure "$build/bench/startup_baseline" >>"$work/baseline"
  measure "$build/bench/startup_program" "$work/device" >>"$work/program"
done
base_us=$(median "$work/baseline" 1) base_kb=$(median "$work/baseline" 2) base_cpu=$(median "$work/baseline" 3)
prog_us=$(median "$work/program" 1) prog_kb=$(median "$work/program" 2) prog_cpu=$(median "$work/program" 3)
echo "medians of $runs starts each (process start to first wait for input)"
printf '%-9s %14s %10s %12s\n' "" "processor time" "elapsed" "peak memory"
printf '%-9s %11s us %7s us %9s kB\n' baseline "$base_cpu" "$base_us" "$base_kb"
printf '%-9s %11s us %7s us %9s kB\n' program "$prog_cpu" "$prog_us" "$prog_kb"
show_elapsed "$prog_us" "$base_us" "the baseline"
judge "start-up" "$prog_cpu" "$base_cpu" 2 "the baseline"

#!/usr/bin/env bash
# The close after No, on the headless screen: the whole program with a stroke on its canvas is
# closed with File > Exit and its question "Do You want to save\nyour drawing", shown on the screen,
# is answered No (bench/close/program.cpp "modified"), against the same program closed with nothing
# modified, which asks nothing ("unmodified"). A launcher (bench/close/launch.cpp) counts for each
# the processor time (user and system) from the moment Exit is posted to the end of the process,
# its exit handlers included. The two take turns and each figure is the median of the runs.
#
# The close after No does what the close with nothing modified does, and two things more, both
# needed: it keeps the sketch in the autosave file (tmpsave.jpg: the canvas turned into a 24-bit
# picture, the JPEG library loaded on this first use, the picture encoded at quality 100, and the
# file synced before the rename that puts it in place and its folder after it, so that the sketch
# the user was asked about is on the disk whatever the answer); and it shows the question, the
# first text of the run, laid out and drawn with a face loaded for it. Nothing is left to do once
# No is answered but what the close with nothing modified does. The syncs cost little processor
# time but wait as long as the disk takes: that wait is elapsed time, which moves with the load of
# the machine and its disk, so it is shown beside the goal and not judged.
# Measured: 3.2 to 3.6 times (about 18 to 21 ms against 5.7 ms of processor time).
# Goal: the close after No within 5 times the processor time of the close with nothing modified.
# Exits with 1 when it is missed.
#
#   bench/close_after_no.sh [BUILD] [RUNS]     (default build/, 21 runs)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
. "$top/bench/support/ratios.sh"
build=${1:-$top/build}
runs=${2:-21}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Runs the close of one kind and appends "PROCESSOR_MICROSECONDS ELAPSED_MICROSECONDS" to its file.
measure() { "$build/bench/close_launch" "$build/bench/close_program" "$work/device" "$1" >>"$work/$1"; }

# The first start writes the settings (its first-start box is answered), as on every later start
# they are there already.
"$build/bench/close_launch" "$build/bench/close_program" "$work/device" unmodified >/dev/null
for _ in $(seq "$runs"); do
  measure unmodified
  measure modified
done
base_cpu=$(median "$work/unmodified" 1) base_us=$(median "$work/unmodified" 2)
prog_cpu=$(median "$work/modified" 1) prog_us=$(median "$work/modified" 2)
echo "medians of $runs closes each (Exit posted to the end of the process)"
printf '%-22s %14s %10s\n' "" "processor time" "elapsed"
printf '%-22s %11s us %7s us\n' "nothing modified" "$base_cpu" "$base_us"
printf '%-22s %11s us %7s us\n' "after No" "$prog_cpu" "$prog_us"
show_elapsed "$prog_us" "$base_us" "the close with nothing modified"
judge "close after No" "$prog_cpu" "$base_cpu" 5 "the close with nothing modified"

#!/usr/bin/env bash
# Compares one benchmark program of two builds of the program (say, the commit before a change and
# the commit after it), for a change that must not make a path slower. Both builds should run the
# same benchmark source, so that only the program's code differs. The two take turns (A B A B ...)
# pinned to one core, so that a machine whose load changes during the run weighs on both alike, and
# for each benchmark the script prints the processor time per iteration of each build (median and
# range of its rounds), the change of the medians, and the median of the round-by-round ratios.
#
#   bench/compare_builds.sh BUILD_A BUILD_B PROGRAM [ROUNDS] [CORE] [BENCHMARK ARGUMENTS...]
#   (default 7 rounds on core 0), for instance:
#   bench/compare_builds.sh ../before/build build bench_gdi_blit 10 5 --benchmark_min_time=1
set -euo pipefail
if [ $# -lt 3 ]; then
  sed -n '/^#   bench/,/^set/p' "$0" | sed '$d'
  exit 2
fi
build_a=$1 build_b=$2 program=$3 rounds=${4:-7} core=${5:-0}
shift $(($# < 5 ? $# : 5))
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for round in $(seq "$rounds"); do
  for side in a b; do
    build=$build_a
    [ "$side" = b ] && build=$build_b
    # The verdict on the program's own goals does not matter here: only the figures are read.
    taskset -c "$core" "$build/bench/$program" --benchmark_out="$work/$side.$round.json" \
      --benchmark_out_format=json "$@" >"$work/$side.$round.log" 2>&1 || true
    [ -s "$work/$side.$round.json" ] || {
      cat "$work/$side.$round.log"
      echo "$build/bench/$program wrote no figures"
      exit 1
    }
  done
done

python3 - "$work" "$rounds" <<'PY'
import json, statistics, sys
work, rounds = sys.argv[1], int(sys.argv[2])
def times(side, round):
    runs = json.load(open(f"{work}/{side}.{round}.json"))["benchmarks"]
    return {r["name"]: (r["cpu_time"], r["time_unit"]) for r in runs if r.get("run_type") != "aggregate"}
a = [times("a", r) for r in range(1, rounds + 1)]
b = [times("b", r) for r in range(1, rounds + 1)]
print(f"processor time per iteration, {rounds} rounds each: median [range]")
print(f"{'benchmark':34} {'A':>28} {'B':>28} {'B/A':>7} {'paired':>7}")
for name in a[0]:
    unit = a[0][name][1]
    va = [t[name][0] for t in a if name in t]
    vb = [t[name][0] for t in b if name in t]
    ratios = [tb[name][0] / ta[name][0] for ta, tb in zip(a, b) if name in ta and name in tb]
    cell = lambda v: f"{statistics.median(v):.4g} [{min(v):.4g}..{max(v):.4g}] {unit}"
    change = statistics.median(vb) / statistics.median(va) - 1
    print(f"{name:34} {cell(va):>28} {cell(vb):>28} {change:+7.1%} {statistics.median(ratios):7.3f}")
PY

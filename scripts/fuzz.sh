#!/usr/bin/env bash
# Runs each libFuzzer target for the given seconds (default 20) on a copy of its starting corpus
# fuzz/corpus/<name>/.
#
#   scripts/fuzz.sh [SECONDS] [BUILD]
#
# BUILD is a build folder configured with clang and -DSCRIVELARK_FUZZ=ON (scripts/test.sh gives its
# sanitizer build); without it the targets are built in build-fuzz/.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-20}
build=${2:-}
if [ -z "$build" ]; then
  build="$top/build-fuzz"
  CC=clang CXX=clang++ cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DSCRIVELARK_FUZZ=ON -DSCRIVELARK_TESTS=OFF -DSCRIVELARK_BENCH=OFF >/dev/null
fi
cmake --build "$build" -j "$(nproc)"
shopt -s nullglob
# Runs one target on its corpus copy and prints the tail of its report.
fuzz_one() {
  local target=$1 name work extra=()
  name=$(basename "$target"); name=${name#fuzz_}
  work="$build/corpus/$name"
  mkdir -p "$work"
  [ -d "$top/fuzz/corpus/$name" ] && cp -r "$top/fuzz/corpus/$name/." "$work/"
  # Inputs may grow to the longest seed, or 4 KiB; the settings file and the registry file are
  # refused by their nesting only far beyond that, so their targets may grow their inputs to a few
  # hundred kilobytes.
  [ "$name" = settings_file ] && extra=(-max_len=300000)
  [ "$name" = registry_text ] && extra=(-max_len=600000)
  echo "-- fuzz_$name for ${seconds}s"
  "$target" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 -print_final_stats=1 "${extra[@]}" "$work" 2>&1 |
    tail -n 12
}
# As many targets run at once as there are cores, each for its full time; a target's report is
# printed whole once it ends, and the first target that fails fails the run after all have ended.
targets=("$build"/fuzz/fuzz_*)
[ ${#targets[@]} -gt 0 ] || exit 0
reports=$(mktemp -d)
trap 'rm -rf "$reports"' EXIT
failed=0
running=0
for target in "${targets[@]}"; do
  if [ "$running" -ge "$(nproc)" ]; then
    wait -n || failed=1
    running=$((running - 1))
  fi
  (
    status=0
    fuzz_one "$target" >"$reports/$(basename "$target")" 2>&1 || status=$?
    cat "$reports/$(basename "$target")"
    exit "$status"
  ) &
  running=$((running + 1))
done
while [ "$running" -gt 0 ]; do
  wait -n || failed=1
  running=$((running - 1))
done
exit "$failed"

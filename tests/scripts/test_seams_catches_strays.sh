#!/usr/bin/env bash
# test_seams.sh must catch a seam of platform/testing/ that shows up anywhere else in the layer or
# the program, for every name the folder's headers declare, without a list kept by hand. It runs
# here on a copy of the product's folders, first as they are (it must pass) and then with one seam
# defined or declared outside the folder (it must fail and name the file). The build folder
# argument is not used.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/seams.XXXXXX")
trap 'rm -rf "$work"' EXIT

mkdir -p "$work/tree/tests/scripts"
cp "$root/tests/scripts/test_seams.sh" "$work/tree/tests/scripts/"
(cd "$root" && cp -r platform app controls sending settings libmfcx lib resources cmake CMakeLists.txt "$work/tree/")

failures=0
if ! output=$("$work/tree/tests/scripts/test_seams.sh" unused 2>&1); then
  echo "FAIL: the check refuses the product's folders as they are:"
  sed 's/^/  /' <<<"$output"
  exit 1
fi

# One row a case: the file that gets the stray seam, and its line. Each of the first three names
# was once missing from a list kept by hand; the last rows are a declaration in a header and a
# call, the other two ways a seam leaks.
cases=(
  "platform/files/stray_seam.cpp|namespace platform { void AllowUnnamedTemporaries(bool) {} }"
  "platform/files/stray_seam.cpp|namespace platform { void SetTemporaryNamedHook(void (*)()) {} }"
  "platform/shell/stray_seam.cpp|namespace platform { void WaitForWaitedPrograms() {} }"
  "sending/StraySeam.h|void SetWriteBudget(long long bytes);"
  "app/StraySeam.cpp|void Reset() { SetModuleVersionBlock({}); }"
)
for row in "${cases[@]}"; do
  file=${row%%|*}
  line=${row#*|}
  echo "$line" >"$work/tree/$file"
  if output=$("$work/tree/tests/scripts/test_seams.sh" unused 2>&1); then
    echo "FAIL: a seam outside platform/testing/ was not caught: $file: $line"
    failures=$((failures + 1))
  elif ! grep -q "$file" <<<"$output"; then
    echo "FAIL: the check failed for $file without naming it:"
    sed 's/^/  /' <<<"$output"
    failures=$((failures + 1))
  fi
  rm "$work/tree/$file"
done

[ "$failures" -eq 0 ] || exit 1
echo "a seam outside platform/testing/ is caught, whatever its name"

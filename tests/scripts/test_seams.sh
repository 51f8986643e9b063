#!/usr/bin/env bash
# The seams only tests use live in platform/testing/ and nowhere else: no header of the layer or the
# program declares a seam for tests (a name ending in ForTests, ForTesting or TestOnly, or a name
# platform/testing/ declares), no source outside it defines one (code in namespace
# platform::testing, or a name platform/testing/ declares), and no code of the layer or the program
# includes platform/testing/ or links the library made of it. The folders are read as they stand in the checkout; the build folder argument
# is not used.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
cd "$root"
product=(platform app controls sending settings libmfcx lib resources)
failures=0
report() {
  echo "FAIL: $1"
  sed 's/^/  /'
  failures=$((failures + 1))
}

found=$(grep -rnIE --include='*.h' --include='*.hpp' -e '[A-Za-z0-9_](ForTests?|ForTesting|TestsOnly|TestOnly)\b' \
  "${product[@]}" | grep -v '^platform/testing/' || true)
[ -z "$found" ] || report "a header outside platform/testing/ declares a seam for tests: declare it there" <<<"$found"

# The names platform/testing/ declares, which no other file of the layer or the program may declare,
# define or call: every function its headers declare (the name before a declaration's first
# parenthesis), read afresh on each run so that a seam added there is checked from its first day.
seam_names=()
for header in platform/testing/*.h; do
  names=$(sed -nE 's/^[[:space:]]*[A-Za-z_][A-Za-z0-9_:<>,*& ]*[[:space:]*&]([A-Za-z_][A-Za-z0-9_]*)\(.*/\1/p' "$header")
  if [ -z "$names" ]; then
    echo "FAIL: no seam could be read from $header: the check would miss its names"
    exit 1
  fi
  read -r -d '' -a found_names <<<"$names" || true
  seam_names+=("${found_names[@]}")
done
found=$(grep -rnIw --include='*.h' --include='*.hpp' --include='*.cpp' "${seam_names[@]/#/-e}" "${product[@]}" |
  grep -v '^platform/testing/' || true)
[ -z "$found" ] || report "a file outside platform/testing/ names a seam that platform/testing/ declares" <<<"$found"

found=$(grep -rnIE --include='*.h' --include='*.hpp' --include='*.cpp' \
    -e '^[[:space:]]*namespace[[:space:]]+(platform::)?testing\b' -e 'platform::testing::[A-Za-z_]+[[:space:]]*\(' \
    "${product[@]}" | grep -v '^platform/testing/' || true)
[ -z "$found" ] || report "a file outside platform/testing/ defines code of platform::testing: move it there" <<<"$found"

found=$(grep -rnIE -e '#[[:space:]]*include[[:space:]]*[<"]platform/testing/' "${product[@]}" |
  grep -v '^platform/testing/' || true)
[ -z "$found" ] || report "code of the layer or the program includes platform/testing/" <<<"$found"

found=$(grep -rnIw --include=CMakeLists.txt --include='*.cmake' -e platform_testing "${product[@]}" cmake CMakeLists.txt |
  grep -v '^platform/CMakeLists.txt:' || true)
[ -z "$found" ] || report "a library of the layer or the program links platform_testing" <<<"$found"

[ "$failures" -eq 0 ] || exit 1
echo "no test seams outside platform/testing/"

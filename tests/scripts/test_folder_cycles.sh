#!/usr/bin/env bash
# Includes go down between folders: no folder of the layer or the program includes, even through
# others, a folder that includes it back. Each service folder of platform/ counts as a folder of its
# own and platform/ itself stands for its public headers; a program folder (app/, controls/...) is
# one folder with everything below it. Also: a program folder includes no header from inside the
# layer's service folders, only its public headers. The build folder argument is not used.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
cd "$root"
product=(platform app controls sending settings libmfcx lib)

# One line an include between two folders: FROM_FOLDER TO_FOLDER FROM_FILE INCLUDED_FILE.
edges=$(grep -rnIE --include='*.h' --include='*.hpp' --include='*.cpp' \
    -e '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "${product[@]}" |
  awk '
    function folder_of(path,   n, part) {
      n = split(path, part, "/")
      if (part[1] == "platform" && n > 2) return part[1] "/" part[2]
      return n > 1 ? part[1] : "."
    }
    {
      file = $0; sub(/:.*/, "", file)
      included = $0; sub(/^[^"]*"/, "", included); sub(/".*/, "", included)
      from = folder_of(file); to = folder_of(included)
      if (from != to) print from, to, file, included
    }')

failures=0
# tsort names the folders of each loop it meets on standard error.
if ! loop=$(awk '{ print $1, $2 }' <<<"$edges" | sort -u | tsort 2>&1 >/dev/null); then
  echo "FAIL: folders include each other, through these includes:"
  awk 'NR == FNR { if ($0 !~ /loop/) { sub(/^tsort: */, ""); in_loop[$0] = 1 }; next }
       ($1 in in_loop) && ($2 in in_loop) { print "  " $3 " -> " $4 }' <(echo "$loop") <(echo "$edges")
  failures=$((failures + 1))
fi

inside=$(awk '$1 !~ /^platform/ && $2 ~ /^platform\// { print "  " $3 " -> " $4 }' <<<"$edges")
if [ -n "$inside" ]; then
  echo "FAIL: a program folder includes a header from inside the layer's service folders:"
  echo "$inside"
  failures=$((failures + 1))
fi

[ "$failures" -eq 0 ] || exit 1
echo "includes between folders go one way"

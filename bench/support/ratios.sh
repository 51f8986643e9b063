# Sourced by the whole-program benchmark scripts: the median of a column of their measurements, and
# a ratio of processor times judged against its goal, with the ratio of elapsed times shown beside
# it (elapsed time moves with the machine's load, so it decides nothing).

# median FILE COLUMN: the median of that space-separated column.
median() { cut -d' ' -f"$2" "$1" | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# show_elapsed PROGRAM BASE WHAT: prints the elapsed ratio against WHAT.
show_elapsed() {
  awk -v p="$1" -v b="$2" -v what="$3" 'BEGIN {
    if (b > 0) printf "elapsed: %.2f times %s (shown only)\n", p / b, what
  }'
}

# judge NAME PROGRAM BASE GOAL WHAT: prints the processor-time ratio and its verdict; fails when
# the goal is missed.
judge() {
  awk -v name="$1" -v p="$2" -v b="$3" -v goal="$4" -v what="$5" 'BEGIN {
    r = b > 0 ? p / b : 0
    met = (r > 0 && r <= goal)
    printf "%s: %.2f times %s (goal: at most %s) %s\n", name, r, what, goal, met ? "met" : "MISSED"
    exit !met
  }'
}

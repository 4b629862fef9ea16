#!/bin/sh
# Prints one table of every figure the benchmark binaries held against a goal: the RATIO and
# FIGURE lines (see bench/common/Goals.h) of the output files given, each beside its goal, with
# MISS marking those that miss. Exits 0 either way: a miss is a figure to read, not a failure.
set -eu
if [ "$#" -eq 0 ]; then
    echo "usage: scripts/bench-table.sh OUTPUT..." >&2
    exit 2
fi
cat "$@" | awk '
$1 == "RATIO" || $1 == "FIGURE" {
    name = $2; value = $3 + 0; goal = $4
    if (goal == "-") {
        rows[++n] = sprintf("%-44s %12.3f   %-10s %s", name, value, goal, "(no goal)")
        next
    }
    op = substr(goal, 1, 2); target = substr(goal, 3) + 0
    met = (op == "<=") ? (value <= target) : (value >= target)
    rows[++n] = sprintf("%-44s %12.3f   %-10s %s", name, value, goal, met ? "met" : "MISS")
    if (!met) { misses++ }
}
END {
    printf "\n%-44s %12s   %-10s %s\n", "figure", "value", "goal", "status"
    for (i = 1; i <= n; i++) { print rows[i] }
    printf "%d figures, %d miss their goal\n", n, misses + 0
}'

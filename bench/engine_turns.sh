#!/usr/bin/env bash
# Two builds of the engine benchmark (before and after a change) run in turns, so that both see the
# same machine: each turn runs each once on the sweep over all 324 pairs and on the slowest kind of
# pair, and the medians of the turns come last.
# bench/engine_turns.sh BEFORE AFTER [TURNS]   (BEFORE, AFTER: voltaris-bench-engine executables)
set -euo pipefail
before="$1" after="$2" turns="${3:-7}"
filter='^(all_324_pairs|pair/dbm50->khz75|pair/dbu->w8)$'
declare -A results
run() {
    "$1" --benchmark_filter="$filter" --benchmark_min_time=0.3 2>/dev/null |
        awk '/^All 324 pairs/ {all=$4} /^pair\/dbm50->khz75/ {slow=$2} /^pair\/dbu->w8/ {w=$2}
             END {print all, slow, w}'
}
median() { sort -n | awk '{v[NR]=$1} END {print (NR%2 ? v[(NR+1)/2] : (v[NR/2]+v[NR/2+1])/2)}'; }
printf '%-6s %-7s %18s %18s %14s\n' turn build 'all pairs ns/conv' 'dbm50->khz75 ns' 'dbu->w8 ns'
for turn in $(seq "$turns"); do
    for which in before after; do
        exe="$before"
        [ "$which" = after ] && exe="$after"
        read -r all slow w < <(run "$exe")
        printf '%-6s %-7s %18s %18s %14s\n' "$turn" "$which" "$all" "$slow" "$w"
        results[$which.all]+="$all "
        results[$which.slow]+="$slow "
        results[$which.w]+="$w "
    done
done
for which in before after; do
    printf 'median %-7s %18s %18s %14s\n' "$which" \
        "$(tr ' ' '\n' <<<"${results[$which.all]}" | grep . | median)" \
        "$(tr ' ' '\n' <<<"${results[$which.slow]}" | grep . | median)" \
        "$(tr ' ' '\n' <<<"${results[$which.w]}" | grep . | median)"
done

#!/usr/bin/env bash
# Times one voltaris-cli invocation against the same dBu conversion by GNU units, as whole
# processes side by side in one hyperfine run. Goal: voltaris-cli takes at most a third of the
# time of units. Installs units and hyperfine when missing; builds voltaris-cli when missing.
# Exits 1 when the goal is missed.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
# shellcheck source=../tools/setup.sh
source "$root/tools/setup.sh"
voltaris_install_packages units hyperfine

cli="$root/build/bin/voltaris-cli"
if [ ! -x "$cli" ]; then
    voltaris_install_packages "${VOLTARIS_PACKAGES[@]}"
    if [ ! -f "$root/build/CMakeCache.txt" ]; then
        cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
    fi
    cmake --build "$root/build" -j 2 --target voltaris-cli
fi

# Both must compute the same level before their times mean anything.
echo "voltaris-cli 1 vrms dbu : $("$cli" 1 vrms dbu)"
echo "units -t '1 V' dBu      : $(units -t '1 V' dBu)"

out="$root/build/bench"
mkdir -p "$out"
hyperfine --shell=none --warmup 20 --runs "${RUNS:-500}" \
    --export-json "$out/cli_vs_units.json" --export-markdown "$out/cli_vs_units.md" \
    "$cli 1 vrms dbu" "units -t '1 V' dBu"

# Mean, median and fastest run of each command, in seconds, in the order given above. The goal is
# judged on the medians, which the other work on a shared machine disturbs least.
stat() { grep -o "\"$1\": *[0-9.eE+-]*" "$out/cli_vs_units.json" | sed 's/.*: *//'; }
mapfile -t means < <(stat mean)
mapfile -t medians < <(stat median)
mapfile -t mins < <(stat min)
awk -v cmean="${means[0]}" -v umean="${means[1]}" -v cmed="${medians[0]}" \
    -v umed="${medians[1]}" -v cmin="${mins[0]}" -v umin="${mins[1]}" 'BEGIN {
    print "                  moyenne      médiane      minimum"
    printf "voltaris-cli %9.2f ms %9.2f ms %9.2f ms\n", cmean * 1000, cmed * 1000, cmin * 1000
    printf "units        %9.2f ms %9.2f ms %9.2f ms\n", umean * 1000, umed * 1000, umin * 1000
    printf "rapport      %12.2f %12.2f %12.2f   (objectif : médiane <= 0.33)\n",
        cmean / umean, cmed / umed, cmin / umin
    exit cmed / umed <= 1 / 3 ? 0 : 1
}'

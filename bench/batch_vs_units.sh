#!/usr/bin/env bash
# Converts the same 100,000 random dBu levels into RMS volts with `voltaris-cli --batch` and with
# GNU units (a have/want pair per level on its standard input), in one run, and prints the ratio
# of their throughputs; goal: voltaris-cli at least 100 times faster. In the same run, the level
# calculator's pair `dbm@75 vrms` (the same levels as dBm in 75 ohms) beside units' equivalent
# formula; goal: at least half the lines per second of `--batch dbu vrms`. Checks on the way that
# the batch writes the same bytes as the single conversion and the same volts as units, and
# measures the batch's peak memory for 10 and for 10 million lines. Exits 1 when a goal is missed.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
# shellcheck source=../tools/setup.sh
source "$root/tools/setup.sh"
voltaris_install_packages units hyperfine time

cli="$root/build/bin/voltaris-cli"
if [ ! -x "$cli" ]; then
    voltaris_install_packages "${VOLTARIS_PACKAGES[@]}"
    if [ ! -f "$root/build/CMakeCache.txt" ]; then
        cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
    fi
    cmake --build "$root/build" -j 2 --target voltaris-cli
fi

out="$root/build/bench/batch"
mkdir -p "$out"
lines="${LINES_COUNT:-100000}"
# Levels from -60 to +40 dBu with one to six decimals, the same every run.
levels() {
    awk -v n="$1" 'BEGIN { srand(20261216); for (i = 0; i < n; i++) {
        printf "%.*f\n", 1 + int(rand() * 6), rand() * 100 - 60 } }'
}
levels "$lines" >"$out/levels.txt"
awk '{ print "dBu(" $0 ")"; print "V" }' "$out/levels.txt" >"$out/units-pairs.txt"
# units has no dBm in 75 ohms: the formula, typed as a user would.
awk '{ print "sqrt(75 ohm * mW * 10^((" $0 ")/10))"; print "V" }' "$out/levels.txt" \
    >"$out/units-calc-pairs.txt"

# The same bytes as one voltaris-cli run per level, on the first thousand levels.
"$cli" --batch dbu vrms "$out/levels.txt" >"$out/batch.txt"
head -n 1000 "$out/levels.txt" | while read -r level; do "$cli" -- "$level" dbu vrms; done \
    >"$out/single.txt"
if ! head -n 1000 "$out/batch.txt" | cmp -s - "$out/single.txt"; then
    echo "la conversion par lot diffère de la conversion unique" >&2
    exit 1
fi
# The same volts as units, within its eight significant digits.
units -t <"$out/units-pairs.txt" >"$out/units.txt"
paste "$out/batch.txt" "$out/units.txt" | awk '{
    d = ($1 - $2) / $2; if (d < 0) d = -d; if (d > worst) worst = d }
    END { printf "écart relatif le plus grand avec units : %.2g\n", worst
          exit worst > 1e-7 }'
"$cli" --batch dbm@75 vrms "$out/levels.txt" >"$out/batch-calc.txt"
units -t <"$out/units-calc-pairs.txt" >"$out/units-calc.txt"
paste "$out/batch-calc.txt" "$out/units-calc.txt" | awk '{
    d = ($1 - $2) / $2; if (d < 0) d = -d; if (d > worst) worst = d }
    END { printf "écart relatif le plus grand avec units (dbm@75 vers vrms) : %.2g\n", worst
          exit worst > 1e-7 }'

# voltaris-cli reads its file itself; units gets its pairs on standard input through sh, whose
# start-up is lost in units' time. hyperfine drops both outputs.
hyperfine --shell=none --warmup 1 --runs "${RUNS:-5}" --export-json "$out/batch_vs_units.json" \
    "$cli --batch dbu vrms $out/levels.txt" \
    "sh -c 'units -t < $out/units-pairs.txt'" \
    "$cli --batch dbm@75 vrms $out/levels.txt" \
    "sh -c 'units -t < $out/units-calc-pairs.txt'"

# Peak resident memory for a short and for a very long input, through a pipe.
peak() { levels "$1" | command time -f %M "$cli" --batch dbu vrms 2>&1 >/dev/null | tail -n 1; }
peak10="$(peak 10)"
peak10m="$(peak 10000000)"

stat() { grep -o "\"$1\": *[0-9.eE+-]*" "$out/batch_vs_units.json" | sed 's/.*: *//'; }
mapfile -t medians < <(stat median)
mapfile -t users < <(stat user)
mapfile -t systems < <(stat system)
awk -v n="$lines" -v cmed="${medians[0]}" -v umed="${medians[1]}" \
    -v cuser="${users[0]}" -v csys="${systems[0]}" -v uuser="${users[1]}" -v usys="${systems[1]}" \
    -v kmed="${medians[2]}" -v kuser="${users[2]}" -v ksys="${systems[2]}" \
    -v vmed="${medians[3]}" -v vuser="${users[3]}" -v vsys="${systems[3]}" \
    -v p10="$peak10" -v p10m="$peak10m" 'BEGIN {
    ccpu = cuser + csys; ucpu = uuser + usys; kcpu = kuser + ksys; vcpu = vuser + vsys
    printf "%d niveaux, dbu vers vrms     durée médiane   lignes/s (durée)   lignes/s (processeur)\n", n
    printf "voltaris-cli --batch         %10.1f ms %16.0f %20.0f\n", cmed * 1000, n / cmed, n / ccpu
    printf "units                        %10.1f ms %16.0f %20.0f\n", umed * 1000, n / umed, n / ucpu
    printf "rapport                      %29.1f %20.1f   (objectif : 100)\n", umed / cmed, ucpu / ccpu
    printf "calculateur, dbm@75 vers vrms\n"
    printf "voltaris-cli --batch         %10.1f ms %16.0f %20.0f\n", kmed * 1000, n / kmed, n / kcpu
    printf "units (formule)              %10.1f ms %16.0f %20.0f\n", vmed * 1000, n / vmed, n / vcpu
    printf "part de dbu vers vrms        %29.2f %20.2f   (objectif : 0.5)\n", cmed / kmed, ccpu / kcpu
    printf "rapport à units              %29.1f %20.1f\n", vmed / kmed, vcpu / kcpu
    printf "mémoire maximale : %d Kio pour 10 lignes, %d Kio pour 10 millions\n", p10, p10m
    exit (umed / cmed >= 100 && cmed / kmed >= 0.5) ? 0 : 1
}'

#!/usr/bin/env bash
# `voltaris-cli --batch vrms dbu` on inputs without a line break (what /dev/zero gives), of 4 MiB
# to 1 GiB: prints the peak memory of each run, which stays the same whatever the length (a line
# is kept up to 1 MiB, the rest skipped), with the exit code (5: a malformed line) and the
# message. A measurement, not a test: nothing here fails on a figure.
# bench/batch_zero_memory.sh [VOLTARIS-CLI]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cli="${1:-$root/build/bin/voltaris-cli}"
# shellcheck source=../tools/setup.sh
source "$root/tools/setup.sh"
voltaris_install_packages time
printf '%10s  %14s  %4s  %s\n' input 'peak memory' exit message
for mib in 4 64 1024; do
    stats="$(mktemp)"
    set +e
    head -c "$((mib * 1024 * 1024))" /dev/zero |
        /usr/bin/time -f '%M' -o "$stats" "$cli" --batch vrms dbu >/dev/null 2>"$stats.err"
    code="${PIPESTATUS[1]}"
    set -e
    printf '%7s MiB  %10s KiB  %4s  %s\n' "$mib" "$(tail -n 1 "$stats")" "$code" \
        "$(head -n 1 "$stats.err" | sed 's/?\{10,\}/?…?/')"
    rm -f "$stats" "$stats.err"
done

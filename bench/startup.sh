#!/usr/bin/env bash
# Start-up time (process start to window mapped) and peak memory of voltaris beside the floor, an
# empty Qt Widgets window, in one run on a private virtual display. Goal: at most 1.3 times the
# floor for both. Usage: bench/startup.sh [RUNS] (build first: cmake --build build).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bin="$root/build/bin"
runs="${1:-20}"
for program in startwatch voltaris voltaris_floor; do
    if [ ! -x "$bin/$program" ]; then
        echo "missing $bin/$program: build it first (cmake --build build)" >&2
        exit 1
    fi
done
# A fresh working folder, so that nothing left by an earlier run is read.
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cp "$bin/voltaris" "$bin/voltaris_floor" "$work/"
cd "$work"
exec xvfb-run -a -s "-screen 0 1024x768x24" \
    "$bin/startwatch" "$runs" 300 "$work/voltaris" "$work/voltaris_floor"

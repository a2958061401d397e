#!/usr/bin/env bash
# Start-up time (process start to window mapped) and peak memory of voltaris beside the floor, an
# empty Qt Widgets window, in one run on a private virtual display. Goal: at most 1.3 times the
# floor for both. A third program, the empty window with one line of text, shows what starting the
# font system costs by itself. Usage: bench/startup.sh [RUNS] (build first: cmake --build build;
# needs xvfb-run and the xcb headers, Debian packages xvfb and libxcb1-dev).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bin="$root/build/bin"
runs="${1:-20}"
for program in startwatch voltaris voltaris_floor voltaris_floor_text; do
    if [ ! -x "$bin/$program" ]; then
        echo "missing $bin/$program: build it first (cmake --build build)" >&2
        exit 1
    fi
done
# A fresh working folder, so that nothing left by an earlier run is read.
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cp "$bin/voltaris" "$bin/voltaris_floor" "$bin/voltaris_floor_text" "$work/"
cd "$work"
exec xvfb-run -a -s "-screen 0 1024x768x24" \
    "$bin/startwatch" "$runs" 300 "$work/voltaris" "$work/voltaris_floor" "$work/voltaris_floor_text"

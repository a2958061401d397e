#!/usr/bin/env bash
# Start-up time and peak memory of voltaris beside the floor, an empty Qt Widgets window, in one run
# on a private virtual display: from process start to the window mapped, and to the window drawn
# whole (what a user first sees). Goal: at most 1.3 times the floor for both time and memory. A
# third program, the empty window with one line of text, shows what starting the font system costs
# by itself. Comparable calculators (SpeedCrunch, galculator, qalculate-gtk) are timed in the same
# turns when they are installed; each is optional (nothing here installs them, and not every Debian
# release ships all three): an absent one is named and skipped.
# BASELINE=path/to/another/voltaris times a second build beside this one (before and after a
# change, in one run). Usage: bench/startup.sh [RUNS]. Installs xvfb and the xcb headers when
# missing, and brings the four programs up to date first.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
# shellcheck source=../tools/setup.sh
source "$root/tools/setup.sh"
voltaris_install_packages xvfb libxcb1-dev libxcb-damage0-dev

bin="$root/build/bin"
runs="${1:-20}"
programs=(startwatch voltaris voltaris_floor voltaris_floor_text)
voltaris_install_packages "${VOLTARIS_PACKAGES[@]}"
if [ ! -f "$root/build/CMakeCache.txt" ]; then
    cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
# A build configured before the xcb headers were there has no startwatch: configured again.
if ! cmake --build "$root/build" -j 2 --target "${programs[@]}" >/dev/null 2>&1; then
    cmake -S "$root" -B "$root/build" >/dev/null
    cmake --build "$root/build" -j 2 --target "${programs[@]}"
fi
# A fresh working folder, so that nothing left by an earlier run is read.
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cp "$bin/voltaris" "$bin/voltaris_floor" "$bin/voltaris_floor_text" "$work/"
timed=("$work/voltaris" "$work/voltaris_floor" "$work/voltaris_floor_text")
if [ -n "${BASELINE:-}" ]; then
    cp "$BASELINE" "$work/voltaris_before"
    timed+=("$work/voltaris_before")
fi
for peer in speedcrunch galculator qalculate-gtk; do
    if command -v "$peer" >/dev/null; then
        timed+=("$(command -v "$peer")")
    else
        echo "$peer absent : non mesuré" >&2
    fi
done
# The peers keep their settings under the home folder: a fresh one, so that every run is a first
# run for none of them after the first turn, as for voltaris and its preferences file.
mkdir "$work/home"
cd "$work"
HOME="$work/home" exec xvfb-run -a -s "-screen 0 1024x768x24" \
    "$bin/startwatch" "$runs" 300 "${timed[@]}"

#!/usr/bin/env bash
# Instructions that voltaris runs to start, beside the floor with one line of text, counted by
# valgrind's callgrind (repeatable to about 0.1 %, where times are not): each program is started on
# the same private virtual display, left to settle, and ended by SIGTERM. Goal: at most 1.6 times
# the floor. Usage: bench/startup_instructions.sh [VOLTARIS [SETTLE_SECONDS]]; installs valgrind
# and xvfb when missing.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
# shellcheck source=../tools/setup.sh
source "$root/tools/setup.sh"
voltaris_install_packages valgrind xvfb

program="$(realpath "${1:-$root/build/bin/voltaris}")"
settle="${2:-12}"
floor="$root/build/bin/voltaris_floor_text"
work="$(mktemp -d)"
display=":$((200 + RANDOM % 100))"
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null || true; rm -rf "$work"' EXIT
sleep 1

# Prints the instructions of one run of $1, started from a folder of its own.
count() {
    local name="$1" exe="$2"
    mkdir -p "$work/$name"
    cp "$exe" "$work/$name/"
    cp "$root/resources/A_Lire.txt" "$work/$name/"
    (cd "$work/$name" && DISPLAY="$display" HOME="$work/$name" XDG_CONFIG_HOME="$work/$name/config" \
        valgrind --tool=callgrind --callgrind-out-file="$work/$name.out" \
        "./$(basename "$exe")" >/dev/null 2>&1) &
    local runner=$!
    sleep "$settle"
    # valgrind runs as the child of the subshell and hands the signal on; its report is written
    # as the program ends.
    pkill -TERM -P "$runner" 2>/dev/null || true
    wait "$runner" 2>/dev/null || true
    callgrind_annotate "$work/$name.out" 2>/dev/null | awk '/PROGRAM TOTALS/ {gsub(",", "", $1); print $1}'
}

voltaris_count="$(count voltaris "$program")"
floor_count="$(count floor "$floor")"
awk -v v="$voltaris_count" -v f="$floor_count" 'BEGIN {
    printf "voltaris        %8.1f M instructions\n", v / 1e6
    printf "floor with text %8.1f M instructions\n", f / 1e6
    printf "ratio           %8.3f (goal: at most 1.600)\n", v / f
}'

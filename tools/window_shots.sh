#!/usr/bin/env bash
# Screenshots of the main window in a set of states, to compare two builds pixel by pixel:
# tools/window_shots.sh VOLTARIS OUTDIR [SCALE]. Each state is a preferences file (left value,
# units, decimals) and the keys pressed once the window is up; the program runs from a folder of
# its own on a private virtual display, is shot with `import -window root` and ended by SIGTERM.
# Compare two runs with: compare -metric AE before/x.png after/x.png null:
set -euo pipefail
bin="$(realpath "$1")"
out="$(realpath -m "$2")"
scale="${3:-1}"
root="$(cd "$(dirname "$0")/.." && pwd)"
mkdir -p "$out"

# name | Value1 | Value1Index | Value2Index | Value1precision | Value2precision | keys, where
# click:X,Y clicks at that point of a 1024x768 screen (scaled with the screen). With no window
# manager the window is not active until it is clicked, so no field shows the focus before.
states=(
    "start|1|0|5|4|4|"
    "vpp|1|0|1|4|4|"
    "dbm-error|0|0|3|4|4|"
    "no-chain|1|13|0|4|4|"
    "decimals10|1|0|1|10|10|"
    "decimals0|0.5|0|1|0|0|"
    "large-fits|123456|0|1|4|4|"
    "left-focused|1|0|1|4|4|click:350,264"
    "right-focused|1|0|1|4|4|click:350,264 Tab"
    "lists-focused|1|0|1|4|4|click:350,264 Tab Tab"
    "typed|1|0|1|4|4|click:350,264 End BackSpace 7"
    "cut-vpp|1000|0|1|10|10|"
    "cut-vpp-focused|1000|0|1|10|10|click:350,264 Tab"
    "cut-general|0.99999994287706|1|0|0|0|"
    "cut-left|100000000|0|0|10|10|"
    "widest|-353553390593273|0|1|10|10|"
    "typed-wide|1|0|1|10|10|click:350,264 ctrl+a 1 0 0 0"
    "menu-aide|1|0|5|4|4|click:305,170"
    "menu-fichier|1|0|5|4|4|click:262,170"
    "about|1|0|5|4|4|click:305,170 click:350,247"
)

display=":$((90 + RANDOM % 100))"
size=$((1024 * scale))x$((768 * scale))x24
Xvfb "$display" -screen 0 "$size" -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null || true' EXIT
sleep 1

for state in "${states[@]}"; do
    IFS='|' read -r name value index1 index2 precision1 precision2 keys <<<"$state"
    # ONLY=name shoots that state alone.
    if [ -n "${ONLY:-}" ] && [ "$ONLY" != "$name" ]; then
        continue
    fi
    work="$(mktemp -d)"
    cp "$bin" "$work/voltaris"
    cp "$root/resources/A_Lire.txt" "$work/"
    printf '[UserPrefs]\r\nWriteTest=1\r\nValue1precision=%s\r\nValue2precision=%s\r\nValue1Index=%s\r\nValue2Index=%s\r\nValue1=%s\r\n' \
        "$precision1" "$precision2" "$index1" "$index2" "$value" >"$work/voltaris.ini"
    LANG=C.UTF-8 LC_ALL=C.UTF-8 DISPLAY="$display" QT_SCALE_FACTOR="$scale" \
        HOME="$work" XDG_CONFIG_HOME="$work/config" "$work/voltaris" &
    program=$!
    sleep 1.5
    for key in $keys; do
        if [[ "$key" == click:* ]]; then
            IFS=',' read -r x y <<<"${key#click:}"
            DISPLAY="$display" xdotool mousemove $((x * scale)) $((y * scale)) click 1
        else
            DISPLAY="$display" xdotool key "$key"
        fi
        sleep 0.3
    done
    sleep 0.5
    DISPLAY="$display" import -window root "$out/$name.png"
    kill -TERM "$program"
    wait "$program" || true
    rm -rf "$work"
done

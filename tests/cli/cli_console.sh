#!/usr/bin/env bash
# voltaris-cli on a console: run through the emulator (Wine) on a pseudo-terminal, which Wine
# makes a Windows console, its accented text must show as itself, also where a character is cut
# by the end of the tool's output buffer (no U+FFFD, no text read in another code page).
# cli_console.sh COMMAND...   (the emulator and its arguments, then voltaris-cli.exe)
set -euo pipefail
folder="$(mktemp -d)"
trap 'rm -rf "$folder"' EXIT
# Some 80 KiB of output with two- and three-byte characters: several buffers' worth.
line='é€;1'
for _ in $(seq 3000); do printf '%s\n' "$line"; done >"$folder/accents.csv"
printf -v command '%q ' "$@" --batch --append --column 2 vrms dbu accents.csv
(cd "$folder" && script -qec "$command" /dev/null </dev/null >"$folder/console.out")
expected="$line;2.21848749616356"
# The console's own control sequences (cursor shown, hidden) and line ends aside.
shown="$(sed 's/\x1b\[[?0-9;]*[A-Za-z]//g' "$folder/console.out" | tr -d '\r' |
    grep -cxF "$expected" || true)"
if [ "$shown" != 3000 ]; then
    echo "$shown of 3000 lines shown as \"$expected\"; first lines:" >&2
    head -c 400 "$folder/console.out" | od -c | head -20 >&2
    exit 1
fi
if grep -q $'\xEF\xBF\xBD' "$folder/console.out"; then
    echo "a character shown as U+FFFD" >&2
    exit 1
fi

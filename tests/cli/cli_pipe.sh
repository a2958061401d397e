#!/usr/bin/env bash
# voltaris-cli whose reader goes away: an endless batch into `head -n 1` must stop, exit 1 and say
# why, rather than be killed by SIGPIPE or run on. Usage: cli_pipe.sh <voltaris-cli>
set -u
cli="$1"
err="$(mktemp)"
trap 'rm -f "$err"' EXIT
yes 1 | "$cli" --batch vrms dbu 2>"$err" | head -n 1 >/dev/null
code="${PIPESTATUS[1]}"
message="$(cat "$err")"
expected="voltaris-cli : écriture impossible sur la sortie standard"
if [ "$code" != 1 ] || [ "$message" != "$expected" ]; then
    echo "exit $code, expected 1; messages: $message" >&2
    exit 1
fi

#!/usr/bin/env bash
# Checks that every source folder includes only its own headers and those of the layers below it
# (docs/architecture.md), and that the engine and the core include no Qt header. Run by CTest with
# the source root as its argument; prints each include out of place and fails on the first folder
# that has one.
set -euo pipefail
root="${1:-$(cd "$(dirname "$0")/.." && pwd)}"

# Folder, then the include prefixes it may use (a folder's own included).
rules=(
    "src/engine|engine/"
    "src/core|engine/ core/"
    "src/platform/prefsfile|engine/ platform/prefsfile/"
    "src/platform/system|engine/ core/ platform/system/"
    "src/platform/controls|engine/ core/ platform/system/ platform/controls/"
    "src/gui|engine/ core/ platform/prefsfile/ platform/system/ platform/controls/ gui/"
    "cli|engine/ core/"
)

status=0
for rule in "${rules[@]}"; do
    folder="${rule%%|*}"
    read -r -a allowed <<<"${rule#*|}"
    while IFS= read -r line; do
        file="${line%%:*}"
        header="$(sed -E 's/^[^:]*:[0-9]+:#include "([^"]+)".*/\1/' <<<"$line")"
        # A header of the same folder, named without a folder, and the generated version header.
        case "$header" in
        */*) ;;
        *) continue ;;
        esac
        ok=0
        for prefix in "${allowed[@]}"; do
            [[ "$header" == "$prefix"* ]] && ok=1
        done
        if [ "$ok" -eq 0 ]; then
            echo "${file#"$root"/} : « $header » vient d'une couche au-dessus de $folder" >&2
            status=1
        fi
    done < <(grep -rnE '^#include "' "$root/$folder" --include='*.h' --include='*.cpp' || true)
done

# The engine and the core are Qt-free: the tool, the tests and the benchmarks link them alone.
if grep -rnE '^#include <Q' "$root/src/engine" "$root/src/core"; then
    echo "un en-tête de Qt dans le moteur ou le cœur" >&2
    status=1
fi
exit "$status"

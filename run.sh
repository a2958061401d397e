#!/usr/bin/env bash
# Installs what is missing, builds in build/, and starts the program.
set -euo pipefail
root="$(cd "$(dirname "$0")" && pwd)"
# shellcheck source=tools/setup.sh
source "$root/tools/setup.sh"
voltaris_install_packages "${VOLTARIS_PACKAGES[@]}"
voltaris_build "$root"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    cat >&2 <<'MSG'
Voltaris is a window program and there is no display to show it on (neither DISPLAY nor
WAYLAND_DISPLAY is set). Start it from a desktop session, or set DISPLAY to a running X server
(for example DISPLAY=:0 ./run.sh), or run it on a virtual one: xvfb-run -a ./run.sh
The conversions are also available without a display: build/bin/voltaris-cli
MSG
    exit 1
fi
exec "$root/build/bin/voltaris" "$@"

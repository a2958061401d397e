#!/usr/bin/env bash
# Installs what the program needs, builds the program and voltaris-cli alone in build/, and
# starts the program.
set -euo pipefail
root="$(cd "$(dirname "$0")" && pwd)"
# shellcheck source=tools/setup.sh
source "$root/tools/setup.sh"
voltaris_install_packages "${VOLTARIS_PACKAGES[@]}"
if [ -f "$root/build/CMakeCache.txt" ]; then
    # A folder that test.sh configured keeps its tests: only the program is built below.
    voltaris_configure "$root" "$root/build" VOLTARIS_BUILD_GUI=ON
else
    voltaris_configure "$root" "$root/build" VOLTARIS_BUILD_GUI=ON BUILD_TESTING=OFF \
        VOLTARIS_BUILD_BENCHMARKS=OFF
fi
cmake --build "$root/build" -j "$(nproc)" --target voltaris voltaris-cli
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    cat >&2 <<'MSG'
Voltaris est un programme à fenêtre, et aucun affichage n'est disponible (ni DISPLAY ni
WAYLAND_DISPLAY n'est défini). Lancez-le depuis une session graphique, ou indiquez un serveur X
en marche (par exemple DISPLAY=:0 ./run.sh), ou utilisez un affichage virtuel : xvfb-run -a ./run.sh
Les conversions sont aussi disponibles sans affichage : build/bin/voltaris-cli
MSG
    exit 1
fi
exec "$root/build/bin/voltaris" "$@"

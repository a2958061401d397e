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
Voltaris est un programme à fenêtre, et aucun affichage n'est disponible (ni DISPLAY ni
WAYLAND_DISPLAY n'est défini). Lancez-le depuis une session graphique, ou indiquez un serveur X
en marche (par exemple DISPLAY=:0 ./run.sh), ou utilisez un affichage virtuel : xvfb-run -a ./run.sh
Les conversions sont aussi disponibles sans affichage : build/bin/voltaris-cli
MSG
    exit 1
fi
exec "$root/build/bin/voltaris" "$@"

#!/usr/bin/env bash
# Installs what is missing, builds in build/, and starts the program.
set -euo pipefail
root="$(cd "$(dirname "$0")" && pwd)"
# shellcheck source=tools/setup.sh
source "$root/tools/setup.sh"
voltaris_install_packages "${VOLTARIS_PACKAGES[@]}"
voltaris_build "$root"
"$root/build/bin/voltaris-cli" 1 vrms

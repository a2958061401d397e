#!/usr/bin/env bash
# Installs what is missing, builds in build/, and runs every test through CTest.
set -euo pipefail
root="$(cd "$(dirname "$0")" && pwd)"
# shellcheck source=tools/setup.sh
source "$root/tools/setup.sh"
voltaris_install_packages "${VOLTARIS_PACKAGES[@]}"
voltaris_build "$root"
ctest --test-dir "$root/build" --output-on-failure -j "$(nproc)"

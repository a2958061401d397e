#!/usr/bin/env bash
# Installs what is missing, builds everything in build/ (the tests and benchmarks switched on even
# where run.sh configured the folder for the program alone), and runs every test through CTest.
# Further CMake settings may follow as NAME=VALUE, e.g. ./test.sh CMAKE_COMPILE_WARNING_AS_ERROR=ON.
set -euo pipefail
root="$(cd "$(dirname "$0")" && pwd)"
# shellcheck source=tools/setup.sh
source "$root/tools/setup.sh"
voltaris_install_packages "${VOLTARIS_PACKAGES[@]}" "${VOLTARIS_TEST_PACKAGES[@]}"
voltaris_configure "$root" "$root/build" VOLTARIS_BUILD_GUI=ON BUILD_TESTING=ON \
    VOLTARIS_BUILD_BENCHMARKS=ON VOLTARIS_ENGINE_ARITHMETIC=AUTO "$@"
cmake --build "$root/build" -j "$(nproc)"
ctest --test-dir "$root/build" --output-on-failure -j "$(nproc)"

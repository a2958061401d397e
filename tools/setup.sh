#!/usr/bin/env bash
# Installs the Debian packages that building and testing need, and only those that are missing.
# Sourced by run.sh and test.sh; apt-get runs (through sudo when not root) only when something is missing.

VOLTARIS_PACKAGES=(
    g++ cmake make pkgconf
    qt6-base-dev qt6-base-dev-tools libgl-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    fonts-liberation
    # Installation and packaging: the desktop's validators, what the Debian package is made with
    # (dpkg-shlibdeps, file) and its check, which brings man-db to format the manual pages.
    desktop-file-utils appstream dpkg-dev file lintian libxml2-utils
    # Qt's SVG module, for the icon generator's scalable icon (tools/icongen, run by hand).
    qt6-svg-dev
    # Qt's own texts in French, which the program loads at start.
    qt6-translations-l10n
    xvfb xauth dbus-daemon at-spi2-core
)

# The fuzzers (fuzz/run.sh, CI): clang, and the libFuzzer and sanitizer runtimes, which clang-14
# only recommends.
VOLTARIS_FUZZ_PACKAGES=(
    clang libclang-rt-14-dev
)

voltaris_missing_packages() {
    local pkg
    for pkg in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
            printf '%s\n' "$pkg"
        fi
    done
}

voltaris_install_packages() {
    local missing
    mapfile -t missing < <(voltaris_missing_packages "$@")
    if [ "${#missing[@]}" -eq 0 ]; then
        return 0
    fi
    local sudo=()
    if [ "$(id -u)" -ne 0 ]; then
        if ! command -v sudo >/dev/null 2>&1; then
            echo "Paquets manquants : ${missing[*]} (installez-les en root ou avec sudo)" >&2
            return 1
        fi
        sudo=(sudo)
    fi
    echo "Installation de : ${missing[*]}"
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# Configures build/ once, then builds what changed.
voltaris_build() {
    local root="$1"
    if [ ! -f "$root/build/CMakeCache.txt" ]; then
        cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
    fi
    cmake --build "$root/build" -j "$(nproc)"
}

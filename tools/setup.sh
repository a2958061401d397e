#!/usr/bin/env bash
# Installs the Debian packages that building and testing need, and only those that are missing, and
# configures the build folder. Sourced by run.sh, test.sh and .ci/run; apt-get runs (through sudo
# when not root) only when something is missing.

# What the program needs, to build it and to run it.
VOLTARIS_PACKAGES=(
    g++ cmake ninja-build pkgconf
    qt6-base-dev qt6-base-dev-tools libgl-dev
    fonts-liberation
    # Qt's own texts in French, which the program loads at start.
    qt6-translations-l10n
)
# What the tests and the benchmarks add.
VOLTARIS_TEST_PACKAGES=(
    libgtest-dev libgmock-dev libbenchmark-dev
    # Installation and packaging tests: the desktop's validators, what the Debian package is made
    # with (dpkg-shlibdeps, file) and its check, which brings man-db to format the manual pages.
    desktop-file-utils appstream dpkg-dev file lintian libxml2-utils
    # Qt's SVG module, for the icon generator's scalable icon (tools/icongen, run by hand).
    qt6-svg-dev
    # The accessibility tests' private X display, session bus and AT-SPI launcher, and gdbus,
    # which waits for the launcher's bus; the program's life test drives its own X display with
    # xdotool (keys, another client closing the window).
    xvfb xauth dbus-daemon at-spi2-core libglib2.0-bin xdotool
)
# What CI adds: the second compiler that the Qt-free code is built with; the cross-compilers
# (C++, and C for GoogleTest, whose sources come with googletest) and binutils that build it for
# Windows; and Wine, that runs its tests.
VOLTARIS_CI_PACKAGES=(
    clang
    g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 googletest
    wine wine64
)

# The fuzzers (fuzz/run.sh, CI): clang, and the libFuzzer and sanitizer runtimes, which clang
# only recommends; libclang-rt-dev is those of the default clang, whatever its version.
VOLTARIS_FUZZ_PACKAGES=(
    clang libclang-rt-dev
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

# Configures the build folder ($2) of the sources ($1) with the switches that follow (NAME=VALUE),
# only when it has no configuration yet or one of them has another value, so that an unchanged
# folder is not configured again. A new folder is made for Ninja, which runs no moc step when
# nothing changed; an existing one keeps its generator.
voltaris_configure() {
    local root="$1" build="$2"
    shift 2
    local cache="$build/CMakeCache.txt" setting needed=0 args=()
    [ -f "$cache" ] || needed=1
    for setting in "$@"; do
        args+=("-D$setting")
        if [ "$needed" -eq 0 ] && ! grep -qx "${setting%%=*}:[A-Z]*=${setting#*=}" "$cache"; then
            needed=1
        fi
    done
    [ "$needed" -eq 1 ] || return 0
    local generator=()
    if [ ! -f "$cache" ] && command -v ninja >/dev/null 2>&1; then
        generator=(-G Ninja)
    fi
    cmake -S "$root" -B "$build" "${generator[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo "${args[@]}"
}

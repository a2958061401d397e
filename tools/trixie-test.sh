#!/usr/bin/env bash
# Runs ./test.sh of the commit checked out here (HEAD: uncommitted changes are not part of it) on
# Debian 13 "trixie", as root inside a minimal trixie root, and fails on a failing test or on any
# compiler warning. The root is made once with debootstrap from the Debian archive this machine's
# apt uses and kept between runs in a cache folder outside the clone, with the packages test.sh
# installed in it; it is made again when it is missing or broken.
#   tools/trixie-test.sh [--rebuild]   --rebuild: make the root again from nothing first.
# VOLTARIS_TRIXIE_ROOT names the cached root (/var/cache/voltaris/trixie unless given). Run as
# root: debootstrap, chroot and mount need it.
set -euo pipefail
repo="$(cd "$(dirname "$0")/.." && pwd)"
# shellcheck source=tools/setup.sh
source "$repo/tools/setup.sh"

rebuild=0
case "${1:-}" in
--rebuild) rebuild=1 ;;
'') ;;
*)
    echo "Utilisation : tools/trixie-test.sh [--rebuild]" >&2
    exit 2
    ;;
esac
if [ "$(id -u)" -ne 0 ]; then
    echo "tools/trixie-test.sh doit tourner en root (debootstrap, chroot, mount)" >&2
    exit 2
fi
voltaris_install_packages debootstrap debian-archive-keyring git

root="${VOLTARIS_TRIXIE_ROOT:-/var/cache/voltaris/trixie}"
log="$root.log"
mkdir -p "$(dirname "$root")"
# One run at a time on one root (a developer's and CI's on the same machine).
exec 9>"$root.lock"
flock 9

# The archive that this machine's apt takes suite $1 from, in either form of apt's sources: the
# one-line lists and the deb822 paragraphs. Prints nothing when no source names that suite.
apt_archive() {
    local suite="$1" file
    for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
        [ -f "$file" ] || continue
        awk -v suite="$suite" '
            $1 == "deb" {
                i = 2
                if ($i ~ /^\[/) { while (i < NF && $i !~ /\]$/) i++; i++ }
                if ($(i + 1) == suite) { print $i; exit }
            }' "$file"
    done
    for file in /etc/apt/sources.list.d/*.sources; do
        [ -f "$file" ] || continue
        awk -v suite="$suite" '
            BEGIN { RS = ""; FS = "\n" }
            {
                types = uris = suites = ""
                for (k = 1; k <= NF; k++) {
                    if ($k ~ /^Types:/) types = $k
                    else if ($k ~ /^URIs:/) uris = $k
                    else if ($k ~ /^Suites:/) suites = $k
                }
                if ((types " ") ~ /[ \t]deb[ \t]/ && (suites " ") ~ ("[ \t]" suite "[ \t]")) {
                    sub(/^URIs:[ \t]*/, "", uris)
                    split(uris, first, /[ \t]+/)
                    print first[1]
                    exit
                }
            }' "$file"
    done
}
codename="$(. /etc/os-release && echo "${VERSION_CODENAME:-}")"
mapfile -t found < <(apt_archive "$codename")
mirror="${found[0]:-http://deb.debian.org/debian}"
mapfile -t found < <(apt_archive "$codename-security")
security="${found[0]:-http://deb.debian.org/debian-security}"

# Nothing may be mounted below the root when it is removed: a bound /dev would go with it.
# --one-file-system is the second guard.
remove_root() {
    local dir="$1"
    if awk -v dir="$dir/" 'index($2 "/", dir) == 1 { found = 1 } END { exit !found }' \
        /proc/self/mounts; then
        echo "Des systèmes de fichiers sont encore montés sous $dir : rien n'est effacé" >&2
        exit 1
    fi
    rm -rf --one-file-system "$dir"
}

# A root counts as sound when it was made to the end (the stamp is written last), runs a program
# and its package database has no half-installed package.
root_sound() {
    [ -f "$root/.voltaris-root" ] && chroot "$root" /bin/true 2>/dev/null &&
        [ -z "$(chroot "$root" /usr/bin/dpkg --audit 2>&1)" ]
}

if [ "$rebuild" -eq 1 ] || ! root_sound; then
    echo "== Racine trixie faite de nouveau dans $root (archive $mirror)"
    [ ! -e "$root" ] || remove_root "$root"
    [ ! -e "$root.new" ] || remove_root "$root.new"
    debootstrap --variant=minbase --keyring=/usr/share/keyrings/debian-archive-keyring.gpg \
        trixie "$root.new" "$mirror"
    cat >"$root.new/etc/apt/sources.list" <<EOF
deb $mirror trixie main
deb $mirror trixie-updates main
deb $security trixie-security main
EOF
    # Packages installed in the root start no service of theirs.
    printf '#!/bin/sh\nexit 101\n' >"$root.new/usr/sbin/policy-rc.d"
    chmod 755 "$root.new/usr/sbin/policy-rc.d"
    date -u +%FT%TZ >"$root.new/.voltaris-root"
    mv "$root.new" "$root"
fi

# The file systems a build and the tests need, mounted for this run only and unmounted, innermost
# first, on every way out of the script, once every process still running in the root (a daemon
# that a test left behind) has ended. A signal ends the run in the root first (it runs in a
# process group of its own, which the signal does not reach by itself).
mounted=()
child=""
end_root_processes() {
    local proc pids=()
    for proc in /proc/[0-9]*; do
        [ "$(readlink "$proc/root" 2>/dev/null)" != "$root" ] || pids+=("${proc#/proc/}")
    done
    [ "${#pids[@]}" -eq 0 ] || kill -KILL "${pids[@]}" 2>/dev/null || true
}
unmount_all() {
    local i
    end_root_processes
    for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do
        umount "${mounted[i]}" 2>/dev/null || umount -l "${mounted[i]}" || true
    done
    mounted=()
}
on_signal() {
    if [ -n "$child" ]; then
        kill -TERM -- "-$child" 2>/dev/null || true
        wait "$child" 2>/dev/null || true
    fi
    exit "$1"
}
trap unmount_all EXIT
trap 'on_signal 129' HUP
trap 'on_signal 130' INT
trap 'on_signal 143' TERM
mount_in() {
    local target="$root$1"
    shift
    mkdir -p "$target"
    mount "$@" "$target"
    mounted+=("$target")
}
mount_in /proc -t proc proc
mount_in /sys --bind /sys
mount_in /dev --bind /dev
mount_in /dev/pts --bind /dev/pts
mount_in /tmp -t tmpfs tmpfs
cp --remove-destination /etc/resolv.conf "$root/etc/resolv.conf"

# Programs run in the root with a clean environment of their own.
root_env=(/usr/bin/env -i HOME=/root LANG=C.UTF-8 TERM=dumb
    PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin)
in_root() {
    chroot "$root" "${root_env[@]}" "$@"
}
# The cached root brought up to date, so that the tests meet the current stable release.
echo "== Mise à jour de la racine trixie"
in_root env DEBIAN_FRONTEND=noninteractive apt-get update -qq
in_root env DEBIAN_FRONTEND=noninteractive apt-get -y -qq dist-upgrade

# A fresh clone of the commit under test, built from nothing.
commit="$(git -C "$repo" rev-parse HEAD)"
echo "== $commit dans la racine trixie"
[ ! -e "$root/voltaris" ] || remove_root "$root/voltaris"
git clone -q --no-checkout "$repo" "$root/voltaris"
git -C "$root/voltaris" checkout -q --detach "$commit"

# A warning fails the build where the compiler reports it (CMake's warnings-as-errors switch, on
# every target of ours, and on none of CMake's own checks, whose results a -Werror in CXXFLAGS
# could change without a word). The build's log is searched as well, for the warnings that no
# compiler flag turns into errors (the linker's, a generator's).
# In the background, in a process group of its own, so that the traps above run at once on a
# signal (bash runs them only when the command in the foreground has ended); its status is that of
# test.sh, and its log is whole when it ends.
# shellcheck disable=SC2016 # expanded by the inner shell
setsid bash -o pipefail -c 'chroot "$1" "${@:3}" 2>&1 | tee "$2"' _ "$root" "$log" \
    "${root_env[@]}" /bin/bash -c 'cd /voltaris && ./test.sh CMAKE_COMPILE_WARNING_AS_ERROR=ON' &
child=$!
status=0
wait "$child" || status=$?
child=""
if [ "$status" -ne 0 ]; then
    echo "tools/trixie-test.sh : ./test.sh a échoué sur trixie ($status) ; journal : $log" >&2
    exit "$status"
fi
if awk '/^Test project /{ exit } { print }' "$log" | grep -E '(^|[: ])warning:'; then
    echo "tools/trixie-test.sh : avertissements dans la construction sur trixie ; journal : $log" >&2
    exit 1
fi
echo "== trixie : tous les tests passent, sans avertissement"

#!/usr/bin/env bash
# The program as a user gets it: installed into a staged prefix, run as a user who cannot write its
# folder, and packaged. Usage: install_test.sh staged|window|deb|portable BUILD_DIR
set -euo pipefail

mode="$1"
build="$(cd "$2" && pwd)"
# Under /tmp, which every user may cross: the window test runs as another user.
work="$(mktemp -d -p /tmp voltaris-install.XXXXXX)"
trap 'chmod -R u+w "$work" 2>/dev/null; rm -rf "$work"' EXIT

fail() {
    echo "ÉCHEC : $*" >&2
    exit 1
}

# Installs the build into $work/stage with the prefix /usr, as a package build does.
stage() {
    DESTDIR="$work/stage" cmake --install "$build" --prefix /usr >/dev/null
}

# The preferences a first close writes: the defaults, after the write test.
default_ini=$'[UserPrefs]\nWriteTest=1\nValue1precision=4\nValue2precision=4\nValue1Index=0\nValue2Index=0\nValue1=1'

# Starts the window on the offscreen platform, with only the environment given after the
# executable (as `env` takes it), as the user `as_user` when it is set; waits until it catches
# SIGTERM, sends it, and checks that it ended with code 0.
run_window_until_sigterm() {
    local exe="$1"
    shift
    local command=(env -i QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8 "$@")
    if [ -n "${as_user:-}" ]; then
        command+=(setpriv --reuid="$as_user" --regid="$as_group" --clear-groups)
    fi
    "${command[@]}" "$exe" &
    local pid=$!
    # Once the signal is caught, it waits for the event loop; before, it would kill the process.
    # The handler counts only once the process is the program itself: until its exec, the child is
    # a copy of this shell, which catches SIGTERM too, to run its EXIT trap.
    local tries=0 program
    program="$(readlink -f "$exe")"
    until [ "$(readlink "/proc/$pid/exe" 2>/dev/null)" = "$program" ] &&
        [ -r "/proc/$pid/status" ] &&
        (($(printf '%d' "0x$(awk '/^SigCgt:/ {print $2}' "/proc/$pid/status")") & (1 << 14))); do
        tries=$((tries + 1))
        [ "$tries" -lt 400 ] || fail "la fenêtre n'a pas démarré"
        kill -0 "$pid" 2>/dev/null || fail "la fenêtre s'est arrêtée au démarrage"
        sleep 0.05
    done
    kill -TERM "$pid"
    local status=0
    wait "$pid" || status=$?
    [ "$status" -eq 0 ] || fail "code de sortie $status après SIGTERM"
}

# Fails on any entry of a package listing (`dpkg-deb -c` or `tar -tv`: the mode first) that its
# group or anyone may write; a symbolic link's own mode means nothing.
check_modes() {
    local listing="$1" what="$2" writable
    writable="$(awk '$1 !~ /^l/ && (substr($1, 6, 1) == "w" || substr($1, 9, 1) == "w")' <<<"$listing")"
    [ -z "$writable" ] || fail "$what : entrées modifiables par le groupe ou par tous :
$writable"
}

check_file() {
    local file="$1" expected="$2" what="$3"
    [ -f "$file" ] || fail "$what : $file absent"
    [ "$(cat "$file")" = "$expected" ] || fail "$what : $file contient $(cat "$file")"
}

case "$mode" in
staged)
    stage
    root="$work/stage/usr"
    for file in bin/voltaris bin/voltaris-cli \
        share/applications/org.voltaris.Voltaris.desktop \
        share/metainfo/org.voltaris.Voltaris.metainfo.xml \
        share/icons/hicolor/{16x16,32x32,48x48,64x64,256x256}/apps/org.voltaris.Voltaris.png \
        share/icons/hicolor/scalable/apps/org.voltaris.Voltaris.svg \
        share/doc/voltaris/A_Lire.txt share/doc/voltaris/LICENSE \
        share/man/man1/voltaris.1.gz share/man/man1/voltaris-cli.1.gz \
        share/bash-completion/completions/voltaris-cli; do
        [ -f "$root/$file" ] || fail "$file n'est pas installé"
    done
    # Nothing but the executables in bin/: the read-me lives with the documentation.
    [ "$(ls "$root/bin")" = $'voltaris\nvoltaris-cli' ] || fail "bin/ contient : $(ls "$root/bin")"
    desktop-file-validate "$root/share/applications/org.voltaris.Voltaris.desktop"
    # AppStream 1.0 fails a component without a homepage (url-homepage-missing); the project has
    # no web address yet, so that one is only an info here, where the validator knows the tag
    # (0.16 does not, and refuses to override an unknown tag).
    validate=(appstreamcli validate --no-net)
    probe="$(appstreamcli validate --no-net --override=url-homepage-missing=info /dev/null 2>&1 || true)"
    if [[ "$probe" != *"url-homepage-missing"*"not recognized"* ]]; then
        validate+=(--override=url-homepage-missing=info)
    fi
    "${validate[@]}" "$root/share/metainfo/org.voltaris.Voltaris.metainfo.xml"
    # Each icon is a PNG of the size its folder names (width and height at bytes 16 to 23).
    for size in 16 32 48 64 256; do
        icon="$root/share/icons/hicolor/${size}x${size}/apps/org.voltaris.Voltaris.png"
        header="$(od -An -tx1 -N24 "$icon" | tr -d ' \n')"
        expected="$(printf '89504e470d0a1a0a0000000d49484452%08x%08x' "$size" "$size")"
        [ "$header" = "$expected" ] || fail "$icon n'est pas un PNG de $size pixels"
    done
    # The scalable icon is well-formed SVG whose drawing fills a square of 256 units.
    svg="$root/share/icons/hicolor/scalable/apps/org.voltaris.Voltaris.svg"
    xmllint --noout "$svg" || fail "$svg n'est pas du XML bien formé"
    box="$(xmllint --xpath 'concat(local-name(/*), " ", namespace-uri(/*), " ", /*/@viewBox)' "$svg")"
    [ "$box" = "svg http://www.w3.org/2000/svg 0 0 256 256" ] || fail "$svg : $box"
    # The manual pages format without a warning.
    for page in voltaris voltaris-cli; do
        warnings="$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z \
            "$root/share/man/man1/$page.1.gz" 2>&1 >/dev/null)"
        [ -z "$warnings" ] || fail "$page.1 : $warnings"
    done
    # The staged tool runs from where it was put.
    [ "$("$root/bin/voltaris-cli" 1 vrms dbu)" = "2.21848749616356" ] || fail "voltaris-cli 1 vrms dbu"
    "$root/bin/voltaris-cli" --version | grep -q '^voltaris-cli ' || fail "voltaris-cli --version"
    # The completion offers options, then unit keys for DE and VERS (the window's, then the
    # calculator's), and usual parameters after an "@".
    completions="$(bash -c 'source "$1"
        complete() { COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1)); _voltaris_cli; echo "${COMPREPLY[*]}"; }
        complete voltaris-cli --js; complete voltaris-cli -3 db; complete voltaris-cli 1 vrms W
        complete voltaris-cli 1 dbfs@' \
        _ "$root/share/bash-completion/completions/voltaris-cli")"
    [ "$completions" = $'--json\ndbm50 dbm600 dbu dbv dbuv50 dbuv75 dbvoltage dbpower dbmv dbuv dbfs@ dbm dbw\nw4 w8 w50 w600 w\ndbfs@18 dbfs@20 dbfs@24' ] ||
        fail "complétion : $completions"
    ;;

window)
    stage
    root="$work/stage/usr"
    # A user who cannot write bin/: as root, nobody; as anyone else, themselves with bin/ read-only.
    if [ "$(id -u)" -eq 0 ]; then
        as_user=nobody
        as_group="$(id -gn nobody)"
    fi
    chmod a-w "$root/bin"
    chmod 755 "$work" # made 0700 by mktemp
    home="$work/home"
    config="$home/.config-test"
    mkdir -p "$home/runtime"
    chmod 700 "$home/runtime"
    [ -z "${as_user:-}" ] || chown -R "$as_user:$as_group" "$home"
    ini="$config/voltaris/voltaris.ini"
    environment=(HOME="$home" XDG_CONFIG_HOME="$config" XDG_RUNTIME_DIR="$home/runtime")

    # First run: the file and its folder are made under XDG_CONFIG_HOME.
    run_window_until_sigterm "$root/bin/voltaris" "${environment[@]}"
    check_file "$ini" "$default_ini" "premier lancement"
    [ "$(ls -A "$root/bin")" = $'voltaris\nvoltaris-cli' ] || fail "bin/ contient : $(ls -A "$root/bin")"

    # Second run: what the file holds is read back, and saved again as it was.
    stored=$'[UserPrefs]\nWriteTest=1\nValue1precision=2\nValue2precision=7\nValue1Index=5\nValue2Index=9\nValue1=2.5'
    printf '%s\n' "$stored" >"$ini"
    run_window_until_sigterm "$root/bin/voltaris" "${environment[@]}"
    check_file "$ini" "$stored" "second lancement"

    # An administrator's file beside the executable is the one used; the user's is left alone.
    if [ -n "${as_user:-}" ]; then
        chmod u+w "$root/bin"
        printf '%s\n' "$stored" >"$root/bin/voltaris.ini"
        chmod a-w "$root/bin"
        rm "$ini"
        run_window_until_sigterm "$root/bin/voltaris" "${environment[@]}"
        [ ! -e "$ini" ] || fail "le fichier de l'utilisateur a été créé malgré celui de l'administrateur"
        check_file "$root/bin/voltaris.ini" "$stored" "fichier de l'administrateur"
    fi
    ;;

deb)
    # Under the loosest umask, as on a careless build machine: every mode is the package's own.
    (umask 000 && cpack -G DEB -B "$work" --config "$build/CPackConfig.cmake" >/dev/null)
    deb="$(ls "$work"/voltaris_*.deb)"
    fields="$(dpkg-deb -f "$deb" Depends Recommends Section)"
    grep -q '^Depends: .*fonts-liberation' <<<"$fields" || fail "pas de dépendance à fonts-liberation : $fields"
    grep -q '^Depends: .*libqt6widgets6' <<<"$fields" || fail "dépendances non calculées : $fields"
    grep -q '^Recommends: xdg-utils' <<<"$fields" || fail "xdg-utils non recommandé : $fields"
    grep -q '^Recommends: .*qt6-translations-l10n' <<<"$fields" ||
        fail "qt6-translations-l10n non recommandé : $fields"
    if grep -q '^Depends: .*qt6-translations-l10n' <<<"$fields"; then
        fail "qt6-translations-l10n est une dépendance stricte : $fields"
    fi
    contents="$(dpkg-deb -c "$deb")"
    for file in ./usr/bin/voltaris ./usr/share/applications/org.voltaris.Voltaris.desktop \
        ./usr/share/doc/voltaris/copyright ./usr/share/doc/voltaris/A_Lire.txt; do
        grep -q " $file\$" <<<"$contents" || fail "$file absent du paquet"
    done
    check_modes "$contents" "paquet Debian"
    lintian --fail-on error --tag-display-limit 0 "$deb"
    ;;

portable)
    (umask 000 && cpack -G TGZ -B "$work" --config "$build/CPackConfig.cmake" >/dev/null)
    archive="$(ls "$work"/voltaris-*-portable-*.tar.gz)"
    check_modes "$(tar -tvzf "$archive")" "archive portable"
    mkdir "$work/unpacked"
    tar -xzf "$archive" -C "$work/unpacked"
    folder="$work/unpacked/$(basename "$archive" .tar.gz)"
    [ "$(ls "$folder")" = $'A_Lire.txt\nLICENSE\nvoltaris\nvoltaris-cli' ] ||
        fail "l'archive contient : $(ls -R "$work/unpacked")"
    [ "$("$folder/voltaris-cli" 1 vrms dbu)" = "2.21848749616356" ] || fail "voltaris-cli 1 vrms dbu"
    # As in the build folder, the preferences go beside the executable, nowhere else.
    config="$work/config"
    mkdir -m 700 "$work/runtime"
    run_window_until_sigterm "$folder/voltaris" HOME="$work" XDG_CONFIG_HOME="$config" \
        XDG_RUNTIME_DIR="$work/runtime"
    check_file "$folder/voltaris.ini" "$default_ini" "archive portable"
    [ ! -e "$config" ] || fail "un dossier de configuration a été créé : $config"
    ;;

*)
    fail "mode inconnu : $mode"
    ;;
esac

#!/usr/bin/env bash
# Builds the fuzz targets with clang's libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer in
# build-fuzz/, then runs each of them.
#   fuzz/run.sh [SECONDS]   fuzz every target for SECONDS each (60 unless given), starting from the
#                           corpus in fuzz/corpus/; new inputs go to build-fuzz/corpus/, and the
#                           input of a fault to build-fuzz/artifacts/ (add it to fuzz/corpus/).
#   fuzz/run.sh --replay    run every target once over fuzz/corpus/ and stop.
# Exits 1 when a target found a fault.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
# shellcheck source=tools/setup.sh
source "$root/tools/setup.sh"
voltaris_install_packages "${VOLTARIS_PACKAGES[@]}" "${VOLTARIS_FUZZ_PACKAGES[@]}"

mode=fuzz
seconds=60
case "${1:-}" in
--replay) mode=replay ;;
'') ;;
*[!0-9]* | 0)
    echo "Utilisation : fuzz/run.sh [SECONDES] | --replay" >&2
    exit 2
    ;;
*) seconds="$1" ;;
esac

build="$root/build-fuzz"
if [ ! -f "$build/CMakeCache.txt" ]; then
    CC=clang CXX=clang++ cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DVOLTARIS_FUZZ=ON -DVOLTARIS_SANITIZE=address,undefined
fi
cmake --build "$build" -j "$(nproc)" --target voltaris_fuzzers

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1}"
failed=()
for dir in "$root"/fuzz/corpus/*/; do
    name="$(basename "$dir")"
    fuzzer="$build/fuzz/${name}_fuzz"
    echo "== $name"
    if [ "$mode" = replay ]; then
        # Each input once, as the ordinary test suite's replay does, here under libFuzzer.
        "$fuzzer" -runs=0 "$dir" || failed+=("$name")
    else
        mkdir -p "$build/corpus/$name" "$build/artifacts/$name"
        "$fuzzer" -max_total_time="$seconds" -print_final_stats=1 \
            -artifact_prefix="$build/artifacts/$name/" "$build/corpus/$name" "$dir" ||
            failed+=("$name")
    fi
done
if [ "${#failed[@]}" -gt 0 ]; then
    echo "Défaut trouvé par : ${failed[*]}" >&2
    exit 1
fi

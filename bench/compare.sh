#!/bin/bash
# Velmora side by side with scrot, maim and ImageMagick's import, on virtual
# displays of 1920x1080 and 3840x2160 showing a photo-like picture. Prints, a
# size at a time, the medians of the program's press-to-file times, a minimal
# in-process grab + convert/encode + write, and the peers' whole-process times.
#   bench/compare.sh              both sizes, 15 runs a format
# Environment: VELMORA_COMPARE_RUNS (runs a format), VELMORA_COMPARE_SIZES
# (e.g. "1920x1080"), VELMORA_COMPARE_MEMORY_CAPTURES (captures at 3840x2160
# before the peak memory is read again; 100 by default, 0 skips it),
# VELMORA_COMPARE_BUILD (the build folder; build/ by default).
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
runs=${VELMORA_COMPARE_RUNS:-15}
sizes=${VELMORA_COMPARE_SIZES:-1920x1080 3840x2160}
memory_captures=${VELMORA_COMPARE_MEMORY_CAPTURES:-100}

source "$repo/scripts/packages.sh"
# shellcheck disable=SC2086
velmora_install_packages $VELMORA_BUILD_PACKAGES $VELMORA_TEST_PACKAGES scrot maim imagemagick

build=${VELMORA_COMPARE_BUILD:-$repo/build}
# Measured without sanitizers; GCC 12 at -O3 gives false -Wrestrict warnings, so no -Werror here.
cmake -S "$repo" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELMORA_SANITIZE=OFF -DVELMORA_WERROR=OFF \
    -DVELMORA_BUILD_TESTS=OFF -DVELMORA_BUILD_BENCH=ON >/dev/null
cmake --build "$build" --target velmora velmora_compare >/dev/null

work=$(mktemp -d)
bench="$work/xbench"
trap '"$repo/tests/xbench/xbench.sh" stop "$bench" >/dev/null 2>&1 || true; rm -rf "$work"' EXIT

for size in $sizes; do
    VELMORA_XBENCH_GEOMETRY="${size}x24" "$repo/tests/xbench/xbench.sh" start "$bench" >/dev/null
    export DISPLAY
    DISPLAY=$(cat "$bench/display")
    "$build/bench/compare/velmora_compare" backdrop
    captures=0
    [ "$size" = 3840x2160 ] && captures=$memory_captures
    "$build/bench/compare/velmora_compare" run "$build/velmora" "$work/$size" "$runs" "$captures"
    "$repo/tests/xbench/xbench.sh" stop "$bench" >/dev/null
done

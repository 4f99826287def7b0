#!/bin/bash
# Velmora side by side with scrot, maim and ImageMagick's import, on virtual
# X displays of 1920x1080 and 3840x2160 showing a photo-like picture, then
# with grim on a headless sway of one output of each size showing the same
# picture (and for the PNG files, the desktop picture of the PNG benchmark). Prints, a size at a time, the medians of the program's
# press-to-file times, on X a minimal in-process grab + convert/encode + write,
# and the peers' whole-process times; on Wayland the program's starts to its
# window too.
#   bench/compare.sh              both sizes, 15 runs a format
# Environment: VELMORA_COMPARE_RUNS (runs a format), VELMORA_COMPARE_SIZES
# (e.g. "1920x1080"), VELMORA_COMPARE_MEMORY_CAPTURES (captures at 3840x2160
# before the peak memory is read again; 100 by default, 0 skips it),
# VELMORA_COMPARE_SESSIONS ("x11 wayland" by default; the Wayland part needs
# root, to run sway as an unprivileged user), VELMORA_COMPARE_BUILD (the
# build folder; build/ by default).
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
runs=${VELMORA_COMPARE_RUNS:-15}
sizes=${VELMORA_COMPARE_SIZES:-1920x1080 3840x2160}
memory_captures=${VELMORA_COMPARE_MEMORY_CAPTURES:-100}
sessions=${VELMORA_COMPARE_SESSIONS:-x11 wayland}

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
sway="$work/swaybench"
trap '"$repo/tests/xbench/xbench.sh" stop "$bench" >/dev/null 2>&1 || true
    "$repo/tests/swaybench/swaybench.sh" stop "$sway" >/dev/null 2>&1 || true; rm -rf "$work"' EXIT

memory_captures_at() {
    if [ "$1" = 3840x2160 ]; then echo "$memory_captures"; else echo 0; fi
}

if [[ " $sessions " == *" x11 "* ]]; then
    for size in $sizes; do
        VELMORA_XBENCH_GEOMETRY="${size}x24" "$repo/tests/xbench/xbench.sh" start "$bench" >/dev/null
        DISPLAY=$(cat "$bench/display") "$build/bench/compare/velmora_compare" backdrop
        DISPLAY=$(cat "$bench/display") "$build/bench/compare/velmora_compare" run "$build/velmora" "$work/$size" \
            "$runs" "$(memory_captures_at "$size")"
        "$repo/tests/xbench/xbench.sh" stop "$bench" >/dev/null
    done
fi

if [[ " $sessions " == *" wayland "* ]]; then
    if [ "$(id -u)" -ne 0 ]; then
        echo "compare.sh: the Wayland part needs root (sway runs as an unprivileged user); skipped" >&2
        exit 0
    fi
    # The bench's user reaches its folders below this one.
    chmod 0755 "$work"
    for size in $sizes; do
        VELMORA_SWAYBENCH_MODE=$size "$repo/tests/swaybench/swaybench.sh" start "$sway" >/dev/null
        "$build/bench/compare/velmora_compare" wayland "$build/velmora" "$sway/session.env" "$work/wayland-$size" \
            "$runs" "$(memory_captures_at "$size")" "$size"
        "$repo/tests/swaybench/swaybench.sh" stop "$sway" >/dev/null
    done
fi

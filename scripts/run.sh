#!/bin/bash
# Builds Velmora and starts it on the user's display. Without a display it
# shows the program working on a virtual one instead (scripts/demo.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/packages.sh
if [ -z "${DISPLAY:-}" ]; then
    # shellcheck disable=SC2086
    velmora_install_packages $VELMORA_BUILD_PACKAGES $VELMORA_DEMO_PACKAGES
else
    # shellcheck disable=SC2086
    velmora_install_packages $VELMORA_BUILD_PACKAGES
fi

# The program, its icons and its desktop entry; no tests or benchmarks, whose
# packages a user of the program does not need.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMORA_SANITIZE=OFF \
    -DVELMORA_BUILD_TESTS=OFF -DVELMORA_BUILD_BENCH=OFF
cmake --build build

if [ -z "${DISPLAY:-}" ]; then
    echo "No display (DISPLAY is not set): showing Velmora on a virtual display instead."
    exec scripts/demo.sh
fi
exec build/velmora "$@"

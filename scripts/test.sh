#!/bin/bash
# Builds Velmora, its tests and benchmarks with AddressSanitizer and
# UndefinedBehaviorSanitizer and runs every test; the tests that need X start
# their own virtual display. Arguments go to ctest (e.g. -R next_file_name).
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/packages.sh
# shellcheck disable=SC2086
velmora_install_packages $VELMORA_BUILD_PACKAGES $VELMORA_TEST_PACKAGES

build=${VELMORA_TEST_BUILD_DIR:-build-tests}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVELMORA_SANITIZE=ON -DVELMORA_WERROR=ON \
    -DVELMORA_BUILD_TESTS=ON -DVELMORA_BUILD_BENCH=ON
cmake --build "$build"
cd "$build"
# A test that fails is run once more before the run counts it failed: under
# mutter on a loaded machine a new window is at times not painted within the
# tests' 30 s (a stall not yet pinned down, seen only there), which a second
# run does not meet; a fault that shows every time still fails the run.
ctest --output-on-failure --timeout 600 -j "$(nproc)" --repeat until-pass:2 "$@"

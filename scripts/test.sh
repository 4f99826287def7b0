#!/bin/bash
# Builds Velmora, its tests and benchmarks with AddressSanitizer and
# UndefinedBehaviorSanitizer and runs every test; the tests that need X start
# their own virtual display. Arguments go to ctest (e.g. -R next_file_name,
# or --repeat until-pass:3; scripts/ctest-run.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/packages.sh
# shellcheck disable=SC2086
velmora_install_packages $VELMORA_BUILD_PACKAGES $VELMORA_TEST_PACKAGES

build=${VELMORA_TEST_BUILD_DIR:-build-tests}
# VELMORA_TEST_WINDOW_MANAGERS names the window managers the display tests run
# under (a list such as "openbox mutter"); unset, every one of them (the list in
# tests/CMakeLists.txt), also where an earlier run chose fewer.
if [ -n "${VELMORA_TEST_WINDOW_MANAGERS:-}" ]; then
    window_managers=(-DVELMORA_TEST_WINDOW_MANAGERS="${VELMORA_TEST_WINDOW_MANAGERS// /;}")
else
    window_managers=(-UVELMORA_TEST_WINDOW_MANAGERS)
fi
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVELMORA_SANITIZE=ON -DVELMORA_WERROR=ON \
    -DVELMORA_BUILD_TESTS=ON -DVELMORA_BUILD_BENCH=ON "${window_managers[@]}"
cmake --build "$build"
. scripts/ctest-run.sh
velmora_ctest "$build" "$@"

# shellcheck shell=bash
# Running ctest, sourced by test.sh and .ci/run.
#
# velmora_ctest BUILD-FOLDER [CTEST-ARGUMENTS...]
# Runs the folder's tests, a failing test once more before it counts as
# failed (--repeat until-pass:2), and then names every test that passed only
# on a later try, so that a flaky test shows instead of hiding behind its
# second run; a fault that shows every time still fails. VELMORA_TEST_RETRY=0
# turns the second try off; a --repeat among the arguments replaces it. With
# VELMORA_TEST_RETRIED_FILE set, those names are also added to that file,
# each after the build folder's name.
#
# Why a second try at all: under heavy load LeakSanitizer's own tracer at
# times crashes while it stops a sanitized program at its exit ("Tracer caught
# signal 11", "LeakSanitizer has encountered a fatal error"), a fault of the
# sanitizer runtime rather than of the code; rare, and seen only on a machine
# loaded far beyond its cores.
velmora_ctest() {
    local build=$1
    shift
    local repeat=(--repeat until-pass:2) argument
    [ "${VELMORA_TEST_RETRY:-1}" != 0 ] || repeat=()
    for argument in "$@"; do
        case $argument in
        --repeat | --repeat-until-fail) repeat=() ;;
        esac
    done
    # ctest writes every try of every test to this log; a log of an earlier
    # run would name that run's tests.
    local log="$build/Testing/Temporary/LastTest.log"
    rm -f "$log"
    local status=0
    (cd "$build" && ctest --output-on-failure --timeout 600 -j "$(nproc)" "${repeat[@]}" "$@") || status=$?
    local retried
    mapfile -t retried < <(velmora_retried_tests "$log")
    if [ ${#retried[@]} -gt 0 ]; then
        velmora_name_retried "${retried[@]}"
        if [ -n "${VELMORA_TEST_RETRIED_FILE:-}" ]; then
            printf '%s\n' "${retried[@]/#/$(basename "$build"): }" >>"$VELMORA_TEST_RETRIED_FILE"
        fi
    fi
    return "$status"
}

velmora_name_retried() {  # velmora_name_retried NAME...
    echo
    echo "Passed only on a later try (flaky: find the cause):"
    printf '    %s\n' "$@"
}

# The tests of a ctest log that failed a try and passed the last one. Each try
# ends in its result line followed by the line '"NAME" end time: ...'.
velmora_retried_tests() {  # velmora_retried_tests LOG
    [ -f "$1" ] || return 0
    awk '
        /^".*" end time: / && (previous == "Test Passed." || previous == "Test Failed.") {
            name = $0
            sub(/^"/, "", name)
            sub(/" end time: .*$/, "", name)
            if (previous == "Test Failed.") failed[name] = 1
            passedLast[name] = previous == "Test Passed."
        }
        { previous = $0 }
        END { for (name in failed) if (passedLast[name]) print name }
    ' "$1" | sort
}

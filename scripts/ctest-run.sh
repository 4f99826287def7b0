# shellcheck shell=bash
# Running ctest, sourced by test.sh and .ci/run.
#
# velmora_ctest BUILD-FOLDER [CTEST-ARGUMENTS...]
# Runs the folder's tests once each: a test that fails, fails the run. A
# caller's own --repeat (e.g. until-pass:3, to see how often a test fails)
# goes to ctest as given, and every test that passed only on a later try is
# then named at the end of the run, so that a flaky test shows.
velmora_ctest() {
    local build=$1
    shift
    # ctest writes every try of every test to this log; a log of an earlier
    # run would name that run's tests.
    local log="$build/Testing/Temporary/LastTest.log"
    rm -f "$log"
    local status=0
    (cd "$build" && ctest --output-on-failure --timeout 600 -j "$(nproc)" "$@") || status=$?
    local retried
    mapfile -t retried < <(velmora_retried_tests "$log")
    if [ ${#retried[@]} -gt 0 ]; then
        echo
        echo "Passed only on a later try (flaky: find the cause):"
        printf '    %s\n' "${retried[@]}"
    fi
    return "$status"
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

# shellcheck shell=bash
# Waiting for processes and conditions; sourced by the scripts that start
# servers (the test benches, the demo, the install check).

# Running, and not merely a zombie that nobody has reaped: the servers outlive
# the shell that started them, and their new parent may never reap them.
running() {
    local state
    state=$(ps -o stat= -p "$1" 2>/dev/null) || return 1
    [ -n "$state" ] && [ "${state#Z}" = "$state" ]
}

wait_for() {  # wait_for SECONDS COMMAND...
    local deadline=$((SECONDS + $1))
    shift
    until "$@" >/dev/null 2>&1; do
        [ $SECONDS -lt $deadline ] || return 1
        sleep 0.05
    done
}

# shellcheck shell=bash
# Waiting for processes, conditions and windows; sourced by the scripts that
# start servers (the test benches, the demo, the install check).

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

# The window of the process with the title, once a person could use it: mapped
# and viewable, not merely made (a window has its title before it is mapped).
shown_window() {  # shown_window PID TITLE; prints its id
    xdotool search --all --onlyvisible --pid "$1" --name "^$2\$" 2>/dev/null | head -1 | grep .
}

wait_for_shown_window() {  # wait_for_shown_window SECONDS PID TITLE; prints its id
    wait_for "$1" shown_window "$2" "$3" && shown_window "$2" "$3"
}

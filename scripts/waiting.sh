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

# Stops each server whose pid DIR/NAME.pid holds, in the order named:
# SIGTERM, then SIGKILL after 5 s.
stop_servers() {  # stop_servers DIR NAME...
    local dir=$1 name pid
    shift
    for name in "$@"; do
        if [ -f "$dir/$name.pid" ]; then
            pid=$(cat "$dir/$name.pid")
            kill "$pid" 2>/dev/null || true
            wait_for 5 eval "! running $pid" || kill -9 "$pid" 2>/dev/null || true
            rm -f "$dir/$name.pid"
        fi
    done
}

# Stops what a user session's test bench started: its servers, then the
# temporary folder that DIR/work names, and the session's environment,
# DIR/session.env.
stop_bench() {  # stop_bench DIR NAME...
    stop_servers "$@"
    if [ -f "$1/work" ]; then
        rm -rf "$(cat "$1/work")"
        rm -f "$1/work"
    fi
    rm -f "$1/session.env"
}

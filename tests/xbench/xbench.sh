#!/bin/bash
# The virtual X display for the tests: Xvfb with openbox on a free display.
#   xbench.sh start DIR   start both, write the display name to DIR/display
#   xbench.sh stop DIR    stop what start started
set -euo pipefail

command=${1:?usage: xbench.sh start|stop DIR}
dir=${2:?usage: xbench.sh start|stop DIR}
here=$(cd "$(dirname "$0")" && pwd)
geometry=${VELMORA_XBENCH_GEOMETRY:-1920x1080x24}

# Running, and not merely a zombie that nobody has reaped: the servers outlive
# the shell that started them, and their new parent may never reap them.
running() {
    local state
    state=$(ps -o stat= -p "$1" 2>/dev/null) || return 1
    [ -n "$state" ] && [ "${state#Z}" = "$state" ]
}

stop() {
    for name in openbox xvfb; do
        if [ -f "$dir/$name.pid" ]; then
            local pid
            pid=$(cat "$dir/$name.pid")
            kill "$pid" 2>/dev/null || true
            wait_for 5 eval "! running $pid" || kill -9 "$pid" 2>/dev/null || true
            rm -f "$dir/$name.pid"
        fi
    done
    rm -f "$dir/display"
}

wait_for() {  # wait_for SECONDS COMMAND...
    local deadline=$((SECONDS + $1))
    shift
    until "$@" >/dev/null 2>&1; do
        [ $SECONDS -lt $deadline ] || return 1
        sleep 0.05
    done
}

case "$command" in
start)
    stop
    mkdir -p "$dir"
    rm -f "$dir/display" "$dir/displayfd"
    # -displayfd picks a free display number and reports it once the server listens.
    exec {fd}>"$dir/displayfd"
    Xvfb -displayfd "$fd" -screen 0 "$geometry" -noreset -nolisten tcp +extension MIT-SHM +extension XTEST \
        >"$dir/xvfb.log" 2>&1 &
    echo $! >"$dir/xvfb.pid"
    exec {fd}>&-
    wait_for 20 grep -q '[0-9]' "$dir/displayfd" || { echo "Xvfb did not start" >&2; cat "$dir/xvfb.log" >&2; stop; exit 1; }
    display=":$(tr -dc '0-9' <"$dir/displayfd")"
    # openbox with a configuration that binds no keys, so every hotkey is free.
    DISPLAY=$display openbox --config-file "$here/openbox-rc.xml" >"$dir/openbox.log" 2>&1 &
    echo $! >"$dir/openbox.pid"
    wait_for 20 sh -c "DISPLAY=$display xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'" \
        || { echo "openbox did not start" >&2; cat "$dir/openbox.log" >&2; stop; exit 1; }
    echo "$display" >"$dir/display"
    echo "virtual display $display ($geometry) with openbox"
    ;;
stop)
    stop
    ;;
*)
    echo "usage: xbench.sh start|stop DIR" >&2
    exit 2
    ;;
esac

#!/bin/bash
# A headless sway session for the tests, run by an unprivileged user (sway
# refuses root) in a bench of its own (tests/support/bench: its own home and
# runtime folder, no sound server) with a session bus that can start none of
# the machine's services.
#   swaybench.sh start DIR   start them; write the session's environment to DIR/session.env
#   swaybench.sh stop DIR    stop what start started
# What the user reads and writes (its bench and sway's configuration) lies in
# a temporary folder of its own, since DIR may sit in a checkout the user
# cannot enter (under /root). DIR/session.env holds the bench's environment
# too, for the programs the tests start in the session. Exits 77 (ctest: skipped)
# when no unprivileged user can be made (not root).
set -euo pipefail
# shellcheck source=scripts/waiting.sh
. "$(dirname "$0")/../../scripts/waiting.sh"
# shellcheck source=tests/support/bench/bench.sh
. "$(dirname "$0")/../support/bench/bench.sh"

command=${1:?usage: swaybench.sh start|stop DIR}
dir=${2:?usage: swaybench.sh start|stop DIR}
mkdir -p "$dir"
dir=$(cd "$dir" && pwd)
user=${VELMORA_SWAYBENCH_USER:-velmora-bench}
background=3a6ea5



stop() {
    stop_bench "$dir" sway dbus
}

as_user() {
    local bench
    mapfile -t bench < <(bench_assignments "$work")
    exec setpriv --reuid="$user" --regid="$user" --init-groups --reset-env -- env "${bench[@]}" "$@"
}

# The top left pixel of the screen, as grim reads it, is the background colour.
background_shown() {
    as_user env WAYLAND_DISPLAY="$display" grim -g "0,0 1x1" -t ppm - | tail -c 3 | od -An -tx1 \
        | grep -q "${background:0:2} ${background:2:2} ${background:4:2}"
}

fail() {
    echo "swaybench: $1" >&2
    cat "$2" >&2
    stop
    exit 1
}

case "$command" in
start)
    [ "$(id -u)" -eq 0 ] || { echo "swaybench: needs root to run sway as an unprivileged user" >&2; exit 77; }
    stop
    bench_for_user "$dir" "$user" swaybench
    work=$(cat "$dir/work")
    # The screen: two outputs of different sizes, the smaller one beside the
    # other and lower, so that the layout has corners no output covers; a
    # plain background and no bar, so that every picture is the same until a
    # window changes.
    outputs=2
    layout="output HEADLESS-1 resolution 1280x800 position 0 0 bg #$background solid_color
output HEADLESS-2 resolution 640x480 position 1280 160 bg #$background solid_color"
    if [ -n "${VELMORA_SWAYBENCH_MODE:-}" ]; then
        outputs=1
        layout="output HEADLESS-1 resolution $VELMORA_SWAYBENCH_MODE position 0 0 bg #$background solid_color"
    fi
    cat >"$work/sway.config" <<CONFIG
$layout
xwayland disable
default_border normal 2
focus_follows_mouse no
CONFIG
    bus="unix:path=$work/runtime/bus"
    mkdir "$work/bus-services"
    bench_bus_config "$work/runtime/bus" "$work/bus-services" >"$work/bus.conf"
    as_user dbus-daemon --config-file="$work/bus.conf" --nofork --nopidfile >"$dir/dbus.log" 2>&1 &
    echo $! >"$dir/dbus.pid"
    wait_for 10 test -S "$work/runtime/bus" || fail "dbus-daemon did not start" "$dir/dbus.log"
    as_user env WLR_BACKENDS=headless WLR_HEADLESS_OUTPUTS=$outputs WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1 \
        DBUS_SESSION_BUS_ADDRESS="$bus" sway -c "$work/sway.config" >"$dir/sway.log" 2>&1 &
    echo $! >"$dir/sway.pid"
    wait_for 20 sh -c "ls '$work'/runtime/sway-ipc.*.sock" || fail "sway did not start" "$dir/sway.log"
    socket=$(ls "$work"/runtime/sway-ipc.*.sock)
    display=
    for candidate in "$work"/runtime/wayland-*; do
        [ -S "$candidate" ] && display=${candidate##*/} && break
    done
    # The background is a client's (swaybg): the screen is steady once it shows.
    wait_for 20 background_shown || fail "sway's background never showed" "$dir/sway.log"
    # The bench's lines first: the session's own come after and count.
    {
        bench_assignments "$work"
        echo "VELMORA_BENCH_USER=$user"
        echo "XDG_RUNTIME_DIR=$work/runtime"
        echo "WAYLAND_DISPLAY=$display"
        echo "SWAYSOCK=$socket"
        echo "DBUS_SESSION_BUS_ADDRESS=$bus"
    } >"$dir/session.env"
    ;;
stop)
    stop
    ;;
*)
    echo "usage: swaybench.sh start|stop DIR" >&2
    exit 2
    ;;
esac

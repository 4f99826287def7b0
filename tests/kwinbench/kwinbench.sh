#!/bin/bash
# A headless KWin session for the tests (kwin_wayland --virtual), run by an
# unprivileged user in a bench of its own (tests/support/bench: its own home
# and runtime folder, no sound server) with a session bus that can start none
# of the machine's services.
#   kwinbench.sh start DIR [SCALE]   start them, the screen 1920x1080 (960x540
#                                    at scale 2); write the session's
#                                    environment to DIR/session.env
#   kwinbench.sh stop DIR            stop what start started
# KWin reads the desktop entries that authorise its clients from the
# applications folder of the bench's own prefix (VELMORA_KWIN_PREFIX in
# session.env), where the tests install the programs they run; root may write
# there, the user may read it. What the user reads and writes lies in a
# temporary folder of its own, since DIR may sit in a checkout the user
# cannot enter (under /root). DIR/session.env holds the bench's environment
# too, for the programs the tests start in the session. Exits 77 (ctest:
# skipped) when no unprivileged user can be made (not root).
set -euo pipefail
# shellcheck source=scripts/waiting.sh
. "$(dirname "$0")/../../scripts/waiting.sh"
# shellcheck source=tests/support/bench/bench.sh
. "$(dirname "$0")/../support/bench/bench.sh"

command=${1:?usage: kwinbench.sh start|stop DIR [SCALE]}
dir=${2:?usage: kwinbench.sh start|stop DIR [SCALE]}
scale=${3:-1}
mkdir -p "$dir"
dir=$(cd "$dir" && pwd)
user=${VELMORA_SWAYBENCH_USER:-velmora-bench}

stop() {
    stop_bench "$dir" kwin dbus
}

# The session's own lines, after the bench's, which they override.
session_assignments() {
    bench_assignments "$work"
    echo "DBUS_SESSION_BUS_ADDRESS=$bus"
}

as_user() {
    local session
    mapfile -t session < <(session_assignments)
    exec setpriv --reuid="$user" --regid="$user" --init-groups --reset-env -- env "${session[@]}" "$@"
}

# KWin reads the desktop entries of the bench's prefix first, and its own
# data (and KDE's service types, which it reads the entries with) from the
# system's.
kwin_data_dirs() {
    echo "$work/prefix/share:$work/data:/usr/local/share:/usr/share"
}

owned() {  # owned NAME: the name has an owner on the session's bus
    as_user dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.NameHasOwner "string:$1" | grep -q "boolean true"
}

fail() {
    echo "kwinbench: $1" >&2
    cat "$2" >&2
    stop
    exit 1
}

case "$command" in
start)
    [ "$(id -u)" -eq 0 ] || { echo "kwinbench: needs root to run KWin as an unprivileged user" >&2; exit 77; }
    stop
    bench_for_user "$dir" "$user" kwinbench
    work=$(cat "$dir/work")
    # No animations: a window is at its place and fully drawn once shown.
    printf '[KDE]\nAnimationDurationFactor=0\n' >"$work/home/.config/kdeglobals"
    chown "$user:$user" "$work/home/.config/kdeglobals"
    # The one system setting KWin needs: KDE's menu of applications, without
    # which it indexes no desktop entry and so authorises no client.
    mkdir -p "$work/config/menus"
    cp /etc/xdg/menus/kf5-applications.menu "$work/config/menus/"
    mkdir -p "$work/prefix/bin" "$work/prefix/share/applications" "$work/bus-services"
    bus="unix:path=$work/runtime/bus"
    bench_bus_config "$work/runtime/bus" "$work/bus-services" >"$work/bus.conf"
    as_user dbus-daemon --config-file="$work/bus.conf" --nofork --nopidfile >"$dir/dbus.log" 2>&1 &
    echo $! >"$dir/dbus.pid"
    wait_for 10 test -S "$work/runtime/bus" || fail "dbus-daemon did not start" "$dir/dbus.log"
    # kwin_wayland carries a file capability, which a container's bounding
    # set may not allow (the exec fails): a copy without it runs, under the
    # same name, which its platform plugin asks for.
    kwin=$(command -v kwin_wayland)
    if ! (as_user "$kwin" --version) >/dev/null 2>&1; then
        mkdir "$work/kwin"
        cp "$kwin" "$work/kwin/kwin_wayland"
        kwin=$work/kwin/kwin_wayland
    fi
    # The same pixels at any scale.
    as_user env XDG_DATA_DIRS="$(kwin_data_dirs)" "$kwin" --virtual --scale "$scale" \
        --width $((1920 / scale)) --height $((1080 / scale)) --no-lockscreen --socket wayland-0 \
        >"$dir/kwin.log" 2>&1 &
    echo $! >"$dir/kwin.pid"
    wait_for 20 test -S "$work/runtime/wayland-0" || fail "KWin did not start" "$dir/kwin.log"
    for service in org.kde.KWin org.kde.KWin.ScreenShot2 org.kde.kglobalaccel; do
        wait_for 20 owned "$service" || fail "KWin does not offer $service" "$dir/kwin.log"
    done
    {
        session_assignments
        echo "VELMORA_BENCH_USER=$user"
        echo "VELMORA_KWIN_PREFIX=$work/prefix"
        echo "WAYLAND_DISPLAY=wayland-0"
    } >"$dir/session.env"
    ;;
stop)
    stop
    ;;
*)
    echo "usage: kwinbench.sh start|stop DIR [SCALE]" >&2
    exit 2
    ;;
esac

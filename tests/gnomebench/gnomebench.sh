#!/bin/bash
# A headless GNOME Shell session for the tests, run by an unprivileged user in
# a bench of its own (tests/support/bench) with a session bus that can start
# none of the machine's services, a private stand-in for the system bus, and
# the program's shell extension installed in the bench's home and enabled.
#   gnomebench.sh start DIR EXTENSION PROGRAM   start them; EXTENSION is the
#       extension's folder as the build makes it, PROGRAM the program the
#       extension is to answer, copied into the bench as DIR/session.env's
#       VELMORA_GNOMEBENCH_PROGRAM; the session's environment goes to DIR/session.env
#   gnomebench.sh stop DIR                       stop what start started
# Exits 77 (ctest: skipped) when no unprivileged user can be made (not root).
set -euo pipefail
# shellcheck source=scripts/waiting.sh
. "$(dirname "$0")/../../scripts/waiting.sh"
# shellcheck source=tests/support/bench/bench.sh
. "$(dirname "$0")/../support/bench/bench.sh"

usage="usage: gnomebench.sh start DIR EXTENSION PROGRAM | stop DIR"
command=${1:?$usage}
dir=${2:?$usage}
mkdir -p "$dir"
dir=$(cd "$dir" && pwd)
source_dir=$(cd "$(dirname "$0")" && pwd)
user=${VELMORA_GNOMEBENCH_USER:-velmora-bench}

stop() {
    # SIGINT ends the headless shell cleanly; SIGTERM makes it crash.
    if [ -f "$dir/shell.pid" ]; then
        local pid
        pid=$(cat "$dir/shell.pid")
        kill -INT "$pid" 2>/dev/null || true
        wait_for 10 eval "! running $pid" || kill -9 "$pid" 2>/dev/null || true
        rm -f "$dir/shell.pid"
    fi
    stop_bench "$dir" session-bus system-bus
}

as_user() {
    local bench
    mapfile -t bench < <(bench_assignments "$work")
    exec setpriv --reuid="$user" --regid="$user" --init-groups --reset-env -- env "${bench[@]}" "$@"
}

on_session_bus() {
    (as_user env DBUS_SESSION_BUS_ADDRESS="$bus" "$@")
}

# The shell's overview, which a session starts in, closed: the windows show.
overview_closed() {
    on_session_bus gdbus call --session --dest org.gnome.Shell --object-path /org/gnome/Shell \
        --method org.freedesktop.DBus.Properties.Get org.gnome.Shell OverviewActive | grep -q false
}

close_overview() {
    on_session_bus gdbus call --session --dest org.gnome.Shell --object-path /org/gnome/Shell \
        --method org.freedesktop.DBus.Properties.Set org.gnome.Shell OverviewActive '<false>' >/dev/null
    overview_closed
}

name_owned() {  # name_owned NAME
    on_session_bus dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.NameHasOwner "string:$1" 2>/dev/null | grep -q 'boolean true'
}

fail() {
    echo "gnomebench: $1" >&2
    cat "$2" >&2
    stop
    exit 1
}

case "$command" in
start)
    extension=${3:?$usage}
    program=${4:?$usage}
    [ "$(id -u)" -eq 0 ] || { echo "gnomebench: needs root to run GNOME Shell as an unprivileged user" >&2; exit 77; }
    stop
    bench_for_user "$dir" "$user" gnomebench
    work=$(cat "$dir/work")
    uuid=$(basename "$extension")
    bus_name=$(sed -n 's/.*"bus-name": "\([^"]*\)".*/\1/p' "$extension/metadata.json")
    # The extension as an install puts it, answering the bench's copy of the program.
    mkdir -p "$work/program" "$work/home/.local/share/gnome-shell/extensions"
    cp "$program" "$work/program/velmora"
    cp -R "$extension" "$work/home/.local/share/gnome-shell/extensions/$uuid"
    sed -i "s|\"program\": \"[^\"]*\"|\"program\": \"$work/program/velmora\"|" \
        "$work/home/.local/share/gnome-shell/extensions/$uuid/metadata.json"
    mkdir -p "$work/home/.config/glib-2.0/settings"
    # The notice that the screen cannot lock without a display manager, as
    # given once.
    mkdir -p "$work/home/.local/share/gnome-shell"
    touch "$work/home/.local/share/gnome-shell/lock-warning-shown"
    bench_fill "$source_dir/settings.keyfile" @UUID@ "$uuid" >"$work/home/.config/glib-2.0/settings/keyfile"
    chown -R "$user:$user" "$work/home"
    bus="unix:path=$work/runtime/bus"
    system_bus="unix:path=$work/runtime/system-bus"
    mkdir "$work/bus-services"
    bench_bus_config "$work/runtime/bus" "$work/bus-services" >"$work/bus.conf"
    bench_fill "$source_dir/system-bus.conf" @SOCKET@ "$work/runtime/system-bus" >"$work/system-bus.conf"
    as_user dbus-daemon --config-file="$work/system-bus.conf" --nofork --nopidfile >"$dir/system-bus.log" 2>&1 &
    echo $! >"$dir/system-bus.pid"
    as_user dbus-daemon --config-file="$work/bus.conf" --nofork --nopidfile >"$dir/session-bus.log" 2>&1 &
    echo $! >"$dir/session-bus.pid"
    wait_for 10 test -S "$work/runtime/bus" || fail "the session bus did not start" "$dir/session-bus.log"
    wait_for 10 test -S "$work/runtime/system-bus" || fail "the system bus did not start" "$dir/system-bus.log"
    # The shell alone reads the system's data (its schemas, theme and
    # icons); its settings are the bench's keyfile. A background job ignores
    # SIGINT unless told otherwise, and SIGINT is what stops the shell.
    as_user env --default-signal=INT DBUS_SESSION_BUS_ADDRESS="$bus" DBUS_SYSTEM_BUS_ADDRESS="$system_bus" \
        XDG_DATA_DIRS=/usr/local/share:/usr/share GSETTINGS_BACKEND=keyfile XDG_SESSION_TYPE=wayland \
        XDG_CURRENT_DESKTOP=GNOME MUTTER_DEBUG_DISABLE_ANIMATIONS=1 \
        gnome-shell --headless --wayland --no-x11 --virtual-monitor 1920x1080 >"$dir/shell.log" 2>&1 &
    echo $! >"$dir/shell.pid"
    wait_for 60 name_owned "$bus_name" || fail "GNOME Shell did not load the extension" "$dir/shell.log"
    # Its start ends in the overview, which is then closed.
    wait_for 60 grep -q "GNOME Shell started at" "$dir/shell.log" || fail "GNOME Shell never finished its start" "$dir/shell.log"
    wait_for 20 close_overview || fail "GNOME Shell's overview stayed open" "$dir/shell.log"
    display=
    for candidate in "$work"/runtime/wayland-*; do
        [ -S "$candidate" ] && display=${candidate##*/} && break
    done
    # The bench's lines first: the session's own come after and count.
    {
        bench_assignments "$work"
        echo "VELMORA_BENCH_USER=$user"
        echo "XDG_RUNTIME_DIR=$work/runtime"
        echo "WAYLAND_DISPLAY=$display"
        echo "XDG_SESSION_TYPE=wayland"
        echo "XDG_CURRENT_DESKTOP=GNOME"
        echo "DBUS_SESSION_BUS_ADDRESS=$bus"
        echo "VELMORA_GNOMEBENCH_PROGRAM=$work/program/velmora"
    } >"$dir/session.env"
    ;;
stop)
    stop
    ;;
*)
    echo "$usage" >&2
    exit 2
    ;;
esac

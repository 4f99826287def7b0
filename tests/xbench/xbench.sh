#!/bin/bash
# The virtual X display for the tests: Xvfb with a window manager on a free display.
#   xbench.sh start DIR [WM]   start both, write the display name to DIR/display
#   xbench.sh stop DIR         stop what start started
# WM is one of the desktops' window managers from Debian: openbox (the default),
# xfwm4, xfwm4-compositor, mutter, kwin, marco, icewm. Each runs in a bench of
# its own in DIR (tests/support/bench: its own home, no sound server),
# configured to bind none of the keys the tests press, and with a session bus
# that can start only the services it needs (no desktop daemon that would
# take the keys, no portal).
set -euo pipefail

usage="usage: xbench.sh start DIR [openbox|xfwm4|xfwm4-compositor|mutter|kwin|marco|icewm] | stop DIR"
command=${1:?$usage}
dir=${2:?$usage}
wm=${3:-openbox}
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=scripts/waiting.sh
. "$here/../../scripts/waiting.sh"
# shellcheck source=tests/support/bench/bench.sh
. "$here/../support/bench/bench.sh"
geometry=${VELMORA_XBENCH_GEOMETRY:-1920x1080x24}
# Started last, stopped first.
processes="wm dbus xvfb"



stop() {
    # shellcheck disable=SC2086  # the names, one word each
    stop_servers "$dir" $processes
    rm -f "$dir/display"
}

fail() {
    echo "$1" >&2
    cat "$dir/$wm.log" >&2 2>/dev/null || true
    stop
    exit 1
}

# A session bus whose only activatable services are the named ones.
start_bus() {
    local services="$dir/bus-services" name
    mkdir -p "$services"
    for name in "$@"; do
        cp "/usr/share/dbus-1/services/$name.service" "$services/"
    done
    bench_bus_config "$dir/bus" "$services" >"$dir/bus.conf"
    dbus-daemon --config-file="$dir/bus.conf" --nofork --nopidfile >"$dir/dbus.log" 2>&1 &
    echo $! >"$dir/dbus.pid"
    wait_for 10 test -S "$dir/bus" || fail "the session bus did not start"
    export DBUS_SESSION_BUS_ADDRESS="unix:path=$dir/bus"
}

# GSettings from a key file in the window manager's own configuration folder.
write_keyfile() {
    export GSETTINGS_BACKEND=keyfile
    mkdir -p "$XDG_CONFIG_HOME/glib-2.0/settings"
    cat >"$XDG_CONFIG_HOME/glib-2.0/settings/keyfile"
}

start_wm() {
    case "$wm" in
    openbox)
        exec openbox --config-file "$here/openbox-rc.xml" ;;
    xfwm4 | xfwm4-compositor)
        # Its key bindings come from Xfconf: an empty set of its own, used
        # instead of the system's defaults (which take Ctrl+F1 to Ctrl+F12).
        start_bus org.xfce.Xfconf
        local channels="$XDG_CONFIG_HOME/xfce4/xfconf/xfce-perchannel-xml"
        mkdir -p "$channels"
        cp "$here/xfce4-keyboard-shortcuts.xml" "$channels/"
        local compositor=off
        [ "$wm" = xfwm4 ] || compositor=on
        exec xfwm4 --compositor=$compositor ;;
    mutter)
        # Without animations a window is on the screen once it is mapped.
        # Plain mutter's effects heed only this variable, not GNOME's setting;
        # its settings come from an empty key file, none of the machine's.
        start_bus
        write_keyfile </dev/null
        MUTTER_DEBUG_DISABLE_ANIMATIONS=1 exec mutter --x11 --replace ;;
    kwin)
        # The global shortcuts daemon cannot start on this bus, so nothing binds keys.
        start_bus
        exec kwin_x11 --replace ;;
    marco)
        start_bus
        # Its own screenshot commands take PrintScreen and Alt+PrintScreen.
        write_keyfile <<EOF
[org/mate/marco/global-keybindings]
run-command-screenshot='disabled'
run-command-window-screenshot='disabled'
switch-windows='disabled'
switch-group='disabled'
cycle-windows='disabled'
cycle-group='disabled'
panel-main-menu='disabled'
panel-run-dialog='disabled'
[org/mate/interface]
enable-animations=false
EOF
        exec marco --replace ;;
    icewm)
        # Every key binding of its preferences set to none, and no key commands.
        export ICEWM_PRIVCFG="$dir/icewm"
        mkdir -p "$ICEWM_PRIVCFG"
        sed -n 's/^# *\(Key[A-Za-z0-9]*\)=.*/\1=""/p' /usr/share/icewm/preferences >"$ICEWM_PRIVCFG/preferences"
        : >"$ICEWM_PRIVCFG/keys"
        exec icewm ;;
    esac
}

case "$wm" in
openbox | xfwm4 | xfwm4-compositor | mutter | kwin | marco | icewm) ;;
*) echo "$usage" >&2; exit 2 ;;
esac

case "$command" in
start)
    stop
    rm -rf "${dir:?}/bus-services" "$dir/icewm"
    mkdir -p "$dir"
    bench_make "$dir"
    bench_enter "$dir"
    # The window managers read their themes, schemas and defaults from the
    # system's folders, after the bench's own.
    export XDG_DATA_DIRS="$XDG_DATA_DIRS:/usr/local/share:/usr/share" XDG_CONFIG_DIRS="$XDG_CONFIG_DIRS:/etc/xdg"
    # -displayfd picks a free display number and reports it once the server listens.
    # GLX only for the window managers that draw through it: the OpenGL
    # library it loads into the server moves the server onto each processor in
    # turn at start (learning the caches of AMD processors), which on a loaded
    # machine takes a second or more each.
    glx=-extension
    case "$wm" in mutter | kwin) glx=+extension ;; esac
    exec {fd}>"$dir/displayfd"
    Xvfb -displayfd "$fd" -screen 0 "$geometry" -noreset -nolisten tcp +extension MIT-SHM +extension XTEST \
        "$glx" GLX >"$dir/xvfb.log" 2>&1 &
    echo $! >"$dir/xvfb.pid"
    exec {fd}>&-
    wait_for 60 grep -q '[0-9]' "$dir/displayfd" || { echo "Xvfb did not start" >&2; cat "$dir/xvfb.log" >&2; stop; exit 1; }
    DISPLAY=":$(tr -dc '0-9' <"$dir/displayfd")"
    export DISPLAY
    # A subshell that becomes the window manager: each of its branches ends in exec.
    (start_wm) >"$dir/$wm.log" 2>&1 &
    echo $! >"$dir/wm.pid"
    wait_for 30 sh -c "xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'" \
        || fail "$wm did not start"
    # The first key that XTest presses moves the core keyboard over to the XTest
    # device, which every client hears of as a new keyboard; pressed here, that
    # happens before any test's keys.
    xdotool key Shift_L
    echo "$DISPLAY" >"$dir/display"
    echo "virtual display $DISPLAY ($geometry) with $wm"
    ;;
stop)
    stop
    ;;
*)
    echo "$usage" >&2
    exit 2
    ;;
esac

#!/bin/bash
# Shows Velmora working where there is no display: starts a virtual display
# with a window manager, starts Velmora on it with a temporary settings file and
# save folder, presses the three default hotkeys, lists the files saved, and
# stops everything it started. Expects build/velmora to be built.
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=scripts/waiting.sh
. scripts/waiting.sh

work=$(mktemp -d -t velmora-demo.XXXXXX)
velmora_pid=
cleanup() {
    if [ -n "$velmora_pid" ]; then
        kill "$velmora_pid" 2>/dev/null || true
        wait "$velmora_pid" 2>/dev/null || true
    fi
    tests/xbench/xbench.sh stop "$work/display" || true
    rm -rf "$work"
}
trap cleanup EXIT


VELMORA_XBENCH_GEOMETRY=1280x1024x24 tests/xbench/xbench.sh start "$work/display"
export DISPLAY
DISPLAY=$(cat "$work/display/display")
captures="$work/captures"
mkdir -p "$captures" "$work/config/Halvane"
printf '[Setting]\nSaveFolder=%s\n' "$captures" >"$work/config/Halvane/Velmora.ini"

# A session of its own, without a bus: one Velmora runs in a session, and the
# user's own session may have one running already.
mkdir -m 700 "$work/runtime"
XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime" DBUS_SESSION_BUS_ADDRESS="unix:path=$work/no-bus" \
    build/velmora 2>"$work/velmora.log" &
velmora_pid=$!
# Shown, the program holds its keys: the first press is not lost.
main_window=$(wait_for_shown_window 20 "$velmora_pid" Velmora) \
    || { echo "Velmora did not start:" >&2; cat "$work/velmora.log" >&2; exit 1; }

saved() { wait_for 10 test -s "$captures/$1"; }
echo "PrintScreen: the whole screen"
xdotool key Print
saved capt_001.BMP
echo "Alt+PrintScreen: the active window, Velmora's own main window"
xdotool windowactivate --sync "$main_window" key alt+Print 2>/dev/null
saved capt_002.BMP
echo "F12: the window under the mouse pointer"
xdotool mousemove --window "$main_window" 300 100 key F12
saved capt_003.BMP

echo
echo "Saved in the save folder:"
for capture in "$captures"/capt_*; do
    echo "  ${capture##*/}: $(stat -c %s "$capture") bytes"
done
mkdir -p build/demo
cp "$captures"/capt_* build/demo/
echo "Copied to build/demo/; capt_002.BMP is a screenshot of the main window."

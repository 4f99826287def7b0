#!/bin/bash
# Installs a built Velmora package on this system and tries the installed
# program: --version without a display, then on a virtual display (Xvfb and
# openbox) a capture saved when PrintScreen is pressed through XTest, and one
# asked for with `velmora --capture full` over a session bus of its own.
# Meant for a fresh Debian 12 root or container, run as root:
#   scripts/install-check.sh path/to/velmora_VERSION_ARCH.deb
# The package is installed with its dependencies but without the packages it
# only recommends, so that its own dependencies are shown to be enough.
set -euo pipefail
cd "$(dirname "$0")/.."
deb=$(realpath "${1:?usage: install-check.sh velmora_VERSION_ARCH.deb}")
. scripts/packages.sh
# shellcheck source=scripts/waiting.sh
. scripts/waiting.sh

export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "$deb"
# The virtual display, the key presses and a session bus, which the package
# does not need (a desktop session has its own bus).
# shellcheck disable=SC2086
velmora_install_packages $VELMORA_DEMO_PACKAGES dbus-daemon

say() { echo "install-check: $*"; }
fail() { echo "install-check: FAILED: $*" >&2; exit 1; }

version=$(dpkg-query -W -f '${Version}' velmora)
first_line=$(env -u DISPLAY -u WAYLAND_DISPLAY velmora --version | head -1)
[ "$first_line" = "velmora $version" ] || fail "velmora --version says '$first_line', the package is $version"
say "velmora --version without a display: $first_line"

work=$(mktemp -d -t velmora-install-check.XXXXXX)
velmora_pid=
bus_pid=
cleanup() {
    if [ -n "$velmora_pid" ]; then
        kill "$velmora_pid" 2>/dev/null || true
        wait "$velmora_pid" 2>/dev/null || true
    fi
    if [ -n "$bus_pid" ]; then
        kill "$bus_pid" 2>/dev/null || true
    fi
    tests/xbench/xbench.sh stop "$work/display" >/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT


width=1280
height=1024
VELMORA_XBENCH_GEOMETRY=${width}x${height}x24 tests/xbench/xbench.sh start "$work/display"
DISPLAY=$(cat "$work/display/display")
export DISPLAY
captures="$work/captures"
mkdir -p "$captures" "$work/config/Halvane"
printf '[Setting]\nSaveFolder=%s\n' "$captures" >"$work/config/Halvane/Velmora.ini"

{ read -r DBUS_SESSION_BUS_ADDRESS; read -r bus_pid; } < <(dbus-daemon --session --fork --print-address=1 --print-pid=1)
export DBUS_SESSION_BUS_ADDRESS

# The installed program, found on PATH as a user would start it.
(cd / && exec env XDG_CONFIG_HOME="$work/config" velmora) 2>"$work/velmora.log" &
velmora_pid=$!
wait_for_shown_window 30 "$velmora_pid" Velmora >/dev/null \
    || fail "the installed velmora shows no main window: $(cat "$work/velmora.log")"
xdotool key Print
wait_for 20 test -s "$captures/capt_001.BMP" \
    || fail "PrintScreen saved no capt_001.BMP; saved: $(ls "$captures"); log: $(cat "$work/velmora.log")"

# A whole-screen BMP: "BM", then the screen's width and height in its header.
bmp="$captures/capt_001.BMP"
signature=$(head -c 2 "$bmp")
read -r bmp_width bmp_height < <(od -An -t d4 -j 18 -N 8 "$bmp")
if [ "$signature" != "BM" ] || [ "$bmp_width" -ne "$width" ] || [ "${bmp_height#-}" -ne "$height" ]; then
    fail "capt_001.BMP is not a ${width}x${height} BMP (${signature}, ${bmp_width}x${bmp_height})"
fi
say "the installed velmora saved capt_001.BMP, ${bmp_width}x${bmp_height}, $(stat -c %s "$bmp") bytes"

# A desktop's key binding runs this where the program cannot hold global keys.
velmora --capture full || fail "velmora --capture full failed; log: $(cat "$work/velmora.log")"
wait_for 20 test -s "$captures/capt_002.BMP" \
    || fail "velmora --capture full saved no capt_002.BMP; saved: $(ls "$captures"); log: $(cat "$work/velmora.log")"
say "velmora --capture full: the installed velmora saved capt_002.BMP, $(stat -c %s "$captures/capt_002.BMP") bytes"

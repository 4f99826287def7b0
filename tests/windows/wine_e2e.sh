#!/bin/bash
# The Windows build under Wine on the virtual display (tests/xbench, openbox):
# PrintScreen saves the whole screen as it is, Alt+PrintScreen the active
# Wine window (Wine's own frame around it: equal borders at the sides and the
# bottom, the caption above), F12 the control under the pointer (Notepad's
# text field), each file numbered in turn; the capture reaches the X clipboard.
#   wine_e2e.sh XBENCH-DIR PROGRAM DLL-FOLDERS-FILE QT-PLUGINS WORK-DIR
# Hotkeys reach Wine programs only while a Wine window has the focus.
set -euo pipefail
xbench=$1 program=$2 dll_folders=$3 plugins=$4 work=$5
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=scripts/waiting.sh
. "$here/../../scripts/waiting.sh"

DISPLAY=$(cat "$xbench/display")
export DISPLAY
rm -rf "$work"
mkdir -p "$work/captures"
export WINEPREFIX=$work/prefix WINEDEBUG=-all WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree=d;mshtml=d"
WINEPATH=$(cat "$dll_folders")
export WINEPATH QT_PLUGIN_PATH="Z:$plugins"
wineboot --init
trap 'wineserver -k 2>/dev/null || true' EXIT
# No blinking caret, so that the screen holds still between the reference and the capture.
wine reg add 'HKCU\Control Panel\Desktop' /v CursorBlinkRate /t REG_SZ /d -1 /f >/dev/null
settings="$WINEPREFIX/drive_c/users/$(id -un)/AppData/Roaming/Halvane"
mkdir -p "$settings"
printf '%s\r\n' "[Setting]" "SaveFolder=Z:$work/captures/" "CopyClip=-1" "AfterPreview=0" >"$settings/Velmora.ini"

fail() {
    echo "FAILED: $*" >&2
    exit 1
}

# The pixels of a capture against the screen's, in an area of the reference.
same_pixels() {  # same_pixels CAPTURE REFERENCE WxH+X+Y
    local differing
    differing=$(convert "$2" -crop "$3" +repage "$work/crop.png" && compare -metric AE "$work/crop.png" "$1" null: 2>&1) || true
    [ "$differing" = 0 ] || fail "$(basename "$1") differs from the screen at $3 in $differing pixels"
}

# The X window of a Wine window with the title, once shown.
shown() {  # shown TITLE-PATTERN; prints its id
    xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1 | grep .
}

wait_for_shown() {  # wait_for_shown TITLE-PATTERN; prints its id
    wait_for 60 shown "$1" && shown "$1"
}

press_and_wait() {  # press_and_wait KEYS FILE
    xdotool key "$1"
    wait_for 20 test -s "$work/captures/$2" || fail "$1 saved no $2"
    # Written under a temporary name and then named: complete once it is there.
}

wine "$program" >"$work/velmora.log" 2>&1 &
velmora=$(wait_for_shown '^Velmora$') || fail "Velmora showed no window: $(cat "$work/velmora.log")"
xdotool windowactivate --sync "$velmora"
wait_for 10 test "$(xdotool getactivewindow)" = "$velmora"

# PrintScreen: the whole screen, as X has it.
import -window root "$work/screen.png"
press_and_wait Print capt_001.BMP
[ "$(identify -format %wx%h "$work/captures/capt_001.BMP")" = "$(xdpyinfo | sed -n 's/^ *dimensions: *\([0-9x]*\) .*/\1/p')" ] ||
    fail "capt_001.BMP is not the screen's size"
same_pixels "$work/captures/capt_001.BMP" "$work/screen.png" "$(identify -format %wx%h+0+0 "$work/screen.png")"
# The clipboard, read back by an X client.
wait_for 10 sh -c "xclip -selection clipboard -t TARGETS -o | grep -qx image/bmp" || fail "no image/bmp on the clipboard"
xclip -selection clipboard -t image/bmp -o >"$work/clipboard.bmp"
[ "$(compare -metric AE "$work/clipboard.bmp" "$work/captures/capt_001.BMP" null: 2>&1)" = 0 ] ||
    fail "the clipboard's image is not capt_001.BMP"

# Alt+PrintScreen: the active Wine window, a Notepad.
wine notepad >"$work/notepad.log" 2>&1 &
notepad=$(wait_for_shown Notepad) || fail "Notepad showed no window"
xdotool windowactivate --sync "$notepad"
wait_for 10 test "$(xdotool getactivewindow)" = "$notepad"
read -r x y w h <<<"$(xwininfo -id "$notepad" | awk -F: '/Absolute upper-left [XY]|Width|Height/ { printf "%d ", $2 }')"
import -window root "$work/screen.png"
press_and_wait alt+Print capt_002.BMP
read -r width height <<<"$(identify -format '%w %h' "$work/captures/capt_002.BMP")"
border=$(((width - w) / 2))
if [ "$border" -lt 0 ] || [ "$((height - h - border))" -lt "$border" ]; then
    fail "capt_002.BMP ($width x $height) does not hold the Notepad window ($w x $h)"
fi
same_pixels "$work/captures/capt_002.BMP" "$work/screen.png" \
    "${width}x${height}+$((x - border))+$((y - (height - h - border)))"

# F12: the control under the pointer, Notepad's text field, as wide as the
# window's inside and below its menu bar.
xdotool mousemove "$((x + w / 2))" "$((y + h / 2))"
import -window root "$work/screen.png"
press_and_wait F12 capt_003.BMP
read -r width height <<<"$(identify -format '%w %h' "$work/captures/capt_003.BMP")"
if [ "$width" != "$w" ] || [ "$height" -ge "$h" ]; then
    fail "capt_003.BMP ($width x $height) is not Notepad's text field ($w wide, under $h high)"
fi
found=""
for ((top = y; top <= y + h - height; ++top)); do
    convert "$work/screen.png" -crop "${width}x${height}+$x+$top" +repage "$work/crop.png"
    if [ "$(compare -metric AE "$work/crop.png" "$work/captures/capt_003.BMP" null: 2>&1)" = 0 ]; then
        found=$top
        break
    fi
done
[ -n "$found" ] || fail "capt_003.BMP is nowhere in Notepad's window on the screen"

# A held key saves once, though Wine repeats its hotkey (it ignores
# MOD_NOREPEAT): after a second's hold, the next press's file is the next number.
xdotool keydown F12
wait_for 20 test -s "$work/captures/capt_004.BMP" || fail "a held F12 saved no capt_004.BMP"
sleep 1
xdotool keyup F12
press_and_wait Print capt_005.BMP

expected=$(printf '%s\n' capt_001.BMP capt_002.BMP capt_003.BMP capt_004.BMP capt_005.BMP)
[ "$(ls "$work/captures")" = "$expected" ] ||
    fail "the captures are not capt_001.BMP to capt_005.BMP alone: $(ls "$work/captures")"
echo "PrintScreen, Alt+PrintScreen and F12 saved their captures as the screen showed them, numbered in turn"

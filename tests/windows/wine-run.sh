#!/bin/bash
# Runs a program of the Windows build under Wine, in the build's own Wine
# prefix (never the user's), with the folders of its DLLs on Wine's search
# path: wine-run.sh PREFIX DLL-FOLDERS-FILE PROGRAM [ARGUMENTS...], the file
# holding the folders separated by ";" as Wine takes them.
set -euo pipefail
export WINEPREFIX=$1
WINEPATH=$(cat "$2")
export WINEPATH
shift 2
export WINEDEBUG=${WINEDEBUG:--all}
# No desktop integration: the prefix makes no menu entries or file associations.
export WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree=d;mshtml=d"
# No display either: the tests' windows are never shown, and stay off the desktop's.
unset DISPLAY WAYLAND_DISPLAY
exec wine "$@"

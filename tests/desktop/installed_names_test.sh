#!/bin/bash
# Installs the build into a folder of its own and checks that what presents
# the program to the desktop is found by the application id there: the desktop
# entry is <id>.desktop, its icon is installed at every size under the name it
# gives, and the AppStream component (checked by appstreamcli against the
# installed tree) names that entry. The entry runs the installed program by
# its absolute path (KWin gives its screenshots to the program at that path),
# and the path is the one the package installs when a package build stages
# the install (DESTDIR).
#   installed_names_test.sh BUILD_DIR APPLICATION_ID
set -euo pipefail
build=${1:?usage: installed_names_test.sh BUILD_DIR APPLICATION_ID}
id=${2:?usage: installed_names_test.sh BUILD_DIR APPLICATION_ID}
root=$(mktemp -d -t velmora-installed.XXXXXX)
trap 'rm -rf "$root"' EXIT
fail() { echo "FAILED: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$root/usr" >/dev/null
share=$root/usr/share

entries=$(ls "$share/applications")
[ "$entries" = "$id.desktop" ] || fail "the desktop entries are '$entries', not $id.desktop alone"
icon=$(sed -n 's/^Icon=//p' "$share/applications/$id.desktop")
[ "$icon" = "$id" ] || fail "the desktop entry's icon is '$icon', not $id"
sizes=("$share"/icons/hicolor/*/apps)
[ -d "${sizes[0]}" ] || fail "no icons installed"
for folder in "${sizes[@]}"; do
    [ -f "$folder/$icon.png" ] || fail "no $icon.png in ${folder#"$root"}: $(ls "$folder")"
done
# Fails when the component's launchable names no installed entry, or its file
# name and id differ.
appstreamcli validate-tree --no-net --pedantic "$root"

program=$(sed -n 's/^Exec=//p' "$share/applications/$id.desktop")
[ "$program" = "$root/usr/bin/velmora" ] || fail "the desktop entry runs '$program', not $root/usr/bin/velmora"
[ -x "$program" ] || fail "no program at $program"
[ "$(sed -n 's/^TryExec=//p' "$share/applications/$id.desktop")" = "$program" ] || fail "TryExec is not $program"
grep -qx "X-KDE-DBUS-Restricted-Interfaces=org.kde.KWin.ScreenShot2" "$share/applications/$id.desktop" ||
    fail "the desktop entry does not ask for KWin's screenshots"
DESTDIR="$root/stage" cmake --install "$build" --prefix /opt/velmora >/dev/null
staged=$(sed -n 's/^Exec=//p' "$root/stage/opt/velmora/share/applications/$id.desktop")
[ "$staged" = /opt/velmora/bin/velmora ] || fail "the staged desktop entry runs '$staged', not /opt/velmora/bin/velmora"

#!/bin/bash
# Installs the build into a folder of its own and checks that what presents
# the program to the desktop is found by the application id there: the desktop
# entry is <id>.desktop, its icon is installed at every size under the name it
# gives, and the AppStream component (checked by appstreamcli against the
# installed tree) names that entry.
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

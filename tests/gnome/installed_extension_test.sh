#!/bin/bash
# Installs the build into a folder of its own and checks the GNOME Shell
# extension there as the shell finds it: a folder named by the UUID its
# metadata gives, holding its entry and its logic, answering the
# program at the path the install gave it (the prefix of `cmake --install`).
#   installed_extension_test.sh BUILD_DIR UUID
set -euo pipefail
build=${1:?usage: installed_extension_test.sh BUILD_DIR UUID}
uuid=${2:?usage: installed_extension_test.sh BUILD_DIR UUID}
root=$(mktemp -d -t velmora-installed.XXXXXX)
trap 'rm -rf "$root"' EXIT
fail() { echo "FAILED: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$root/usr" >/dev/null
folder=$root/usr/share/gnome-shell/extensions/$uuid
[ -d "$folder" ] || fail "no extension folder $uuid: $(ls "$root/usr/share/gnome-shell/extensions" 2>&1)"
for file in metadata.json extension.js service.js; do
    [ -f "$folder/$file" ] || fail "no $file in the extension"
done
value() {  # value KEY: the metadata's text of the key
    sed -n "s/^ *\"$1\": \"\\([^\"]*\\)\".*/\\1/p" "$folder/metadata.json"
}
[ "$(value uuid)" = "$uuid" ] || fail "the metadata's uuid is '$(value uuid)', not $uuid"
[ "$(value program)" = "$root/usr/bin/velmora" ] || fail "the extension answers '$(value program)', not the installed program"
[ -x "$(value program)" ] || fail "no program at $(value program)"

#!/bin/bash
# Builds the Debian package from the working tree into build-package/ (or the
# folder VELMORA_PACKAGE_DIR names) and checks it with lintian, which must
# report no errors. Installs the packages the build needs when they are missing.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/packages.sh
# shellcheck disable=SC2086
velmora_install_packages $VELMORA_BUILD_PACKAGES $VELMORA_PACKAGE_PACKAGES

out=${VELMORA_PACKAGE_DIR:-build-package}
work=$(mktemp -d -t velmora-package.XXXXXX)
trap 'rm -rf "$work"' EXIT

# dpkg-buildpackage writes its results beside the source tree, so the build runs
# on a copy: the files git tracks or would track, as they are now.
mkdir "$work/velmora"
git ls-files -z --cached --others --exclude-standard |
    while IFS= read -r -d '' file; do
        if [ -e "$file" ]; then printf '%s\0' "$file"; fi
    done |
    tar --null -T - -cf - | tar -xf - -C "$work/velmora"

(cd "$work/velmora" && DEB_BUILD_OPTIONS="parallel=${VELMORA_PACKAGE_JOBS:-$(nproc)}" \
    dpkg-buildpackage --build=binary --no-sign)
lintian --fail-on error --info "$work"/velmora_*.changes

mkdir -p "$out"
cp "$work"/*.deb "$out"/
ls -l "$out"/velmora_*.deb

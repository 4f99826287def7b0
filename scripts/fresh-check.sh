#!/bin/bash
# Tries Velmora as a new user would, on a fresh Debian 12 system: makes a
# minimal bookworm root (mmdebstrap, variant minbase, plus git) in a temporary
# folder, clones this repository's committed HEAD into it, and runs there as
# root, with no display and no input, the README's two commands:
#   run    scripts/run.sh: builds the program and shows its demo, which must
#          list its three saved captures
#   test   scripts/test.sh: installs the test packages and runs every test
#          (the display tests under the window managers that
#          VELMORA_TEST_WINDOW_MANAGERS names, when it is set)
#   package  scripts/package.sh builds the Debian package there; a second fresh
#          root installs it and tries the installed program
#          (scripts/install-check.sh)
# Needs root (for chroot and mount) and the network; installs mmdebstrap.
#   scripts/fresh-check.sh             every step
#   scripts/fresh-check.sh test        only the named steps (after the root is made)
# VELMORA_FRESH_EXTRA_PACKAGES (Debian package names, separated by spaces) are
# installed into the first root, with what they recommend, before its steps:
# the system is then a desktop machine rather than a bare one, for example
#   VELMORA_FRESH_EXTRA_PACKAGES="pipewire-alsa wireplumber xdg-desktop-portal-gnome gnome-shell" \
#       scripts/fresh-check.sh test
# shows that the tests reach none of its sound server, portals and services.
# Everything it made is removed at the end, also when a step fails or it is
# interrupted; a failing step is named on the last line of its output.
#
# Adding a step: write a function and add it to the steps table at the end.
# Inside a step:
#   in_root ROOT COMMAND...   runs COMMAND in ROOT's checkout (/root/velmora),
#                             as root, without display or input
#   $root                     the first root, where run and test ran
#   new_root NAME             makes another fresh root, $work/NAME, mounted
#                             and cleaned up like the first (for example to
#                             install a package built in the first root on a
#                             system that never built anything); call it
#                             directly, not in $(...), so that its mounts are
#                             recorded for the cleanup
#   $work                     the temporary folder that holds the roots, for
#                             files passed between them
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
commit=$(git -C "$repo" rev-parse HEAD)
if [ "$(id -u)" -ne 0 ]; then
    echo "fresh-check: needs root, for chroot and mount" >&2
    exit 1
fi
. "$repo/scripts/packages.sh"
# shellcheck disable=SC2086
velmora_install_packages $VELMORA_FRESH_PACKAGES
work=$(mktemp -d -t velmora-fresh.XXXXXX)
mounts=()  # mount points, in the order they were mounted
current="making a fresh Debian 12 root"  # what runs now, named if it fails
running=   # the process run_waited waits for
interrupted=

# Runs a command in the background and waits for it, so that a signal to this
# script is acted on at once rather than when the command ends.
run_waited() {
    "$@" &
    running=$!
    wait "$running"
    running=
}

say() { echo "fresh-check: $*"; }

# Stops the command still running (mmdebstrap cleans up after itself on
# SIGTERM) and whatever still runs inside a root, then unmounts in reverse
# order. Removes the folder only when nothing is mounted under it any more:
# rm -rf through a mounted /dev would empty the host's /dev.
cleanup() {
    local status=$?
    set +e
    trap - EXIT INT TERM
    if [ -n "$interrupted" ]; then
        say "interrupted during $current" >&2
    elif [ "$status" -ne 0 ]; then
        say "FAILED: $current (exit status $status)" >&2
    fi
    if [ -n "$running" ]; then
        kill -TERM "$running" 2>/dev/null
        wait "$running" 2>/dev/null
    fi
    local pid
    for pid in /proc/[0-9]*; do
        [[ $(readlink "$pid/root" 2>/dev/null) == "$work"/* ]] && kill -9 "${pid#/proc/}" 2>/dev/null
    done
    local i
    for ((i = ${#mounts[@]} - 1; i >= 0; i--)); do
        umount "${mounts[i]}" 2>/dev/null || umount --lazy "${mounts[i]}" || true
    done
    if awk -v dir="$work/" 'index($2, dir) == 1 { found = 1 } END { exit !found }' /proc/self/mounts; then
        say "still mounted under $work, left in place:" >&2
        awk -v dir="$work/" 'index($2, dir) == 1 { print "  " $2 }' /proc/self/mounts >&2
    else
        rm -rf "$work"
    fi
    exit "$status"
}
trap cleanup EXIT
trap 'interrupted=1; exit 130' INT
trap 'interrupted=1; exit 143' TERM

mount_in() {  # mount_in TARGET MOUNT-ARGUMENTS...
    local target=$1
    shift
    mount "$@" "$target"
    mounts+=("$target")
}

# What the tests need: the root as a mount point of its own, as / is on a
# real system (tests make / private in a mount namespace of their own), and
# /proc, /sys and /dev. /dev is a fresh tmpfs holding only the host's basic
# character devices, so the root never reaches the host's /dev.
mount_system() {  # mount_system ROOT
    local root=$1 node
    mount_in "$root" --bind "$root"
    mount_in "$root/proc" -t proc proc
    mount_in "$root/sys" -t sysfs -o ro sysfs
    mount_in "$root/dev" -t tmpfs -o mode=755,nosuid tmpfs
    for node in null zero full random urandom tty; do
        touch "$root/dev/$node"
        mount_in "$root/dev/$node" --bind "/dev/$node"
    done
    ln -s /proc/self/fd "$root/dev/fd"
    ln -s /proc/self/fd/0 "$root/dev/stdin"
    ln -s /proc/self/fd/1 "$root/dev/stdout"
    ln -s /proc/self/fd/2 "$root/dev/stderr"
    mkdir "$root/dev/pts" "$root/dev/shm"
    mount_in "$root/dev/pts" -t devpts -o newinstance,ptmxmode=0666,mode=620 devpts
    ln -s pts/ptmx "$root/dev/ptmx"
    mount_in "$root/dev/shm" -t tmpfs -o mode=1777,nosuid,nodev tmpfs
}

new_root() {  # new_root NAME: a fresh, mounted root in $work/NAME
    local root="$work/$1"
    run_waited mmdebstrap --quiet --variant=minbase --include=git bookworm "$root"
    # For apt inside: the host's name servers.
    cp /etc/resolv.conf "$root/etc/resolv.conf"
    mount_system "$root"
}

in_root() {  # in_root ROOT COMMAND...
    local root=$1
    shift
    run_waited chroot "$root" /usr/bin/env -i HOME=/root PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
        /bin/bash -c 'cd /root/velmora && exec "$@"' in_root "$@" </dev/null
}

make_first_root() {
    new_root system
    root="$work/system"
    git clone --quiet "$repo" "$root/root/velmora"
    git -C "$root/root/velmora" checkout --quiet --detach "$commit"
}

install_extra_packages() {
    local packages
    read -r -a packages <<<"${VELMORA_FRESH_EXTRA_PACKAGES:-}"
    [ ${#packages[@]} -gt 0 ] || return 0
    current="installing ${packages[*]} into the root"
    say "$current"
    in_root "$root" apt-get update -qq
    in_root "$root" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${packages[@]}"
}

check_run() {
    # Its output is shown and kept, for the list of saved files.
    in_root "$root" bash -c 'set -o pipefail; scripts/run.sh 2>&1 | tee ../run.log'
    local n
    for n in 1 2 3; do
        current="step run (the demo lists capt_00$n.BMP among its saved files)"
        grep -q "^  capt_00$n.BMP: [1-9][0-9]* bytes$" "$root/root/run.log"
        current="step run (the demo copies capt_00$n.BMP to build/demo/)"
        [ -s "$root/root/velmora/build/demo/capt_00$n.BMP" ]
    done
}

# VELMORA_TEST_WINDOW_MANAGERS carries over (CI runs the display tests here
# under openbox only).
check_test() {
    in_root "$root" env VELMORA_TEST_WINDOW_MANAGERS="${VELMORA_TEST_WINDOW_MANAGERS:-}" scripts/test.sh
}

check_package() {
    # Built where the program was built before, installed where nothing was.
    in_root "$root" scripts/package.sh
    local deb
    deb=$(cd "$root/root/velmora/build-package" && echo velmora_*.deb)
    new_root install
    git clone --quiet "$repo" "$work/install/root/velmora"
    git -C "$work/install/root/velmora" checkout --quiet --detach "$commit"
    cp "$root/root/velmora/build-package/$deb" "$work/install/root/"
    in_root "$work/install" scripts/install-check.sh "/root/$deb"
}

# name       function       what it shows
steps=(
    "run        check_run      scripts/run.sh builds the program and shows the demo"
    "test       check_test     scripts/test.sh installs what it needs and every test passes"
    "package    check_package  scripts/package.sh builds the package; on another fresh system it installs, and the installed program shows its version and saves a capture"
)

wanted=" $* "
[ $# -gt 0 ] || wanted=" $(for entry in "${steps[@]}"; do printf '%s ' "${entry%% *}"; done)"
say "making a fresh Debian 12 root, with $commit checked out"
start=$SECONDS
make_first_root
install_extra_packages
say "root made in $((SECONDS - start)) s"
for entry in "${steps[@]}"; do
    read -r name function description <<<"$entry"
    [[ $wanted == *" $name "* ]] || continue
    say "step $name: $description"
    current="step $name ($description)"
    start=$SECONDS
    "$function"
    say "step $name passed in $((SECONDS - start)) s"
done
say "every step passed"

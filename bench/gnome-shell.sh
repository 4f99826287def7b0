#!/bin/bash
# Times what GNOME Shell and the program's shell extension take for a capture,
# in the tests' headless GNOME Shell 43 (tests/gnomebench), as root:
#   bench/gnome-shell.sh [PRESSES]     (default 10 of each hotkey)
# after scripts/test.sh has built build-tests/ (VELMORA_BUILD names another
# build folder). Velmora runs with free keys (Ctrl+PrintScreen, Ctrl+Alt+PrintScreen,
# F12) beside another window that has the focus and the pointer; the keys are
# pressed through Mutter's remote desktop. From the session bus's own record
# of the messages (dbus-monitor --profile): the key's press to the
# extension's signal to the program ("key"), and each Capture call to its
# reply, the shell's picture of the target written as PNG ("capture"); and
# from the press to the saved file ("file", which includes starting the probe
# that presses the key). Medians and largest values in ms.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${VELMORA_BUILD:-build-tests}
presses=${1:-10}
# shellcheck source=scripts/waiting.sh
. scripts/waiting.sh
extension=$(ls -d "$build"/platform/gnome/extension/*@*/)
probe=$PWD/$build/tests/gnome/velmora_gnome_probe
other=$PWD/$build/tests/wayland/velmora_other_window
work=$(mktemp -d -t velmora-gnome-bench.XXXXXX)
chmod 0755 "$work"
pids=()
finish() {
    local pid
    for pid in "${pids[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
    tests/gnomebench/gnomebench.sh stop "$work/bench" || true
    rm -rf "$work"
}
trap finish EXIT
tests/gnomebench/gnomebench.sh start "$work/bench" "${extension%/}" "$build/velmora"
mapfile -t session < "$work/bench/session.env"
user=$(sed -n 's/^VELMORA_BENCH_USER=//p' "$work/bench/session.env")
program=$(sed -n 's/^VELMORA_GNOMEBENCH_PROGRAM=//p' "$work/bench/session.env")
in_session() {
    setpriv --reuid="$user" --regid="$user" --init-groups --reset-env -- env "${session[@]}" PATH=/usr/bin:/bin \
        HOME="$work/home" XDG_CONFIG_HOME="$work/home" "$@"
}
mkdir -p "$work/home/Halvane" "$work/home/captures"
printf '[Setting]\nSaveFolder=%s\nAfterPreview=0\n%s' "$work/home/captures" \
    "KeyFullScreen=44
ModFullScreen=2
KeyActiveWindow=44
ModActiveWindow=3
KeyMouseWindow=123
ModMouseWindow=0
" >"$work/home/Halvane/Velmora.ini"
chown -R "$user:$user" "$work/home"
in_session dbus-monitor --profile >"$work/monitor.log" 2>&1 &
pids+=($!)
in_session "$program" >"$work/velmora.log" 2>&1 &
pids+=($!)
wait_for 30 in_session "$probe" frame
own=$(in_session "$probe" frame)
in_session "$other" >/dev/null 2>&1 &
pids+=($!)
# The other window has the focus once the focused frame is another; the
# pointer goes to its middle.
frame=$own
until [ "$frame" != "$own" ]; do
    frame=$(in_session "$probe" frame || echo "$own")
done
read -r x y width height <<<"$frame"
in_session "$probe" pointer $((x + width / 2)) $((y + height / 2))
saved=0
file_times=()
for ((i = 0; i < presses; i++)); do
    for chord in Control_L+Print Control_L+Alt_L+Print F12; do
        start=$(date +%s%N)
        in_session "$probe" keys "$chord"
        saved=$((saved + 1))
        until [ "$(find "$work/home/captures" -name 'capt_*' | wc -l)" -ge "$saved" ]; do
            sleep 0.005
        done
        file_times+=("$chord $(( ($(date +%s%N) - start) / 1000 ))")
        # The flash's second, so that no press waits for the one before.
        sleep 1.2
    done
done
kill "${pids[0]}"
sleep 0.2
summary() {  # summary NAME: reads "key value_us" lines
    sort -k1,1 -k2,2n | awk -v name="$1" '
        { values[$1] = values[$1] " " $2; count[$1]++ }
        END {
            for (key in values) {
                n = split(substr(values[key], 2), v, " ")
                printf "%-22s %-8s runs %2d  median %7.1f  largest %7.1f\n", key, name, n, v[int((n + 1) / 2)] / 1000, v[n] / 1000
            }
        }'
}
chords=(Control_L+Print Control_L+Alt_L+Print F12)
# Each press's last key-down call (the key after its modifiers) to the signal
# after it; each Capture call to its reply (serials count per sender).
awk -F'\t' -v counts="2 3 1" '
    BEGIN { split(counts, keys, " ") }
    $1 == "mc" && $NF == "NotifyKeyboardKeysym" { if (++down == keys[presses % 3 + 1]) pressed = $2 }
    $1 == "sig" && $NF == "Activated" { printf "key %d\n", ($2 - pressed) * 1000000; presses++; down = -1000 }
    $1 == "mc" && $NF == "Capture" { call[$4 " " $3] = $2 }
    $1 == "mr" && (($5 " " $6) in call) { printf "capture %d\n", ($2 - call[$5 " " $6]) * 1000000 }
    $1 == "mc" && $NF == "CreateSession" { down = 0 }
' "$work/monitor.log" >"$work/times"
for kind in key capture; do
    grep "^$kind" "$work/times" | awk -v chords="${chords[*]}" 'BEGIN { split(chords, c, " ") } { print c[(NR - 1) % 3 + 1], $2 }' | summary "$kind"
done
printf '%s\n' "${file_times[@]}" | summary file

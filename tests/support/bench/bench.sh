#!/bin/bash
# The sealed test bench: a folder that stands in for what a program would
# otherwise take from the machine it runs on (its home, settings, data and
# runtime folders, session bus and sound), so that no test reaches the
# machine's own.
#   bench.sh make DIR            makes the bench in DIR, anew; DIR/environment
#                                is then the environment of its programs
#   bench.sh run DIR COMMAND...  runs COMMAND in that environment
# The test benches of the displays (tests/xbench, tests/swaybench,
# tests/kwinbench, tests/gnomebench) source it
# for its functions; the tests' own programs read DIR/environment
# (tests/support/bench_environment.h).

bench_source=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

# The system's shared-mime-info database: the one thing of the system's data
# folders that the bench's own holds, since the file associations need it.
bench_mime_folder() {
    local folder
    for folder in /usr/local/share /usr/share; do
        if [ -f "$folder/mime/mime.cache" ]; then
            echo "$folder/mime"
            return
        fi
    done
    echo "bench: no shared-mime-info database (package shared-mime-info)" >&2
    return 1
}

# Prints FILE with each WORD replaced by its VALUE.
bench_fill() {  # bench_fill FILE WORD VALUE [WORD VALUE]...
    local text
    text=$(<"$1")
    shift
    while [ $# -ge 2 ]; do
        text=${text//"$1"/"$2"}
        shift 2
    done
    printf '%s\n' "$text"
}

bench_make() {  # bench_make DIR
    local dir=$1 mime
    mime=$(bench_mime_folder)
    rm -rf "${dir:?}/home" "$dir/runtime" "$dir/config" "$dir/data"
    mkdir -p "$dir/home/.config" "$dir/home/.local/share" "$dir/home/.local/state" "$dir/home/.cache" "$dir/config"
    mkdir -m 0700 "$dir/runtime"
    cp -R "$bench_source/data" "$dir/data"
    ln -s "$mime" "$dir/data/mime"
    cp "$bench_source/asound.conf" "$dir/asound.conf"
    bench_fill "$bench_source/environment" @BENCH@ "$dir" >"$dir/environment.part"
    mv "$dir/environment.part" "$dir/environment"
}

# The lines of DIR/environment that set a variable, NAME=VALUE.
bench_assignments() {  # bench_assignments DIR
    grep -E '^[A-Za-z_][A-Za-z0-9_]*=' "$1/environment"
}

# Puts this shell, and what it starts, in the bench's environment.
bench_enter() {  # bench_enter DIR
    local line
    while IFS= read -r line; do
        case "$line" in
        '' | '#'*) ;;
        *=*) export "${line?}" ;;
        *) unset "$line" ;;
        esac
    done <"$1/environment"
}

# For the benches of sessions an unprivileged user runs (tests/swaybench,
# tests/kwinbench, tests/gnomebench): makes the user unless it is there, then a bench in a
# temporary folder of its own, which DIR/work names, its home and runtime
# folder the user's. Called as a command of its own, not inside $(...), so
# that a failing step stops the caller.
bench_for_user() {  # bench_for_user DIR USER NAME
    local dir=$1 user=$2 work
    # Two useradd at once may both write the user, the second over the first
    # with another uid: the benches of the machine make it one at a time,
    # under a lock of /etc, which useradd never replaces.
    # shellcheck disable=SC2016  # sh expands $1
    flock /etc sh -c 'id "$1" >/dev/null 2>&1 ||
        useradd --system --no-create-home --home-dir /nonexistent --shell /usr/sbin/nologin "$1"' sh "$user"
    work=$(mktemp -d -t "velmora-$3.XXXXXX")
    echo "$work" >"$dir/work"
    chmod 0755 "$work"
    bench_make "$work"
    chown -R "$user:$user" "$work/runtime" "$work/home"
}

# Prints a session bus configuration that listens at SOCKET and can start only
# the services in the folder SERVICES.
bench_bus_config() {  # bench_bus_config SOCKET SERVICES
    bench_fill "$bench_source/session-bus.conf" @SOCKET@ "$1" @SERVICES@ "$2"
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
    set -euo pipefail
    usage="usage: bench.sh make DIR | run DIR COMMAND..."
    command=${1:?$usage}
    dir=${2:?$usage}
    case "$command" in
    make)
        mkdir -p "$dir"
        bench_make "$(cd "$dir" && pwd)" ;;
    run)
        shift 2
        bench_enter "$dir"
        exec "$@" ;;
    *)
        echo "$usage" >&2
        exit 2 ;;
    esac
fi

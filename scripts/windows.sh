#!/bin/bash
# Cross-builds Velmora for 64-bit Windows with Debian's mingw-w64: a minimal
# Qt (Core, Gui, Widgets, Test and the windows platform plugin) from Debian's
# own qt6-base source, libjpeg-turbo, libdeflate, zlib and GoogleTest, all kept in a cache
# outside the repository (VELMORA_WINDOWS_CACHE, ~/.cache/velmora-windows)
# for the next run; then Velmora into build-windows/, its tests run under
# Wine, and the program with its DLLs in build-windows/Velmora/ and a zip.
#   scripts/windows.sh            everything
#   scripts/windows.sh --no-qt    only what needs no Qt (CI's stage): the
#                                 Qt-free libraries and their tests under Wine
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$PWD
. scripts/packages.sh

with_qt=1
case "${1:-}" in
    --no-qt) with_qt=0 ;;
    "") ;;
    *) echo "usage: $0 [--no-qt]" >&2; exit 2 ;;
esac

# shellcheck disable=SC2086
velmora_install_packages $VELMORA_WINDOWS_PACKAGES

cache=${VELMORA_WINDOWS_CACHE:-$HOME/.cache/velmora-windows}
prefix=$cache/prefix
toolchain=$repo/cmake/mingw-w64-x86_64.cmake
jobs=$(nproc)
mkdir -p "$cache/src" "$prefix"

stage() { echo "=== windows: $* ($(date -u +%H:%M:%S))"; }

velmora_add_debian_sources() {
    local sudo=""
    [ "$(id -u)" -eq 0 ] || sudo=sudo
    printf '%s\n' "Types: deb-src" "URIs: http://deb.debian.org/debian" "Suites: bookworm bookworm-updates" \
        "Components: main" "Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg" |
        $sudo tee /etc/apt/sources.list.d/velmora-debian-sources.sources >/dev/null
    $sudo apt-get -o DPkg::Lock::Timeout=600 update -qq
}

# Debian's source packages, fetched once; apt needs deb-src lines for them,
# which a stock system lacks: they are added beside its own lines.
debian_source() {  # debian_source PACKAGE; prints the unpacked folder
    local folder
    folder=$(find "$cache/src/$1" -mindepth 1 -maxdepth 1 -type d 2>/dev/null | head -1)
    if [ -z "$folder" ]; then
        if ! apt-cache showsrc "$1" 2>/dev/null | grep -q '^Package:'; then
            velmora_add_debian_sources
        fi
        mkdir -p "$cache/src/$1"
        (cd "$cache/src/$1" && apt-get source -qq "$1" >&2)
        folder=$(find "$cache/src/$1" -mindepth 1 -maxdepth 1 -type d | head -1)
    fi
    echo "$folder"
}

# Each library is built once; its stamp names the toolchain file's content,
# so that a changed toolchain builds it again.
toolchain_stamp=$(sha256sum "$toolchain" | cut -c1-16)
built() { [ "$(cat "$prefix/$1.stamp" 2>/dev/null)" = "$toolchain_stamp" ]; }
mark_built() { echo "$toolchain_stamp" >"$prefix/$1.stamp"; }

cross_cmake() {  # cross_cmake SOURCE BUILD [OPTIONS...]
    local source=$1 build=$2
    shift 2
    cmake -S "$source" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DVELMORA_WINDOWS_PREFIX="$prefix" \
        -DCMAKE_INSTALL_PREFIX="$prefix" "$@"
}

if ! built googletest; then
    stage "GoogleTest (Debian's googletest source)"
    rm -rf "$cache/build/googletest"
    cross_cmake /usr/src/googletest "$cache/build/googletest" -DBUILD_GMOCK=ON
    cmake --build "$cache/build/googletest" -j "$jobs"
    cmake --install "$cache/build/googletest"
    mark_built googletest
fi

# pkg-config reads the Windows libraries' descriptions, never the host's.
export PKG_CONFIG_LIBDIR=$prefix/lib/pkgconfig PKG_CONFIG_PATH=""

# The PNG writer's compressor (libdeflate) and its strips' checksums (zlib),
# both static. libdeflate 1.14 builds with its own Makefile only, in its
# source folder; Debian's zlib lacks the resource file of zlib's DLL, so
# only its static library is built.
if [ $with_qt -eq 1 ] && ! built libdeflate; then
    stage "libdeflate (Debian's source)"
    source=$(debian_source libdeflate)
    make -C "$source" clean >/dev/null
    make -C "$source" -j "$jobs" CC=x86_64-w64-mingw32-gcc-posix AR=x86_64-w64-mingw32-ar DISABLE_SHARED=1 \
        libdeflatestatic.lib
    install -D -m644 "$source/libdeflatestatic.lib" "$prefix/lib/libdeflate.a"
    install -D -m644 "$source/libdeflate.h" "$prefix/include/libdeflate.h"
    sed -e "s|@PREFIX@|$prefix|" -e "s|@INCDIR@|$prefix/include|" -e "s|@LIBDIR@|$prefix/lib|" \
        -e "s|@VERSION@|$(sed -n 's/^#define LIBDEFLATE_VERSION_STRING\s*"\(.*\)"/\1/p' "$source/libdeflate.h")|" \
        "$source/libdeflate.pc.in" | install -D -m644 /dev/stdin "$prefix/lib/pkgconfig/libdeflate.pc"
    mark_built libdeflate
fi

if [ $with_qt -eq 1 ] && ! built zlib; then
    stage "zlib (Debian's source)"
    source=$(debian_source zlib)
    rm -rf "$cache/build/zlib"
    cross_cmake "$source" "$cache/build/zlib"
    cmake --build "$cache/build/zlib" -j "$jobs" --target zlibstatic
    install -D -m644 "$cache/build/zlib/libzlibstatic.a" "$prefix/lib/libz.a"
    install -D -m644 -t "$prefix/include" "$source/zlib.h" "$cache/build/zlib/zconf.h"
    mark_built zlib
fi

if [ $with_qt -eq 1 ] && ! built libjpeg-turbo; then
    stage "libjpeg-turbo (Debian's source)"
    source=$(debian_source libjpeg-turbo)
    rm -rf "$cache/build/libjpeg-turbo"
    cross_cmake "$source" "$cache/build/libjpeg-turbo" -DENABLE_SHARED=ON -DENABLE_STATIC=OFF \
        -DWITH_TURBOJPEG=OFF -DWITH_SIMD=OFF
    cmake --build "$cache/build/libjpeg-turbo" -j "$jobs"
    cmake --install "$cache/build/libjpeg-turbo"
    mark_built libjpeg-turbo
fi

# Debian's Qt tools (moc, rcc, uic) run on this machine, for the Windows Qt
# and for Velmora. Debian removed the tablet library's sources (wintab),
# hence no tablet events; 6.4 needs OpenGL on for its Windows platform plugin.
if [ $with_qt -eq 1 ] && ! built qtbase; then
    stage "qtbase (Debian's qt6-base source): about 7 minutes on 15 cores, 35 on 2"
    source=$(debian_source qt6-base)
    rm -rf "$cache/build/qtbase"
    cross_cmake "$source" "$cache/build/qtbase" \
        -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
        -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DBUILD_WITH_PCH=OFF \
        -DFEATURE_tabletevent=OFF -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF \
        -DFEATURE_printsupport=OFF -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF \
        -DFEATURE_system_jpeg=OFF -DFEATURE_system_png=OFF -DFEATURE_system_zlib=OFF \
        -DFEATURE_system_pcre2=OFF -DFEATURE_system_freetype=OFF -DFEATURE_system_harfbuzz=OFF
    cmake --build "$cache/build/qtbase" -j "$jobs"
    cmake --install "$cache/build/qtbase"
    mark_built qtbase
fi

stage "Velmora for Windows$([ $with_qt -eq 1 ] || echo ", the parts without Qt")"
build=${VELMORA_WINDOWS_BUILD_DIR:-build-windows}
with_qt_option=$([ $with_qt -eq 1 ] && echo ON || echo OFF)
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DVELMORA_WINDOWS_PREFIX="$prefix" -DVELMORA_WITH_QT="$with_qt_option" -DVELMORA_WERROR=ON \
    -DVELMORA_BUILD_TESTS=ON
cmake --build "$build"

stage "the tests under Wine"
. scripts/ctest-run.sh
velmora_ctest "$build"

[ $with_qt -eq 1 ] || exit 0

# The folder a Windows user unpacks: the program, every DLL it loads (found
# by following the imports), Qt's windows platform plugin, Qt's Japanese texts
# (Debian's, the same on every system) with the qt.conf that finds them; and its zip.
stage "the folder with its DLLs, and the zip"
folder=$build/Velmora
rm -rf "$folder" "$build/Velmora.zip"
mkdir -p "$folder/platforms" "$folder/translations"
cp "$build/velmora.exe" "$folder/"
cp /usr/share/qt6/translations/qtbase_ja.qm "$folder/translations/"
printf '%s\r\n' "[Paths]" "Prefix = ." "Plugins = ." "Translations = translations" >"$folder/qt.conf"
cp "$prefix/plugins/platforms/qwindows.dll" "$folder/platforms/"
dll_folders=("$prefix/bin" "$(dirname "$(x86_64-w64-mingw32-g++-posix -print-file-name=libstdc++-6.dll)")"
    "$(dirname "$(x86_64-w64-mingw32-g++-posix -print-file-name=libwinpthread-1.dll)")")
copy_imports() {  # copy_imports BINARY: the DLLs it imports that are not Windows' own, and theirs
    local dll found folder_of
    for dll in $(x86_64-w64-mingw32-objdump -p "$1" | sed -n 's/^\s*DLL Name: //p'); do
        [ -e "$folder/$dll" ] && continue
        found=""
        for folder_of in "${dll_folders[@]}"; do
            if [ -e "$folder_of/$dll" ]; then
                found=$folder_of/$dll
                break
            fi
        done
        [ -n "$found" ] || continue  # one of Windows' own
        cp "$found" "$folder/"
        copy_imports "$found"
    done
}
copy_imports "$folder/velmora.exe"
copy_imports "$folder/platforms/qwindows.dll"
# Debian's mingw runtime DLLs keep their symbols: a third of the size.
find "$folder" -name '*.dll' -exec x86_64-w64-mingw32-strip --strip-unneeded {} +
(cd "$build" && zip -qr Velmora.zip Velmora)
echo "Velmora for Windows: $folder, $build/Velmora.zip"

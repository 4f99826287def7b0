# shellcheck shell=bash disable=SC2034  # the lists are read by the scripts that source this file
# Debian 12 packages, sourced by run.sh and test.sh.
# Building: compiler, CMake/Ninja, Qt 6 Widgets, libjpeg-turbo, libdeflate and zlib (PNG), Xlib with XShm and
# XTest, libcanberra (desktop sounds), GIO (XDG file associations), Qt's own
# Japanese texts, the Wayland client library with its protocol descriptions and
# code generator, pixman (turning and scaling the outputs' pictures), Qt's
# Wayland platform for the program's own window, and Qt's private platform
# header that hands out that window's Wayland surface.
VELMORA_BUILD_PACKAGES="g++ cmake ninja-build pkg-config qt6-base-dev qt6-base-private-dev qt6-qpa-plugins \
libjpeg62-turbo-dev libdeflate-dev zlib1g-dev libx11-dev libxext-dev libxtst-dev libcanberra-dev libglib2.0-dev \
shared-mime-info fonts-ipafont-gothic qt6-translations-l10n \
libwayland-dev libwayland-bin wayland-protocols libpixman-1-dev qt6-wayland"
# Testing: GoogleTest, Google Benchmark (the test build compiles the benchmarks
# too), a virtual X display with the desktops' window managers, a second X
# client that reads the clipboard, the validators of the desktop entry, the
# AppStream metadata and the manual page, a session bus of the tests' own
# (velmora --capture, and the window managers that need one), a headless sway
# with its background, grim to compare captures with and wl-clipboard to paste
# them, a headless KWin with the fake-input protocol its test client presses
# keys through, a headless GNOME Shell for the shell extension's tests,
# xdotool for the virtual display's first key press, an
# accessibility bus (at-spi2-core, with the schemas its launcher reads) with a
# GTK 3 window from Python to find the control under the pointer in, and libpng
# and ImageMagick, two more decoders of the PNG captures.
VELMORA_TEST_PACKAGES="libpng-dev imagemagick libgtest-dev libgmock-dev libbenchmark-dev xvfb openbox xclip x11-utils xauth \
desktop-file-utils appstream man-db dbus-daemon sway swaybg grim wl-clipboard kwin-wayland plasma-wayland-protocols gnome-shell \
xfwm4 mutter kwin-x11 breeze marco mate-settings-daemon-common icewm xdotool \
at-spi2-core gsettings-desktop-schemas python3-gi gir1.2-gtk-3.0"
# Showing the program working without a display: a virtual display, a window
# manager and a tool that presses its hotkeys.
VELMORA_DEMO_PACKAGES="xvfb openbox x11-utils xdotool"
# Checking the shell scripts (scripts/shellcheck.sh).
VELMORA_LINT_PACKAGES="shellcheck"
# Making a fresh Debian 12 system to try the set-up on (scripts/fresh-check.sh).
VELMORA_FRESH_PACKAGES="mmdebstrap"

# Cross-building for Windows and testing it there (scripts/windows.sh): the
# mingw-w64 compilers with posix threads, Wine to run the result, dpkg-dev to
# unpack Debian's sources of Qt and libjpeg-turbo, Debian's Qt tools for the
# host side of Qt's build, Qt's Japanese texts, GoogleTest's sources, zip for
# the folder a Windows user unpacks, and for the end-to-end test the virtual
# display with openbox, xdotool, the X clipboard and window tools and
# ImageMagick, which reads the screen and compares the captures with it.
VELMORA_WINDOWS_PACKAGES="g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix wine wine64 dpkg-dev \
cmake ninja-build qt6-base-dev qt6-base-dev-tools qt6-translations-l10n googletest zip \
xvfb openbox xauth xdotool xclip x11-utils imagemagick"

# Building the Debian package (scripts/package.sh) and checking it.
VELMORA_PACKAGE_PACKAGES="build-essential dpkg-dev debhelper lintian"

# Installs whichever of the named packages are missing.
velmora_install_packages() {
    local missing=()
    local pkg
    for pkg in "$@"; do
        dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || missing+=("$pkg")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    local sudo=""
    if [ "$(id -u)" -ne 0 ]; then
        if command -v sudo >/dev/null 2>&1; then
            sudo="sudo"
        else
            echo "Velmora needs these Debian packages: ${missing[*]}" >&2
            echo "Install them as root: apt-get install ${missing[*]}" >&2
            return 1
        fi
    fi
    echo "Installing: ${missing[*]}"
    # Another installer may hold the package lock for a while: wait for it.
    local apt_get=(apt-get -o DPkg::Lock::Timeout=600)
    $sudo env DEBIAN_FRONTEND=noninteractive "${apt_get[@]}" update -qq
    $sudo env DEBIAN_FRONTEND=noninteractive "${apt_get[@]}" install -y -qq --no-install-recommends "${missing[@]}"
}

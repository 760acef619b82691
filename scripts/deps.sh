#!/usr/bin/env bash
# Installs the Debian packages that are missing from the given list; does nothing when all are there.
# Usage: scripts/deps.sh build|test|windows
# windows: the cross compilers (mingw-w64, -posix thread model) and resource compiler for i686
# and x86-64, GoogleTest's sources for the Windows tests, Wine (64- and 32-bit, the latter from
# the i386 architecture, which it adds to dpkg) with Xvfb and Wine's own fonts to run them, and
# NSIS, zip and unzip to package and check the downloads.
set -euo pipefail

build_packages=(g++ cmake ninja-build pkg-config libcairo2-dev libx11-dev libxext-dev libxcursor-dev libxfixes-dev
    fontconfig fonts-liberation libgtest-dev libgmock-dev libbenchmark-dev dpkg-dev file
    libatk1.0-dev libatk-bridge2.0-dev libatspi2.0-dev libdbus-1-dev
    libwayland-dev wayland-protocols libxkbcommon-dev xkb-data libdecor-0-dev libdecor-0-plugin-1-cairo)
test_packages=(xvfb xdotool x11-apps x11-utils openbox desktop-file-utils appstream libxml2-utils lintian
    clang clang-format clang-tidy cppcheck dbus-daemon dbus-bin at-spi2-core python3-pyatspi procps sway grim wtype jq
    libclang-rt-14-dev acl attr weston kwin-wayland mutter metacity orca python3-gi gir1.2-gtk-3.0
    libkf5screen-bin qtwayland5)
windows_packages=(cmake ninja-build g++-mingw-w64-i686-posix g++-mingw-w64-x86-64-posix
    binutils-mingw-w64-i686 binutils-mingw-w64-x86-64 googletest wine wine64 wine32:i386 xvfb
    fonts-wine nsis zip unzip)

case "${1:-}" in
    build) wanted=("${build_packages[@]}") ;;
    test) wanted=("${build_packages[@]}" "${test_packages[@]}") ;;
    windows) wanted=("${build_packages[@]}" "${windows_packages[@]}") ;;
    *) echo "usage: $0 build|test|windows" >&2; exit 2 ;;
esac

missing=()
for package in "${wanted[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q '^install ok installed$'; then
        missing+=("$package")
    fi
done
if [ ${#missing[@]} -eq 0 ]; then
    echo "deps: all ${#wanted[@]} packages present"
    exit 0
fi

sudo=()
if [ "$(id -u)" -ne 0 ]; then
    sudo=(sudo)
fi
# Another apt or dpkg (a second build beside this one) may hold the package lock: apt waits for
# it, up to this many seconds, instead of failing at once.
lock_timeout=${SAUTELON_APT_LOCK_TIMEOUT:-600}
lock_file=/var/lib/dpkg/lock-frontend
if lslocks --noheadings --output PATH 2>/dev/null | grep -qxF "$lock_file"; then
    echo "deps: another apt or dpkg holds $lock_file; waiting up to ${lock_timeout} s for it"
fi
echo "deps: installing ${missing[*]}"
# A package of another architecture (wine32:i386) needs that architecture known to dpkg first.
for package in "${missing[@]}"; do
    case "$package" in
        *:*)
            architecture=${package#*:}
            if ! dpkg --print-foreign-architectures | grep -qx "$architecture"; then
                "${sudo[@]}" dpkg --add-architecture "$architecture"
            fi
            ;;
    esac
done
"${sudo[@]}" apt-get update -qq -o DPkg::Lock::Timeout="$lock_timeout"
# --no-upgrade: packages that are there already stay as they are.
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends \
    --no-upgrade -o DPkg::Lock::Timeout="$lock_timeout" "${missing[@]}" </dev/null

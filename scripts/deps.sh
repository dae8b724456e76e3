#!/usr/bin/env bash
# Installs the Debian packages that running, building and testing need, when missing.
set -euo pipefail
# What a workstation needs to run the launcher from a medium (the README
# lists these; the medium's autorun.sh names the missing ones).
runtime=(libqt6core6 libqt6gui6 libqt6widgets6 libqt6printsupport6 libqt6multimedia6 fonts-liberation)
# What building and testing need besides: compilers and headers, the sample
# medium's fonts, the disc image writer, a virtual display with a window
# manager for screenshots, a terminal the Windows console suite types into
# (tmux).
build=(build-essential cmake ninja-build ccache pkg-config
       qt6-base-dev qt6-base-dev-tools qt6-multimedia-dev libqt6opengl6-dev qt6-qpa-plugins
       libgl-dev fonts-dejavu-core fonts-dejavu-extra
       attr xvfb xauth x11-apps x11-utils imagemagick openbox xorriso tmux)
pkgs=("${runtime[@]}" "${build[@]}")
# The Ansible role in deploy/ansible and its checks (tests/deploy).
deploy=(ansible-core ansible-lint)
pkgs+=("${deploy[@]}")
# Wine, which runs the package's Windows programs (wine32, for the 32-bit ones,
# needs the i386 architecture); for building and testing, the mingw-w64
# compilers that build the Windows sample setup program, Tarvel.exe and
# dastel.exe, and xdotool, which gives the Wine suite's windowed installation
# its input events (and finds the Windows dastel.exe's window in its test).
wine=(wine wine64 wine32:i386 g++-mingw-w64-i686 g++-mingw-w64-x86-64 xdotool)
pkgs+=("${wine[@]}")
# The Wine suite installs under a Serbian Latin locale as well as C.UTF-8;
# localedef comes with the package locales.
pkgs+=(locales)
# With --checks: the sanitizer build and the fuzz targets (clang-16 with its
# sanitizer and libFuzzer runtimes; GLib reads a desktop entry back in one
# fuzz target) and the static checks (clazy, clang-tidy), which
# scripts/sanitize.sh, fuzz.sh and static-checks.sh ask for.
if [ "${1:-}" = --checks ]; then
  pkgs+=(clang-16 libclang-rt-16-dev clang-tidy-16 clazy libglib2.0-dev)
fi
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
if [ "$(dpkg --print-architecture)" = amd64 ] && ! dpkg --print-foreign-architectures | grep -qx i386; then
  echo "Adding the i386 architecture (for wine32)"
  $SUDO dpkg --add-architecture i386
fi
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
# The Serbian Latin locale the Wine suite installs under (the regional values
# follow the locale Wine starts under).
if ! locale -a 2>/dev/null | grep -qix 'sr_RS.utf8@latin'; then
  echo "Generating the locale sr_RS.UTF-8@latin"
  $SUDO localedef -i sr_RS@latin -f UTF-8 sr_RS.UTF-8@latin
fi

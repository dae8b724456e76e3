#!/usr/bin/env bash
# Installs the Debian packages that running, building and testing need, when missing.
set -euo pipefail
# What a workstation needs to run the launcher from a medium (the README
# lists these; the medium's autorun.sh names the missing ones).
runtime=(libqt6core6 libqt6gui6 libqt6widgets6 libqt6printsupport6 libqt6multimedia6 fonts-liberation)
# What building and testing need besides: compilers and headers, the sample
# medium's fonts, the disc image writer, a virtual display with a window
# manager for screenshots.
build=(build-essential cmake ninja-build ccache pkg-config
       qt6-base-dev qt6-base-dev-tools qt6-multimedia-dev libqt6opengl6-dev qt6-qpa-plugins
       libgl-dev fonts-dejavu-core fonts-dejavu-extra
       attr xvfb xauth x11-apps x11-utils imagemagick openbox xorriso)
pkgs=("${runtime[@]}" "${build[@]}")
# The Ansible role in deploy/ansible and its checks (tests/deploy).
deploy=(ansible-core ansible-lint)
pkgs+=("${deploy[@]}")
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

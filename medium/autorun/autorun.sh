#!/bin/sh
# Starts the Tarvel 04 launcher (_Start) from the medium this file lies on.
# A desktop that mounts the disc finds this file at its root and asks the
# user before it runs it. Before starting the launcher it checks what the
# launcher needs of the system (the Qt 6 libraries, and for its windows the
# platform plugin and Qt Multimedia's plugin) and, where something is
# missing, names the Debian packages to install in one line, in a window
# where one can be shown.

# The medium's folder, taken from this file's own path whatever the mount
# point: spaces, quotes and line ends in it are kept (no word splitting).
case $0 in
  */*) here=${0%/*} ;;
  *) here=. ;;
esac
medium=$(CDPATH='' cd -- "$here" && pwd -P && echo .) || exit 1
medium=${medium%?.}
launcher=$medium/_Start

tell() {
  # One line on standard error, and in a window when the desktop has one and
  # the user has no terminal to read it in. The window's text is wrapped at
  # spaces (a long package list would run off a 1024-pixel screen), so every
  # package name stays whole on its line.
  printf '%s\n' "$1" >&2
  if [ ! -t 2 ] && { [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; }; then
    text=$(printf '%s\n' "$1" | fold -s -w 64 | sed 's/ *$//')
    if command -v zenity >/dev/null 2>&1; then
      zenity --error --title="Tarvel 04" --no-wrap --text="$text" >/dev/null 2>&1 && return
    fi
    if command -v kdialog >/dev/null 2>&1; then
      kdialog --title "Tarvel 04" --error "$text" >/dev/null 2>&1 && return
    fi
    if command -v xmessage >/dev/null 2>&1; then
      xmessage -center -title "Tarvel 04" -buttons OK "$text" >/dev/null 2>&1
    fi
  fi
}

if [ ! -f "$launcher" ]; then
  tell "Tarvel 04: program _Start nije pronadjen na mediju ($medium)."
  exit 1
fi
if [ ! -x "$launcher" ]; then
  tell "Tarvel 04: program _Start na mediju nije moguce pokrenuti: medij je montiran bez dozvole za pokretanje programa (noexec)."
  exit 1
fi

# The Debian package that holds a shared library, by Debian's naming rule
# (libfoo.so.1 is in libfoo1, libfoo2.so.3 in libfoo2-3), with the
# exceptions the launcher meets.
package_of() {
  case $1 in
    libQt6XcbQpa.so.*|libQt6EglFSDeviceIntegration.so.*) echo libqt6gui6; return ;;
    libicu*.so.*) echo "libicu${1##*.so.}"; return ;;
    libharfbuzz.so.0) echo libharfbuzz0b; return ;;
    libglib-2.0.so.0|libgobject-2.0.so.0|libgthread-2.0.so.0|libgmodule-2.0.so.0) echo libglib2.0-0; return ;;
    libxcb-util.so.1) echo libxcb-util1; return ;;
  esac
  name=${1%%.so.*}
  version=${1##*.so.}
  version=${version%%.*}
  case $name in
    *[0-9]) name=$name-$version ;;
    *) name=$name$version ;;
  esac
  printf '%s\n' "$name" | tr '[:upper:]' '[:lower:]'
}

missing_libs() {
  # "libfoo.so.1 => not found" lines of ldd, for each file given.
  for f in "$@"; do
    LC_ALL=C ldd "$f" 2>/dev/null | sed -n 's/^[[:space:]]*\([^[:space:]]*\) => not found.*/\1/p'
  done
}

packages=""
add() {
  case " $packages " in
    *" $1 "*) ;;
    *) packages="${packages:+$packages }$1" ;;
  esac
}

if command -v ldd >/dev/null 2>&1; then
  for lib in $(missing_libs "$launcher"); do
    add "$(package_of "$lib")"
  done
  # Qt loads its plugins from beside its core library (Debian:
  # <libdir>/qt6/plugins) and from QT_PLUGIN_PATH. Only the window program
  # (no arguments) loads the display platform and the sound plugin; a
  # command of the command line (install, status, --help ...) loads neither.
  core=$(LC_ALL=C ldd "$launcher" 2>/dev/null | sed -n 's/^[[:space:]]*libQt6Core\.so\.6 => \(\/.*\) (0x.*/\1/p')
  if [ -n "$core" ] && [ $# -eq 0 ]; then
    dirs="${QT_PLUGIN_PATH:-}:${core%/*}/qt6/plugins"
    platform=""
    multimedia=""
    old_ifs=$IFS
    IFS=:
    for d in $dirs; do
      [ -n "$d" ] || continue
      if [ -z "$platform" ]; then
        if [ -z "${DISPLAY:-}" ] && [ -n "${WAYLAND_DISPLAY:-}" ]; then
          for p in "$d"/platforms/libqwayland-*.so; do [ -f "$p" ] && platform=$p && break; done
        elif [ -f "$d/platforms/libqxcb.so" ]; then
          platform=$d/platforms/libqxcb.so
        fi
      fi
      if [ -z "$multimedia" ]; then
        for p in "$d"/multimedia/*.so; do [ -f "$p" ] && multimedia=$p && break; done
      fi
    done
    IFS=$old_ifs
    if [ -z "$platform" ]; then
      if [ -z "${DISPLAY:-}" ] && [ -n "${WAYLAND_DISPLAY:-}" ]; then add qt6-wayland; else add libqt6gui6; fi
    else
      for lib in $(missing_libs "$platform"); do add "$(package_of "$lib")"; done
    fi
    if [ -z "$multimedia" ]; then
      add libqt6multimedia6
    else
      for lib in $(missing_libs "$multimedia"); do add "$(package_of "$lib")"; done
    fi
  fi
fi

if [ -n "$packages" ]; then
  tell "Tarvel 04: na racunaru nedostaju biblioteke za pokretanje. Instalirajte ih komandom: sudo apt install $packages"
  exit 1
fi

cd -- "$medium" || exit 1
exec "$launcher" "$@"

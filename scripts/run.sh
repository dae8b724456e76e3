#!/usr/bin/env bash
# Builds the launcher and starts it from the built sample medium (build/medium,
# or build/medium-windows with its Windows setup program where Wine runs it),
# against a sandbox Wine prefix and a sandbox desktop under build/sandbox, so
# the real home, prefix and desktop are never touched.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/ccache-env.sh
root="$(pwd)"

headless=0
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  headless=1
fi

bash scripts/deps.sh
cmake --preset default
# One target lays out the whole medium: the launcher, the sample setup
# program, the sounds, the fonts and the content files.
cmake --build --preset default --target medium

sandbox="$root/build/sandbox"
mkdir -p "$sandbox/prefix" "$sandbox/home/.config" "$sandbox/desktop"
# The desktop of the sandbox user is build/sandbox/desktop: the launcher links
# the prefix's desktop folder to it, so shortcuts show up there.
desktop_escaped="${sandbox//\\/\\\\}"
desktop_escaped="${desktop_escaped//\"/\\\"}"
printf 'XDG_DESKTOP_DIR="%s/desktop"\n' "$desktop_escaped" > "$sandbox/home/.config/user-dirs.dirs"

real_home="${HOME:-}"
# The display and the sound server keep their cookies under the real home.
if [ -z "${XAUTHORITY:-}" ] && [ -n "$real_home" ] && [ -f "$real_home/.Xauthority" ]; then
  export XAUTHORITY="$real_home/.Xauthority"
fi
if [ -z "${PULSE_COOKIE:-}" ] && [ -n "$real_home" ] && [ -f "$real_home/.config/pulse/cookie" ]; then
  export PULSE_COOKIE="$real_home/.config/pulse/cookie"
fi

# The Windows medium (a 32-bit Windows setup program, run by Wine) where Wine
# can run it; the native medium otherwise.
medium="$root/build/medium"
if ! command -v wine >/dev/null; then
  echo "Medium: build/medium (native sample setup program; Wine is not installed)"
elif [ ! -x "$root/build/medium-windows/_Start" ]; then
  echo "Medium: build/medium (native sample setup program; the Windows medium was not built: no mingw-w64)"
elif [ -x /usr/lib/wine/wine ] && ! /usr/lib/wine/wine --version >/dev/null 2>&1; then
  echo "Medium: build/medium (native sample setup program; this kernel runs no 32-bit programs, so Wine cannot run the 32-bit Windows setup program)"
else
  medium="$root/build/medium-windows"
  echo "Medium: build/medium-windows (Windows sample setup program, run by Wine)"
fi

export WINEPREFIX="$sandbox/prefix"
export HOME="$sandbox/home"
export XDG_CONFIG_HOME="$sandbox/home/.config"

if [ "$headless" = 1 ]; then
  # No display: an unattended installation and then an upgrade of type 1,
  # with the default service password (a build setting) on standard input.
  # (For the window program without a display: xvfb-run -a bash scripts/run.sh)
  echo "No display: unattended installation, then upgrade of type 1, into $WINEPREFIX"
  code=0
  if [ -d "$WINEPREFIX/drive_c/tarvel" ]; then
    echo "The sandbox has an installation already: only the upgrade runs (delete build/sandbox to start again)."
  else
    "$medium/_Start" install --accept-terms || code=$?
    echo "install: exit code $code"
  fi
  if [ "$code" = 0 ]; then
    password="$(sed -n 's/^TARVEL_DEFAULT_PASSWORD:[A-Z]*=//p' "$root/build/CMakeCache.txt")"
    printf '%s\n' "$password" | "$medium/_Start" upgrade --type 1 || code=$?
    unset password
    echo "upgrade --type 1: exit code $code"
  fi
  echo
  echo "What the runs created in the prefix (c:\\ is $WINEPREFIX/drive_c):"
  (cd "$WINEPREFIX/drive_c" && find . -mindepth 1 -maxdepth 2 ! -path './users*' ! -path './windows/*' | sort | sed 's|^\./|  c:\\|; s|/|\\|g')
  echo "  c:\\windows: $(cd "$WINEPREFIX/drive_c/windows" && ls -d ARJ.exe Fonts/* 2>/dev/null | tr '\n' ' ')"
  echo "Shortcuts on the desktop ($sandbox/desktop):"
  ls -1 "$sandbox/desktop" | sed 's/^/  /'
  log="$(find "$WINEPREFIX/drive_c/users" -name launcher.log 2>/dev/null | head -n 1)"
  echo "Run log: $log"
  exit "$code"
fi

echo "Starting ${medium#"$root/"}/_Start"
echo "  prefix  (c:\\ is drive_c): $WINEPREFIX"
echo "  desktop (shortcuts):      $sandbox/desktop"
exec "$medium/_Start"

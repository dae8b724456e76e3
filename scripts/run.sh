#!/usr/bin/env bash
# Builds the launcher and starts it from the built sample medium (build/medium),
# against a sandbox Wine prefix and a sandbox desktop under build/sandbox, so
# the real home, prefix and desktop are never touched.
set -euo pipefail
cd "$(dirname "$0")/.."
root="$(pwd)"

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display: run  xvfb-run -a bash scripts/run.sh  (or start it from a desktop session)" >&2
  exit 2
fi

bash scripts/deps.sh
cmake --preset default
cmake --build --preset default --target _Start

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

export WINEPREFIX="$sandbox/prefix"
export HOME="$sandbox/home"
export XDG_CONFIG_HOME="$sandbox/home/.config"

echo "Starting build/medium/_Start"
echo "  prefix  (c:\\ is drive_c): $WINEPREFIX"
echo "  desktop (shortcuts):      $sandbox/desktop"
exec "$root/build/medium/_Start"

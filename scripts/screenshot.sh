#!/usr/bin/env bash
# Takes a screenshot of the main window: builds _Start when needed, starts it
# from the built sample medium under Xvfb against a sandbox prefix and home in
# the build folder, grabs the screen and crops it to the window.
#   scripts/screenshot.sh [output.png]      (default docs/main-window.png)
# BUILD_DIR chooses the build folder (default build).
set -euo pipefail
cd "$(dirname "$0")/.."
root="$(pwd)"
build="${BUILD_DIR:-build}"
case "$build" in /*) ;; *) build="$root/$build" ;; esac
out="${1:-$root/docs/main-window.png}"
case "$out" in /*) ;; *) out="$root/$out" ;; esac

for tool in xvfb-run import xwininfo convert; do
  command -v "$tool" >/dev/null || { echo "missing $tool: run  bash scripts/deps.sh" >&2; exit 2; }
done

if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug >/dev/null
fi
cmake --build "$build" --target _Start -j2 >/dev/null
program="$build/medium/_Start"
[ -x "$program" ] || { echo "no $program after the build" >&2; exit 1; }

sandbox="$build/sandbox"
mkdir -p "$sandbox/prefix" "$sandbox/home/.config" "$(dirname "$out")"
shot="$(mktemp --suffix=.png)"
trap 'rm -f "$shot"' EXIT

# Runs inside the virtual display: start the launcher, wait for its window,
# grab the screen, crop to the window.
inner='
set -eu
"$PROGRAM" >"$LOG" 2>&1 &
pid=$!
win=""
for _ in $(seq 1 100); do
  win=$(xwininfo -root -tree 2>/dev/null | grep -E "\"Tarvel 04 .* - AutoRun\"" | grep -oE "0x[0-9a-f]+" | head -1 || true)
  [ -n "$win" ] && break
  sleep 0.1
done
if [ -z "$win" ]; then kill "$pid" 2>/dev/null || true; echo "the main window did not appear; see $LOG" >&2; exit 1; fi
sleep 1.5
geom=$(xwininfo -id "$win" | awk "/Absolute upper-left X/{x=\$NF} /Absolute upper-left Y/{y=\$NF} /Width:/{w=\$NF} /Height:/{h=\$NF} END{print w\"x\"h\"+\"x\"+\"y}")
import -window root "$SHOT"
kill "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true
convert "$SHOT" -crop "$geom" +repage "$OUT"
echo "$OUT ($geom)"
'
PROGRAM="$program" SHOT="$shot" OUT="$out" LOG="$sandbox/screenshot.log" \
WINEPREFIX="$sandbox/prefix" HOME="$sandbox/home" XDG_CONFIG_HOME="$sandbox/home/.config" \
  xvfb-run -a -s "-screen 0 1024x768x24" bash -c "$inner"

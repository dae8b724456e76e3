#!/usr/bin/env bash
# Takes the manuals' screenshots (README.md, docs/medium.md) under Xvfb with
# a window manager (openbox), so the windows carry their title bars: the main
# window, the terms window, the installation window with its "&Ok" prompt,
# the about window and a notice box. A program of the tests (install_shots)
# walks a first installation against a sandbox prefix in a temporary folder,
# then an upgrade of type 1 (pictured while it waits for the database tool),
# and grabs each window with its frame. The working windows' pictures are
# looked at, not kept.
#   scripts/screenshot.sh [folder]      (default docs/)
# BUILD_DIR chooses the build folder (default build).
set -euo pipefail
cd "$(dirname "$0")/.."
root="$(pwd)"
build="${BUILD_DIR:-build}"
case "$build" in /*) ;; *) build="$root/$build" ;; esac
out="${1:-$root/docs}"
case "$out" in /*) ;; *) out="$root/$out" ;; esac

for tool in xvfb-run import openbox; do
  command -v "$tool" >/dev/null || { echo "missing $tool: run  bash scripts/deps.sh" >&2; exit 2; }
done

if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug >/dev/null
fi
cmake --build "$build" --target install_shots medium -j2 >/dev/null
program="$build/tests/install/install_shots"
[ -x "$program" ] || { echo "no $program after the build" >&2; exit 1; }
mkdir -p "$out"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
inner='
set -eu
openbox >/dev/null 2>&1 &
wm=$!
sleep 1.5
"$PROGRAM" "$OUT" >"$WORK/shots.log" 2>&1 || { cat "$WORK/shots.log" >&2; kill $wm; exit 1; }
kill $wm 2>/dev/null || true
'
PROGRAM="$program" OUT="$out" WORK="$work" \
  xvfb-run -a -s "-screen 0 1024x768x24" bash -c "$inner"
# Only the manuals' pictures are kept.
rm -f "$out/frmIns1_working.png" "$out/frmIns1_copying.png" "$out/frmUslov_menu.png" "$out/finish-window.png" \
      "$out/upgrade-window-tool.png"
ls -1 "$out"/*.png

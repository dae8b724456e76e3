#!/usr/bin/env bash
# Screenshots of the Windows launcher under wine64, to be looked at beside the
# Linux ones (scripts/screenshot.sh): Xvfb with a window manager (openbox), a
# fresh prefix, the Windows launcher's folder laid over a copy of the sample
# medium with the 64-bit sample programs, `_Start.exe` started on its own
# platform (the Windows one, through Wine's X driver). It pictures the main
# window, clicks "Instalacija", pictures the question and answers "Da",
# pictures the terms window, ticks "Prihvatam",
# confirms, and pictures the installation window while setup works. Nothing
# is kept in docs/.
#   scripts/screenshot-windows.sh [folder]     (default build-windows/shots)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
out=${1:-$root/build-windows/shots}
case "$out" in /*) ;; *) out="$root/$out" ;; esac
launcher=$root/build-windows/launcher
for need in "$launcher/_Start.exe" "$root/build/medium/Tarvel" "$root/build/windows64/setup.exe"; do
  [ -e "$need" ] || { echo "missing $need: run  bash scripts/test.sh  first" >&2; exit 2; }
done
for tool in xvfb-run import openbox xdotool; do
  command -v "$tool" >/dev/null || { echo "missing $tool: run  bash scripts/deps.sh" >&2; exit 2; }
done
mkdir -p "$out"
. "$root/scripts/wine-env.sh"
wine_fresh_prefix tarvel-shots
cp -r "$root/build/medium" "$work/medium"
rm -rf "$work/medium/_Start"
cp -r "$launcher"/. "$work/medium"/
for n in setup.exe Tarvel.exe dastel.exe; do cp "$root/build/windows64/$n" "$work/medium/Tarvel/$n"; done
# The prefix is made before the display starts, so that the first picture
# shows the launcher and not Wine preparing its prefix.
"$wine64" wineboot -i >/dev/null 2>&1
wineserver -w

inner='
set -eu
openbox >/dev/null 2>&1 &
sleep 1.5
# A window whose title matches, once it is shown and has settled; its id on
# stdout. Under Wine a window can be made again in its first moment (a new
# id, the old one gone), so the search comes after the second of settling.
window() { xdotool search --sync --onlyvisible --name "$1" >/dev/null; sleep 1; xdotool search --sync --onlyvisible --name "$1" | head -n 1; }
shot() { import -window "$2" -frame "$OUT/$1.png"; echo "$OUT/$1.png"; }
cd "$MEDIUM"
TARVEL_SETUP_DELAY_MS=6000 "$WINE64" _Start.exe >"$WORK/start.log" 2>&1 &
main=$(window "^Tarvel 04 .*- AutoRun$")
shot windows-main-window "$main"
xdotool mousemove --window "$main" 100 116 click 1
question=$(window "^Tarvel04 - AutoRun$")
shot windows-question "$question"
xdotool key --window "$question" Return
terms=$(window "^Upozorenje !$")
shot windows-terms-window "$terms"
xdotool mousemove --window "$terms" 18 304 click 1
sleep 0.5
xdotool mousemove --window "$terms" 340 308 click 1
working=$(window "^Instalacija\\.\\.\\.$")
sleep 1.5
shot windows-installation-working "$working"
'
OUT="$out" WORK="$work" MEDIUM="$work/medium" WINE64="$wine64" \
  timeout 300 xvfb-run -a -s "-screen 0 1024x768x24" bash -c "$inner"

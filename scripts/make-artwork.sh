#!/bin/sh
# Rebuilds the launcher's artwork (resources/*.png) from scripts/artwork.
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
build="$here/build-shell/artwork"
cmake -S "$here/scripts/artwork" -B "$build" -G Ninja >/dev/null
cmake --build "$build" -j2 >/dev/null
QT_QPA_PLATFORM=offscreen "$build/make_artwork" "$here/resources"

#!/bin/bash
# Runs one Windows test program under wine64, as ctest does for the Windows
# build: a fresh Wine prefix of its own (removed afterwards), a virtual X
# display (Qt's event loop on Windows needs a window station even on the
# offscreen platform), the mingw runtime copied beside the program, Qt's
# DLLs on WINEPATH, and the Serbian Latin locale (ANSI code page 1250).
# Usage: scripts/wine-test.sh <program.exe> [arguments]
# Environment (set by tests/windows/CMakeLists.txt): TARVEL_WINE64,
# TARVEL_MINGW_GCC_DIR, TARVEL_QT_BIN.
set -euo pipefail
exe=$1
shift
dir=$(cd "$(dirname "$exe")" && pwd)
name=$(basename "$exe")
wine64=${TARVEL_WINE64:-/usr/lib/wine/wine64}
gccdir=${TARVEL_MINGW_GCC_DIR:-/usr/lib/gcc/x86_64-w64-mingw32/12-posix}
for f in "$gccdir/libstdc++-6.dll" "$gccdir/libgcc_s_seh-1.dll" /usr/x86_64-w64-mingw32/lib/libwinpthread-1.dll; do
  [ "$dir/$(basename "$f")" -nt "$f" ] || cp "$f" "$dir/"
done
work=$(mktemp -d "${TMPDIR:-/tmp}/tarvel-wine.XXXXXX")
cleanup() {
  WINEPREFIX=$work/prefix wineserver -k >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT
export WINEPREFIX=$work/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" WINEARCH=win64
export LC_ALL=sr_RS.UTF-8@latin LANG=sr_RS.UTF-8@latin
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config
mkdir -p "$HOME"
qtbin=${TARVEL_QT_BIN:-}
export WINEPATH="Z:${qtbin//\//\\}"
# Wine hands a program no variable whose name starts with QT_: cmd sets them
# inside. QtTest writes to stderr only when told to.
env='set QT_FORCE_STDERR_LOGGING=1&& set QT_QPA_PLATFORM=offscreen&& set QT_QPA_FONTDIR=Z:\usr\share\fonts\truetype\dejavu&& '
cd "$dir"
rc=0
xvfb-run -a "$wine64" cmd /c "${env}${name} $*" || rc=$?
exit $rc

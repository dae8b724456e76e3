#!/bin/bash
# Runs one Windows test program under wine64, as ctest does for the Windows
# build: a fresh Wine prefix of its own (removed afterwards), a virtual X
# display (Qt's event loop on Windows needs a window station even on the
# offscreen platform), the mingw runtime copied beside the program, Qt's
# DLLs on WINEPATH, and the Serbian Latin locale (ANSI code page 1250)
# (scripts/wine-env.sh).
# Usage: scripts/wine-test.sh <program.exe> [arguments]
set -euo pipefail
exe=$1
shift
dir=$(cd "$(dirname "$exe")" && pwd)
name=$(basename "$exe")
. "$(dirname "$0")/wine-env.sh"
wine_runtime_beside "$dir"
wine_fresh_prefix tarvel-wine
cd "$dir"
rc=0
xvfb-run -a "$wine64" cmd /c "${wine_qt_env}${name} $*" || rc=$?
exit $rc

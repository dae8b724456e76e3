#!/usr/bin/env bash
# The Windows build and its suites under wine64: makes sure Qt for Windows
# is built on this machine (scripts/qt-windows.sh builds it once, about half
# an hour, into a cache outside the clone, and afterwards only names it),
# configures build-windows with the toolchain file, builds it (ccache shares
# the compiler's work) and runs its ctest. Prints progress lines; a failing
# step shows its log.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/ccache-env.sh
say() { printf '[%s] windows: %s\n' "$(date +%H:%M:%S)" "$*"; }
if ! qt=$(scripts/qt-windows.sh --print-prefix 2>/dev/null); then
  say "Qt for Windows is not built yet: building it (scripts/qt-windows.sh, progress below)"
  qt=$(scripts/qt-windows.sh | tail -n 1)
fi
log=build-windows/logs
mkdir -p "$log"
run() { # <name> <command...>
  local name=$1
  shift
  if ! "$@" >"$log/$name.log" 2>&1; then
    say "$name failed:"
    tail -40 "$log/$name.log"
    exit 1
  fi
}
say "configure"
run configure cmake --preset windows -DTARVEL_QT_PREFIX="$qt"
say "build"
run build nice cmake --build --preset windows
say "test under wine64"
run test ctest --preset windows
grep -aE "tests passed|Total Test time" "$log/test.log" | sed 's/^/    /'

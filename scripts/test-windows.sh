#!/usr/bin/env bash
# The Windows build and its suites under wine64, when Qt for Windows is
# built on this machine (scripts/qt-windows.sh): configures build-windows
# with the toolchain file, builds it (ccache shares the compiler's work) and
# runs its ctest. Prints progress lines; a failing step shows its log.
# Without Qt for Windows it says so and succeeds.
set -euo pipefail
cd "$(dirname "$0")/.."
say() { printf '[%s] windows: %s\n' "$(date +%H:%M:%S)" "$*"; }
if ! qt=$(scripts/qt-windows.sh --print-prefix 2>/dev/null); then
  say "Qt for Windows is not built (scripts/qt-windows.sh): the Windows build is left out"
  exit 0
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

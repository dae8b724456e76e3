#!/usr/bin/env bash
# Builds everything and runs every test (what CI runs).
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/ccache-env.sh
bash scripts/deps.sh
cmake --preset default
cmake --build --preset default
ctest --preset default
bash scripts/test-windows.sh
# The Windows build has laid out its launcher folder (build-windows/launcher):
# the medium again, now with _Start.exe beside _Start and named by autorun.inf.
printf '[%s] medium: laying _Start.exe onto build/medium\n' "$(date +%H:%M:%S)"
if ! cmake --build --preset default --target medium >build/medium-again.log 2>&1; then
  tail -40 build/medium-again.log
  exit 1
fi
if [ -f build/medium/_Start.exe ] && grep -q '^open=_Start.exe' build/medium/autorun.inf; then
  printf '    build/medium: _Start.exe, autorun.inf names it\n'
else
  printf '    build/medium: no _Start.exe (see build-windows/logs)\n'
fi

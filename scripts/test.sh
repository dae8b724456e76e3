#!/usr/bin/env bash
# Builds everything and runs every test (what CI runs).
set -euo pipefail
cd "$(dirname "$0")/.."
# ccache takes paths inside the clone as relative ones, so that another clone
# of the same sources (CI's fresh one) shares the compiler's work.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$(pwd)}"
bash scripts/deps.sh
cmake --preset default
cmake --build --preset default
ctest --preset default
bash scripts/test-windows.sh

#!/usr/bin/env bash
# Builds everything and runs every test (what CI runs).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake --preset default
cmake --build --preset default
ctest --preset default
bash scripts/test-windows.sh

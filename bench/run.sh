#!/bin/bash
# Builds the benchmarks in Release and runs them. Trees are generated under
# $BENCH_DIR (default /tmp) and removed afterwards.
#   BUILD_DIR=build-bench BENCH_RUNS=7 BENCH_BIG_MIB=512 bash bench/run.sh
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$here/build-bench}"
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" --target engine_bench -j "${JOBS:-2}"
echo "machine: $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//')," \
     "file system of ${BENCH_DIR:-/tmp}: $(df -T "${BENCH_DIR:-/tmp}" | awk 'NR==2 {print $2}')"
"$build/bench/engine_bench"

#!/usr/bin/env bash
# Builds the launcher, every suite and the fuzz targets with AddressSanitizer
# and UndefinedBehaviorSanitizer (preset asan, into build-asan/) and runs the
# suites under them; any finding fails its suite. Only the launcher's own
# programs are built with the sanitizers: Wine and the other programs the
# suites start are the machine's own and are not touched (nothing is
# preloaded).
# TARVEL_SANITIZE_SKIP is a ctest regular expression of suites left out (by
# default the Ansible rollout, the slowest).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh --checks
cmake --preset asan > /dev/null
cmake --build --preset asan
# halt_on_error: the first finding ends the process (the build has no
# recovery either); the suppressions file names each one and its reason.
export ASAN_OPTIONS="halt_on_error=1:abort_on_error=0:detect_stack_use_after_return=1:check_initialization_order=1:detect_leaks=1:suppressions=$PWD/scripts/sanitizer-suppressions/asan.supp"
export LSAN_OPTIONS="suppressions=$PWD/scripts/sanitizer-suppressions/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:suppressions=$PWD/scripts/sanitizer-suppressions/ubsan.supp"
# Stack traces with names (clazy brings llvm-14 and its symbolizer).
export ASAN_SYMBOLIZER_PATH=$(command -v llvm-symbolizer-16 llvm-symbolizer-14 llvm-symbolizer | head -1)
ctest --preset asan -E "${TARVEL_SANITIZE_SKIP:-^tst_deploy_rollout$}"

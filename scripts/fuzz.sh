#!/usr/bin/env bash
# Runs each fuzz target of fuzz/ (built by the preset asan, scripts/sanitize.sh
# or `cmake --build --preset asan`) and prints, for each, the executions, the
# corpus size and the coverage.
#
#   bash scripts/fuzz.sh [SECONDS]        each target for SECONDS (default 30)
#   bash scripts/fuzz.sh --runs N         each target for N executions
#   FUZZ_TARGETS="journal paths" bash scripts/fuzz.sh ...   only these
#   FUZZ_JOBS=2 bash scripts/fuzz.sh ...  that many targets at a time (default 1)
#
# Each target starts from its seed corpus fuzz/corpus/<target>/ (read only)
# and keeps what it finds in build-asan/fuzz-corpus/<target>/. An input that
# crashes or breaks the invariant is written to build-asan/fuzz-artifacts/
# and fails the script: copy it into the seed corpus and fix the product.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh --checks
limit=(-max_total_time="${1:-30}")
if [ "${1:-}" = --runs ]; then
  limit=(-runs="${2:?--runs needs a count}")
fi
bin=build-asan/fuzz
[ -d "$bin" ] || { echo "No fuzz targets in $bin: build the preset asan first." >&2; exit 2; }
targets=(${FUZZ_TARGETS:-$(ls fuzz/corpus)})
jobs=${FUZZ_JOBS:-1}
export ASAN_OPTIONS="halt_on_error=1:detect_leaks=0:allocator_may_return_null=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
# Stack traces with names (clazy brings llvm-14 and its symbolizer).
export ASAN_SYMBOLIZER_PATH=$(command -v llvm-symbolizer-16 llvm-symbolizer-14 llvm-symbolizer | head -1)
# The targets that write a prefix for each input (status_json) write it in
# memory where the machine has a memory file system.
if [ -z "${TMPDIR:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ]; then
  export TMPDIR=/dev/shm
fi
out=build-asan/fuzz-artifacts
mkdir -p "$out"

# One target: its log in $out/<t>.log, its line of figures in $out/<t>.line.
fuzz_one() {
  local t=$1 start=$SECONDS status=ok
  local work=build-asan/fuzz-corpus/$t log=$out/$t.log
  mkdir -p "$work"
  # Leaks are the suites' concern: a fuzz target keeps its Qt application
  # and test folder for the whole run.
  "$bin/fuzz_$t" "${limit[@]}" -print_final_stats=1 -timeout=20 -rss_limit_mb=2048 \
    -artifact_prefix="$out/$t-" "$work" "fuzz/corpus/$t" > "$log" 2>&1 || status=FAILED
  local execs last cov ft corp
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  last=$(grep -E '^#[0-9]+' "$log" | tail -1 || true)
  cov=$(sed -n 's/.* cov: \([0-9]*\).*/\1/p' <<<"$last")
  ft=$(sed -n 's/.* ft: \([0-9]*\).*/\1/p' <<<"$last")
  corp=$(sed -n 's/.* corp: \([0-9]*\/[0-9]*[a-zA-Z]*\).*/\1/p' <<<"$last")
  printf '%-14s %12s %8s %8s %8s  %s (%d s)\n' "$t" "${execs:-?}" "${cov:-?}" "${ft:-?}" "${corp:-?}" \
    "$status" $((SECONDS - start)) > "$out/$t.line"
}

rm -f "$out"/*.line
for t in "${targets[@]}"; do
  while (($(jobs -rp | wc -l) >= jobs)); do wait -n || true; done
  fuzz_one "$t" &
done
wait
printf '%-14s %12s %8s %8s %8s\n' target executions cov ft corpus
failed=()
for t in "${targets[@]}"; do
  cat "$out/$t.line"
  grep -q ' ok (' "$out/$t.line" || failed+=("$t")
done
if ((${#failed[@]})); then
  for t in "${failed[@]}"; do
    echo "== $t: an input broke it ($out/$t.log):" >&2
    grep -E -A1 'invariant broken|ERROR: |runtime error|Test unit written|SUMMARY' "$out/$t.log" | head -12 >&2 || true
  done
  exit 1
fi

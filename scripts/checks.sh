#!/usr/bin/env bash
# What CI runs after the test command: the suites under the sanitizers
# (without the slowest end-to-end ones, which the full `scripts/sanitize.sh`
# runs), each fuzz target for a bounded time, and the static checks. Each
# part prints how long it took; any finding fails the script.
#
#   bash scripts/checks.sh [FUZZ_SECONDS]    (default 20 a target)
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/ccache-env.sh
# Left out under the sanitizers in CI (each runs in the test command): the
# real-Wine suites, the Ansible rollout, and the end-to-end tables that kill
# the launcher at each journal line.
export TARVEL_SANITIZE_SKIP="${TARVEL_SANITIZE_SKIP:-^(tst_deploy_rollout|tst_wine_e2e|tst_wine_window|tst_app_resume|tst_app_install_resume)$}"
start=$SECONDS
bash scripts/sanitize.sh
echo "== sanitizer suites: $((SECONDS - start)) s"
start=$SECONDS
FUZZ_JOBS=2 bash scripts/fuzz.sh "${1:-20}"
echo "== fuzz targets: $((SECONDS - start)) s"
start=$SECONDS
bash scripts/static-checks.sh
echo "== static checks: $((SECONDS - start)) s"

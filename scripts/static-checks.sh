#!/usr/bin/env bash
# The static checks over src/: clang-tidy with the checks of .clang-tidy
# (bugprone-*) and clazy with Qt's own checks (levels 0 and 1). Both read the
# compile database of the sanitizer build (build-asan/compile_commands.json,
# made by `cmake --preset asan`). Any finding fails the script. A finding
# that is not a fault is suppressed on its line with its reason:
# `// NOLINT(check): reason` or `// clazy:exclude=check reason`.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh --checks
db=build-asan
[ -f "$db/compile_commands.json" ] || cmake --preset asan > /dev/null
# The Qt code the build generates (moc, uic) must exist for the sources to parse.
cmake --build --preset asan --target tarvel_app_autogen _Start_autogen > /dev/null
tidy=$(command -v clang-tidy-16 || command -v clang-tidy)
mapfile -t files < <(git ls-files 'src/*.cpp')
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
start=$SECONDS
printf '%s\n' "${files[@]}" |
  xargs -P 2 -n 8 "$tidy" -p "$db" --quiet --header-filter="^$PWD/src/" > "$out/tidy.txt" 2> /dev/null || true
tidyFindings=$(grep -cE '^/.*: (warning|error): ' "$out/tidy.txt" || true)
echo "clang-tidy: ${#files[@]} files, $tidyFindings findings ($((SECONDS - start)) s)"
# Qt's checks of levels 0 and 1, but for one, left out for its reason:
#  - non-pod-global-static: it weighs the start-up cost of a library's
#    globals; the launcher's are file-local constants of this one program,
#    each built from a literal and none from another file's, so there is no
#    order to go wrong and nothing to weigh.
clazyChecks=level0,level1,no-non-pod-global-static
start=$SECONDS
printf '%s\n' "${files[@]}" |
  xargs -P 2 -n 8 clazy-standalone -p "$db" -checks="$clazyChecks" --header-filter="^$PWD/src/" \
    > "$out/clazy.txt" 2>&1 || true
clazyFindings=$(grep -cE '^/.*: (warning|error): ' "$out/clazy.txt" || true)
echo "clazy: ${#files[@]} files, $clazyFindings findings ($((SECONDS - start)) s)"
if ((tidyFindings + clazyFindings)); then
  grep -hE '^/.*: (warning|error): ' "$out/tidy.txt" "$out/clazy.txt" | sort -u | head -200
  exit 1
fi

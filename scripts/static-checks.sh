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
# The Linux build's sources against its database; the Win32 ones (the
# windows/ folders) against the Windows build's, when scripts/test-windows.sh
# has made it, parsed for mingw-w64 with its C++ headers (not GCC's own
# builtin ones, which clang has in its own form).
mapfile -t files < <(git ls-files 'src/*.cpp' | grep -v '/windows/')
mapfile -t winFiles < <(git ls-files 'src/*/windows/*.cpp' 'src/*/*/windows/*.cpp')
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
start=$SECONDS
printf '%s\n' "${files[@]}" |
  xargs -P 2 -n 8 "$tidy" -p "$db" --quiet --header-filter="^$PWD/src/" > "$out/tidy.txt" 2> /dev/null || true
windb=build-windows
if [ -f "$windb/compile_commands.json" ]; then
  mapfile -t mingwArgs < <(echo | x86_64-w64-mingw32-g++-posix -E -x c++ - -v 2>&1 |
    sed -n '/#include <...> search starts here:/,/End of search list./p' | grep '^ ' |
    grep -v -e 'posix/include$' -e 'include-fixed' | sed 's/^ */--extra-arg=-isystem/')
  printf '%s\n' "${winFiles[@]}" |
    xargs -P 2 -n 8 "$tidy" -p "$windb" --quiet --header-filter="^$PWD/src/" "${mingwArgs[@]}" \
      --extra-arg=--target=x86_64-w64-mingw32 >> "$out/tidy.txt" 2> /dev/null || true
  files+=("${winFiles[@]}")
else
  echo "clang-tidy: no Windows build ($windb), its ${#winFiles[@]} Win32 files are not checked"
fi
tidyFindings=$(grep -cE '^/.*: (warning|error): ' "$out/tidy.txt" || true)
echo "clang-tidy: ${#files[@]} files, $tidyFindings findings ($((SECONDS - start)) s)"
# Qt's checks of levels 0 and 1, but for one, left out for its reason:
#  - non-pod-global-static: it weighs the start-up cost of a library's
#    globals; the launcher's are file-local constants of this one program,
#    each built from a literal and none from another file's, so there is no
#    order to go wrong and nothing to weigh.
clazyChecks=level0,level1,no-non-pod-global-static
start=$SECONDS
mapfile -t files < <(git ls-files 'src/*.cpp' | grep -v '/windows/')
printf '%s\n' "${files[@]}" |
  xargs -P 2 -n 8 clazy-standalone -p "$db" -checks="$clazyChecks" --header-filter="^$PWD/src/" \
    > "$out/clazy.txt" 2>&1 || true
clazyFindings=$(grep -cE '^/.*: (warning|error): ' "$out/clazy.txt" || true)
echo "clazy: ${#files[@]} files, $clazyFindings findings ($((SECONDS - start)) s)"
if ((tidyFindings + clazyFindings)); then
  grep -hE '^/.*: (warning|error): ' "$out/tidy.txt" "$out/clazy.txt" | sort -u | head -200
  exit 1
fi

#!/bin/bash
# _Start.exe's own commands under wine64, each in a fresh prefix
# (scripts/wine-test.sh): --help writes the usage and ends with 0, a wrong
# option ends with 64 and the usage; status
# --json on a machine where nothing was installed ends with 0 and says so in
# valid JSON; started from a console with nothing redirected, it writes to
# that console; with a medium folder given (the sample setup laid out as
# <medium>/Tarvel/setup.exe beside _Start.exe), install --accept-terms ends
# with 0 and leaves c:\tarvel and the regional values, in the session's
# locale (TARVEL_WINE_LOCALE: the Serbian Latin one, C, English, Cyrillic).
# Usage: start-commands.sh help|status|console <_Start.exe>
#        start-commands.sh install <_Start.exe> <medium folder> <64-bit programs folder>
set -euo pipefail
what=$1
exe=$2
here=$(cd "$(dirname "$0")" && pwd)
wine_test=$here/../../scripts/wine-test.sh
out=$(mktemp)
trap 'rm -f "$out"' EXIT

case $what in
help)
  rc=0
  "$wine_test" "$exe" --help >"$out" 2>&1 || rc=$?
  cat "$out"
  [ "$rc" -eq 0 ] || { echo "exit code $rc, 0 expected"; exit 1; }
  grep -q -- "--accept-terms" "$out" || { echo "no usage text on the output"; exit 1; }
  grep -q "status" "$out" || { echo "no usage text on the output"; exit 1; }
  # A wrong word: the exit code reaches the caller through cmd (64), the
  # usage goes with the error.
  rc=0
  "$wine_test" "$exe" --no-such-option >"$out" 2>&1 || rc=$?
  cat "$out"
  [ "$rc" -eq 64 ] || { echo "exit code $rc for a wrong option, 64 expected"; exit 1; }
  grep -q -- "--accept-terms" "$out" || { echo "no usage text with the error"; exit 1; }
  ;;
status)
  rc=0
  "$wine_test" "$exe" status --json >"$out" 2>/dev/null || rc=$?
  cat "$out"
  [ "$rc" -eq 0 ] || { echo "exit code $rc, 0 expected"; exit 1; }
  python3 - "$out" <<'PY'
import json, sys
text = open(sys.argv[1], encoding="utf-8", errors="replace").read()
r = json.loads(text)
assert r["installed"] is False, "installed: %r" % r["installed"]
assert r["installed_record"] is None, r["installed_record"]
assert r["prefix"].replace("/", "\\").lower().endswith("\\tarvel04"), r["prefix"]
assert r["error"] is None, r["error"]
print("status --json: not installed, prefix", r["prefix"])
PY
  ;;
console)
  # Output that leads nowhere: started from a console (a terminal that Wine
  # makes the console of cmd), the GUI-subsystem program attaches to it and
  # writes the usage there, not into nothing.
  . "$here/../../scripts/wine-env.sh"
  dir=$(cd "$(dirname "$exe")" && pwd)
  wine_runtime_beside "$dir"
  wine_fresh_prefix tarvel-console "rm -f '$out'"
  cd "$dir"
  rc=0
  xvfb-run -a script -qec "$wine64 cmd /c $(basename "$exe") --help" "$work/typescript" </dev/null >/dev/null 2>&1 || rc=$?
  # The console draws with escape sequences; the words stay whole.
  sed 's/\x1b\[[0-9;?]*[A-Za-z]//g' "$work/typescript" | tr -d '\r' >"$out"
  head -n 5 "$out"
  [ "$rc" -eq 0 ] || { echo "exit code $rc, 0 expected"; exit 1; }
  grep -q "Upotreba:" "$out" || { echo "the usage did not reach the console"; exit 1; }
  ;;
install)
  # The Linux build's sample medium with the 64-bit Windows programs in
  # Tarvel/ and _Start.exe at its root.
  medium_src=$3
  programs=$4
  work=$(mktemp -d "${TMPDIR:-/tmp}/tarvel-medium.XXXXXX")
  trap 'rm -f "$out"; rm -rf "$work"' EXIT
  cp -r "$medium_src" "$work/medium"
  rm -f "$work/medium/_Start"
  for n in setup.exe Tarvel.exe dastel.exe; do
    cp "$programs/$n" "$work/medium/Tarvel/$n"
  done
  cp "$exe" "$work/medium/_Start.exe"
  # A key with a space in its name reaches reg whole from a batch file only
  # (Wine quotes a command line's arguments in a way cmd does not undo).
  printf '@reg query "HKCU\\Control Panel\\International" /v %s\r\n' sDecimal sShortDate >"$work/medium/regional.cmd"
  # The prefix goes with the run: what the installation made is looked at
  # inside the same cmd line, after the program ended.
  rc=0
  "$wine_test" "$work/medium/_Start.exe" \
    'install --accept-terms & if errorlevel 1 (echo INSTALL-FAILED) else (echo INSTALL-DONE) & if exist c:\tarvel\nul (echo TARVEL-MADE) & regional.cmd' \
    >"$out" 2>&1 || rc=$?
  cat "$out"
  grep -q "INSTALL-DONE" "$out" || { echo "install --accept-terms did not end with 0"; exit 1; }
  grep -q "TARVEL-MADE" "$out" || { echo "no c:\tarvel after the installation"; exit 1; }
  # The regional values, read by programs started after the launcher, in
  # whatever locale the session had (TARVEL_WINE_LOCALE).
  tr -d '\r' <"$out" | grep -qE 'sDecimal +REG_SZ +,$' || { echo "sDecimal is not \",\" after the installation"; exit 1; }
  tr -d '\r' <"$out" | grep -qE 'sShortDate +REG_SZ +dd\.MM\.yy$' ||
    { echo "sShortDate is not \"dd.MM.yy\" after the installation"; exit 1; }
  ;;
*)
  echo "unknown check: $what"; exit 2 ;;
esac

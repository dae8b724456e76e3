#!/bin/bash
# _Start.exe end to end under wine64, in one fresh prefix, as on a Windows PC:
# the Windows launcher folder laid over a copy of the sample medium with the
# 64-bit sample programs, then
#   1. install --accept-terms: exit 0; c:\tarvel and c:\TR99; the regional
#      values, the user's fonts and the background colour read back with
#      `reg query`; the fonts in the fonts folder; Tarvel.lnk, Kovrin.lnk and
#      Omra.lnk on the desktop, shell links to their targets; the run log;
#      status --json says installed;
#   2. upgrade --type 1 with the service password on standard input: exit 0,
#      the old package in c:\1tarvel, the database tool's log line; the
#      folders of c:\ the same as the Linux launcher's sandbox holds after the
#      same two runs (when scripts/run.sh made it);
#   3. the user's settings and a database of 60 files put into c:\tarvel;
#      the fault-injecting launcher ended by TerminateProcess at steps of an
#      upgrade, then the ordinary launcher run twice: every file of the
#      user's package is somewhere unchanged after each run, and after an
#      upgrade that says it is done the settings and the database are in the
#      new c:\tarvel, checksum for checksum;
#   4. reinstall --accept-terms: exit 0, the user's package whole in
#      c:\1tarvel.
# Usage: end-to-end.sh <launcher folder> <_Start-faults.exe> <medium folder>
#                      <64-bit programs folder> <CMakeCache.txt of the build>
#                      [<Linux sandbox prefix>]
set -euo pipefail
if [ -z "${TARVEL_E2E_DISPLAY:-}" ]; then
  # dastel.exe opens a real window: one virtual display for the whole run.
  export TARVEL_E2E_DISPLAY=1
  exec xvfb-run -a "$0" "$@"
fi
launcher=$1 faults=$2 medium_src=$3 programs=$4 cache=$5 linux_prefix=${6:-}
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../../scripts/wine-env.sh"
wine_fresh_prefix tarvel-e2e

medium=$work/medium
cp -r "$medium_src" "$medium"
rm -rf "$medium/_Start"
cp -r "$launcher"/. "$medium"/
cp "$faults" "$medium/_Start-faults.exe"
for n in setup.exe Tarvel.exe dastel.exe; do
  cp "$programs/$n" "$medium/Tarvel/$n"
done
password=$(sed -n 's/^TARVEL_DEFAULT_PASSWORD:[A-Z]*=//p' "$cache")
c=$WINEPREFIX/drive_c
sums=$work/sums.py
cp "$here/tree-sums.py" "$sums"

fail() { echo "FAIL: $*"; exit 1; }
step() { echo; echo "== $*"; }

# run <expected exit code> <program> <arguments>: through cmd, as a console
# starts it; standard input passes on; the output is kept in $work/out.
run() {
  local want=$1 prog=$2
  shift 2
  local rc=0
  (cd "$medium" && "$wine64" cmd /c "${wine_qt_env}$prog $*") >"$work/out" 2>&1 || rc=$?
  sed 's/^/    /' "$work/out"
  [ "$rc" = "$want" ] || fail "$prog $*: exit code $rc, $want expected"
  # Whatever it started ends before the next look at the prefix.
  wineserver -w
}

# reg_value <key> <name>: the value's data as `reg query` prints it.
reg_value() {
  # Each value is "    <name>    <type>    <data>"; a name may hold spaces.
  "$wine64" reg query "$1" /v "$2" 2>/dev/null | tr -d '\r' |
    awk -F '    ' -v n="$2" 'tolower($2) == tolower(n) && $3 ~ /^REG_/ {
      d = $4; for (i = 5; i <= NF; i++) d = d "    " $i; print d; exit }'
}

expect_reg() {
  local got
  got=$(reg_value "$1" "$2")
  [ "$got" = "$3" ] || fail "reg query \"$1\" /v $2: \"$got\", \"$3\" expected"
  echo "  $1 $2 = $got"
}

# The folder of drive C named <name> in any letter case.
in_c() { find "$c" -mindepth 1 -maxdepth 1 -type d -iname "$1" | head -n 1; }

background_before=$(reg_value 'HKCU\Control Panel\Colors' Background)

step "install --accept-terms"
run 0 _Start.exe install --accept-terms
grep -q "Instalacija je uspesno okoncana" "$work/out" || fail "the installation did not say it ended well"
[ -n "$(in_c tarvel)" ] || fail "no c:\\tarvel"
[ -n "$(in_c TR99)" ] || fail "no c:\\TR99"
for v in "sDecimal=," "sThousand=." "sList=;" "sShortDate=dd.MM.yy" "sDate=."; do
  expect_reg 'HKCU\Control Panel\International' "${v%%=*}" "${v#*=}"
done
expect_reg 'HKCU\Control Panel\Colors' Background "$background_before"
fonts=$(find "$c/windows" -maxdepth 1 -iname fonts -type d)
for f in "$medium"/Fonts/*; do
  name=$(basename "$f")
  cmp -s "$f" "$fonts/$name" || fail "the font $name is not in c:\\windows\\Fonts"
  got=$(reg_value 'HKCU\Software\Microsoft\Windows NT\CurrentVersion\Fonts' "${name%.*} (TrueType)")
  [ "${got,,}" = "c:\\windows\\fonts\\${name,,}" ] || fail "font $name registered for the user as \"$got\""
  echo "  font $name: in c:\\windows\\Fonts, registered for the user"
done
python3 "$sums" links "$HOME/Desktop" \
  'Tarvel=c:\Tarvel\Prog\Tarvel.exe' 'Kovrin=c:\TR99\Security\Kovrin.exe' 'Omra=c:\TR99\Uputstvo\Omra\Omra.chm' ||
  fail "the desktop's shortcuts"
ls "$HOME/Desktop" | grep -qi '\.desktop$' && fail "a .desktop file on the Windows desktop"
log=$(find "$c/users" -ipath '*/AppData/Local/Tarvel04/launcher.log' | head -n 1)
[ -f "$log" ] || fail "no run log under %LOCALAPPDATA%\\Tarvel04"
grep -q "install --accept-terms" "$log" || fail "the run log does not name the run"
grep -q "Instalacija je uspesno okoncana" "$log" || fail "the run log does not say how the run ended"
echo "  run log: $log"
run 0 _Start.exe status --json
python3 - "$work/out" <<'PY' || fail "status --json after the installation"
import json, sys
r = json.loads(open(sys.argv[1], encoding="utf-8", errors="replace").read())
assert r["installed"] is True, r
assert r["journal"] in (None, False) or not r["journal"], r["journal"]
print("  status --json: installed")
PY

step "upgrade --type 1, the password on standard input"
python3 "$sums" snapshot "$(in_c tarvel)" >"$work/installed.sums"
printf '%s\n' "$password" | run 0 _Start.exe upgrade --type 1
grep -q "Tarvel 04 je uspesno UPGRADE-ovan !" "$work/out" || fail "the upgrade did not say it was done"
python3 "$sums" lost "$work/installed.sums" "$(in_c 1tarvel)" || fail "c:\\1tarvel is not the package as installed"
find "$c" -iname dastel.log -exec grep -l "baza nadogradjena (izlazni kod 0" {} + | grep -q . ||
  fail "the database tool did not run to its end"
grep -q "upgrade --type 1" "$log" || fail "the run log does not name the upgrade"
if [ -n "$linux_prefix" ] && [ -d "$linux_prefix/drive_c" ]; then
  python3 "$sums" same-folders "$linux_prefix/drive_c" "$c" || fail "c:\\ differs from the Linux launcher's"
else
  echo "  (no Linux sandbox prefix to compare c:\\ with)"
fi

step "the user's data, then upgrades ended in the middle"
pkg=$(in_c tarvel)
prog=$(find "$pkg" -maxdepth 1 -iname prog -type d)
mkdir -p "$prog/Security" "$pkg/Baza"
printf 'korisnikova podesavanja\r\n' >"$prog/user.ini"
printf 'korisnikov KOVRIN\r\n' >"$prog/Security/KOVRIN.ini"
printf 'korisnikov logo' >"$prog/Logo.bmp"
for i in $(seq 0 59); do
  sub=""
  [ $((i % 3)) = 0 ] || sub="Godina$((2000 + i % 5))/"
  mkdir -p "$pkg/Baza/$sub"
  { printf 'podaci %s' "$i"; head -c $((200 + i)) /dev/zero | tr '\0' x; } >"$pkg/Baza/${sub}Knjiga$i.db"
done

# Each case starts from the package as the previous one left it (an upgrade
# of type 0 does not carry the add-ons of type 1, so the package changes).
check_kept() {
  python3 "$sums" kept "$work/case.sums" "$c" || fail "$1: files of the user's package were lost"
}
check_carried() {
  python3 "$sums" carried "$work/case.sums" "$(in_c tarvel)" || fail "$1: the user's data is not in the new c:\\tarvel"
}

# at | exit code of the run after the kill (1: put back, 0: finished)
for row in "rename c:\\tarvel|1" "rotated|1" "setup|1" "copy:25|0" "done database|0" "end|0"; do
  at=${row%|*}
  want=${row#*|}
  step "killed at \"$at\", then upgrade --type 0 twice"
  python3 "$sums" snapshot "$(in_c tarvel)" >"$work/case.sums"
  run 9 "set TARVEL_FAULT_TEST=1&& set TARVEL_FAULT_KILL_AT=$at&& _Start-faults.exe" upgrade --type 0
  check_kept "killed at $at"
  run "$want" _Start.exe upgrade --type 0
  check_kept "after the kill at $at"
  if [ "$at" != end ]; then
    grep -q "Pronadjen je prekinut UPGRADE Tarvel-a 04" "$work/out" || fail "the interrupted upgrade was not named"
  fi
  if [ "$want" = 0 ]; then
    check_carried "finished after the kill at $at"
  else
    grep -q "uspesno" "$work/out" && fail "a put-back run said it succeeded"
    python3 "$sums" lost "$work/case.sums" "$(in_c tarvel)" || fail "put back: c:\\tarvel is not whole"
  fi
  run 0 _Start.exe upgrade --type 0
  grep -q "Tarvel 04 je uspesno UPGRADE-ovan !" "$work/out" || fail "the next upgrade did not say it was done"
  check_kept "the next upgrade after the kill at $at"
  check_carried "the next upgrade after the kill at $at"
done

step "reinstall --accept-terms"
python3 "$sums" snapshot "$(in_c tarvel)" >"$work/case.sums"
run 0 _Start.exe reinstall --accept-terms
grep -q "Tarvel 04 je uspesno reinstaliran !" "$work/out" || fail "the reinstallation did not say it was done"
python3 "$sums" lost "$work/case.sums" "$(in_c 1tarvel)" || fail "the user's package is not whole in c:\\1tarvel"
[ -n "$(in_c tarvel)" ] || fail "no c:\\tarvel after the reinstallation"
python3 "$sums" links "$HOME/Desktop" 'Tarvel=c:\Tarvel\Prog\Tarvel.exe' || fail "the shortcut after the reinstallation"
grep -q "reinstall --accept-terms" "$log" || fail "the run log does not name the reinstallation"
echo
echo "end to end: passed"

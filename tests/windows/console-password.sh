#!/bin/bash
# The password typed at a real console under wine64: a terminal (tmux, which
# answers the console's queries as a terminal does) where Wine makes the
# console of cmd, the platform's reader at its prompt (secret-line.exe):
#   1. typed and Enter: the prompt shows, the typed words never do, and the
#      program got the line whole;
#   2. Ctrl+C at the prompt: the read ends with the signal (SIGINT), and the
#      terminal echoes again afterwards.
# Usage: console-password.sh <secret-line.exe>
set -euo pipefail
exe=$1
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../../scripts/wine-env.sh"
dir=$(cd "$(dirname "$exe")" && pwd)
wine_runtime_beside "$dir"
session=tarvel-secret-$$
wine_fresh_prefix tarvel-secret "tmux -L '$session' kill-server 2>/dev/null"
export TMUX_TMPDIR=$work
t() { tmux -L "$session" "$@"; }
fail() { echo "FAIL: $*"; echo "--- the console:"; screen; exit 1; }
screen() { t capture-pane -p -t main 2>/dev/null | sed '/^$/d'; }
# wait_for <text> <seconds>: until the console shows <text>.
wait_for() {
  local i
  for ((i = 0; i < $2 * 10; i++)); do
    screen | grep -qF -- "$1" && return 0
    sleep 0.1
  done
  return 1
}
# The prefix is made before the console opens, so its first start's
# messages stay out of the picture.
"$wine64" wineboot -i >/dev/null 2>&1
wineserver -w
t -f /dev/null new-session -d -s main -x 120 -y 30 -c "$dir" bash --norc --noprofile
t set-option -t main remain-on-exit on >/dev/null

secret='Tajna-42 lozinka'
step() { echo "== $*"; }

step "typed at the prompt"
t send-keys -t main "clear; $wine64 cmd /c $(basename "$exe"); echo kraj=\$?" Enter
wait_for "Lozinka:" 60 || fail "no prompt on the console"
t send-keys -t main -l "$secret"
t send-keys -t main Enter
wait_for "kraj=" 30 || fail "the program did not end after the line"
screen | sed 's/^/    /'
screen | grep -qF "procitano naopako: [$(rev <<<"$secret")]" || fail "the program did not get the line whole"
screen | grep -qF "$secret" && fail "the typed password showed on the console"
screen | grep -qF "kraj=0" || fail "exit code other than 0"

step "Ctrl+C at the prompt"
# Started without cmd: Wine's cmd ends itself at the terminal's Ctrl+C and
# leaves its program behind, where Windows' cmd waits for the program.
t send-keys -t main "clear; $wine64 $(basename "$exe"); echo kraj=\$?" Enter
wait_for "Lozinka:" 60 || fail "no prompt on the console"
t send-keys -t main C-c
wait_for "kraj=" 30 || fail "Ctrl+C did not end the read"
screen | sed 's/^/    /'
screen | grep -qF "prekinuto signalom 2" || fail "the read did not end with SIGINT"
screen | grep -qF "kraj=3" || fail "exit code other than 3 after Ctrl+C"
# The console echoes again: what is typed at the shell shows.
t send-keys -t main "echo vidljivo-posle" Enter
wait_for "vidljivo-posle" 10 || fail "the console does not echo after the read"
echo "console password: typed without echo, read whole; Ctrl+C ends the read"

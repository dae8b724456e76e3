# Sourced by the scripts that run Windows programs of the Windows build under
# wine64 (scripts/wine-test.sh, tests/windows/*.sh): one fresh Wine prefix in
# a work folder, the Serbian Latin locale (ANSI code page 1250), Qt's DLLs on
# WINEPATH, and what cmd sets inside (Wine hands a program no variable whose
# name starts with QT_).
# Environment (set by tests/windows/CMakeLists.txt): TARVEL_WINE64,
# TARVEL_MINGW_GCC_DIR, TARVEL_QT_BIN.

wine64=${TARVEL_WINE64:-/usr/lib/wine/wine64}

# wine_runtime_beside <folder>: the mingw runtime DLLs beside the programs of
# <folder>, where they are older or missing.
wine_runtime_beside() {
  local gccdir=${TARVEL_MINGW_GCC_DIR:-/usr/lib/gcc/x86_64-w64-mingw32/12-posix} f
  for f in "$gccdir/libstdc++-6.dll" "$gccdir/libgcc_s_seh-1.dll" /usr/x86_64-w64-mingw32/lib/libwinpthread-1.dll; do
    [ "$1/$(basename "$f")" -nt "$f" ] || cp "$f" "$1/"
  done
}

# wine_prefix_in <work folder>: exports the prefix <work>/prefix and a home
# <work>/home with a Desktop folder (Wine links the user's desktop to it).
# Wine's menu builder stays off: it would put a .desktop file beside each
# shell link made on the desktop, which Windows never does.
wine_prefix_in() {
  export WINEPREFIX=$1/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d" WINEARCH=win64
  export LC_ALL=${TARVEL_WINE_LOCALE:-sr_RS.UTF-8@latin} LANG=${TARVEL_WINE_LOCALE:-sr_RS.UTF-8@latin}
  export HOME=$1/home XDG_CONFIG_HOME=$1/home/.config
  mkdir -p "$HOME/Desktop"
  local qtbin=${TARVEL_QT_BIN:-}
  export WINEPATH="Z:${qtbin//\//\\}"
}

# wine_fresh_prefix <name> [<command>]: a work folder $work named after
# <name> under TMPDIR with a fresh prefix in it (wine_prefix_in); when the
# script ends, <command> runs, the prefix's server ends and the folder goes.
wine_fresh_prefix() {
  work=$(mktemp -d "${TMPDIR:-/tmp}/$1.XXXXXX")
  # shellcheck disable=SC2064 # the folder's name is fixed now
  trap "${2:-:}; WINEPREFIX='$work/prefix' wine_prefix_end; rm -rf '$work'" EXIT
  wine_prefix_in "$work"
}

# wine_prefix_end: ends the prefix's server (it writes the registry files).
wine_prefix_end() {
  wineserver -k >/dev/null 2>&1 || true
  wineserver -w >/dev/null 2>&1 || true
}

# What cmd sets before the program: QtTest writes to stderr only when told
# to, the offscreen platform and its fonts.
wine_qt_env='set QT_FORCE_STDERR_LOGGING=1&& set QT_QPA_PLATFORM=offscreen&& set QT_QPA_FONTDIR=Z:\usr\share\fonts\truetype\dejavu&& '

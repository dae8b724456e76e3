#!/usr/bin/env bash
# Cross-builds Qt 6 for 64-bit Windows (mingw-w64, posix thread model) from
# Debian's own qt6-base source package, with only what the launcher uses:
# Core, Gui, Widgets, PrintSupport and Test, and the windows and offscreen
# platform plugins.
#
# The result lives outside the clone, in a cache folder named by Qt's version
# and a short hash of the options below, e.g.
#   ~/.cache/tarvel04/qt-6.4.2-mingw64-posix-1a2b3c4d5e/prefix
# A stamp file in that folder is written only after a complete install; when
# it is there the script does nothing but print the prefix. An interrupted
# run picks up where it stopped (ninja reuses the half-built tree).
#
# Usage: scripts/qt-windows.sh [--print-prefix | --smoke-test | --help]
#   (none)          build when needed; print the prefix as the last line of stdout
#   --print-prefix  print the prefix and exit 0 when it is built, exit 1 when not
#   --smoke-test    build when needed, then build a small Widgets + QtTest
#                   program against the prefix in /tmp and run it under wine64
#                   (installs wine, wine64 and xvfb when missing)
# Progress goes to stderr, the prefix alone to stdout, so
#   prefix=$(scripts/qt-windows.sh)
# works. TARVEL_CACHE moves the cache (default ~/.cache/tarvel04).
# The first build takes about half an hour on two idle cores (ninja -j2,
# about 1150 steps), longer when the machine is busy.
set -euo pipefail

mode=build
case "${1:-}" in
  "") ;;
  --print-prefix) mode=print ;;
  --smoke-test) mode=smoke ;;
  -h|--help) sed -n '2,/^set -euo/{/^set -euo/d;s/^# \{0,1\}//;p}' "$0"; exit 0 ;;
  *) echo "qt-windows.sh: unknown argument: $1 (try --help)" >&2; exit 2 ;;
esac

QT_VERSION=6.4.2            # Debian 12's; the host tools must be the same version
TRIPLE=x86_64-w64-mingw32
CC_NAME=$TRIPLE-gcc-posix   # the -win32 alternative has no std::thread
CXX_NAME=$TRIPLE-g++-posix
RC_NAME=$TRIPLE-windres
HOST_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake

# What gets configured. Anything here changes the cache folder's name.
qt_options=(
  -DCMAKE_BUILD_TYPE=Release
  -DBUILD_SHARED_LIBS=ON
  -DQT_HOST_PATH=/usr
  "-DQT_HOST_PATH_CMAKE_DIR=$HOST_CMAKE_DIR"
  -DQT_QMAKE_TARGET_MKSPEC=win32-g++
  -DQT_BUILD_EXAMPLES=OFF
  -DQT_BUILD_TESTS=OFF
  -DQT_BUILD_BENCHMARKS=OFF
  -DQT_BUILD_MANUAL_TESTS=OFF
  # Modules and features the launcher does without.
  -DFEATURE_network=OFF
  -DFEATURE_sql=OFF
  -DFEATURE_dbus=OFF
  -DFEATURE_xml=OFF
  -DFEATURE_concurrent=OFF
  # INPUT_opengl rather than FEATURE_opengl, which would leave dynamic OpenGL on.
  -DINPUT_opengl=no
  -DFEATURE_vulkan=OFF
  -DFEATURE_icu=OFF
  # Direct2D stays on although nothing here uses its platform plugin: Gui
  # compiles the DirectWrite font engine only with it, while PrintSupport's
  # print engine calls into that engine whenever DirectWrite is on, and
  # Qt6PrintSupport.dll then fails to link.
  # The windows plugin's tablet support includes wintab.h, which the Debian
  # tarball does not carry.
  -DFEATURE_tabletevent=OFF
  # Nothing from the build machine's own libraries: no pkg-config, and the
  # third-party code that comes with Qt.
  -DFEATURE_pkg_config=OFF
  -DFEATURE_zstd=OFF
  -DFEATURE_glib=OFF
  -DFEATURE_system_zlib=OFF
  -DFEATURE_system_png=OFF
  -DFEATURE_system_jpeg=OFF
  -DFEATURE_system_freetype=OFF
  -DFEATURE_system_harfbuzz=OFF
  -DFEATURE_system_pcre2=OFF
  -DFEATURE_system_doubleconversion=OFF
  -DFEATURE_system_libb2=OFF
  -DFEATURE_system_textmarkdownreader=OFF
)
hash=$(printf '%s\n' "$QT_VERSION" "$CC_NAME" "$CXX_NAME" "$RC_NAME" "${qt_options[@]}" | sha256sum | cut -c1-10)

CACHE_ROOT=${TARVEL_CACHE:-$HOME/.cache/tarvel04}
DIR=$CACHE_ROOT/qt-$QT_VERSION-mingw64-posix-$hash
PREFIX=$DIR/prefix
STAMP=$DIR/installed.stamp
TOOLCHAIN=$DIR/toolchain-mingw64-posix.cmake
DOWNLOADS=$CACHE_ROOT/downloads/qt6-base
SRC=$DIR/src
BUILD=$DIR/build
LOGS=$DIR/logs

built() { [ -f "$STAMP" ] && [ -f "$PREFIX/bin/Qt6Core.dll" ]; }

if [ "$mode" = print ]; then
  if built; then echo "$PREFIX"; exit 0; fi
  echo "qt-windows.sh: not built yet (run scripts/qt-windows.sh): $PREFIX" >&2
  exit 1
fi

start=$(date +%s)
say() { printf '[%s] %s\n' "$(date +%H:%M:%S)" "$*" >&2; }
mmss() { printf '%dm%02ds' $(($1 / 60)) $(($1 % 60)); }
phase_start=0
phase() { phase_start=$(date +%s); say "== $*"; }
phase_done() { say "   done in $(mmss $(($(date +%s) - phase_start)))"; }
fail_with_log() { # <log> <message>
  # From ninja's first failed step on when there is one (the compiler's
  # warnings after it would push the error out of the last lines).
  if grep -q '^FAILED: ' "$1"; then
    say "FAILED: $2 (the first failed step in $1 follows)"
    sed -n '/^FAILED: /,$p' "$1" | head -n 60 >&2 || true
  else
    say "FAILED: $2 (last lines of $1 follow)"
    tail -n 60 "$1" >&2 || true
  fi
  exit 1
}

SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
apt_opts=(-o DPkg::Lock::Timeout=1200)

need_packages() { # installs those of "$@" that are missing
  local missing=() p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  ((${#missing[@]})) || return 0
  say "Installing: ${missing[*]}"
  $SUDO apt-get "${apt_opts[@]}" update -qq >&2
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get "${apt_opts[@]}" install -y -qq --no-install-recommends "${missing[@]}" >&2
}

build_qt() {
  phase "Tools"
  need_packages g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 mingw-w64-x86-64-dev \
    qt6-base-dev qt6-base-dev-tools ninja-build cmake dpkg-dev perl xz-utils
  local t host_version
  for t in "$CC_NAME" "$CXX_NAME" "$RC_NAME" ninja cmake; do
    command -v "$t" >/dev/null || { say "missing tool: $t"; exit 1; }
  done
  host_version=$(dpkg-query -W -f='${Version}' qt6-base-dev-tools)
  case "$host_version" in
    "$QT_VERSION"+*|"$QT_VERSION"-*) ;;
    *) say "the host's Qt tools are $host_version, not $QT_VERSION"; exit 1 ;;
  esac
  [ -f "$HOST_CMAKE_DIR/Qt6CoreTools/Qt6CoreToolsConfig.cmake" ] \
    || { say "no host Qt tools under $HOST_CMAKE_DIR"; exit 1; }
  phase_done

  phase "Download (apt-get source qt6-base)"
  mkdir -p "$DOWNLOADS"
  local tarball
  tarball=$(find "$DOWNLOADS" -maxdepth 1 -name "qt6-base_$QT_VERSION*.orig.tar.xz" -print -quit)
  if [ -z "$tarball" ]; then
    local added=no
    add_source_entries && added=yes
    [ "$added" = no ] || { say "Updating the package lists"; $SUDO apt-get "${apt_opts[@]}" update -qq >&2; }
    # apt-get source as root downloads into a folder the _apt user may not
    # write to; apt says so with a warning and goes on unsandboxed.
    if ! (cd "$DOWNLOADS" && apt-get source --download-only "qt6-base=$host_version" >&2); then
      # Source lists that were never fetched (e.g. an update interrupted earlier).
      [ "$added" = yes ] && exit 1
      say "Updating the package lists and trying again"
      $SUDO apt-get "${apt_opts[@]}" update -qq >&2
      (cd "$DOWNLOADS" && apt-get source --download-only "qt6-base=$host_version" >&2)
    fi
    tarball=$(find "$DOWNLOADS" -maxdepth 1 -name "qt6-base_$QT_VERSION*.orig.tar.xz" -print -quit)
    [ -n "$tarball" ] || { say "apt-get source left no qt6-base_$QT_VERSION*.orig.tar.xz in $DOWNLOADS"; exit 1; }
  fi
  say "   $tarball"
  phase_done

  phase "Unpack"
  # Unpacked beside and renamed when complete, so an interrupted unpack is
  # not taken for a whole tree.
  if [ -d "$SRC" ]; then
    say "   already unpacked"
  else
    rm -rf "$SRC.partial"
    mkdir -p "$SRC.partial"
    tar -xJf "$tarball" -C "$SRC.partial"
    mv "$SRC.partial" "$SRC"
  fi
  SRCDIR=$(find "$SRC" -mindepth 1 -maxdepth 1 -type d -name 'qtbase*' -print -quit)
  [ -f "$SRCDIR/CMakeLists.txt" ] || { say "no qtbase tree in $SRC"; exit 1; }
  phase_done

  write_toolchain

  phase "Configure (log: $LOGS/configure.log)"
  mkdir -p "$BUILD" "$LOGS"
  if [ -f "$BUILD/configured.stamp" ] && [ -f "$BUILD/build.ninja" ]; then
    say "   already configured (ninja re-runs cmake when needed)"
  else
    rm -f "$BUILD/configured.stamp"
    if ! PKG_CONFIG_LIBDIR=/nonexistent PKG_CONFIG_PATH="" \
         nice -n 19 cmake -S "$SRCDIR" -B "$BUILD" -G Ninja \
           -DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN" \
           -DCMAKE_INSTALL_PREFIX="$PREFIX" \
           "${qt_options[@]}" >"$LOGS/configure.log" 2>&1; then
      fail_with_log "$LOGS/configure.log" "configure"
    fi
    touch "$BUILD/configured.stamp"
  fi
  phase_done

  phase "Build (ninja -j2; log: $LOGS/build.log)"
  if ! run_ninja; then
    fail_with_log "$LOGS/build.log" "build"
  fi
  phase_done

  phase "Install (log: $LOGS/install.log)"
  if ! nice -n 19 cmake --install "$BUILD" >"$LOGS/install.log" 2>&1; then
    fail_with_log "$LOGS/install.log" "install"
  fi
  local f absent=0
  for f in bin/Qt6Core.dll bin/Qt6Gui.dll bin/Qt6Widgets.dll bin/Qt6PrintSupport.dll bin/Qt6Test.dll \
           plugins/platforms/qwindows.dll plugins/platforms/qoffscreen.dll \
           lib/cmake/Qt6/Qt6Config.cmake lib/cmake/Qt6/qt.toolchain.cmake; do
    [ -f "$PREFIX/$f" ] || { say "   missing after install: $PREFIX/$f"; absent=1; }
  done
  [ "$absent" = 0 ] || exit 1
  {
    echo "Qt $QT_VERSION for Windows x86_64 (mingw-w64 posix), from $(basename "$tarball")"
    echo "built $(date -u +%Y-%m-%dT%H:%M:%SZ) in $(mmss $(($(date +%s) - start)))"
    echo "toolchain: $TOOLCHAIN"
    printf '%s\n' "${qt_options[@]}"
  } >"$STAMP.tmp"
  mv "$STAMP.tmp" "$STAMP"
  phase_done
}

# Adds deb-src entries for the suites the binary entries name, unless some
# deb-src entry is there already. Returns 0 when it added one.
add_source_entries() {
  local f
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    grep -qE '^[[:space:]]*(deb-src[[:space:]]|Types:.*deb-src)' "$f" && return 1
  done
  local deb822=/etc/apt/sources.list.d/debian.sources oneline=/etc/apt/sources.list
  if [ -f "$deb822" ]; then
    say "Adding deb-src entries: /etc/apt/sources.list.d/debian-src.sources"
    # Each stanza whose Types has deb, again with Types: deb-src (comments dropped).
    awk 'BEGIN { RS = ""; ORS = "\n\n" }
         /(^|\n)Types:[^\n]*(^|[ \t])deb([ \t]|\n|$)/ {
           out = ""; n = split($0, l, "\n")
           for (i = 1; i <= n; i++) {
             if (l[i] ~ /^#/) continue
             if (l[i] ~ /^Types:/) l[i] = "Types: deb-src"
             out = out l[i] "\n"
           }
           printf "%s\n", out
         }' "$deb822" | $SUDO tee /etc/apt/sources.list.d/debian-src.sources >/dev/null
  elif [ -f "$oneline" ] && grep -qE '^[[:space:]]*deb[[:space:]]' "$oneline"; then
    say "Adding deb-src entries: /etc/apt/sources.list.d/debian-src.list"
    sed -nE 's/^[[:space:]]*deb([[:space:]])/deb-src\1/p' "$oneline" \
      | $SUDO tee /etc/apt/sources.list.d/debian-src.list >/dev/null
  else
    say "no Debian binary sources found to copy into a deb-src entry"
    exit 1
  fi
  return 0
}

write_toolchain() {
  mkdir -p "$DIR"
  cat >"$TOOLCHAIN.tmp" <<EOF
# Windows x86_64 with Debian's mingw-w64 compilers, posix thread model.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER $(command -v "$CC_NAME"))
set(CMAKE_CXX_COMPILER $(command -v "$CXX_NAME"))
set(CMAKE_RC_COMPILER $(command -v "$RC_NAME"))
set(CMAKE_FIND_ROOT_PATH /usr/$TRIPLE)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
EOF
  # Rewritten only when it changes, so ninja does not re-run cmake for nothing.
  if cmp -s "$TOOLCHAIN.tmp" "$TOOLCHAIN"; then rm -f "$TOOLCHAIN.tmp"; else mv "$TOOLCHAIN.tmp" "$TOOLCHAIN"; fi
}

# Runs ninja with its output in the log; prints a progress line every 30 s or
# every 5 % of the steps, whichever comes first.
run_ninja() {
  local log=$LOGS/build.log line n=0 total=0 pct=0 last_pct=-5 last_t=0 now t0
  t0=$(date +%s)
  : >"$log"
  exec 3>>"$log"
  NINJA_STATUS='[%f/%t] ' nice -n 19 ninja -C "$BUILD" -j2 2>&1 | {
    while IFS= read -r line; do
      printf '%s\n' "$line" >&3
      if [[ $line =~ ^\[([0-9]+)/([0-9]+)\]\  ]]; then
        n=${BASH_REMATCH[1]} total=${BASH_REMATCH[2]}
        pct=$((n * 100 / total)) now=$(date +%s)
        if ((pct >= last_pct + 5 || now - last_t >= 30)); then
          local rate="" el=$((now - t0))
          ((n > 20 && n < total)) && rate=", about $(mmss $(((total - n) * el / n))) left"
          say "   $n/$total steps ($pct%), $(mmss "$el")$rate"
          last_pct=$pct last_t=$now
        fi
      fi
    done
  }
  local rc=$?
  exec 3>&-
  return $rc
}

smoke_test() {
  phase "Smoke test"
  need_packages wine wine64 xvfb xauth
  local work exe gccdir f rc
  work=$(mktemp -d /tmp/qt-windows-smoke.XXXXXX)
  cat >"$work/CMakeLists.txt" <<'EOF'
cmake_minimum_required(VERSION 3.16)
project(smoke LANGUAGES CXX)
set(CMAKE_CXX_STANDARD 20)
set(CMAKE_AUTOMOC ON)
find_package(Qt6 REQUIRED COMPONENTS Core Gui Widgets PrintSupport Test)
add_executable(smoke smoke.cpp)
target_link_libraries(smoke PRIVATE Qt6::Widgets Qt6::PrintSupport Qt6::Test)
EOF
  cat >"$work/smoke.cpp" <<'EOF'
#include <QtTest>
#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPrinterInfo>
#include <QPushButton>
#include <QVBoxLayout>
#include <thread>

class Smoke : public QObject
{
  Q_OBJECT
private slots:
  void platform() { qInfo() << "platform:" << QGuiApplication::platformName(); }
  void clickAndType()
  {
    QWidget w;
    auto *edit = new QLineEdit(&w);
    auto *button = new QPushButton(QStringLiteral("Go"), &w);
    auto *layout = new QVBoxLayout(&w);
    layout->addWidget(edit);
    layout->addWidget(button);
    int clicks = 0;
    connect(button, &QPushButton::clicked, [&] { ++clicks; });
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(clicks, 1);
    // keyClicks takes Latin-1 only; the rest goes in as text.
    QTest::keyClicks(edit, QStringLiteral("Cacak "));
    edit->insert(QStringLiteral("Čačak"));
    QCOMPARE(edit->text(), QStringLiteral("Cacak Čačak"));
  }
  void fonts()
  {
    const QStringList families = QFontDatabase::families();
    qInfo() << "font families:" << families.size() << families.mid(0, 5);
    QVERIFY(!families.isEmpty());
    QVERIFY(QFontMetrics(QFont()).horizontalAdvance(QStringLiteral("Čačak")) > 0);
  }
  void thread()
  {
    int v = 0;
    std::thread t([&] { v = 42; });
    t.join();
    QCOMPARE(v, 42);
  }
  void printers() { qInfo() << "printers:" << QPrinterInfo::availablePrinterNames(); }
};

QTEST_MAIN(Smoke)
#include "smoke.moc"
EOF
  if ! "$PREFIX/bin/qt-cmake" -S "$work" -B "$work/build" -G Ninja >"$work/configure.log" 2>&1; then
    fail_with_log "$work/configure.log" "smoke test configure"
  fi
  if ! nice -n 19 cmake --build "$work/build" >"$work/build.log" 2>&1; then
    fail_with_log "$work/build.log" "smoke test build"
  fi
  exe=$work/build/smoke.exe
  # The mingw runtime goes next to the program; Qt's DLLs come from WINEPATH,
  # and Qt finds its plugins relative to Qt6Core.dll (prefix/plugins).
  gccdir=$(dirname "$("$CXX_NAME" -print-libgcc-file-name)")
  for f in "$gccdir/libstdc++-6.dll" "$gccdir/libgcc_s_seh-1.dll" "/usr/$TRIPLE/lib/libwinpthread-1.dll"; do
    cp "$f" "$work/build/"
  done
  export WINEPREFIX=$work/wineprefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
  WINEPATH="Z:${PREFIX//\//\\}\\bin"
  export WINEPATH
  local wine64=wine64
  command -v wine64 >/dev/null || wine64=/usr/lib/wine/wine64
  say "   $exe"
  say "   WINEPREFIX=$WINEPREFIX WINEPATH=$WINEPATH"
  # Wine hands the program no variable whose name starts with QT_, so they
  # are set by cmd inside Wine. Without a console QtTest writes to the
  # debugger (OutputDebugString) unless told to use stdout. The offscreen
  # plugin reads fonts from files only: prefix/lib/fonts or QT_QPA_FONTDIR.
  local env='set QT_FORCE_STDERR_LOGGING=1&& set QT_QPA_FONTDIR=Z:\usr\share\fonts\truetype\dejavu&& '
  local platform rc failed=0
  for platform in offscreen windows; do
    rc=0
    (cd "$work/build" && xvfb-run -a "$wine64" cmd /c "${env}smoke.exe -platform $platform") >&2 || rc=$?
    say "   -platform $platform: exit $rc"
    [ "$rc" = 0 ] || failed=1
  done
  phase_done
  [ "$failed" = 0 ] || { say "smoke test failed; left in $work"; exit 1; }
  # Wine's services still write into the prefix for a few seconds.
  wineserver -k 2>/dev/null || true
  rm -rf "$work" 2>/dev/null || say "   could not remove all of $work"
}

if ! built; then
  mkdir -p "$DIR"
  exec 9>"$DIR/.lock"
  if ! flock -n 9; then
    say "another run is building $DIR; waiting for it"
    flock 9
  fi
  if ! built; then
    say "Qt $QT_VERSION for Windows x86_64 into $PREFIX"
    build_qt
    say "Total $(mmss $(($(date +%s) - start)))"
  fi
  exec 9>&-
fi
[ "$mode" = smoke ] && smoke_test
echo "$PREFIX"

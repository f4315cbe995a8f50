#!/usr/bin/env bash
# Cross-builds Nerith for Windows, checks it under Wine and packs it.
#
#   scripts/windows.sh              everything: Qt for MinGW (built once, then cached), the
#                                   program and its unit tests (the preset `windows`) and the
#                                   program folder that `cmake --install` makes of them, the
#                                   unit tests under Wine at code pages 1252 and 932, the
#                                   program's window under Wine on a private X server, a zip and
#                                   an NSIS installer of that folder (installed and removed
#                                   again under Wine)
#   scripts/windows.sh --qt-only    only the cached Qt
#   scripts/windows.sh --if-cached  everything but building Qt: without the cached Qt it says
#                                   so and succeeds
#   scripts/windows.sh --syntax     quick check that every source compiles for Windows
#
# Qt 6.4.2 comes from Debian's own qt6-base source package and is built into
# ${NERITH_WIN_CACHE:-~/.cache/nerith-win}. Results land in build-win/: the program folder
# Nerith/ and, in dist/, the zip and the installer.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
root=$PWD

mode=all
case "${1:-}" in
  "") ;;
  --qt-only) mode=qt ;;
  --if-cached) mode=cached ;;
  --syntax) mode=syntax ;;
  *) echo "usage: $0 [--qt-only | --if-cached | --syntax]" >&2; exit 2 ;;
esac

cache=${NERITH_WIN_CACHE:-$HOME/.cache/nerith-win}
# Folders under the cache are removed and rebuilt: only an absolute path is taken.
case "$cache" in
  /?*) cache=${cache%/} ;;
  *) echo "NERITH_WIN_CACHE must be an absolute path: '$cache'" >&2; exit 2 ;;
esac

triplet=x86_64-w64-mingw32
cxx=$triplet-g++-posix
toolchain=$root/cmake/mingw-w64-posix.cmake
qt_package=qt6-base
qt_package_version=6.4.2+dfsg-10
qt_prefix=$cache/qt-$qt_package_version
archive=http://deb.debian.org/debian
host_cmake_dir=/usr/lib/x86_64-linux-gnu/cmake
out=$root/build-win
wine=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver
# The code pages the unit tests run at, and the locale that makes Wine choose each.
declare -A code_page_locales=([1252]=en_US.UTF-8 [932]=ja_JP.UTF-8)

log() { printf '[windows] %s\n' "$*"; }
die() { printf '[windows] error: %s\n' "$*" >&2; exit 1; }
minutes() { printf '%d min %02d s' $(($1 / 60)) $(($1 % 60)); }

# Runs a long, quiet step with its output in a log, which is shown in part when it fails.
run_logged() {
  local what=$1 logfile=$2
  shift 2
  "$@" >"$logfile" 2>&1 || { tail -n 40 "$logfile" >&2; die "$what failed (log: $logfile)"; }
}

# --- Qt for MinGW, built once --------------------------------------------------------------

# Only Core, Gui and Widgets with the Windows platform plugin and style (and the offscreen
# platform the unit tests run on). Debian's source leaves out the tablet library, hence no
# tablet events. JPEG stays: the preferences' icons are JPEG files. Qt 6.4 needs FreeType for
# the offscreen platform on Windows, and Direct2D for the DirectWrite font database that the
# Windows platform plugin links to.
qt_options=(
  -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=ON -DQT_QMAKE_TARGET_MKSPEC=win32-g++
  -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF
  -DFEATURE_tabletevent=OFF
  -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF -DFEATURE_opengl=OFF -DINPUT_opengl=no
  -DFEATURE_testlib=OFF -DFEATURE_printsupport=OFF -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF
  -DFEATURE_vulkan=OFF -DFEATURE_direct2d=ON -DFEATURE_freetype=ON -DFEATURE_gif=OFF
  -DFEATURE_ico=OFF -DFEATURE_zstd=OFF -DFEATURE_pkg_config=OFF -DFEATURE_androiddeployqt=OFF
  -DFEATURE_system_zlib=OFF -DFEATURE_system_png=OFF -DFEATURE_system_jpeg=OFF
  -DFEATURE_system_freetype=OFF -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_pcre2=OFF
  -DFEATURE_system_doubleconversion=OFF
)
# The stamp, written last, says which source and options the cached Qt was built from.
qt_stamp=$qt_prefix/.complete
qt_stamp_text() { printf '%s %s\n%s\n' "$qt_package" "$qt_package_version" "${qt_options[*]}"; }
qt_ready() { [ -f "$qt_stamp" ] && [ "$(cat "$qt_stamp")" = "$(qt_stamp_text)" ]; }

# The archive's signed release file vouches for the source index, and the index for the
# package's files, so nothing downloaded is unpacked before its checksum matches.
fetch_qt_source() {
  local dl=$cache/downloads src=$cache/src/$qt_package-$qt_package_version
  mkdir -p "$dl"
  curl -fsSL --retry 3 -o "$dl/InRelease" "$archive/dists/bookworm/InRelease"
  gpgv --keyring /usr/share/keyrings/debian-archive-keyring.gpg --output "$dl/Release.new" \
    "$dl/InRelease" 2>/dev/null || die "the archive's release file has no valid signature"
  mv "$dl/Release.new" "$dl/Release"

  local index_sum
  index_sum=$(awk '$3 == "main/source/Sources.xz" && length($1) == 64 { print $1 }' "$dl/Release")
  [ -n "$index_sum" ] || die "the release file lists no source index"
  if ! echo "$index_sum  $dl/Sources.xz" | sha256sum -c --status 2>/dev/null; then
    curl -fsSL --retry 3 -o "$dl/Sources.xz" "$archive/dists/bookworm/main/source/Sources.xz"
    echo "$index_sum  $dl/Sources.xz" | sha256sum -c --status ||
      die "the source index does not match the release file"
  fi

  # The "sum size name" lines of this package version's entry.
  local sums
  sums=$(xz -dc "$dl/Sources.xz" | awk -v pkg="$qt_package" -v ver="$qt_package_version" '
    BEGIN { RS = ""; FS = "\n" }
    $1 == "Package: " pkg && index($0, "\nVersion: " ver "\n") {
      for (i = 2; i <= NF; i++) {
        if ($i == "Checksums-Sha256:") inside = 1
        else if ($i !~ /^ /) inside = 0
        else if (inside) print substr($i, 2)
      }
    }')
  [ -n "$sums" ] || die "$qt_package $qt_package_version is not in the archive's source index"

  local sum size name
  while read -r sum size name; do
    case "$name" in */* | .* | "") die "unexpected file name in the source index: '$name'" ;; esac
    if ! echo "$sum  $dl/$name" | sha256sum -c --status 2>/dev/null; then
      log "downloading $name ($((size / 1048576)) MiB)"
      curl -fsSL --retry 3 -o "$dl/$name" "$archive/pool/main/q/$qt_package/$name"
      echo "$sum  $dl/$name" | sha256sum -c --status || die "$name does not match its checksum"
    fi
  done <<<"$sums"

  if [ ! -f "$src/.unpacked" ]; then
    rm -rf "$src"
    mkdir -p "$(dirname "$src")"
    # dpkg-source checks the files against the .dsc once more and applies Debian's patches.
    # The .dsc's own signature needs the developers' keyring, which the index check replaces.
    run_logged "unpacking $qt_package" "$cache/qt-unpack.log" \
      dpkg-source --no-copy -x "$dl/${qt_package}_$qt_package_version.dsc" "$src"
    touch "$src/.unpacked"
  fi
  qt_source=$src
}

build_qt() {
  qt_ready && return 0
  log "building Qt $qt_package_version for Windows into $qt_prefix" \
    "(half an hour on two idle cores, longer on a busy machine)"
  local start=$SECONDS qt_source qt_build=$cache/qt-build
  fetch_qt_source
  rm -rf "$qt_prefix"
  # An interrupted build resumes in its build folder.
  run_logged "configuring Qt" "$cache/qt-configure.log" \
    nice -n 19 cmake -S "$qt_source" -B "$qt_build" -G Ninja -Wno-dev \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_INSTALL_PREFIX="$qt_prefix" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR="$host_cmake_dir" "${qt_options[@]}"
  run_logged "building Qt" "$cache/qt-build.log" nice -n 19 cmake --build "$qt_build" --parallel 2
  run_logged "installing Qt" "$cache/qt-install.log" cmake --install "$qt_build"
  qt_stamp_text >"$qt_stamp"
  rm -rf "$qt_build"
  log "Qt built in $(minutes $((SECONDS - start))): $(du -sh "$qt_prefix" | cut -f1) in $qt_prefix"
}

# --- GoogleTest for MinGW: Debian ships its source ------------------------------------------

build_gtest() {
  local version
  version=$(dpkg-query -W -f='${Version}' googletest)
  gtest_prefix=$cache/googletest-$version
  [ -f "$gtest_prefix/.complete" ] && return 0
  log "building GoogleTest $version for Windows"
  rm -rf "$gtest_prefix" "$cache/gtest-build"
  run_logged "configuring GoogleTest" "$cache/gtest-configure.log" \
    nice cmake -S /usr/src/googletest -B "$cache/gtest-build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_INSTALL_PREFIX="$gtest_prefix" \
    -DCMAKE_BUILD_TYPE=Release
  run_logged "building GoogleTest" "$cache/gtest-build.log" \
    nice cmake --build "$cache/gtest-build" --parallel 2
  run_logged "installing GoogleTest" "$cache/gtest-install.log" cmake --install "$cache/gtest-build"
  touch "$gtest_prefix/.complete"
  rm -rf "$cache/gtest-build"
}

# --- The quick gate: every source compiles for Windows -------------------------------------

syntax_check() {
  local qt_include="" from="Debian's Linux Qt headers" dir=$out/syntax
  if qt_ready; then
    qt_include=$qt_prefix/include
    from="the cached MinGW Qt"
  fi
  # GoogleTest's headers sit among the Linux system headers, which the MinGW compiler must
  # not see: it gets a folder of its own holding only them.
  mkdir -p "$dir/include"
  ln -sfn /usr/include/gtest "$dir/include/gtest"
  ln -sfn /usr/include/gmock "$dir/include/gmock"

  # Each source is compiled with the flags of the host build, which configuring it lists in
  # its compile database.
  run_logged "configuring the host build" "$dir/configure.log" cmake --preset default
  run_logged "listing the sources" "$dir/list.log" \
    cmake -DDATABASE=build/compile_commands.json -DOUT="$dir/commands" \
    -DGTEST_INCLUDE="$dir/include" -DQT_INCLUDE="$qt_include" -P cmake/WindowsSyntax.cmake
  local commands=("$dir"/commands/*.rsp)

  # The compiler defines _WIN32, so Qt's headers take their Windows branches (Q_OS_WIN). A
  # response file's last line is its source.
  sed '$d' "${commands[0]}" >"$dir/flags.rsp"
  printf '#include <QtGlobal>\n#ifndef Q_OS_WIN\n#error not a Windows compile\n#endif\n' |
    "$cxx" -fsyntax-only "@$dir/flags.rsp" -x c++ - ||
    die "the MinGW compiler does not compile for Windows"

  local start=$SECONDS
  log "compiling ${#commands[@]} sources for Windows (syntax only) with $from"
  if ! printf '@%s\0' "${commands[@]}" | nice xargs -0 -P2 -n1 "$cxx" -fsyntax-only; then
    die "some sources do not compile for Windows (above)"
  fi
  log "every source compiles for Windows ($((SECONDS - start)) s)"
}

# --- The program, cross-built --------------------------------------------------------------

# The pictures and sounds are made by the host build, whose generator runs here.
host_build() {
  log "building for Linux (the installation files come from there)"
  CMAKE_BUILD_PARALLEL_LEVEL=2 run_logged "the Linux build" "$out/host-build.log" \
    nice bash scripts/build.sh
  rm -rf "$out/host"
  run_logged "installing the Linux build" "$out/host-install.log" \
    cmake --install build --prefix "$out/host"
}

cross_build() {
  log "cross-building the program and its unit tests"
  # Configured afresh, so that a CMake cache made with another Qt (another NERITH_WIN_CACHE)
  # cannot keep its paths.
  run_logged "configuring the Windows build" "$out/configure.log" \
    env NERITH_WIN_QT="$qt_prefix" NERITH_WIN_GTEST="$gtest_prefix" \
    nice cmake --preset windows --fresh
  run_logged "the Windows build" "$out/build.log" nice cmake --build --preset windows --parallel 2
  version=$(sed -n 's/^CMAKE_PROJECT_VERSION:[A-Z]*=//p' "$out/cmake/CMakeCache.txt")
}

# The install rules make both folders whole: the program, or the unit tests, with the Qt
# plugins and DLLs they load (cmake/WindowsInstall.cmake).
deploy() {
  log "installing the program and the unit tests"
  rm -rf "$out/Nerith" "$out/tests"
  run_logged "installing the Windows build" "$out/install.log" \
    cmake --install "$out/cmake" --prefix "$out/Nerith" --strip
  # The unit tests read the staged installation files from the build folder.
  run_logged "installing the unit tests" "$out/install-tests.log" \
    cmake --install "$out/cmake" --prefix "$out/tests" --component unit_tests
}

# --- Wine ----------------------------------------------------------------------------------

wine_prefix=""
xvfb_pid=""
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  if [ -n "$wine_prefix" ]; then
    WINEPREFIX=$wine_prefix "$wineserver" -k 2>/dev/null || true
    rm -rf "$wine_prefix"
  fi
}

# A fresh Wine prefix for this run only, with no dialogs offering to download Mono or Gecko.
wine_setup() {
  wine_prefix=$(mktemp -d "${TMPDIR:-/tmp}/nerith-wine.XXXXXX")
  trap cleanup EXIT
  # Nor does Wine's menu builder copy the installer's shortcuts into this user's desktop menus.
  export WINEPREFIX=$wine_prefix WINEDEBUG=-all
  export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
  # Wine takes the ANSI code page from the locale's name (en_US: 1252, ja_JP: 932); generating
  # the locales lets its Unix side (console, file names) run in the same locale. They are
  # made privately, so the system's locales stay as they are.
  export LOCPATH=$cache/locales
  local locale
  for locale in "${code_page_locales[@]}"; do
    [ -d "$LOCPATH/$locale" ] && continue
    mkdir -p "$LOCPATH"
    localedef -i "${locale%%.*}" -f UTF-8 "$LOCPATH/$locale" 2>/dev/null || true
    [ -d "$LOCPATH/$locale" ] || die "could not generate the locale $locale"
  done
  log "preparing a Wine prefix"
  run_logged "preparing the Wine prefix" "$out/wineboot.log" \
    env -u DISPLAY LC_ALL=en_US.UTF-8 timeout 300 "$wine" wineboot --init
  "$wineserver" -w
}

wine_code_page() {
  env -u DISPLAY "$wine" reg query 'HKLM\System\CurrentControlSet\Control\Nls\CodePage' /v ACP |
    tr -d '\r' | awk '$1 == "ACP" { print $3 }'
}

# Wine's exit code says little: GoogleTest's own summary decides.
unit_tests_at() {
  local code_page=$1 locale=${code_page_locales[$1]} logfile=$out/unit-tests-cp$1.log actual
  export LC_ALL=$locale
  actual=$(wine_code_page)
  if [ "$actual" != "$code_page" ]; then
    echo "Wine runs at code page '${actual:-?}' under $locale, not $code_page"
    return 1
  fi
  # Qt's messages go to the log too, not to the debugger channel Wine discards. The encoding
  # tests take the code page from NERITH_TEST_CODE_PAGE, checked above.
  (cd "$out/tests" && env -u DISPLAY QT_QPA_PLATFORM=offscreen QT_FORCE_STDERR_LOGGING=1 \
    NERITH_TEST_CODE_PAGE="$code_page" \
    timeout 900 "$wine" nerith_unit_tests.exe --gtest_color=no 2>&1) |
    tr -d '\r' >"$logfile" || true
  local ran passed skipped
  ran=$(sed -n 's/^\[==========\] \([0-9]*\) tests\{0,1\} from .* ran\..*/\1/p' "$logfile")
  passed=$(sed -n 's/^\[  PASSED  \] \([0-9]*\) tests\{0,1\}\..*/\1/p' "$logfile")
  skipped=$(sed -n 's/^\[  SKIPPED \] \([0-9]*\) tests\{0,1\}, listed below:/\1/p' "$logfile")
  if [ -n "$ran" ] && [ "$ran" = $((${passed:-0} + ${skipped:-0})) ] &&
    ! grep -q '^\[  FAILED  \]' "$logfile"; then
    echo "$passed of $ran unit tests pass at code page $code_page, ${skipped:-0} skipped:"
    # Each skipped test with the reason it gives.
    awk '/: Skipped$/ { getline; reason = $0 }
      /^\[  SKIPPED \] [^ ]+ \(/ { print "  " $4 ": " reason; reason = "" }' "$logfile"
    return 0
  fi
  if [ ! -s "$logfile" ]; then
    echo "the unit tests printed nothing at code page $code_page (they did not start)"
  elif [ -z "$ran" ]; then
    echo "the unit tests ended before their summary at code page $code_page:"
    tail -n 20 "$logfile"
  else
    echo "${passed:-0} of $ran unit tests pass at code page $code_page; failed:"
    grep -a -E '^\[  FAILED  \] [^ ]+$' "$logfile"
  fi
  echo "(log: $logfile)"
  return 1
}

# Polls for up to $1 seconds until the rest of the line succeeds.
wait_until() {
  local deadline=$((SECONDS + $1))
  shift
  until "$@"; do
    [ $SECONDS -lt $deadline ] || return 1
    sleep 0.5
  done
}

start_xvfb() {
  local display_file=$wine_prefix/display
  Xvfb -displayfd 3 -nolisten tcp -screen 0 1280x1024x24 3>"$display_file" 2>/dev/null &
  xvfb_pid=$!
  wait_until 30 test -s "$display_file" || { echo "Xvfb did not start"; return 1; }
  export DISPLAY=:$(head -n1 "$display_file")
}

widget_window_viewable() {
  local id
  for id in $(xwininfo -root -tree 2>/dev/null | awk '/"planet Widget"/ { print $1 }'); do
    xwininfo -id "$id" 2>/dev/null | grep -q 'Map State: IsViewable' && return 0
  done
  return 1
}

settings_file() {
  find "$wine_prefix/drive_c/users" -path '*/AppData/Roaming/Nerith/settings.ini' -print -quit
}
settings_file_exists() { [ -n "$(settings_file)" ]; }
unhide_request_taken() { ! grep -qa 'unhide=true' "$(settings_file)"; }

# The program starts under Wine, maps its window and writes its settings file into the Wine
# user's roaming application data, takes a second copy's unhide request from it at once; asked
# to close, it ends.
window_check() {
  export LC_ALL=${code_page_locales[1252]}
  start_xvfb || return 1
  # A Wine server left from a run without a display would keep its programs off this one.
  "$wineserver" -w
  (cd "$out/Nerith" && exec "$wine" nerith.exe) >"$out/nerith-wine.log" 2>&1 &
  local pid=$! failed=0
  if wait_until 120 widget_window_viewable; then
    echo "the widget's window maps"
  else
    echo "the widget's window did not map within 120 s"
    failed=1
  fi
  if wait_until 30 settings_file_exists; then
    echo "the settings file appears: $(settings_file)"
    # A second copy's request is taken from the file as the system tells of its change: well
    # within the 6 s of the old look at the file.
    (cd "$out/Nerith" && "$wine" nerith.exe unhide) >>"$out/nerith-wine.log" 2>&1
    if wait_until 3 unhide_request_taken; then
      echo "a second copy's unhide request is taken at once"
    else
      echo "a second copy's unhide request was not taken within 3 s"
      failed=1
    fi
  else
    echo "no settings.ini under the Wine user's roaming application data"
    failed=1
  fi
  # The Wine server ends once the last program in the prefix has.
  "$wine" taskkill /im nerith.exe >/dev/null 2>&1 || true
  if ! timeout 30 "$wineserver" -w; then
    echo "the program did not end within 30 s of being asked to close"
    failed=1
    "$wineserver" -k 2>/dev/null || true
  fi
  wait "$pid" 2>/dev/null || true
  kill "$xvfb_pid" 2>/dev/null || true
  xvfb_pid=""
  unset DISPLAY
  return $failed
}

# --- Packing -------------------------------------------------------------------------------

package() {
  log "packing the zip and the installer"
  local base=nerith-$version-windows-x64
  mkdir -p "$out/dist"
  rm -f "$out/dist/$base.zip" "$out/dist/$base-setup.exe"
  (cd "$out" && zip -qr "dist/$base.zip" Nerith)
  installer=$out/dist/$base-setup.exe
  # The installer takes the list of the program folder that installing it wrote.
  run_logged "making the installer" "$out/makensis.log" \
    makensis -V2 -DOUTFILE="$installer" -DFILES="$out/cmake/nerith-files.nsh" \
    packaging/windows/nerith.nsi
  log "made build-win/dist/$base.zip and build-win/dist/$base-setup.exe"
}

uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Nerith'
registered() {
  env -u DISPLAY "$wine" reg query "$uninstall_key" /v UninstallString >/dev/null 2>&1
}

# A silent install puts the program folder, both Start-menu shortcuts and the uninstall entry
# in place; the uninstaller takes all of them away again.
installer_check() {
  export LC_ALL=${code_page_locales[1252]}
  local dir="$wine_prefix/drive_c/Program Files/Nerith"
  local menu="$wine_prefix/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Nerith"
  local failed=0
  env -u DISPLAY timeout 300 "$wine" "$installer" /S >/dev/null 2>&1 || true
  "$wineserver" -w
  if ! diff -rq --exclude=uninstall.exe "$out/Nerith" "$dir" >/dev/null 2>&1; then
    echo "the installed folder differs from the deployed one"
    failed=1
  fi
  [ -f "$dir/uninstall.exe" ] || { echo "no uninstaller"; failed=1; }
  [ -f "$menu/Nerith.lnk" ] || { echo "no Start-menu entry for the program"; failed=1; }
  if ! strings -el "$menu/Show the hidden widget.lnk" 2>/dev/null | grep -qx unhide; then
    echo "no Start-menu shortcut that runs 'nerith.exe unhide'"
    failed=1
  fi
  registered || { echo "not registered for uninstalling"; failed=1; }
  [ $failed -eq 0 ] && echo "the installer installs the program, its shortcuts and its uninstaller"

  env -u DISPLAY timeout 300 "$wine" 'C:\Program Files\Nerith\uninstall.exe' /S >/dev/null 2>&1 ||
    true
  "$wineserver" -w
  if [ -e "$dir" ] || [ -e "$menu" ] || registered; then
    echo "the uninstaller left the program folder, its shortcuts or its uninstall entry behind"
    failed=1
  else
    echo "the uninstaller removes them again"
  fi
  return $failed
}

# --- Main ----------------------------------------------------------------------------------

if [ "$mode" = syntax ]; then
  bash scripts/deps.sh --mingw
  syntax_check
  exit 0
fi

if [ "$mode" = cached ] && ! qt_ready; then
  log "SKIPPED the Windows build and its checks under Wine: no cached Qt for Windows in" \
    "$qt_prefix (scripts/windows.sh --qt-only builds it, in half an hour or more)"
  exit 0
fi
bash scripts/deps.sh --windows
mkdir -p "$cache" "$out"
build_qt
[ "$mode" = qt ] && exit 0

build_gtest
host_build
cross_build
deploy
package
wine_setup

results=()
failed=0
check() {
  local name=$1
  shift
  log "checking $name"
  if "$@"; then
    results+=("PASS  $name")
  else
    results+=("FAIL  $name")
    failed=1
  fi
}
check "the unit tests at code page 1252" unit_tests_at 1252
check "the unit tests at code page 932" unit_tests_at 932
check "the program under Wine" window_check
check "the installer under Wine" installer_check

log "summary"
printf '%s\n' "${results[@]}"
exit $failed

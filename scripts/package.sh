#!/usr/bin/env bash
# Builds the Debian package build/package/nerith_<version>_<arch>.deb in a build folder of its
# own, build-package/: the distribution's hardening flags, and only what the package holds.
# With --install-test it then checks the package as a Debian maintainer would (lintian: no
# error, no warning), installs it into this machine, checks it as a user meets it (the command,
# its sound module, one end-to-end case against /usr/bin/nerith, the desktop entry, AppStream
# data, manual page, documents and icons) and removes it again, checking that nothing of it is
# left, not even its name in dpkg's list. That is for a test machine: it stops if nerith is
# already installed here.
set -uo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

install_test=0
for arg in "$@"; do
  case "$arg" in
    --install-test) install_test=1 ;;
    *) echo "usage: $0 [--install-test]" >&2; exit 2 ;;
  esac
done

deps=(--package)
[ "$install_test" -eq 1 ] && deps+=(--test)
bash scripts/deps.sh "${deps[@]}" || { echo "installing the packaging tools failed" >&2; exit 1; }

# The distribution's flags, with every hardening feature (-z now too), given to the preset
# `package` (build-package/); the developer's build in build/ keeps its own.
launcher=()
command -v ccache >/dev/null && launcher=(CMAKE_CXX_COMPILER_LAUNCHER=ccache)
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
env "${launcher[@]}" CPPFLAGS="$(dpkg-buildflags --get CPPFLAGS)" \
  CXXFLAGS="$(dpkg-buildflags --get CXXFLAGS)" LDFLAGS="$(dpkg-buildflags --get LDFLAGS)" \
  cmake --preset package >/dev/null || { echo "configuring failed" >&2; exit 1; }
cmake --build --preset package -j "$(nproc 2>/dev/null || echo 2)" || exit 1

rm -rf build/package
cpack --config build-package/CPackConfig.cmake -B build/package ||
  { echo "cpack failed" >&2; exit 1; }
debs=(build/package/nerith_*.deb)
if [ ${#debs[@]} -ne 1 ] || [ ! -f "${debs[0]}" ]; then
  echo "expected one package in build/package, found: ${debs[*]}" >&2
  exit 1
fi
deb=$PWD/${debs[0]}
echo "package: $deb"
dpkg-deb --field "$deb" Package Version Depends Recommends Suggests
[ "$install_test" -eq 1 ] || exit 0

# --- install, check, remove ------------------------------------------------------------------

app_id=io.github.nerith_widget.nerith
version=$(dpkg-deb --field "$deb" Version)
icon_sizes=(16 22 24 32 48 64 128 256 512)
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"

results=()
failed=0
check() {
  local name=$1
  shift
  if "$@"; then
    results+=("PASS  $name")
  else
    results+=("FAIL  $name")
    failed=1
  fi
}

package_state() {
  dpkg-query --show --showformat='${db:Status-Status}' nerith 2>/dev/null || echo not-installed
}

state=$(package_state)
if [ "$state" != not-installed ]; then
  echo "nerith is already on this machine ($state); this test would replace and remove it." >&2
  echo "Remove it first (dpkg --purge nerith), or build the package alone: $0" >&2
  exit 1
fi

# Whatever happens below, the machine is left without the package.
installed=0
work=$(mktemp -d)
cleanup() {
  if [ "$installed" -eq 1 ] && [ "$(package_state)" != not-installed ]; then
    $sudo dpkg --purge nerith >/dev/null || echo "could not remove nerith: dpkg --purge nerith" >&2
  fi
  rm -rf "$work"
}
trap cleanup EXIT

# The package alone, before it touches the system: as a Debian maintainer checks it (errors and
# warnings fail; the pedantic and informational tags that stay are shown, and the README says
# why they stay), and its AppStream data with the desktop entry and icon it names.
echo
echo "=== lintian ==="
check "lintian: no error or warning" \
  lintian --fail-on error,warning --display-info --pedantic --tag-display-limit 3 "$deb"
dpkg-deb --extract "$deb" "$work/tree" || exit 1
check "AppStream data of the package's tree" appstreamcli validate-tree --pedantic --no-net \
  "$work/tree"

echo
echo "=== dpkg --install ==="
installed=1
if ! $sudo dpkg --install "$deb"; then
  # Depends that this machine lacks: apt brings them and finishes the installation.
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install --fix-broken -y -qq --no-install-recommends
fi
if [ "$(package_state)" != installed ]; then
  echo "nerith did not install (state: $(package_state))" >&2
  exit 1
fi
dpkg -L nerith | sort >"$work/files"

version_is_packaged() {
  local out
  out=$(env -u DISPLAY -u WAYLAND_DISPLAY nerith --version) || return 1
  echo "nerith --version: $out"
  [ "$out" = "Nerith $version" ]
}
command_is_the_program() {
  [ "$(command -v nerith)" = /usr/bin/nerith ] &&
    [ "$(readlink -f /usr/bin/nerith)" = /usr/lib/nerith/nerith ] &&
    [ -x /usr/lib/nerith/nerith ] &&
    [ -f /usr/lib/nerith/resources/images/nerith.png ] && [ -f /usr/lib/nerith/help/Help.html ]
}
help_is_usage() {
  local out
  out=$(env -u DISPLAY -u WAYLAND_DISPLAY nerith --help) && [[ "$out" == "Usage: nerith"* ]]
}
manual_renders() {
  local page=/usr/share/man/man1/nerith.1.gz out
  [ "$(man -w nerith)" = "$page" ] || return 1
  # Warnings from the formatter mean a broken page even when it shows.
  out=$(MANWIDTH=80 man --warnings -l "$page" 2>"$work/man-warnings") || return 1
  mandoc -T lint "$page" >>"$work/man-warnings" 2>&1 ||
    echo "mandoc -T lint found faults" >>"$work/man-warnings"
  [ ! -s "$work/man-warnings" ] || { cat "$work/man-warnings"; return 1; }
  grep -q '^NAME' <<<"$out" && grep -q 'nerith unhide' <<<"$out"
}
documents_installed() {
  local doc=/usr/share/doc/nerith
  [ -f $doc/copyright ] && [ -f $doc/README.md ] &&
    [ "$(zcat $doc/changelog.gz | head -n 1)" = "nerith ($version) unstable; urgency=medium" ]
}
sound_module_loads() {
  # Linked against all that it uses: it loads on its own (ctypes resolves every symbol at once)
  # and offers the program its entry point.
  /usr/bin/python3 -c 'import ctypes, sys; ctypes.CDLL(sys.argv[1]).nerithMakeSoundSink' \
    /usr/lib/nerith/modules/nerith_sound.so
}
icons_installed() {
  local size file ok=0
  for size in "${icon_sizes[@]}"; do
    file=/usr/share/icons/hicolor/${size}x${size}/apps/nerith.png
    # A PNG's width and height are the big-endian words at bytes 16 and 20.
    if [ "$(od -An -tx1 -j16 -N8 "$file" 2>/dev/null | tr -d ' \n')" != \
      "$(printf '%08x%08x' "$size" "$size")" ]; then
      echo "missing or not ${size} px square: $file"
      ok=1
    fi
  done
  return $ok
}

check "nerith on the PATH is the installed program" command_is_the_program
check "nerith --version says $version" version_is_packaged
check "nerith --help" help_is_usage
check "desktop entry" desktop-file-validate /usr/share/applications/$app_id.desktop
check "sound module" sound_module_loads
check "AppStream data" appstreamcli validate --pedantic --no-net \
  /usr/share/metainfo/$app_id.metainfo.xml
check "manual page nerith(1)" manual_renders
check "copyright, changelog and README in /usr/share/doc/nerith" documents_installed
check "hicolor icons (${icon_sizes[*]} px)" icons_installed
echo
echo "=== end-to-end against /usr/bin/nerith ==="
check "end-to-end against /usr/bin/nerith" env NERITH_BIN=/usr/bin/nerith \
  /usr/bin/python3 -m pytest -p no:cacheprovider tests/e2e/test_installed.py \
  tests/e2e/test_command_line.py -ra

echo
echo "=== apt-get remove ==="
# Without conffiles or maintainer scripts, a removal leaves nothing to purge: dpkg forgets the
# package at once instead of keeping it as "rc".
removed() {
  DEBIAN_FRONTEND=noninteractive $sudo apt-get remove -y -qq nerith &&
    [ "$(package_state)" = not-installed ]
}
nothing_left() {
  local path left=0
  while IFS= read -r path; do
    [ "$path" != /. ] || continue
    [ -e "$path" ] || [ -L "$path" ] || continue
    # A folder stays only while another package shares it.
    if [ -d "$path" ] && [ ! -L "$path" ] && dpkg --search "$path" >/dev/null 2>&1; then
      continue
    fi
    echo "left behind: $path"
    left=1
  done <"$work/files"
  return $left
}
check "apt-get remove leaves nothing registered (no rc line)" removed
check "no file of the package left" nothing_left

echo
echo "=== package checks ==="
printf '%s\n' "${results[@]}"
exit $failed

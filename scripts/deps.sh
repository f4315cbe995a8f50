#!/usr/bin/env bash
# Installs the system packages Nerith needs to build, run and test (--test), and to build
# and check its Debian package (--package). --kde and --gnome add the full desktops that the
# end-to-end tests can run under besides openbox and XFCE (scripts/test-desktop.sh). --format
# adds the formatter that scripts/format.sh runs (--test too: CI checks the format). --mingw
# adds the Windows cross-compiler; --windows all that scripts/windows.sh needs; --wayland
# Weston with XWayland.
# On Debian 12 it installs what is missing (as root, or through sudo);
# elsewhere it prints what to install and stops.
set -euo pipefail

build_pkgs=(build-essential cmake ninja-build pkg-config qt6-base-dev qt6-multimedia-dev
  libqt6multimedia6 gstreamer1.0-plugins-base gstreamer1.0-plugins-good
  ccache libgl-dev libxkbcommon-dev libxcb1-dev libxcb-shape0-dev libgtest-dev libgmock-dev libbenchmark-dev fonts-dejavu-core
  zlib1g-dev)
test_pkgs=(xvfb xauth openbox picom xdotool tint2
  x11-utils x11-xserver-utils imagemagick xserver-xorg-core xserver-xorg-video-dummy
  xserver-xorg-input-libinput procps python3 python3-pytest
  xfwm4 xfce4-panel wmctrl dbus at-spi2-core python3-pyatspi
  fonts-dejavu-core fonts-noto-core fonts-cantarell valgrind)
# clang-format 14: Debian 12's, whose layout the format check holds the sources to.
format_pkgs=(clang-format)
kde_pkgs=(kwin-x11 plasma-workspace plasma-desktop)
gnome_pkgs=(mutter gnome-shell)
# A Wayland compositor with XWayland, to try the widget on a Wayland session.
wayland_pkgs=(weston xwayland)
# Building the Debian package and checking it as a Debian maintainer would (lintian, mandoc's
# lint of the manual page) and what it installs.
package_pkgs=(dpkg-dev binutils file desktop-file-utils appstream man-db mandoc lintian gzip)
mingw_pkgs=(g++-mingw-w64-x86-64-posix)
# Cross-building Qt, GoogleTest and the program for Windows, checking them under Wine and
# packing them. Qt's own build needs only its host tools (qt6-base-dev-tools, through
# qt6-base-dev) and perl; its third-party code is bundled in the source. chmcmd (fp-utils)
# compiles the help file that the Windows program opens.
windows_pkgs=("${mingw_pkgs[@]}" googletest wine64 nsis zip imagemagick xz-utils curl gpgv
  dpkg-dev perl locales xvfb xauth x11-utils fp-utils)

want=("${build_pkgs[@]}")
for arg in "$@"; do
  case "$arg" in
    --test) want+=("${test_pkgs[@]}" "${format_pkgs[@]}") ;;
    --format) want+=("${format_pkgs[@]}") ;;
    --package) want+=("${package_pkgs[@]}") ;;
    --kde) want+=("${test_pkgs[@]}" "${kde_pkgs[@]}") ;;
    --gnome) want+=("${test_pkgs[@]}" "${gnome_pkgs[@]}") ;;
    --mingw) want+=("${mingw_pkgs[@]}") ;;
    --windows) want+=("${windows_pkgs[@]}") ;;
    --wayland) want+=("${wayland_pkgs[@]}") ;;
    *) echo "usage: $0 [--test] [--format] [--package] [--kde] [--gnome] [--mingw] [--windows]" \
      "[--wayland]" >&2; exit 2 ;;
  esac
done

if ! grep -qs '^ID=debian' /etc/os-release || ! command -v apt-get >/dev/null; then
  echo "Not a Debian system: install the equivalents of these packages, then run again:" >&2
  printf '  %s\n' "${want[@]}" >&2
  exit 1
fi

missing=()
for p in "${want[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null

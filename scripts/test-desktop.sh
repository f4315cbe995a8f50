#!/usr/bin/env bash
# Runs the end-to-end cases written for every desktop under one of them, headless on a private
# X server: openbox, xfce, kde, mutter or gnome. Installs that desktop's packages first.
#   bash scripts/test-desktop.sh kde [pytest arguments...]
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

name=${1:-}
case "$name" in
  openbox | xfce) flags=(--test) ;;
  kde) flags=(--test --kde) ;;
  mutter | gnome) flags=(--test --gnome) ;;
  *) echo "usage: $0 openbox|xfce|kde|mutter|gnome [pytest arguments...]" >&2; exit 2 ;;
esac
shift

bash scripts/deps.sh "${flags[@]}"
[ -x build/nerith ] || bash scripts/build.sh
# Under openbox every case runs unless told otherwise; elsewhere only those marked for all desktops.
NERITH_BIN="$PWD/build/nerith" NERITH_DESKTOP="$name" \
  /usr/bin/python3 -m pytest -p no:cacheprovider tests/e2e -m desktops -ra "$@"

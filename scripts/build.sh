#!/usr/bin/env bash
# Configures and builds Nerith with warnings as errors: build/nerith, or with --asan the
# sanitizer build of the unit tests in build-asan/. The builds are the presets `default` and
# `sanitizers` of CMakePresets.json. Installs nothing: run.sh and test.sh do.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

preset=default
for arg in "$@"; do
  case "$arg" in
    --asan) preset=sanitizers ;;
    *) echo "usage: $0 [--asan]" >&2; exit 2 ;;
  esac
done

# Rebuilds after a fresh clone, another work tree or a switch of branch reuse what was compiled.
if command -v ccache >/dev/null; then
  export CMAKE_CXX_COMPILER_LAUNCHER=ccache
fi
cmake --preset "$preset"
cmake --build --preset "$preset" -j "$(nproc 2>/dev/null || echo 2)"

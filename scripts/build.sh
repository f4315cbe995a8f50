#!/usr/bin/env bash
# Configures and builds Nerith with warnings as errors: build/nerith, or with --asan the
# sanitizer build of the unit tests in build-asan/. Installs nothing: run.sh and test.sh do.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

asan=0
for arg in "$@"; do
  case "$arg" in
    --asan) asan=1 ;;
    *) echo "usage: $0 [--asan]" >&2; exit 2 ;;
  esac
done

jobs=$(nproc 2>/dev/null || echo 2)
# Rebuilds after a fresh clone, another work tree or a switch of branch reuse what was compiled.
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$PWD}" CCACHE_NOHASHDIR=1
fi

if [ "$asan" -eq 1 ]; then
  # Only the unit tests run under the sanitizers; the program and benchmarks are left out.
  # The build lists the tests by running the binary, so the run-time options apply here too.
  export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}"
  export UBSAN_OPTIONS="${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}"
  # Debug compiles faster than the default optimised build; the tests are short either way.
  cmake -S . -B build-asan -G Ninja -DNERITH_WERROR=ON -DNERITH_SANITIZE=ON -DNERITH_BENCH=OFF \
    -DCMAKE_BUILD_TYPE=Debug "${launcher[@]}"
  cmake --build build-asan --target nerith_unit_tests -j "$jobs"
else
  cmake -S . -B build -G Ninja -DNERITH_WERROR=ON "${launcher[@]}"
  cmake --build build -j "$jobs"
fi

#!/usr/bin/env bash
# Installs what is missing, checks the sources' format, builds, and runs every test: unit
# tests, the same under AddressSanitizer + UBSan, a check that every source compiles for
# Windows, the end-to-end tests on a private X desktop (openbox, then the cases written for
# every desktop under XFCE), the widget under valgrind's memcheck, the Debian package, and the
# Windows build under Wine where Qt for Windows is cached.
# Every stage runs; the script fails if any of them failed.
set -uo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

results=()
failed=0
stage() {
  local name=$1 start=$SECONDS
  shift
  echo
  echo "=== $name ==="
  if "$@"; then
    results+=("PASS  $name ($((SECONDS - start)) s)")
  else
    results+=("FAIL  $name ($((SECONDS - start)) s)")
    failed=1
  fi
}

bash scripts/deps.sh --test || { echo "installing the test dependencies failed" >&2; exit 1; }

# A file that clang-format would change fails; the check changes nothing.
stage "format (clang-format)" bash scripts/format.sh --check

stage "build" bash scripts/build.sh
if [ -f build/CTestTestfile.cmake ]; then
  stage "unit tests" ctest --preset default
else
  results+=("FAIL  unit tests (not built)")
  failed=1
fi

stage "Windows sources compile (MinGW, syntax only)" bash scripts/windows.sh --syntax

stage "sanitizer build" bash scripts/build.sh --asan
if [ -f build-asan/CTestTestfile.cmake ]; then
  stage "unit tests (ASan+UBSan)" ctest --preset sanitizers
fi

# Debian's python3 has pytest; another python3 earlier on PATH may not.
if [ -x build/nerith ]; then
  stage "end-to-end tests" env NERITH_BIN="$PWD/build/nerith" \
    /usr/bin/python3 -m pytest -p no:cacheprovider tests/e2e -ra
  # The lighter of the full desktops, for the cases written for every desktop.
  stage "end-to-end tests (XFCE)" env NERITH_BIN="$PWD/build/nerith" NERITH_DESKTOP=xfce \
    /usr/bin/python3 -m pytest -p no:cacheprovider tests/e2e -ra
  # About a minute, most of it waiting for the living planet's next minute.
  stage "memory check (valgrind memcheck)" env NERITH_BIN="$PWD/build/nerith" \
    /usr/bin/python3 bench/memcheck.py
else
  results+=("FAIL  end-to-end tests (build/nerith not built)")
  failed=1
fi

stage "Debian package (build, install, check, remove)" bash scripts/package.sh --install-test

# Runs only where Qt for Windows is cached (scripts/windows.sh --qt-only builds it once, half
# an hour or more); otherwise it says it skips and passes.
stage "Windows build under Wine (when Qt for Windows is cached)" bash scripts/windows.sh --if-cached

echo
echo "=== summary ==="
printf '%s\n' "${results[@]}"
exit $failed

#!/usr/bin/env bash
# Builds Nerith (optimised, with debug info) and runs the benchmarks: the real widget against a
# bare Qt window on a private X desktop (bench/compare.py), its memory over 500 reloads
# (bench/reload.py), the first opening of the preferences (bench/prefsopen.py), then the Google
# Benchmark binary.
# NERITH_IDLE_SECONDS shortens the 60 s idle measurement for a quick look; NERITH_LIVING=1
# measures the widget with its living planet on as well; arguments go to the
# Google Benchmark binary.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

bash scripts/deps.sh --test
cmake --preset default
cmake --build --preset default --target nerith nerith_bare nerith_bench

echo "=== widget against a bare Qt window ==="
NERITH_BIN="${NERITH_BIN:-$PWD/build/nerith}" /usr/bin/python3 bench/compare.py
echo
echo "=== private memory over 500 reloads (budget: within 1 MiB) ==="
NERITH_BIN="${NERITH_BIN:-$PWD/build/nerith}" /usr/bin/python3 bench/reload.py
echo
echo "=== opening the preferences (budget: 150 ms, closing gives most memory back) ==="
NERITH_BIN="${NERITH_BIN:-$PWD/build/nerith}" /usr/bin/python3 bench/prefsopen.py
echo
echo "=== nerith_bench (budgets: BM_RepaintPlanet/120 under 1 ms; BM_RenderLivingPlanet/25/1" \
  "under 3 ms, /120/2 under 30 ms) ==="
build/bench/nerith_bench "$@"

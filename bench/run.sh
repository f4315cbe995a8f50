#!/usr/bin/env bash
# Builds Nerith (optimised, with debug info) and runs the benchmarks: the whole-process
# figures of the real widget on a private X desktop, then the Google Benchmark binary.
# NERITH_IDLE_SECONDS shortens the 60 s idle measurement for a quick look.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

bash scripts/deps.sh --test
cmake -S . -B build -G Ninja -DNERITH_WERROR=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build --target nerith nerith_bench

echo "=== whole process ==="
NERITH_BIN="${NERITH_BIN:-$PWD/build/nerith}" /usr/bin/python3 bench/process_metrics.py
echo
echo "=== nerith_bench ==="
build/bench/nerith_bench "$@"

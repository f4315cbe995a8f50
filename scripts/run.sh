#!/usr/bin/env bash
# Installs what is missing, builds, and starts the widget (arguments are passed on).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
bash scripts/deps.sh
bash scripts/build.sh
exec build/nerith "$@"

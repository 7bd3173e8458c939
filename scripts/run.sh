#!/usr/bin/env bash
# Builds Skyvane and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh -DSKYVANE_TESTS=OFF -DSKYVANE_BENCH=OFF
build=${BUILD_DIR:-build}
if [ -x "$build/skyvane" ]; then
  exec "$build/skyvane"
fi
exec "$build/skyvane-ephem" --help

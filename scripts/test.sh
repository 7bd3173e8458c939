#!/usr/bin/env bash
# Builds Skyvane with its tests and runs them all; extra arguments go to cmake.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh -DSKYVANE_TESTS=ON "$@"
build=${BUILD_DIR:-build}
ctest --test-dir "$build" --output-on-failure -j"$(nproc)" --timeout 1200

#!/usr/bin/env bash
# Builds Skyvane with its tests and runs them all; extra arguments go to cmake.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh -DSKYVANE_TESTS=ON "$@"
build=${BUILD_DIR:-build}
# Most tests wait on a terminal, a timer or a child program rather than compute, so more run
# at once than there are cores: on 2 cores the suite takes a third of the time at 8 as at 2.
jobs=${CTEST_JOBS:-$(($(nproc) * 4))}
ctest --test-dir "$build" --output-on-failure -j"$jobs" --timeout 1200

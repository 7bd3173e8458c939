#!/usr/bin/env bash
# The accuracy report: builds skyvane-ephem and the reference program, compares their
# longitudes, retrograde marks and speed, and rewrites docs/accuracy.md and docs/accuracy*.png.
# Not part of the tests. Build folder: ${BUILD_DIR:-build-acc}; extra arguments go to
# tools/accuracy/accuracy.py (for example --time-dates 5000); JOBS caps the build jobs.
set -euo pipefail
cd "$(dirname "$0")/../.."
# The reference ephemeris library, and the plotting library for the Debian python3.
bash scripts/deps.sh libswe-dev python3-matplotlib

build=${BUILD_DIR:-build-acc}
cmake -S . -B "$build" -DSKYVANE_TESTS=OFF -DSKYVANE_BENCH=OFF >/dev/null
cmake --build "$build" --target skyvane-ephem skyvane_astro -j"${JOBS:-$(nproc)}"
cmake -S tools/accuracy -B "$build/accuracy" -DSKYVANE_BUILD_DIR="$(pwd)/$build" >/dev/null
cmake --build "$build/accuracy" -j"${JOBS:-$(nproc)}"

# Debian's python3, whose matplotlib the packages above provide.
/usr/bin/python3 tools/accuracy/accuracy.py --ephem "$build/skyvane-ephem" \
  --tool "$build/accuracy/skyvane-accuracy" --docs docs "$@"

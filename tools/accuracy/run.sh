#!/usr/bin/env bash
# The accuracy report: builds skyvane-ephem and the reference program, compares their
# longitudes, retrograde marks and speed, and rewrites docs/accuracy.md and docs/accuracy*.png.
# Not part of the tests. Build folder: ${BUILD_DIR:-build-acc}; extra arguments go to
# tools/accuracy/accuracy.py (for example --time-dates 5000).
set -euo pipefail
cd "$(dirname "$0")/../.."
bash scripts/deps.sh

# The reference ephemeris library, and the plotting library for the Debian python3.
packages=(libswe-dev python3-matplotlib)
missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" -ne 0 ]; then
    echo "The accuracy report needs these Debian packages: ${missing[*]}" >&2
    echo "Install them with: sudo apt-get install ${missing[*]}" >&2
    exit 1
  fi
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

build=${BUILD_DIR:-build-acc}
cmake -S . -B "$build" -DSKYVANE_TESTS=OFF -DSKYVANE_BENCH=OFF >/dev/null
cmake --build "$build" --target skyvane-ephem skyvane_astro -j"$(nproc)"
cmake -S tools/accuracy -B "$build/accuracy" -DSKYVANE_BUILD_DIR="$(pwd)/$build" >/dev/null
cmake --build "$build/accuracy" -j"$(nproc)"

# Debian's python3, whose matplotlib the packages above provide.
/usr/bin/python3 tools/accuracy/accuracy.py --ephem "$build/skyvane-ephem" \
  --tool "$build/accuracy/skyvane-accuracy" --docs docs "$@"

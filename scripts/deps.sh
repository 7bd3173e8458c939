#!/usr/bin/env bash
# Installs the Debian packages Skyvane builds and tests with, when they are missing.
# As root it installs them; otherwise it names them and stops. Extra package names given as
# arguments are checked and installed the same way (tools with needs of their own use this).
set -euo pipefail
packages=(
  g++ cmake ninja-build pkg-config python3
  libncurses-dev libpng-dev libgtest-dev libgmock-dev libbenchmark-dev
  hershey-fonts-data console-setup-linux console-data
  libcli11-dev nlohmann-json3-dev
  libhowardhinnant-date-dev tzdata
  libtimezonemap-data
  tmux xterm xvfb xdotool imagemagick fonts-dejavu-core
  lintian
  pybind11-dev python3-dev python3-numpy python3-ephem
  libcairo2-dev poppler-utils
  "$@"
)
missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0
if [ "$(id -u)" -ne 0 ]; then
  echo "Skyvane needs these Debian packages: ${missing[*]}" >&2
  echo "Install them with: sudo apt-get install ${missing[*]}" >&2
  exit 1
fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}"

#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the benchmarks need.
# Runs before every make target; does nothing when everything is present.
# Usage: scripts/setup.sh [extra-package ...]
set -euo pipefail

packages=(
  cmake g++ make ninja-build pkgconf
  libgtest-dev libbenchmark-dev libeigen3-dev
  libcairo2-dev libspng-dev libpng-dev fonts-dejavu-core zlib1g-dev
  libfmt-dev nlohmann-json3-dev
  clang libclang-rt-dev openbabel
  python3 python3-dev pybind11-dev python3-pytest python3-setuptools python3-wheel
  python3-pip python3-venv rdkit-data python3-dask python3-distributed
  python3-rdkit python3-openbabel python3-isospec python3-cffi
  libinchi-dev libisospec++-dev
  poppler-utils librsvg2-bin
  libgtk-3-dev xvfb xauth xdotool imagemagick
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
  echo "vormitessan set-up: missing Debian packages: ${missing[*]}" >&2
  echo "install them as root: apt-get install -y ${missing[*]}" >&2
  exit 1
fi

log=${TMPDIR:-/tmp}/vormitessan-setup.log
echo "vormitessan set-up: installing ${#missing[@]} Debian packages (apt's output in $log)" >&2
export DEBIAN_FRONTEND=noninteractive
# A fresh machine has empty package lists: update once, then install.
if ! { apt-get update -qq && apt-get install -y -qq --no-install-recommends "${missing[@]}"; } >"$log" 2>&1; then
  tail -n 20 "$log" >&2
  echo "vormitessan set-up: apt-get failed; the whole output is in $log" >&2
  exit 1
fi
echo "vormitessan set-up: installed ${missing[*]}" >&2

#!/usr/bin/env bash
# Runs every benchmark program of a build folder; peers are run by their own scripts.
set -euo pipefail
build_dir=${1:-build/bench}
for exe in "$build_dir"/bench/bench_*; do
  [ -x "$exe" ] || continue
  echo "== $(basename "$exe")"
  "$exe"
done

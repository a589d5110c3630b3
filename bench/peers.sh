#!/usr/bin/env bash
# Every comparison with a peer, in one run, each ratio printed beside its floor:
#   formula search by mass   vs mf-finder (npm)          floor 20
#   candidates of an ion      vs mf-finder's ionizations  floor 12
#   SD reading                vs RDKit (SDMolSupplier)    floor 15
#   substructure screening    vs RDKit (HasSubstructMatch) floor 10
#   PNG drawing               vs RDKit (MolDraw2DCairo)   floor 4
#   Python formula and weight vs RDKit's Python           floor 10
#   Python screening          vs RDKit's Python           floor 8
#   SMILES reading            vs RDKit's MolFromSmiles    floor 15
#   canonical SMILES writing  vs RDKit's MolToSmiles      floor 4
#   vormi sdf, table          --jobs 2 vs --jobs 1        floor 1.8
#   vormi sdf --json          --jobs 2 vs --jobs 1        floor 1.8
# Exits 1 when a ratio is below its floor or a comparison gave no ratio. Timings are
# not tests: `make test` does not run this; run it (`make bench-peers`) after a change
# to measured code.
#
# Usage: bench/peers.sh [BUILD_DIR]   (default build/bench, Release). RUNS=n passes through.
set -euo pipefail

src_dir=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${1:-$src_dir/build/bench}

comparisons=(
  "formula search|20|formula_search_vs_mf_finder.sh"
  "ion search|12|ion_search_vs_mf_finder.sh"
  "sd reading|15|sdf_vs_rdkit.sh"
  "screening|10|search_vs_rdkit.sh"
  "png drawing|4|draw_vs_rdkit.sh"
  "python formula|10|python_vs_rdkit.sh"
  "python screening|8|-"  # measured by the script of the line before
  "smiles reading|15|smiles_vs_rdkit.sh"
  "smiles writing|4|-"  # measured by the script of the line before
  "sdf jobs 2/1|1.8|sdf_jobs.sh"
  "sdf json jobs 2/1|1.8|-"  # measured by the script of the line before
)

ratios=$(mktemp)
trap 'rm -f "$ratios"' EXIT
for entry in "${comparisons[@]}"; do
  IFS='|' read -r name _ script <<<"$entry"
  [ "$script" = "-" ] && continue
  echo "== $name ($script)"
  # The SD comparison is held to its floor on the 50 MB file.
  if [ "$name" = "sd reading" ]; then
    SIZES=${SIZES:-50} RATIO_FILE=$ratios bash "$src_dir/bench/$script" "$build_dir" || true
  else
    RATIO_FILE=$ratios bash "$src_dir/bench/$script" "$build_dir" || true
  fi
  echo
done

echo "== ratios (vormitessan's speed over the peer's; for the jobs lines, two threads over one)"
status=0
printf '%-18s %7s %7s\n' "comparison" "ratio" "floor"
for entry in "${comparisons[@]}"; do
  IFS='|' read -r name floor _ <<<"$entry"
  ratio=$(awk -F'\t' -v n="$name" '$1 == n { r = $2 } END { print r }' "$ratios")
  verdict=ok
  if [ -z "$ratio" ]; then
    ratio="-" verdict="NO RESULT"
    status=1
  elif awk -v r="$ratio" -v f="$floor" 'BEGIN { exit !(r < f) }'; then
    verdict="BELOW FLOOR"
    status=1
  fi
  printf '%-18s %7s %7s  %s\n' "$name" "$ratio" "$floor" "$verdict"
done
exit $status

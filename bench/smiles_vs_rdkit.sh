#!/usr/bin/env bash
# SMILES reading and canonical SMILES writing beside RDKit's Python, in the same run, over
# the SMILES files of Debian's rdkit-data (NCI first_5K.smi, ChEMBL CHEMBL2321810.smi):
#   reading: TCTab::ReadFromSmiles with the hydrogens counted (no layout) vs
#            Chem.MolFromSmiles with its default sanitizing            floor 15
#   writing: TCTab::SmilesString (canonical, aromatic) vs Chem.MolToSmiles  floor 4
# Both sides take the SMILES that vormitessan reads.
#
# Usage: bench/smiles_vs_rdkit.sh [BUILD_DIR]   (default build/bench). RUNS=n (default 3).
# RATIO_FILE=path appends "smiles reading<TAB>ratio" and "smiles writing<TAB>ratio".
set -euo pipefail

src_dir=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${1:-$src_dir/build/bench}
runs=${RUNS:-3}

bash "$src_dir/scripts/setup.sh" rdkit-data python3-rdkit
cmake -S "$src_dir" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVORMI_BENCH=ON >/dev/null
cmake --build "$build_dir" -j 2 --target bench_smiles >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build_dir/bench/bench_smiles" --benchmark_repetitions="$runs" --benchmark_format=json \
  --benchmark_out="$work/ours.json" --benchmark_out_format=json >/dev/null

/usr/bin/python3 - "$work/ours.json" "$runs" <<'PY' | tee "$work/out.txt"
import json, sys, time
from rdkit import Chem, RDLogger
RDLogger.DisableLog("rdApp.*")
ours = json.load(open(sys.argv[1]))["benchmarks"]
runs = int(sys.argv[2])
def best(name):
    rates = [b["items_per_second"] for b in ours if b["name"] == name and b.get("run_type") == "iteration"]
    return max(rates)
files = ["/usr/share/RDKit/Data/NCI/first_5K.smi",
         "/usr/share/RDKit/Contrib/FreeWilson/data/CHEMBL2321810.smi"]
lines = []
for path in files:
    for line in open(path):
        f = line.split()
        if f and Chem.MolFromSmiles(f[0]) is not None:
            lines.append(f[0])
read_best = write_best = 0.0
mols = [Chem.MolFromSmiles(s) for s in lines]
for _ in range(runs):
    t = time.perf_counter()
    for s in lines:
        Chem.MolFromSmiles(s)
    read_best = max(read_best, len(lines) / (time.perf_counter() - t))
    t = time.perf_counter()
    for m in mols:
        Chem.MolToSmiles(m)
    write_best = max(write_best, len(mols) / (time.perf_counter() - t))
r, w = best("BM_ReadSmiles"), best("BM_WriteCanonicalSmiles")
print("reading SMILES  vormitessan %9.0f/s  RDKit %9.0f/s  %.1fx" % (r, read_best, r / read_best))
print("writing SMILES  vormitessan %9.0f/s  RDKit %9.0f/s  %.1fx" % (w, write_best, w / write_best))
PY

if [ -n "${RATIO_FILE:-}" ]; then
  awk '/^reading SMILES/ { sub("x", "", $NF); print "smiles reading\t" $NF }
       /^writing SMILES/ { sub("x", "", $NF); print "smiles writing\t" $NF }' "$work/out.txt" >>"$RATIO_FILE"
fi

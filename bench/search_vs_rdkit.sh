#!/usr/bin/env bash
# Substructure screening of a large SD file, `vormi search` beside RDKit, timed in the same run.
#
# The file: the five SD files of Debian's rdkit-data (cdk2, egfr, NCI first_200.props, bzr,
# pubchem.200; 975 records) repeated 20 times, 51 MB and 19,500 records. Four queries: a benzene
# ring, an amide, a pyridine ring and a carboxyl group (molfiles, Kekulé structures).
# vormitessan: `vormi search --jobs 1 --bonds QUERY FILE` (one thread, as RDKit), the whole
# process (median of RUNS runs under hyperfine). RDKit: /usr/bin/python3 reads the same query molfile, then iterates
# Chem.SDMolSupplier(FILE) and calls HasSubstructMatch on every molecule, timed inside Python
# (median of RUNS runs; interpreter start-up and import are not counted, in RDKit's favour).
# The ratio is RDKit's total over the four queries divided by vormitessan's.
#
# Usage: bench/search_vs_rdkit.sh [BUILD_DIR]   (default build/bench, Release)
# RUNS=n (default 5). RATIO_FILE=path appends "screening<TAB>ratio" to that file.
set -euo pipefail

src_dir=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${1:-$src_dir/build/bench}
runs=${RUNS:-5}

bash "$src_dir/scripts/setup.sh" rdkit-data python3-rdkit hyperfine
cmake -S "$src_dir" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVORMI_BENCH=ON >/dev/null
cmake --build "$build_dir" -j 2 --target vormi >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Without sources the builder takes the five rdkit-data files.
/usr/bin/python3 "$src_dir/bench/build_sd_file.py" "$work/screen.sdf" --mb 51 >/dev/null
queries=("benzene ring:$src_dir/examples/data/benzene.mol"
         "amide:$src_dir/bench/queries/amide.mol"
         "pyridine ring:$src_dir/examples/data/pyridine.mol"
         "carboxyl:$src_dir/bench/queries/carboxyl.mol")

cat >"$work/rdkit_search.py" <<'PY'
import statistics, sys, time
from rdkit import Chem, RDLogger
RDLogger.DisableLog("rdApp.*")
query_path, path, runs = sys.argv[1], sys.argv[2], int(sys.argv[3])
query = Chem.MolFromMolFile(query_path)
walls = []
for _ in range(runs):
    start = time.perf_counter()
    hits = 0
    for mol in Chem.SDMolSupplier(path):
        if mol is not None and mol.HasSubstructMatch(query):
            hits += 1
    walls.append(time.perf_counter() - start)
print(hits, statistics.median(walls))
PY

printf '%-14s %12s %12s %10s %10s %7s\n' "query" "vormi hits" "RDKit hits" "vormi s" "RDKit s" "ratio"
vormi_total=0 rdkit_total=0
for entry in "${queries[@]}"; do
  name=${entry%%:*} query=${entry#*:}
  # vormi search exits 1 because the egfr records of more than 63 atoms cannot be read.
  hyperfine -N -i --warmup 1 --runs "$runs" --export-json "$work/vormi.json" \
    "$build_dir/tools/vormi search --jobs 1 --bonds $query $work/screen.sdf" >/dev/null 2>&1
  vormi_s=$(/usr/bin/python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["results"][0]["median"])' "$work/vormi.json")
  vormi_hits=$("$build_dir/tools/vormi" search --jobs 1 --bonds "$query" "$work/screen.sdf" 2>/dev/null | tail -1 | cut -d' ' -f1) || true
  read -r rdkit_hits rdkit_s < <(/usr/bin/python3 "$work/rdkit_search.py" "$query" "$work/screen.sdf" "$runs")
  printf '%-14s %12s %12s %10.3f %10.3f %6.1fx\n' "$name" "$vormi_hits" "$rdkit_hits" "$vormi_s" \
    "$rdkit_s" "$(/usr/bin/python3 -c "print($rdkit_s / $vormi_s)")"
  vormi_total=$(/usr/bin/python3 -c "print($vormi_total + $vormi_s)")
  rdkit_total=$(/usr/bin/python3 -c "print($rdkit_total + $rdkit_s)")
done
ratio=$(/usr/bin/python3 -c "print('%.1f' % ($rdkit_total / $vormi_total))")
printf '%-14s %12s %12s %10.3f %10.3f %6sx\n' "all four" "" "" "$vormi_total" "$rdkit_total" "$ratio"
if [ -n "${RATIO_FILE:-}" ]; then printf 'screening\t%s\n' "$ratio" >>"$RATIO_FILE"; fi

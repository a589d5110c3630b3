#!/usr/bin/env bash
# `vormi sdf` on large SD inputs: memory on standard input, the speed-up of --jobs 2 over
# --jobs 1, and records per second per core beside RDKit, all in the same run.
#
# Inputs, built in a temporary folder from Debian's rdkit-data (NCI first_200.props, PBF egfr,
# DbCLI pubchem.200 and bzr, cdk2; records repeated): a 50 MB file for the speeds and a 500 MB
# one fed through a pipe for the memory.
#   memory:  `vormi sdf - --jobs N < 500MB.sdf > /dev/null`, maximum resident set size
#            from /usr/bin/time -v, for N = 1 and 2.
#   speed-up: wall time of `vormi sdf 50MB.sdf --jobs 1` over `--jobs 2` (median of RUNS),
#            and the CPU time (user + system) of --jobs 2 over --jobs 1: what the threads
#            cost beyond the work itself (on a loaded machine the CPU ratio says more than
#            the wall times).
#   per core: records over the process's CPU time (user + system) of `--jobs 1`; RDKit:
#            /usr/bin/python3 iterates Chem.ForwardSDMolSupplier over the same file and, per
#            molecule it gives, computes what the table shows (formula CalcMolFormula, weight
#            MolWt, ring count, every data item) and writes a TSV row to /dev/null; its
#            process CPU time inside Python (start-up and import not counted, in its favour).
#
# Usage: bench/stream_vs_rdkit.sh [BUILD_DIR]   (default build/bench, Release)
# RUNS=n (default 3), BIG_MB (default 500), MB (default 50); VORMI=path measures that program
# instead of building one.
set -euo pipefail

src_dir=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${1:-$src_dir/build/bench}
runs=${RUNS:-3}
big_mb=${BIG_MB:-500}
mb=${MB:-50}

bash "$src_dir/scripts/setup.sh" rdkit-data python3-rdkit time
vormi=${VORMI:-$build_dir/tools/vormi}
if [ -z "${VORMI:-}" ]; then
  cmake -S "$src_dir" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVORMI_BENCH=ON >/dev/null
  cmake --build "$build_dir" -j 2 --target vormi >/dev/null
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
data=/usr/share/RDKit
sources=("$data/Data/NCI/first_200.props.sdf" "$data/Contrib/PBF/testData/egfr.sdf"
         "$data/Projects/DbCLI/testData/pubchem.200.sdf" "$data/Projects/DbCLI/testData/bzr.sdf"
         "$data/Contrib/Fastcluster/testdata/cdk2.sdf")
read -r records bytes < <(/usr/bin/python3 "$src_dir/bench/build_sd_file.py" "$work/mid.sdf" \
  --mb "$mb" "${sources[@]}")
/usr/bin/python3 "$src_dir/bench/build_sd_file.py" "$work/big.sdf" --mb "$big_mb" "${sources[@]}" \
  >"$work/big.count"
read -r big_records big_bytes <"$work/big.count"

calc() { awk "BEGIN { print $1 }"; }
echo "files: $records records ($((bytes / 1000000)) MB), $big_records records ($((big_bytes / 1000000)) MB)"
echo
echo "memory, $((big_bytes / 1000000)) MB on standard input:"
for jobs in 1 2; do
  /usr/bin/time -v -o "$work/time.txt" "$vormi" sdf - --jobs "$jobs" \
    <"$work/big.sdf" >/dev/null 2>&1 || true
  rss=$(awk -F': ' '/Maximum resident set size/ { print $2 }' "$work/time.txt")
  wall=$(awk -F': ' '/Elapsed \(wall clock\)/ { print $2 }' "$work/time.txt")
  cpu=$(awk -F': ' '/User time/ { u = $2 } /System time/ { s = $2 } END { print u + s }' "$work/time.txt")
  printf '  --jobs %d: %6.1f MB maximum resident, %s wall, %.1f s CPU\n' "$jobs" \
    "$(calc "$rss / 1024")" "$wall" "$cpu"
done

median() { sort -g | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }
timed() { # wall and CPU seconds of one run of vormi sdf on the 50 MB file
  /usr/bin/time -f '%e %U %S' -o "$work/t.txt" "$vormi" sdf "$work/mid.sdf" --jobs "$1" \
    >/dev/null 2>&1 || true
  # The last line: vormi exits 1 for the refused records, which time notes first.
  tail -n 1 "$work/t.txt" | awk '{ print $1, $2 + $3 }'
}
for jobs in 1 2; do
  for _ in $(seq "$runs"); do timed "$jobs"; done >"$work/runs$jobs.txt"
done
wall1=$(cut -d' ' -f1 "$work/runs1.txt" | median)
cpu1=$(cut -d' ' -f2 "$work/runs1.txt" | median)
wall2=$(cut -d' ' -f1 "$work/runs2.txt" | median)
cpu2=$(cut -d' ' -f2 "$work/runs2.txt" | median)
echo
echo "speed, $records records:"
printf '  --jobs 1: %.2f s wall, %.2f s CPU;  --jobs 2: %.2f s wall, %.2f s CPU\n' \
  "$wall1" "$cpu1" "$wall2" "$cpu2"
printf '  speed-up %.2fx;  CPU of --jobs 2 over --jobs 1: %.3f\n' \
  "$(calc "$wall1 / $wall2")" "$(calc "$cpu2 / $cpu1")"

cat >"$work/rdkit_table.py" <<'PY'
import sys, time
from rdkit import Chem, RDLogger
from rdkit.Chem import Descriptors, rdMolDescriptors
RDLogger.DisableLog("rdApp.*")
path, runs = sys.argv[1], int(sys.argv[2])
cpus, rows = [], 0
with open("/dev/null", "w") as out:
    for _ in range(runs):
        start = time.process_time()
        rows = 0
        with open(path, "rb") as f:
            for number, mol in enumerate(Chem.ForwardSDMolSupplier(f), 1):
                if mol is None:
                    continue
                props = mol.GetPropsAsDict(includePrivate=False, includeComputed=False)
                out.write("%d\t%s\t%d\t%d\t%s\t%.3f\t%d\t%s\n" % (
                    number, mol.GetProp("_Name") if mol.HasProp("_Name") else "",
                    mol.GetNumAtoms(), mol.GetNumBonds(), rdMolDescriptors.CalcMolFormula(mol),
                    Descriptors.MolWt(mol), mol.GetRingInfo().NumRings(), props))
                rows += 1
        cpus.append(time.process_time() - start)
cpus.sort()
print(rows, cpus[len(cpus) // 2])
PY
read -r rd_rows rd_cpu < <(/usr/bin/python3 "$work/rdkit_table.py" "$work/mid.sdf" "$runs")
vormi_rows=$(("$vormi" sdf "$work/mid.sdf" --jobs 1 2>/dev/null || true) | wc -l)
vormi_rows=$((vormi_rows - 1)) # the header
echo
echo "records per second per core (CPU time), $records records:"
printf '  vormi sdf --jobs 1: %8.0f  (%d rows)\n' "$(calc "$records / $cpu1")" "$vormi_rows"
printf '  RDKit table:        %8.0f  (%d rows)\n' "$(calc "$records / $rd_cpu")" "$rd_rows"
printf '  ratio:              %8.1fx\n' "$(calc "$rd_cpu / $cpu1")"

#!/usr/bin/env bash
# Reading a large SD file record by record, vormitessan beside RDKit, timed in the same run.
#
# The file is built from the SD files of Debian's rdkit-data package (NCI first_200.props,
# PBF egfr, DbCLI pubchem.200), concatenated and repeated to each size in SIZES (MB).
# vormitessan: bench_sdfile reads it with TCTab::ReadFromMDLSDFile into one table and a
# TProps until the end (median real time of RUNS repetitions). RDKit: /usr/bin/python3 with
# Debian's python3-rdkit iterates Chem.SDMolSupplier(path, sanitize=False, removeHs=False)
# to the end (median of RUNS runs, wall clock and process CPU time).
#
# Usage: bench/sdf_vs_rdkit.sh [BUILD_DIR]   (default build/bench, Release)
# RUNS=n (default 5), SIZES="10 50" (MB). RATIO_FILE=path appends "sd reading<TAB>ratio" (the
# lowest wall-clock ratio of the sizes) to that file.
set -euo pipefail

src_dir=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${1:-$src_dir/build/bench}
runs=${RUNS:-5}
sizes=${SIZES:-"10 50"}

bash "$src_dir/scripts/setup.sh" rdkit-data python3-rdkit
cmake -S "$src_dir" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVORMI_BENCH=ON >/dev/null
cmake --build "$build_dir" -j 2 --target bench_sdfile >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
sources=(/usr/share/RDKit/Data/NCI/first_200.props.sdf
         /usr/share/RDKit/Contrib/PBF/testData/egfr.sdf
         /usr/share/RDKit/Projects/DbCLI/testData/pubchem.200.sdf)

cat >"$work/rdkit_read.py" <<'PY'
import statistics, sys, time
from rdkit import Chem
path, runs = sys.argv[1], int(sys.argv[2])
walls, cpus, count = [], [], 0
for _ in range(runs):
    w, c = time.perf_counter(), time.process_time()
    count = 0
    for _mol in Chem.SDMolSupplier(path, sanitize=False, removeHs=False):
        count += 1
    walls.append(time.perf_counter() - w)
    cpus.append(time.process_time() - c)
print(count, statistics.median(walls), statistics.median(cpus))
PY

printf '%-6s %8s %12s %12s %8s %14s %14s %8s\n' "MB" "records" "vormi rec/s" "RDKit rec/s" "ratio" \
  "vormi cpu r/s" "RDKit cpu r/s" "ratio"
for mb in $sizes; do
  file="$work/bench_${mb}MB.sdf"
  /usr/bin/python3 "$src_dir/bench/build_sd_file.py" "$file" "${sources[@]}" --mb "$mb" >/dev/null
  VORMI_SDF="$file" "$build_dir/bench/bench_sdfile" --benchmark_repetitions="$runs" \
    --benchmark_report_aggregates_only=true --benchmark_format=json >"$work/vormi.json" 2>/dev/null
  read -r rd_count rd_wall rd_cpu < <(/usr/bin/python3 "$work/rdkit_read.py" "$file" "$runs")
  /usr/bin/python3 - "$work/vormi.json" "$mb" "$rd_count" "$rd_wall" "$rd_cpu" "$work/ratios" <<'PY'
import json, sys
data = json.load(open(sys.argv[1]))
median = next(b for b in data["benchmarks"] if b.get("aggregate_name") == "median")
records = median["records"]
wall = median["real_time"] / 1e3          # ms -> s
cpu = median["cpu_time"] / 1e3
mb, rd_count, rd_wall, rd_cpu = sys.argv[2], int(sys.argv[3]), float(sys.argv[4]), float(sys.argv[5])
v, r = records / wall, rd_count / rd_wall
vc, rc = records / cpu, rd_count / rd_cpu
print("%-6s %8d %12.0f %12.0f %7.1fx %14.0f %14.0f %7.1fx" % (mb, records, v, r, v / r, vc, rc, vc / rc))
if int(records) != rd_count:
    print("       note: RDKit counted %d records" % rd_count)
with open(sys.argv[6], "a") as ratios:
    ratios.write("%.1f\n" % (v / r))
PY
done
if [ -n "${RATIO_FILE:-}" ]; then
  printf 'sd reading\t%s\n' "$(sort -g "$work/ratios" | head -1)" >>"$RATIO_FILE"
fi

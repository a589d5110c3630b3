#!/usr/bin/env bash
# Drawing 1,000 real structures one by one into 300 x 200 PNG files, vormitessan beside
# RDKit, timed in the same run.
#
# The records: the first 1,000 of 1 to 63 atoms from the SD files of Debian's rdkit-data
# (cdk2, egfr, NCI first_200.props, bzr, pubchem.200, in that order, repeated as needed).
# vormitessan: bench_draw (BM_DrawPng) reads the file and, per record, paints a new
# structure view onto a new 300 x 200 bitmap and writes it as a PNG file, as `vormi draw`
# does (median real time of RUNS repetitions). RDKit: /usr/bin/python3 iterates
# Chem.SDMolSupplier(FILE) and, per molecule, draws with a new MolDraw2DCairo(300, 200),
# DrawMolecule, FinishDrawing and WriteDrawingText into a PNG file (median of RUNS runs,
# timed inside Python). Both write into a temporary folder.
#
# Usage: bench/draw_vs_rdkit.sh [BUILD_DIR]   (default build/bench, Release)
# RUNS=n (default 5). RATIO_FILE=path appends "png drawing<TAB>ratio" to that file.
set -euo pipefail

src_dir=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${1:-$src_dir/build/bench}
runs=${RUNS:-5}

bash "$src_dir/scripts/setup.sh" rdkit-data python3-rdkit
cmake -S "$src_dir" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVORMI_BENCH=ON >/dev/null
cmake --build "$build_dir" -j 2 --target bench_draw >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Without sources the builder takes the five rdkit-data files, in the order above.
/usr/bin/python3 "$src_dir/bench/build_sd_file.py" "$work/draw.sdf" --records 1000 --max-atoms 63 >/dev/null

cat >"$work/rdkit_draw.py" <<'PY'
import os, statistics, sys, tempfile, time
from rdkit import Chem, RDLogger
from rdkit.Chem.Draw import rdMolDraw2D
RDLogger.DisableLog("rdApp.*")
path, runs = sys.argv[1], int(sys.argv[2])
walls, cpus = [], []
with tempfile.TemporaryDirectory() as out:
    for _ in range(runs):
        wall, cpu = time.perf_counter(), time.process_time()
        count = 0
        for mol in Chem.SDMolSupplier(path):
            count += 1
            if mol is None:
                continue
            drawer = rdMolDraw2D.MolDraw2DCairo(300, 200)
            drawer.DrawMolecule(mol)
            drawer.FinishDrawing()
            drawer.WriteDrawingText(os.path.join(out, "%d.png" % count))
        walls.append(time.perf_counter() - wall)
        cpus.append(time.process_time() - cpu)
    size = sum(os.path.getsize(os.path.join(out, f)) for f in os.listdir(out))
print(count, statistics.median(walls), statistics.median(cpus), size)
PY

VORMI_SDF="$work/draw.sdf" "$build_dir/bench/bench_draw" --benchmark_filter=BM_DrawPng \
  --benchmark_repetitions="$runs" --benchmark_report_aggregates_only=true \
  --benchmark_format=json >"$work/vormi.json" 2>/dev/null
read -r rd_count rd_wall rd_cpu rd_bytes < <(/usr/bin/python3 "$work/rdkit_draw.py" "$work/draw.sdf" "$runs")
/usr/bin/python3 - "$work/vormi.json" "$rd_count" "$rd_wall" "$rd_cpu" "$rd_bytes" "${RATIO_FILE:-}" <<'PY'
import json, sys
data = json.load(open(sys.argv[1]))
# One repetition (RUNS=1) gives no aggregates: take the single run then.
runs = data["benchmarks"]
median = next((b for b in runs if b.get("aggregate_name") == "median"), runs[-1])
records, wall, cpu = median["records"], median["real_time"] / 1e3, median["cpu_time"] / 1e3
rd_count, rd_wall, rd_cpu, rd_bytes = int(sys.argv[2]), float(sys.argv[3]), float(sys.argv[4]), int(sys.argv[5])
print("%-12s %8s %10s %10s %12s" % ("", "pictures", "wall s", "cpu s", "PNG bytes"))
print("%-12s %8d %10.3f %10.3f %12d" % ("vormitessan", records, wall, cpu, median["png_bytes"]))
print("%-12s %8d %10.3f %10.3f %12d" % ("RDKit", rd_count, rd_wall, rd_cpu, rd_bytes))
ratio = (records / wall) / (rd_count / rd_wall)
print("ratio of pictures per second, vormitessan / RDKit: %.1fx wall, %.1fx cpu" % (ratio, (records / cpu) / (rd_count / rd_cpu)))
if sys.argv[6]:
    with open(sys.argv[6], "a") as out:
        out.write("png drawing\t%.1f\n" % ratio)
PY

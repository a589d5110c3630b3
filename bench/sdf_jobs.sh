#!/usr/bin/env bash
# `vormi sdf` on two threads beside one: the speed-up of --jobs 2 over --jobs 1, for the table
# (TSV) and for --json, on the same file in the same run.
#
# The file: the five SD files of Debian's rdkit-data repeated to MB megabytes (bench/build_sd_file.py;
# default 100 MB, about 38,000 records: on a smaller file the start of the process, which one
# thread does, weighs on the speed-up). Each run is the whole process, `vormi sdf FILE
# --no-progress [--json] --jobs N` with its output thrown away; the runs of --jobs 1 and --jobs 2
# take turns, so a change of load on the machine falls on both. The speed-up is the median wall
# time of RUNS runs of --jobs 1 over that of --jobs 2 (CPU time beside it: a speed-up far below 2
# with the CPU time of both alike is a machine whose second core was busy). The load average is
# printed first: on a shared machine the figures only hold when it is near 0.
#
# Usage: bench/sdf_jobs.sh [BUILD_DIR]   (default build/bench, Release)
# RUNS=n (default 9), MB=n (default 100). RATIO_FILE=path appends "sdf jobs 2/1<TAB>speed-up" and
# "sdf json jobs 2/1<TAB>speed-up" to that file.
set -euo pipefail

src_dir=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${1:-$src_dir/build/bench}
runs=${RUNS:-9}
mb=${MB:-100}

bash "$src_dir/scripts/setup.sh" rdkit-data
cmake -S "$src_dir" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVORMI_BENCH=ON >/dev/null
cmake --build "$build_dir" -j 2 --target vormi >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Without sources the builder takes the five rdkit-data files.
/usr/bin/python3 "$src_dir/bench/build_sd_file.py" "$work/jobs.sdf" --mb "$mb" >/dev/null

echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
/usr/bin/python3 - "$build_dir/tools/vormi" "$work/jobs.sdf" "$runs" "${RATIO_FILE:-}" <<'PY'
import os, statistics, subprocess, sys, time

vormi, path, runs, ratio_file = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4]

def run(args):
    """Wall and CPU seconds of one whole run (vormi exits 1 for the records it refuses)."""
    before = os.times()
    start = time.perf_counter()
    subprocess.run([vormi, "sdf", path, "--no-progress", *args], stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL, check=False)
    wall = time.perf_counter() - start
    after = os.times()
    cpu = (after.children_user - before.children_user) + (after.children_system - before.children_system)
    return wall, cpu

print("%-6s %10s %10s %9s %10s %10s" % ("output", "jobs 1 s", "jobs 2 s", "speed-up", "cpu 1 s", "cpu 2 s"))
for name, mode in (("tsv", []), ("json", ["--json"])):
    run(mode + ["--jobs", "2"])  # warm-up: the file in the page cache
    one, two = [], []
    for i in range(runs):
        # Alternate which goes first, so neither always runs after the other.
        order = ((one, "1"), (two, "2")) if i % 2 == 0 else ((two, "2"), (one, "1"))
        for times, jobs in order:
            times.append(run(mode + ["--jobs", jobs]))
    wall1 = statistics.median(w for w, _ in one)
    wall2 = statistics.median(w for w, _ in two)
    cpu1 = statistics.median(c for _, c in one)
    cpu2 = statistics.median(c for _, c in two)
    speedup = wall1 / wall2
    print("%-6s %10.3f %10.3f %8.2fx %10.3f %10.3f" % (name, wall1, wall2, speedup, cpu1, cpu2))
    if ratio_file:
        label = "sdf jobs 2/1" if name == "tsv" else "sdf json jobs 2/1"
        with open(ratio_file, "a") as ratios:
            ratios.write("%s\t%.2f\n" % (label, speedup))
PY

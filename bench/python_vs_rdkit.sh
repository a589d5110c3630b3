#!/usr/bin/env bash
# The Python package beside RDKit's Python on a 50 MB SD file, in the same run: formula and
# weight of every record, and a substructure screen with four queries (bench/python_vs_rdkit.py).
#
# The file: the five SD files of Debian's rdkit-data (cdk2, egfr, NCI first_200.props, bzr,
# pubchem.200) repeated to 50 MB, keeping the records of at most 63 atoms, so that both sides
# work on the same structures. The package is built in BUILD_DIR (Release) and imported from
# there by Debian's /usr/bin/python3.
#
# Usage: bench/python_vs_rdkit.sh [BUILD_DIR]   (default build/bench). RUNS=n (default 3).
# RATIO_FILE=path appends "python formula<TAB>ratio" and "python screening<TAB>ratio".
set -euo pipefail

src_dir=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${1:-$src_dir/build/bench}
runs=${RUNS:-3}

bash "$src_dir/scripts/setup.sh" rdkit-data python3-rdkit
cmake -S "$src_dir" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVORMI_BENCH=ON \
  -DVORMI_PYTHON=ON >/dev/null
cmake --build "$build_dir" -j 2 --target vormitessan_python >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
/usr/bin/python3 "$src_dir/bench/build_sd_file.py" "$work/bench.sdf" --mb 50 --max-atoms 63 >/dev/null

PYTHONPATH="$build_dir/python" /usr/bin/python3 "$src_dir/bench/python_vs_rdkit.py" \
  "$work/bench.sdf" "$runs" "$src_dir/examples/data/benzene.mol" "$src_dir/bench/queries/amide.mol" \
  "$src_dir/examples/data/pyridine.mol" "$src_dir/bench/queries/carboxyl.mol" | tee "$work/out.txt"

if [ -n "${RATIO_FILE:-}" ]; then
  awk '/^formula and weight/ { sub("x", "", $NF); print "python formula\t" $NF }
       /^screening/ { sub("x", "", $NF); print "python screening\t" $NF }' "$work/out.txt" >>"$RATIO_FILE"
fi

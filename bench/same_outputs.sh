#!/usr/bin/env bash
# The same outputs before and after a change: builds `vormi` of git revision BASE_REV (in a
# temporary worktree, Release) and of the working tree, runs one fixed list of commands with
# each over the bundled data (examples/data, tests/data), real files of rdkit-data (cut to a
# few hundred records) and the fuzz seeds (fuzz/corpus), and compares what each command
# wrote — stdout, stderr, exit code and every file it made — byte for byte. Prints the
# differences and exits 1 when there is any, 0 when every output is the same.
#
# Usage: bench/same_outputs.sh BASE_REV [BUILD_DIR]
#   BUILD_DIR: a configured build of the working tree whose `vormi` is built and used
#   (default: a Release build of the working tree in the temporary folder).
# Everything it makes lives in one temporary folder, removed on exit.
set -euo pipefail

if [[ $# -lt 1 || $# -gt 2 ]]; then
  echo "usage: $0 BASE_REV [BUILD_DIR]" >&2
  exit 2
fi
src_dir=$(cd "$(dirname "$0")/.." && pwd)
base_rev=$(git -C "$src_dir" rev-parse --verify "$1^{commit}")
build_dir=${2:+$(cd "$2" && pwd)}
jobs=${JOBS:-2}

tmp=$(mktemp -d)
cleanup() {
  git -C "$src_dir" worktree remove --force "$tmp/base-src" >/dev/null 2>&1 || true
  git -C "$src_dir" worktree prune >/dev/null 2>&1 || true
  rm -rf "$tmp"
}
trap cleanup EXIT

# Paths relative to the build's own folder keep compiles shared through ccache whatever
# the temporary folder is called.
build_vormi() { # SOURCE BUILD
  local launcher=()
  command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  CCACHE_BASEDIR=$tmp CCACHE_NOHASHDIR=1 cmake -S "$1" -B "$2" -G Ninja \
    -DCMAKE_BUILD_TYPE=Release -DVORMI_PYTHON=OFF "${launcher[@]}" >"$tmp/cmake.log" 2>&1 ||
    { cat "$tmp/cmake.log" >&2; exit 1; }
  CCACHE_BASEDIR=$tmp CCACHE_NOHASHDIR=1 cmake --build "$2" -j "$jobs" --target vormi \
    >"$tmp/build.log" 2>&1 || { tail -40 "$tmp/build.log" >&2; exit 1; }
}

echo "building vormi of $base_rev"
git -C "$src_dir" worktree add --detach "$tmp/base-src" "$base_rev" >/dev/null 2>&1
build_vormi "$tmp/base-src" "$tmp/base-build"
base_vormi=$tmp/base-build/tools/vormi
if [[ -n $build_dir ]]; then
  echo "building vormi of the working tree in $build_dir"
  cmake --build "$build_dir" -j "$jobs" --target vormi >"$tmp/build.log" 2>&1 ||
    { tail -40 "$tmp/build.log" >&2; exit 1; }
  new_vormi=$build_dir/tools/vormi
else
  echo "building vormi of the working tree"
  build_vormi "$src_dir" "$tmp/new-build"
  new_vormi=$tmp/new-build/tools/vormi
fi

# --- the inputs, the same files for both programs ---------------------------------------
data=$tmp/data
mkdir -p "$data"
examples=$src_dir/examples/data
corpus=$src_dir/fuzz/corpus
rdkit=/usr/share/RDKit
# The first N records of an SD file.
first_records() { awk -v n="$2" '{ print } /^\$\$\$\$/ && ++k == n { exit }' "$1"; }
rdkit_sd=()
for f in Data/NCI/first_200.props.sdf:120 Projects/DbCLI/testData/pubchem.200.sdf:120 \
  Projects/DbCLI/testData/bzr.sdf:120 Contrib/Fastcluster/testdata/cdk2.sdf:60 \
  Contrib/PBF/testData/egfr.sdf:60; do
  path=$rdkit/${f%:*}
  [[ -f $path ]] || continue
  first_records "$path" "${f#*:}" >"$data/$(basename "${path%.sdf}").sdf"
  rdkit_sd+=("$data/$(basename "${path%.sdf}").sdf")
done
rdkit_smi=()
for f in Data/NCI/first_5K.smi:600 Contrib/Fastcluster/cdk2.smi:100 \
  Contrib/FreeWilson/data/CHEMBL2321810.smi:200 Contrib/fraggle/data/ChEMBL_11265_actives.smi:100 \
  Contrib/mmpa/data/sample.smi:100 Projects/DbCLI/testData/bzr.smi:100; do
  path=$rdkit/${f%:*}
  [[ -f $path ]] || continue
  head -n "${f#*:}" "$path" >"$data/$(basename "$path")"
  rdkit_smi+=("$data/$(basename "$path")")
done
rdkit_mol=()
for f in Contrib/FreeWilson/data/CHEMBL2321810_scaffold.mol Projects/DbCLI/testData/bzr_q1.mol; do
  [[ -f $rdkit/$f ]] && rdkit_mol+=("$rdkit/$f")
done
[[ ${#rdkit_sd[@]} -gt 0 ]] || echo "note: rdkit-data is not installed; its files are left out" >&2
gzip -c "$examples/samples.sdf" >"$data/samples.sdf.gz"

# --- the commands ---------------------------------------------------------------------------
# c NAME ARGS...: runs `vormi ARGS...` in an empty folder, keeps its stdout, stderr, exit
# code and the files it made under results/SIDE/NAME.
side= vormi=
c() {
  local name=$1 out
  shift
  out=$tmp/results/$side/$name
  mkdir -p "$out"
  rm -rf "$tmp/work"
  mkdir "$tmp/work"
  local rc=0
  (cd "$tmp/work" && exec timeout 120 "$vormi" "$@") </dev/null >"$out/stdout" 2>"$out/stderr" ||
    rc=$?
  echo "$rc" >"$out/rc"
  if [[ -n $(ls -A "$tmp/work") ]]; then mv "$tmp/work" "$out/files"; fi
}

structure_cases() { # NAME FILE [--format F]
  local n=$1 f=$2
  shift 2
  c "$n.info" info "$f" "$@"
  c "$n.info-json" info "$f" --json "$@"
  c "$n.to-sdf" convert "$f" - --to sdf "$@"
  c "$n.to-mol" convert "$f" out.mol "$@"
  c "$n.to-smi" convert "$f" - --to smi "$@"
  c "$n.to-ctab" convert "$f" - --to ctab "$@"
  c "$n.to-contab" convert "$f" - --to contab "$@"
  c "$n.draw-svg" draw "$f" -o out.svg "$@"
}

records_cases() { # NAME FILE
  local n=$1 f=$2
  c "$n.sdf" sdf "$f"
  c "$n.sdf-json" sdf "$f" --json
  c "$n.sdf-jobs1" sdf "$f" --jobs 1 --add smiles,aromatic_smiles
  c "$n.sdf-out" sdf "$f" --out annotated.sdf --summary summary.json --jobs 2
  c "$n.sdf-fold" sdf "$f" --fold-hydrogens --json
  c "$n.to-sdf" convert "$f" out.sdf
  c "$n.to-smi" convert "$f" - --to smi --jobs 2
  c "$n.to-smi-aromatic" convert "$f" - --to smi --aromatic
  c "$n.to-mol-record2" convert "$f" out.mol --record 2
  c "$n.info" info "$f"
  c "$n.info-record3" info "$f" --record 3 --json
  c "$n.search-benzene" search "$examples/benzene.mol" "$f"
  c "$n.search-pyridine-bonds" search "$examples/pyridine.mol" "$f" --bonds --json --jobs 1
  c "$n.search-ethanol" search "$examples/ethanol.mol" "$f" --fold-hydrogens
  c "$n.draw-svg" draw "$f" -o out.svg --record 2
}

all_cases() {
  # Every command's help, and wrong command lines.
  c help --help
  c no-command
  c unknown-command frobnicate
  for cmd in element edx cas name demo info sdf search convert formula findformula isotopes \
    draw view; do
    c "help-$cmd" "$cmd" --help
  done
  c bad-option info "$examples/ethanol.mol" --no-such-option
  c missing-file info "$tmp/no-such-file.mol"
  c bad-format info "$examples/ethanol.mol" --format xyz
  c bad-record info "$examples/samples.sdf" --record 0

  # The demo (`make run`) and the small commands.
  c demo demo --data "$examples" --pictures pictures
  for e in H C Fe U 26 Xx; do
    c "element-$e" element "$e"
    c "element-$e-json" element "$e" --json
  done
  c edx edx 6.3 6.5
  c edx-json edx 1 2 --json
  c edx-reversed edx 5 1
  for n in 7732-18-5 50-00-0 7732-18-6 64175 abc; do
    c "cas-$n" cas "$n"
    c "cas-$n-json" cas "$n" --json
  done
  c name-compress name compress "2-methylpropan-1-ol"
  c name-decompress name decompress "2-methylpropan-1-ol" --json
  for f in H2O C6H12O6 "CuSO4·5H2O" "[13C]H4" "NH4+" "C2H5OH" "Xy2" "C(CH3)4"; do
    c "formula-$f" formula "$f"
    c "formula-$f-json" formula "$f" --json
  done
  c formula-library formula "C6 H12 O6" --library-notation
  c formula-compare formula C2H6O --compare CH3OCH3 --json
  c formula-svg formula C6H12O6 -o formula.svg
  c findformula-mass findformula --mass 180.063 --high C12H24N2O8 --tol 0.01
  c findformula-ppm findformula --mass 46.042 --high C4H12N2O2 --ppm 50 --json --hill
  c findformula-nominal findformula --mass 46 --high C3H10O2 --nominal --plausible
  c findformula-mz findformula --mz 181.0707 --ion "[M+H]+" --ppm 5 --rules golden --top 5
  c findformula-mz-json findformula --mz 203.0526 --ion "[M+Na]+" --tol 0.005 --json --top 3
  c findformula-missing findformula --mass 100
  c isotopes isotopes C6H12O6
  c isotopes-json isotopes "C2H5Cl" --json --resolution 10000
  c isotopes-svg isotopes C10H14N2 -o pattern.svg

  # The bundled molecules.
  for f in "$examples"/*.mol; do
    structure_cases "examples-$(basename "$f" .mol)" "$f"
  done
  c examples-draw-modes draw "$examples/caffeine.mol" -o out.svg --mode numbers --size 400x300
  c examples-draw-layout draw "$examples/aspirin.mol" -o out.svg --layout
  c examples-draw-pdf-size draw "$examples/naphthalene.mol" -o out.svg --size 1x1
  c examples-draw-folder draw "$examples/samples.sdf" -o pictures/ --type svg
  records_cases examples-samples "$examples/samples.sdf"
  records_cases examples-samples-gz "$data/samples.sdf.gz"
  c examples-sdf-props sdf "$examples/samples.sdf" --props NAME,CAS --add inchikey
  c examples-sdf-grid sdf "$examples/samples.sdf" --grid grid.svg --columns 3
  c examples-smiles-argument info "c1ccccc1O" --json
  c examples-smiles-argument-sdf sdf "CCO"
  c examples-smiles-bad info "C1CC(" --json
  for f in "$src_dir"/tests/data/*.sdf; do
    records_cases "tests-$(basename "$f" .sdf)" "$f"
  done

  # rdkit-data.
  for f in "${rdkit_sd[@]}"; do records_cases "rdkit-$(basename "$f" .sdf)" "$f"; done
  for f in "${rdkit_smi[@]}"; do
    n=rdkit-$(basename "$f" .smi)
    c "$n.sdf" sdf "$f"
    c "$n.sdf-json" sdf "$f" --json --add smiles
    c "$n.to-sdf" convert "$f" out.sdf
    c "$n.to-smi" convert "$f" - --to smi --jobs 1
    c "$n.search-benzene" search "$examples/benzene.mol" "$f" --json
  done
  for f in "${rdkit_mol[@]}"; do structure_cases "rdkit-$(basename "$f" .mol)" "$f"; done

  # The fuzz seeds.
  for f in "$corpus"/molfile/*; do structure_cases "fuzz-molfile-$(basename "$f")" "$f"; done
  for f in "$corpus"/sdfile/*; do records_cases "fuzz-sdfile-$(basename "$f")" "$f"; done
  for f in "$corpus"/contab/*; do
    structure_cases "fuzz-contab-$(basename "$f")" "$f" --format contab
    c "fuzz-contab-$(basename "$f").sniffed" info "$f" --json
  done
  for f in "$corpus"/ctabg/*; do
    structure_cases "fuzz-ctabg-$(basename "$f")" "$f" --format ctabg
  done
  # Seeds that are command-line texts lose their NUL bytes (no argument holds one).
  for f in "$corpus"/formula/*; do
    c "fuzz-formula-$(basename "$f")" formula "$(tr -d '\0' <"$f")" --json
    c "fuzz-formula-$(basename "$f").library" formula "$(tr -d '\0' <"$f")" --library-notation
  done
  for f in "$corpus"/ion_type/*; do
    c "fuzz-ion-$(basename "$f")" findformula --mz 200.05 --ion "$(tr -d '\0' <"$f")" --ppm 5 \
      --top 3
  done
  for f in "$corpus"/casnr/*; do c "fuzz-cas-$(basename "$f")" cas "$(tr -d '\0' <"$f")"; done
}

for side in base new; do
  if [[ $side == base ]]; then vormi=$base_vormi; else vormi=$new_vormi; fi
  echo "running the commands with vormi of the $side"
  all_cases
done

# --- the comparison ---------------------------------------------------------------------------
cases=$(find "$tmp/results/base" -mindepth 1 -maxdepth 1 | wc -l)
if diff -r -q "$tmp/results/base" "$tmp/results/new" >"$tmp/differences"; then
  echo "same outputs: $cases commands, stdout, stderr, exit code and files alike"
  exit 0
fi
echo "different outputs ($(wc -l <"$tmp/differences") of the files of $cases commands):"
while read -r line; do
  echo "$line"
  if [[ $line =~ ^Files\ (.*)\ and\ (.*)\ differ$ ]]; then
    diff -u --label base --label new -a "${BASH_REMATCH[1]}" "${BASH_REMATCH[2]}" |
      head -n 40 || true
  fi
done <"$tmp/differences"
exit 1

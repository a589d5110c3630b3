#!/usr/bin/env bash
# The candidates of a measured ion beside the npm package mf-finder, timed in the same run.
#
# Query: every molecule whose [M+H]+ fits m/z 500.2 within 5 ppm, between C0 H0 N0 O0 S0 P0
# Cl0 and C100 H200 N20 O30 S10 P5 Cl5. vormitessan: IonFormulaSearch until it ends
# (bench_formula_search, BM_FindIonFormulas); mf-finder: findMFs(500.2, {ranges, ionizations:
# 'H+', precision: 5, allowNeutral: false, limit: 1e7, maxIterations: 1e10}). Both count the
# electron of the charge. Times are medians of several runs, wall clock; the candidate sets
# are compared (the neutral formulas).
#
# Usage: bench/ion_search_vs_mf_finder.sh [BUILD_DIR]   (default build/bench, Release)
# RUNS=n sets the number of timed runs (default 9); SHOW_DIFF=1 lists the formulas only one
# of the two finds. RATIO_FILE=path appends "ion search<TAB>ratio" to that file.
# Needs node and npm; mf-finder is installed into a temporary folder that is removed after.
set -euo pipefail

src_dir=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${1:-$src_dir/build/bench}
runs=${RUNS:-9}

cmake -S "$src_dir" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVORMI_BENCH=ON >/dev/null
cmake --build "$build_dir" -j 2 --target bench_formula_search vormi >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
(cd "$work" && npm install --silent --no-audit --no-fund mf-finder >/dev/null)

"$build_dir/bench/bench_formula_search" --benchmark_filter='BM_FindIonFormulas' \
  --benchmark_repetitions="$runs" --benchmark_report_aggregates_only=true \
  --benchmark_format=json >"$work/vormi.json" 2>/dev/null
"$build_dir/tools/vormi" findformula --mz 500.2 --ion "[M+H]+" --ppm 5 --hill \
  --high "C100 H200 N20 O30 S10 P5 Cl5" >"$work/vormi.txt"

cat >"$work/compare.js" <<'JS'
const [work, runs, helpers] = [process.argv[2], Number(process.argv[3]), process.argv[4]];
const { RANGES, canonical, timedRuns, benchmarkMedian, findformulaRows } = require(helpers);
const fs = require('fs');
const { findMFs } = require(work + '/node_modules/mf-finder');
const version = require(work + '/node_modules/mf-finder/package.json').version;
const options = { ranges: RANGES, ionizations: 'H+', precision: 5, allowNeutral: false,
                  limit: 1e7, maxIterations: 1e10 };

(async () => {
  const { result, ms: mfMs } = await timedRuns(() => findMFs(500.2, options), runs);
  const { row, ms: vormiMs } = benchmarkMedian(work + '/vormi.json');

  const ours = new Map(findformulaRows(work + '/vormi.txt').map((l) => {
    const f = l.split('\t');
    return [canonical(f[0]), f];
  }));
  const theirs = new Map(result.mfs.map((r) => [canonical(r.mf), r]));
  const onlyTheirs = [...theirs.keys()].filter((f) => !ours.has(f));
  const onlyOurs = [...ours.keys()].filter((f) => !theirs.has(f));
  if (process.env.SHOW_DIFF) {
    console.log('only mf-finder (its ppm):', onlyTheirs.map((f) => `${f} ${theirs.get(f).ms.ppm}`));
    console.log('only vormitessan (its ppm):', onlyOurs.map((f) => `${f} ${ours.get(f)[4]}`));
  }
  console.log(`mf-finder ${version} (node ${process.version}), median of ${runs} runs`);
  console.log(`vormitessan IonFormulaSearch until it ends: ${vormiMs.toFixed(2)} ms, ` +
              `${row.formulas} formulas`);
  console.log(`mf-finder findMFs with ionizations 'H+':   ${mfMs.toFixed(2)} ms, ` +
              `${result.mfs.length} formulas`);
  console.log(`ratio mf-finder / vormitessan:              ${(mfMs / vormiMs).toFixed(1)}`);
  console.log(`candidates: ${onlyTheirs.length} only mf-finder, ${onlyOurs.length} only ` +
              `vormitessan` + (onlyTheirs.length + onlyOurs.length === 0 ? ' (same set)' : ''));
  if (process.env.RATIO_FILE)
    fs.appendFileSync(process.env.RATIO_FILE, `ion search\t${(mfMs / vormiMs).toFixed(1)}\n`);
})();
JS
node "$work/compare.js" "$work" "$runs" "$src_dir/bench/mf_finder_helpers.js"

#!/usr/bin/env bash
# Formula search by mass beside the npm package mf-finder, timed in the same run.
#
# Query: every formula of exact mass 500.2 within 0.05 between C0 H0 N0 O0 S0 P0 Cl0 and
# C100 H200 N20 O30 S10 P5 Cl5, plausibility off. vormitessan delivers them by calling
# FindFormulaExactMass until False (bench_formula_search); mf-finder runs
# findMFs(500.2, {ranges, precision: 100, allowNeutral: true, limit: 1e7, maxIterations: 1e10}).
# Both times are medians of several runs, wall clock. mf-finder's window is 100 ppm of the
# mass (0.05002), so the formula sets are also compared with vormitessan at that tolerance.
#
# Usage: bench/formula_search_vs_mf_finder.sh [BUILD_DIR]   (default build/bench, Release)
# RUNS=n sets the number of timed runs (default 9); SHOW_DIFF=1 lists the formulas that only
# one of the two finds at 100 ppm. RATIO_FILE=path appends "formula search<TAB>ratio" to that file.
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

high="C100 H200 N20 O30 S10 P5 Cl5"

# vormitessan: Google Benchmark, median real time of $runs repetitions.
"$build_dir/bench/bench_formula_search" --benchmark_filter='plausible:0/nominal:0$' \
  --benchmark_repetitions="$runs" --benchmark_report_aggregates_only=true \
  --benchmark_format=json >"$work/vormi.json" 2>/dev/null
# The formulas themselves, at the stated tolerance and at mf-finder's 100 ppm.
"$build_dir/tools/vormi" findformula --mass 500.2 --tol 0.05 --high "$high" >"$work/vormi_005.txt"
"$build_dir/tools/vormi" findformula --mass 500.2 --tol 0.05002 --high "$high" >"$work/vormi_100ppm.txt"

cat >"$work/compare.js" <<'JS'
const [work, runs, helpers] = [process.argv[2], Number(process.argv[3]), process.argv[4]];
const { RANGES, canonical, timedRuns, benchmarkMedian, findformulaRows } = require(helpers);
const fs = require('fs');
const { findMFs } = require(work + '/node_modules/mf-finder');
const version = require(work + '/node_modules/mf-finder/package.json').version;
const options = { ranges: RANGES, precision: 100, allowNeutral: true, limit: 1e7,
                  maxIterations: 1e10 };

const vormiSet = (file) => new Set(findformulaRows(file).map((l) => canonical(l.split('\t')[0])));

(async () => {
  const { result, ms: mfMs } = await timedRuns(() => findMFs(500.2, options), runs);
  const { row, ms: vormiMs } = benchmarkMedian(work + '/vormi.json');
  const vormiCount = row.formulas;

  const mfSet = new Set(result.mfs.map((r) => canonical(r.mf)));
  const at005 = vormiSet(work + '/vormi_005.txt');
  const at100ppm = vormiSet(work + '/vormi_100ppm.txt');
  const missing = [...mfSet].filter((f) => !at100ppm.has(f)).length;
  const extra = [...at100ppm].filter((f) => !mfSet.has(f)).length;
  if (process.env.SHOW_DIFF) {
    console.log('only mf-finder (its mass):', result.mfs.filter((r) => !at100ppm.has(canonical(r.mf)))
      .map((r) => `${r.mf} ${r.em}`));
    console.log('only vormitessan:', [...at100ppm].filter((f) => !mfSet.has(f)));
  }

  console.log(`mf-finder ${version} (node ${process.version}), median of ${runs} runs`);
  console.log(`vormitessan FindFormulaExactMass until False: ${vormiMs.toFixed(2)} ms, ` +
              `${vormiCount} formulas (tolerance 0.05)`);
  console.log(`mf-finder findMFs:                           ${mfMs.toFixed(2)} ms, ` +
              `${result.mfs.length} formulas (100 ppm = ${(500.2 * 100 / 1e6).toFixed(5)})`);
  console.log(`ratio mf-finder / vormitessan:                ${(mfMs / vormiMs).toFixed(1)}`);
  if (process.env.RATIO_FILE)
    fs.appendFileSync(process.env.RATIO_FILE, `formula search\t${(mfMs / vormiMs).toFixed(1)}\n`);
  console.log(`vormitessan at tolerance 0.05:   ${at005.size} formulas`);
  console.log(`vormitessan at tolerance 0.05002: ${at100ppm.size} formulas; against mf-finder ` +
              `${missing} missing, ${extra} extra` + (missing + extra === 0 ? ' (same set)' : ''));
})();
JS
node "$work/compare.js" "$work" "$runs" "$src_dir/bench/mf_finder_helpers.js"

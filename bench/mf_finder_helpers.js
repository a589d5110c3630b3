// Helpers of the comparisons with the npm package mf-finder (formula_search_vs_mf_finder.sh,
// ion_search_vs_mf_finder.sh): both search the same element ranges, time findMFs the same
// way, read the median of a Google Benchmark JSON report and compare formula sets by a
// canonical text. `node bench/mf_finder_helpers.js` checks the helpers on small cases.
'use strict';
const fs = require('fs');

// The element ranges of both comparisons: C0 H0 N0 O0 S0 P0 Cl0 to C100 H200 N20 O30 S10 P5 Cl5.
const RANGES = [
  { mf: 'C', min: 0, max: 100 }, { mf: 'H', min: 0, max: 200 }, { mf: 'N', min: 0, max: 20 },
  { mf: 'O', min: 0, max: 30 }, { mf: 'S', min: 0, max: 10 }, { mf: 'P', min: 0, max: 5 },
  { mf: 'Cl', min: 0, max: 5 },
];

// Element counts in a fixed order, zero counts left out: "C7H167N3O7P2S" and
// "C7 H167 N3 O7 P2 S" both become "C7 H167 N3 O7 P2 S1".
function canonical(text) {
  const counts = {};
  for (const [, el, n] of text.matchAll(/([A-Z][a-z]?)(\d*)/g))
    counts[el] = (counts[el] || 0) + (n === '' ? 1 : Number(n));
  return Object.keys(counts).filter((e) => counts[e] > 0).sort()
    .map((e) => e + counts[e]).join(' ');
}

// The middle value; of an even count, the lower of the two middle ones.
const median = (xs) => { const s = [...xs].sort((a, b) => a - b); return s[(s.length - 1) >> 1]; };

// Runs `search` once to warm up and then `runs` times; its last result and the median time
// of the timed runs in milliseconds (wall clock).
async function timedRuns(search, runs) {
  let result = await search();
  const times = [];
  for (let i = 0; i < runs; i++) {
    const t0 = process.hrtime.bigint();
    result = await search();
    times.push(Number(process.hrtime.bigint() - t0) / 1e6);
  }
  return { result, ms: median(times) };
}

// The median row of a Google Benchmark JSON report (the first row without aggregates) and
// its real time in milliseconds.
function benchmarkMedian(file) {
  const bench = JSON.parse(fs.readFileSync(file, 'utf8'));
  const row = bench.benchmarks.find((b) => b.aggregate_name === 'median') || bench.benchmarks[0];
  const toMs = { ns: 1e-6, us: 1e-3, ms: 1, s: 1e3 }[row.time_unit];
  return { row, ms: row.real_time * toMs };
}

// The lines of a `vormi findformula` table without its closing count line.
function findformulaRows(file) {
  const lines = fs.readFileSync(file, 'utf8').trim().split('\n');
  lines.pop();
  return lines;
}

module.exports = { RANGES, canonical, median, timedRuns, benchmarkMedian, findformulaRows };

if (require.main === module) {
  const assert = require('assert');
  assert.strictEqual(canonical('C7H167N3O7P2S'), 'C7 H167 N3 O7 P2 S1');
  assert.strictEqual(canonical('C7 H167 N3 O7 P2 S'), 'C7 H167 N3 O7 P2 S1');
  assert.strictEqual(canonical('CH3CH2OH'), 'C2 H6 O1');
  assert.strictEqual(canonical('Cl2C0'), 'Cl2');
  assert.strictEqual(median([3, 1, 2]), 2);
  assert.strictEqual(median([4, 1, 3, 2]), 2);
  assert.strictEqual(median([5]), 5);
  timedRuns(async () => 42, 3).then(({ result, ms }) => {
    assert.strictEqual(result, 42);
    assert.ok(ms >= 0);
    console.log('mf_finder_helpers: checks passed');
  });
}

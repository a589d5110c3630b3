// Connection-table computations over realistic structures: ring perception and
// attributes, the molecular formula, and the substructure search with its trace
// off and on.
//
// Run: bench_cstruct [--benchmark_filter=REGEX]. The traced searches write
// "substrct.txt" into a temporary folder that the program makes and removes.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

#include "cdata/Vormi_cdata.h"
#include "cform/Vormi_cform.h"
#include "cstruct/Vormi_cstruct.h"
#include "sibling/Vormi_filesys.h"

namespace {

using vormi::TCTab;

// --- Structures -------------------------------------------------------------------

/// Appends an atom of element `z` and returns its index.
int Add(TCTab& t, int z) {
  vormi::CTElem atom;
  vormi::ClearCTElem(atom);
  atom.AtNum = static_cast<uint8_t>(z);
  atom.AtWeight = static_cast<uint8_t>(vormi::IntAtWeight(z));
  t.AddAtom(atom);
  return t.NAtoms();
}

void Bond(TCTab& t, int a, int b, int type = 1) {
  t.MakeConnection(a, b, static_cast<uint8_t>(type));
}

/// 5-alpha-cholestan-3-beta-ol: the steroid nucleus (rings 6-6-6-5) with its two
/// angular methyls, the eight-carbon side chain and the 3-hydroxyl; 28 atoms,
/// numbered as steroids are.
void Cholestanol(TCTab& t) {
  t.Clear();
  for (int i = 1; i <= 27; ++i)
    Add(t, 6);
  Add(t, 8); // 28: the 3-oxygen
  const int bonds[][2] = {{1, 2},   {2, 3},   {3, 4},   {4, 5},   {5, 10},  {10, 1},  {5, 6},
                          {6, 7},   {7, 8},   {8, 9},   {9, 10},  {9, 11},  {11, 12}, {12, 13},
                          {13, 14}, {14, 8},  {14, 15}, {15, 16}, {16, 17}, {17, 13}, {13, 18},
                          {10, 19}, {17, 20}, {20, 21}, {20, 22}, {22, 23}, {23, 24}, {24, 25},
                          {25, 26}, {25, 27}, {3, 28}};
  for (const auto& b : bonds)
    Bond(t, b[0], b[1]);
}

/// Coronene: seven fused benzene rings, 24 carbons in Kekulé form.
void Coronene(TCTab& t) {
  t.Clear();
  int inner[6], spoke[6], rim[12];
  for (int& a : inner)
    a = Add(t, 6);
  for (int& a : spoke)
    a = Add(t, 6);
  for (int& a : rim)
    a = Add(t, 6);
  for (int i = 0; i < 6; ++i) {
    Bond(t, inner[i], inner[(i + 1) % 6], i % 2 == 0 ? 2 : 1);
    Bond(t, inner[i], spoke[i]);
    // Perimeter: spoke i, rim 2i, rim 2i+1, spoke i+1.
    Bond(t, spoke[i], rim[2 * i], 2);
    Bond(t, rim[2 * i], rim[2 * i + 1]);
    Bond(t, rim[2 * i + 1], spoke[(i + 1) % 6], 2);
  }
}

/// A linear acene of `rings` rings (4 x rings + 2 carbons) with a chain of
/// `chain` carbons on its first atom; 14 rings and 5 chain carbons fill 63 atoms.
void AceneWithChain(TCTab& t, int rings, int chain) {
  t.Clear();
  std::vector<int> top, bottom;
  for (int i = 0; i <= rings; ++i) {
    top.push_back(Add(t, 6));
    bottom.push_back(Add(t, 6));
    Bond(t, top.back(), bottom.back());
  }
  for (int i = 0; i < rings; ++i) {
    const int up = Add(t, 6), down = Add(t, 6);
    Bond(t, top[i], up);
    Bond(t, up, top[i + 1]);
    Bond(t, bottom[i], down);
    Bond(t, down, bottom[i + 1]);
  }
  int last = top[0];
  for (int i = 0; i < chain; ++i) {
    const int next = Add(t, 6);
    Bond(t, last, next);
    last = next;
  }
}

/// Dodecahedrane: a cage of twenty carbons and twelve 5-rings.
void Dodecahedrane(TCTab& t) {
  t.Clear();
  int top[5], belt[10], bottom[5];
  for (int& a : top)
    a = Add(t, 6);
  for (int& a : belt)
    a = Add(t, 6);
  for (int& a : bottom)
    a = Add(t, 6);
  for (int i = 0; i < 5; ++i) {
    Bond(t, top[i], top[(i + 1) % 5]);
    Bond(t, top[i], belt[2 * i]);
    Bond(t, bottom[i], bottom[(i + 1) % 5]);
    Bond(t, bottom[i], belt[2 * i + 1]);
  }
  for (int j = 0; j < 10; ++j)
    Bond(t, belt[j], belt[(j + 1) % 10]);
}

/// A straight chain of `n` carbons with a hydroxyl at its end.
void LongAlcohol(TCTab& t, int n) {
  t.Clear();
  int last = Add(t, 6);
  for (int i = 1; i < n - 1; ++i) {
    const int next = Add(t, 6);
    Bond(t, last, next);
    last = next;
  }
  Bond(t, last, Add(t, 8));
}

struct Structure {
  const char* name;
  std::function<void(TCTab&)> build;
};

const std::vector<Structure>& Structures() {
  static const std::vector<Structure> list = {
      {"cholestanol_28", Cholestanol},
      {"coronene_24", Coronene},
      {"acene14_chain_63", [](TCTab& t) { AceneWithChain(t, 14, 5); }},
      {"dodecahedrane_20", Dodecahedrane},
      {"alcohol_chain_63", [](TCTab& t) { LongAlcohol(t, 63); }},
  };
  return list;
}

// --- Ring perception and formula ------------------------------------------------------

void BM_CalcAttributes(benchmark::State& state) {
  const Structure& s = Structures()[state.range(0)];
  TCTab t;
  s.build(t);
  for (auto _ : state)
    benchmark::DoNotOptimize(t.CalcAttributes());
  state.SetLabel(s.name);
}
BENCHMARK(BM_CalcAttributes)->DenseRange(0, 4);

void BM_FindSSSR(benchmark::State& state) {
  const Structure& s = Structures()[state.range(0)];
  TCTab t;
  s.build(t);
  vormi::RingListType rings;
  for (auto _ : state) {
    benchmark::DoNotOptimize(t.FindSSSR(rings));
    benchmark::ClobberMemory();
  }
  state.SetLabel(std::string(s.name) + " rings=" + std::to_string(rings.NrOfRings));
}
BENCHMARK(BM_FindSSSR)->DenseRange(0, 4);

void BM_CalcMolecularFormula(benchmark::State& state) {
  const Structure& s = Structures()[state.range(0)];
  TCTab t;
  s.build(t);
  vormi::TFormulaRec formula{};
  for (auto _ : state) {
    benchmark::DoNotOptimize(t.CalcMolecularFormula(formula));
    benchmark::ClobberMemory();
  }
  state.SetLabel(s.name);
}
BENCHMARK(BM_CalcMolecularFormula)->DenseRange(0, 4);

// --- Substructure search --------------------------------------------------------------

struct Query {
  const char* name;
  std::function<void(TCTab&)> target;
  std::function<void(TCTab&)> query;
  bool compareBonds;
};

/// Builds a query from symbols and bonds.
std::function<void(TCTab&)> Mol(std::vector<int> elements, std::vector<std::vector<int>> bonds) {
  return [elements, bonds](TCTab& t) {
    t.Clear();
    for (int z : elements)
      Add(t, z);
    for (const auto& b : bonds)
      Bond(t, b[0], b[1], b.size() > 2 ? b[2] : 1);
  };
}

const std::vector<Query>& Queries() {
  static const std::vector<Query> list = {
      {"benzene_in_coronene", Coronene,
       Mol({6, 6, 6, 6, 6, 6}, {{1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}, {6, 1}}), false},
      {"hydrindane_in_cholestanol", Cholestanol,
       Mol({6, 6, 6, 6, 6, 6, 6, 6, 6},
           {{1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}, {6, 1}, {5, 7}, {7, 8}, {8, 9}, {9, 6}}),
       false},
      {"secondary_alcohol_ring_in_cholestanol", Cholestanol,
       Mol({8, 6, 6, 6, 6, 6, 6}, {{1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}, {6, 7}, {7, 2}}), false},
      {"cyclopentane_in_dodecahedrane", Dodecahedrane,
       Mol({6, 6, 6, 6, 6}, {{1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 1}}), false},
      {"decanol_in_chain_63", [](TCTab& t) { LongAlcohol(t, 63); },
       [](TCTab& t) { LongAlcohol(t, 11); }, false},
      {"absent_pentyl_ring_in_acene", [](TCTab& t) { AceneWithChain(t, 14, 5); },
       Mol({6, 6, 6, 6, 6, 6}, {{1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 1}, {5, 6}}), false},
  };
  return list;
}

/// A temporary folder made the current directory for one benchmark run.
class TraceFolder {
public:
  TraceFolder() : FOld(std::filesystem::current_path()) {
    std::string pattern = (std::filesystem::temp_directory_path() / "vormi-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    FDir = pattern;
    std::filesystem::current_path(FDir);
  }
  ~TraceFolder() {
    std::error_code ec;
    std::filesystem::current_path(FOld, ec);
    std::filesystem::remove_all(FDir, ec);
  }
  /// Empties the trace file so that it does not grow without end.
  void Reset() {
    std::error_code ec;
    std::filesystem::remove(FDir / "substrct.txt", ec);
  }
  std::uintmax_t TraceBytes() const {
    std::error_code ec;
    const auto size = std::filesystem::file_size(FDir / "substrct.txt", ec);
    return ec ? 0 : size;
  }

private:
  std::filesystem::path FOld;
  std::filesystem::path FDir;
};

void RunSearch(benchmark::State& state, bool trace) {
  const Query& q = Queries()[state.range(0)];
  TCTab target, query;
  q.target(target);
  q.query(query);
  target.SetSearchTraceEnabled(trace);
  vormi::AtFlagType matched{};
  TraceFolder folder;
  bool found = false;
  int64_t n = 0;
  for (auto _ : state) {
    found = target.SearchSubStruc(query, matched, q.compareBonds);
    benchmark::DoNotOptimize(found);
    if (trace && ++n % 256 == 0) {
      state.PauseTiming();
      folder.Reset();
      state.ResumeTiming();
    }
  }
  // One more search alone, to report how much trace it writes.
  folder.Reset();
  target.SearchSubStruc(query, matched, q.compareBonds);
  state.SetLabel(std::string(q.name) + (found ? " found" : " absent") +
                 (trace ? " trace=" + std::to_string(folder.TraceBytes()) + "B" : ""));
}

void BM_SearchSubStruc_TraceOff(benchmark::State& state) {
  RunSearch(state, false);
}
BENCHMARK(BM_SearchSubStruc_TraceOff)->DenseRange(0, 5);

void BM_SearchSubStruc_TraceOn(benchmark::State& state) {
  RunSearch(state, true);
}
BENCHMARK(BM_SearchSubStruc_TraceOn)->DenseRange(0, 5);

/// For comparison: the same trace text written one line per open-append-close,
/// as a trace written step by step would do.
void BM_TraceLinePerWrite(benchmark::State& state) {
  const Query& q = Queries()[state.range(0)];
  TCTab target, query;
  q.target(target);
  q.query(query);
  TraceFolder folder;
  vormi::AtFlagType matched{};
  target.SearchSubStruc(query, matched, q.compareBonds);
  std::vector<std::string> lines;
  {
    std::string text;
    std::FILE* f = std::fopen("substrct.txt", "r");
    char buffer[256];
    while (f && std::fgets(buffer, sizeof buffer, f)) {
      std::string line(buffer);
      if (!line.empty() && line.back() == '\n') line.pop_back();
      lines.push_back(line);
    }
    if (f) std::fclose(f);
  }
  int64_t n = 0;
  for (auto _ : state) {
    for (const auto& line : lines)
      vormi::AppendToTextFile("substrct.txt", line);
    if (++n % 64 == 0) {
      state.PauseTiming();
      folder.Reset();
      state.ResumeTiming();
    }
  }
  state.SetLabel(std::string(q.name) + " lines=" + std::to_string(lines.size()));
}
BENCHMARK(BM_TraceLinePerWrite)->DenseRange(0, 5);

} // namespace

BENCHMARK_MAIN();

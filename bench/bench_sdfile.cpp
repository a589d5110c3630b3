// Reading an SD file record by record into a table with its properties.
// The file is the one named by VORMI_SDF (bench/sdf_vs_rdkit.sh builds it from
// the SD files of Debian's rdkit-data package); without it, the bundled sample
// SD file repeated to about 8 MB in memory.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "cstruct/Vormi_cstruct.h"
#include "platform/TextFile.h"

using namespace vormi;

namespace {

struct Tally {
  int64_t records = 0, refused = 0, bytes = 0;
};

/// Reads every record; a record that raises the input error is passed over to
/// its "$$$$" line, as a caller that goes on after bad records would.
Tally ReadAll(TextFile& f) {
  Tally tally;
  TCTab tab;
  TProps props{};
  while (!f.Eof()) {
    try {
      if (!tab.ReadFromMDLSDFile(f, props)) ++tally.refused;
    } catch (const EInOutError&) {
      ++tally.refused;
      while (!f.Eof() && f.ReadLnView() != "$$$$") {
      }
    }
    ++tally.records;
  }
  benchmark::DoNotOptimize(tab.NAtoms());
  return tally;
}

std::string SampleText() {
  std::ifstream in(std::string(VORMI_SOURCE_DIR) + "/examples/data/samples.sdf");
  const std::string one((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string text;
  while (!one.empty() && text.size() < (8u << 20))
    text += one;
  return text;
}

void BM_ReadSDFile(benchmark::State& state) {
  const char* path = std::getenv("VORMI_SDF");
  const std::string inMemory = path ? std::string() : SampleText();
  Tally last;
  int64_t records = 0, bytes = 0;
  for (auto _ : state) {
    TextFile f = path ? TextFile::OpenRead(path) : TextFile::FromString(inMemory);
    last = ReadAll(f);
    records += last.records;
  }
  bytes = path ? static_cast<int64_t>(std::ifstream(path, std::ios::ate | std::ios::binary).tellg())
               : static_cast<int64_t>(inMemory.size());
  state.SetBytesProcessed(bytes * state.iterations());
  state.counters["records"] = static_cast<double>(last.records);
  state.counters["refused"] = static_cast<double>(last.refused);
  state.counters["records_per_s"] =
      benchmark::Counter(static_cast<double>(records), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ReadSDFile)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

} // namespace

BENCHMARK_MAIN();

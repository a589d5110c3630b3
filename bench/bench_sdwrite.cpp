// Writing SD records: the tables and data items of an SD file, read once, are
// written one after the other into a text in memory, as `vormi convert` writes
// them. The file is the one named by VORMI_SDF (bench/build_sd_file.py builds
// one from Debian's rdkit-data); without it, the bundled sample SD file.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "cstruct/Vormi_cstruct.h"
#include "platform/TextFile.h"

using namespace vormi;

namespace {

struct Record {
  TCTab Tab;
  TSDDataItems Items;
};

/// Every record the reader takes; refused ones are left out.
std::vector<std::unique_ptr<Record>> ReadRecords() {
  const char* path = std::getenv("VORMI_SDF");
  TextFile f = TextFile::OpenRead(
      path ? path : std::string(VORMI_SOURCE_DIR) + "/examples/data/samples.sdf");
  std::vector<std::unique_ptr<Record>> records;
  while (!f.Eof()) {
    auto r = std::make_unique<Record>();
    TProps props{};
    TMDLRecordInfo info;
    if (r->Tab.ReadFromMDLSDFile(f, props, info)) {
      r->Items = info.DataItems;
      records.push_back(std::move(r));
    }
  }
  return records;
}

void BM_WriteSDFile(benchmark::State& state) {
  const std::vector<std::unique_ptr<Record>> records = ReadRecords();
  int64_t bytes = 0;
  for (auto _ : state) {
    TextFile out = TextFile::InMemory();
    for (const auto& r : records)
      r->Tab.WriteToMDLSDFile(out, r->Items, "vormi", "");
    bytes += static_cast<int64_t>(out.Text().size());
    benchmark::DoNotOptimize(out.Text().data());
  }
  state.SetBytesProcessed(bytes);
  state.counters["records"] = static_cast<double>(records.size());
}
BENCHMARK(BM_WriteSDFile)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

BENCHMARK_MAIN();

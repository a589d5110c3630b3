// Reading speed of TextFile: lines and free-format numbers from a large file on
// disk (written once into a temporary folder), in MB per second.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "platform/TextFile.h"

namespace {

/// The sample file, written on first use and removed when the program ends.
struct Sample {
  std::string Path;
  ~Sample() { std::filesystem::remove(Path); }
};

const std::string& SampleFile() {
  static const Sample sample{[] {
    const auto p = std::filesystem::temp_directory_path() /
                   ("vormi_bench_textfile_" + std::to_string(::getpid()) + ".txt");
    std::ofstream out(p, std::ios::binary);
    // Lines shaped like an atom block: three coordinates, a symbol, small integers.
    for (int i = 0; i < 800000; ++i)
      out << "   " << (i % 97) * 0.25 << "   -1.2500    0.0000 C   0  0  0  0  0  0\r\n";
    return p.string();
  }()};
  return sample.Path;
}

void BM_ReadLines(benchmark::State& state) {
  const std::string& path = SampleFile();
  const auto bytes = std::filesystem::file_size(path);
  for (auto _ : state) {
    auto f = vormi::TextFile::OpenRead(path);
    size_t chars = 0;
    while (!f.Eof())
      chars += f.ReadLnView().size();
    benchmark::DoNotOptimize(chars);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_ReadLines)->Unit(benchmark::kMillisecond);

void BM_ReadNumbers(benchmark::State& state) {
  const std::string& path = SampleFile();
  const auto bytes = std::filesystem::file_size(path);
  for (auto _ : state) {
    auto f = vormi::TextFile::OpenRead(path);
    double sum = 0;
    while (!f.SeekEof()) {
      sum += f.ReadFloat() + f.ReadFloat() + f.ReadFloat();
      f.ReadChar();
      f.ReadChar(); // the blank and the symbol
      for (int k = 0; k < 6; ++k)
        sum += f.ReadInteger();
      f.SkipLn();
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_ReadNumbers)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

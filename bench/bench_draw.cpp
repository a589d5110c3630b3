// Drawing SD records one by one into 300 x 200 PNG files, as `vormi draw` draws
// one structure: a new structure view and bitmap per record, the view painting
// once, the bitmap written as PNG. The file is the one named by VORMI_SDF
// (bench/draw_vs_rdkit.sh builds it from the SD files of Debian's rdkit-data
// package); without it, the bundled sample SD file. The pictures go into a
// temporary folder that is removed afterwards.
//
// BM_DrawPng is the whole job; BM_DrawOnly paints without writing, so the
// difference is the PNG encoder and the file system.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "chemgrph/Vormi_ChemGrph.h"
#include "cstruct/Vormi_cstruct.h"
#include "platform/CairoCanvas.h"
#include "platform/TextFile.h"

using namespace vormi;
namespace fs = std::filesystem;

namespace {

constexpr int32_t kWidth = 300;
constexpr int32_t kHeight = 200;

/// Every record the reader takes (records it refuses are passed over).
std::vector<std::unique_ptr<TCTab>> ReadRecords(TextFile& f) {
  std::vector<std::unique_ptr<TCTab>> tables;
  TProps props{};
  while (!f.Eof()) {
    auto tab = std::make_unique<TCTab>();
    try {
      if (tab->ReadFromMDLSDFile(f, props)) tables.push_back(std::move(tab));
    } catch (const EInOutError&) {
      while (!f.Eof() && f.ReadLnView() != "$$$$") {
      }
    }
  }
  return tables;
}

std::string InputPath() {
  const char* path = std::getenv("VORMI_SDF");
  return path ? path : std::string(VORMI_SOURCE_DIR) + "/examples/data/samples.sdf";
}

/// Draws one structure as `vormi draw` does (the picture-file look); writes it when `Path` is not
/// empty.
void DrawOne(const TCTab& Source, const std::string& Path) {
  TChemGraph view(nullptr);
  view.SetSuppressPaint(true);
  view.Structure->CopyFrom(Source);
  if (view.Structure->NeedsLayout()) view.Structure->Compute2DCoords();
  view.Structure->MirrorY(); // shown as the file draws it, y upward
  TBitmap picture;
  picture.SetSize(kWidth, kHeight);
  view.DrawPicture(picture.Canvas(), 0, 0, kWidth, kHeight);
  if (!Path.empty()) picture.SaveToPNG(Path);
  benchmark::DoNotOptimize(picture.Pixel(kWidth / 2, kHeight / 2));
}

/// Reads the file and draws every record: the whole job, timed end to end.
void RunDrawing(benchmark::State& state, bool Write) {
  const fs::path dir = fs::temp_directory_path() / ("vormi_bench_draw_" + std::to_string(getpid()));
  fs::create_directories(dir);
  int64_t pictures = 0, bytes = 0;
  for (auto _ : state) {
    TextFile f = TextFile::OpenRead(InputPath());
    const auto tables = ReadRecords(f);
    for (size_t i = 0; i < tables.size(); ++i)
      DrawOne(*tables[i], Write ? (dir / (std::to_string(i + 1) + ".png")).string() : "");
    pictures += static_cast<int64_t>(tables.size());
  }
  if (Write)
    for (const auto& entry : fs::directory_iterator(dir))
      bytes += static_cast<int64_t>(entry.file_size());
  fs::remove_all(dir);
  state.counters["pictures_per_s"] =
      benchmark::Counter(static_cast<double>(pictures), benchmark::Counter::kIsRate);
  state.counters["records"] =
      static_cast<double>(pictures / std::max<int64_t>(state.iterations(), 1));
  if (Write) state.counters["png_bytes"] = static_cast<double>(bytes);
}

void BM_DrawPng(benchmark::State& state) {
  RunDrawing(state, true);
}
void BM_DrawOnly(benchmark::State& state) {
  RunDrawing(state, false);
}
BENCHMARK(BM_DrawPng)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_DrawOnly)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

} // namespace

BENCHMARK_MAIN();

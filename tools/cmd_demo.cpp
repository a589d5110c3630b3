// vormi demo: a short tour of what the library knows, run by `make run`.
#include <algorithm>
#include <filesystem>
#include <iostream>
#include <vector>

#include "cdata/Vormi_cdata.h"
#include "commands.h"
#include "pictures.h"
#include "sdf_table.h"
#include "structure_input.h"
#include "structure_reading.h"

namespace vormi::cli {

namespace {

/// Draws every bundled molfile in the four display modes, and the SD file as a
/// grid, into the folder `Dir`.
void WritePictures(const std::string& Data, const std::string& Samples, const std::string& Dir,
                   std::ostream& out) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::create_directories(Dir, ec);
  if (ec) throw DataError("cannot create the folder '" + Dir + "': " + ec.message());
  std::vector<fs::path> molfiles;
  for (const auto& entry : fs::directory_iterator(Data))
    if (entry.path().extension() == ".mol") molfiles.push_back(entry.path());
  std::sort(molfiles.begin(), molfiles.end());
  const std::pair<const char*, TCGDispMode> modes[] = {{"skeleton", TCGDispMode::dmSkeleton},
                                                       {"hetero", TCGDispMode::dmHeteroOnly},
                                                       {"all", TCGDispMode::dmAllAtoms},
                                                       {"numbers", TCGDispMode::dmNumbers}};
  int pictures = 0;
  for (const fs::path& file : molfiles) {
    StructureInput input(file.string(), std::nullopt);
    TCTab tab(nullptr);
    TMDLRecordInfo info;
    ReadStructure(input, "vormi demo", tab, info, TMDLReadOptions{});
    for (const auto& [name, mode] : modes) {
      const fs::path png = fs::path(Dir) / (file.stem().string() + "_" + name + ".png");
      PaintStructurePng(tab, mode, 320, 240, png.string());
      ++pictures;
    }
  }
  const fs::path grid = fs::path(Dir) / "samples_grid.png";
  StructureInput records(Samples, StructFormat::SDFile);
  WriteStructureGrid(records, grid.string(), GridOptions{}, std::cerr);
  ++pictures;
  out << "\n== Pictures\n  " << pictures << " PNG files in " << fs::absolute(Dir).string()
      << " (each molecule in the four display modes, and the SD file as a grid)\n";
}

int Run(const Args& args, std::ostream& out) {
  args.ExpectPositional(0, 0, "nothing");
  out << "vormitessan demo\n\n== Elements\n";
  TextTable elements;
  elements.AddRow({"Z", "symbol", "name", "nominal", "exact", "average", "configuration"});
  for (const char* symbol : {"H", "C", "N", "O", "Cl", "Fe", "U"}) {
    const int z = AtomicNumber(symbol);
    elements.AddRow({std::to_string(z), CElemSymb(z), CElemName(z), std::to_string(IntAtWeight(z)),
                     FormatDouble(ExactAtWeight(z)), FormatDouble(ChemAtWeight(z)),
                     ShortElectronConfig(z)});
  }
  elements.Print(out);

  out << "\n== X-ray lines from 6.3 to 6.5 keV\n";
  TDoubleArray energies;
  TIntArray atnums;
  const int n = GetEDXLines(6.3, 6.5, energies, atnums);
  TextTable lines;
  lines.AddRow({"keV", "element"});
  for (int i = 0; i < n; ++i)
    lines.AddRow({FormatDouble(energies[static_cast<size_t>(i)]),
                  CElemName(atnums[static_cast<size_t>(i)])});
  lines.Print(out);

  out << "\n== CAS registry numbers\n";
  for (const char* text : {"7732-18-5", "50-00-0", "7732-18-6"}) {
    int64_t number = 0;
    const bool ok = ConvertStrToCASNr(text, number);
    out << "  " << text << "  " << (ok ? "valid" : "wrong check digit") << "\n";
  }

  // The bundled sample molecules, as `vormi sdf` shows an SD file.
  const std::string data = args.Value("data").value_or(VORMI_DATA_DIR);
  const std::string samples = data + "/samples.sdf";
  out << "\n== Sample molecules (" << samples << ")\n";
  if (!std::filesystem::exists(samples)) {
    out << "  not found; pass --data DIR\n";
    return 0;
  }
  StructureInput records(samples, StructFormat::SDFile);
  SdfTableOptions table;
  table.Command = "vormi demo";
  const int rc = WriteSdfTable(records, table, out, std::cerr).Refused > 0 ? 1 : 0;
  WritePictures(data, samples, args.Value("pictures").value_or("vormi-demo-pictures"), out);
  return rc;
}

} // namespace

Command DemoCommand() {
  return {"demo",
          "demo",
          "A tour of the library on its bundled data (what `make run` shows).",
          {{"data", true, "folder of the sample molecules (default: the source tree's)", "DIR"},
           {"pictures", true, "folder for the pictures (default: vormi-demo-pictures)", "DIR"}},
          Run};
}

} // namespace vormi::cli

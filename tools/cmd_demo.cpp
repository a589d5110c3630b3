// vormi demo: a short tour of what the library knows, run by `make run`.
#include <filesystem>
#include <iostream>

#include "cdata/Vormi_cdata.h"
#include "commands.h"
#include "sdf_table.h"
#include "structure_files.h"

namespace vormi::cli {

namespace {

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
    int32_t number = 0;
    const bool ok = ConvertStrToCASNr(text, number);
    out << "  " << text << "  " << (ok ? "valid" : "wrong check digit") << "\n";
  }

  // The bundled sample molecules, as `vormi sdf` shows an SD file.
  const std::string samples = args.Value("data").value_or(VORMI_DATA_DIR) + "/samples.sdf";
  out << "\n== Sample molecules (" << samples << ")\n";
  if (!std::filesystem::exists(samples)) {
    out << "  not found; pass --data DIR\n";
    return 0;
  }
  return WriteSdfTable(ReadWholeInput(samples), samples, out, std::cerr, false);
}

} // namespace

Command DemoCommand() {
  return {"demo",
          "demo",
          "A tour of the library on its bundled data (what `make run` shows).",
          {{"data", true, "folder of the sample molecules (default: the source tree's)", "DIR"}},
          Run};
}

} // namespace vormi::cli

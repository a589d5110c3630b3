// vormi element SYMBOL|NUMBER: everything the element tables know of one element.
#include <optional>

#include "cdata/Vormi_cdata.h"
#include "commands.h"

namespace vormi::cli {

namespace {

struct ElementFacts {
  int z;
  int col, row;
  double k, l, m;
  int lines;
};

ElementFacts Collect(int z) {
  ElementFacts f{};
  f.z = z;
  PerSysCoord(z, f.col, f.row);
  f.lines = GetEDXLines(z, f.k, f.l, f.m);
  return f;
}

std::string Energy(double e) {
  return e > 0 ? FormatDouble(e) + " keV" : "-";
}

int Run(const Args& args, std::ostream& out) {
  args.ExpectPositional(1, 1, "element (symbol such as Fe, or atomic number such as 26)");
  const ElementFacts f = Collect(ParseElement(args.Positional()[0]));
  const int z = f.z;
  if (args.Has("json")) {
    // A value the tables do not hold (0 there) is null.
    const auto known = [](double v) { return v > 0 ? std::optional<double>(v) : std::nullopt; };
    PrintJson(out, Json{{"atomic_number", z},
                        {"symbol", CElemSymb(z)},
                        {"name", CElemName(z)},
                        {"nominal_weight", IntAtWeight(z)},
                        {"exact_weight", ExactAtWeight(z)},
                        {"average_weight", JsonOrNull(known(ChemAtWeight(z)))},
                        {"vdw_radius", JsonOrNull(known(VDWRadius(z)))},
                        {"column", f.col},
                        {"row", f.row},
                        {"outer_electrons", NumOuterElectrons(z)},
                        {"configuration", ShortElectronConfig(z)},
                        {"full_configuration", FullElectronConfig(z)},
                        {"xray_lines",
                         {{"K", JsonOrNull(known(f.k))},
                          {"L", JsonOrNull(known(f.l))},
                          {"M", JsonOrNull(known(f.m))}}}});
    return 0;
  }
  TextTable t;
  t.AddRow({"symbol", CElemSymb(z)});
  t.AddRow({"name", CElemName(z)});
  t.AddRow({"atomic number", std::to_string(z)});
  t.AddRow({"nominal weight", std::to_string(IntAtWeight(z))});
  t.AddRow({"exact weight", FormatDouble(ExactAtWeight(z))});
  t.AddRow({"average weight", ChemAtWeight(z) > 0 ? FormatDouble(ChemAtWeight(z)) : "-"});
  t.AddRow({"vdW radius", VDWRadius(z) > 0 ? FormatDouble(VDWRadius(z)) + " A" : "-"});
  t.AddRow({"grid position", "column " + std::to_string(f.col) + ", row " + std::to_string(f.row)});
  t.AddRow({"outer electrons", std::to_string(NumOuterElectrons(z))});
  t.AddRow({"configuration", ShortElectronConfig(z)});
  t.AddRow({"full configuration", FullElectronConfig(z)});
  t.AddRow({"K line", Energy(f.k)});
  t.AddRow({"L line", Energy(f.l)});
  t.AddRow({"M line", Energy(f.m)});
  t.Print(out);
  return 0;
}

} // namespace

Command ElementCommand() {
  return {"element",
          "element SYMBOL|NUMBER [--json]",
          "All data of one element: weights, radius, grid position, configuration, X-ray lines.",
          {{"json", false, "print JSON"}},
          Run};
}

} // namespace vormi::cli

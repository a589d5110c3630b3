// vormi edx LOW HIGH: the characteristic X-ray lines in an energy window.
#include "cdata/Vormi_cdata.h"
#include "commands.h"

namespace vormi::cli {

namespace {

/// Which series (K, L or M) of element z has the energy e.
std::string Series(int z, double e) {
  double k = 0, l = 0, m = 0;
  GetEDXLines(z, k, l, m);
  if (e == k) return "K";
  if (e == l) return "L";
  if (e == m) return "M";
  return "?";
}

int Run(const Args& args, std::ostream& out) {
  args.ExpectPositional(2, 2, "energy window LOW HIGH (keV)");
  const double low = ParseDouble(args.Positional()[0], "LOW");
  const double high = ParseDouble(args.Positional()[1], "HIGH");
  if (low > high)
    throw UsageError("LOW " + FormatDouble(low) + " is above HIGH " + FormatDouble(high) +
                     " (the window is LOW HIGH: 'edx " + FormatDouble(high) + " " +
                     FormatDouble(low) + "')");
  TDoubleArray energies;
  TIntArray atnums;
  const int n = GetEDXLines(low, high, energies, atnums);
  if (args.Has("json")) {
    Json lines = Json::array();
    for (int i = 0; i < n; ++i) {
      const int z = atnums[static_cast<size_t>(i)];
      const double e = energies[static_cast<size_t>(i)];
      lines.push_back({{"energy", e},
                       {"atomic_number", z},
                       {"symbol", CElemSymb(z)},
                       {"series", Series(z, e)}});
    }
    PrintJson(out, {{"low", low}, {"high", high}, {"count", n}, {"lines", lines}});
    return 0;
  }
  TextTable t;
  t.AddRow({"keV", "Z", "element", "line"});
  for (int i = 0; i < n; ++i) {
    const int z = atnums[static_cast<size_t>(i)];
    const double e = energies[static_cast<size_t>(i)];
    t.AddRow({FormatDouble(e), std::to_string(z), CElemSymb(z) + " (" + CElemName(z) + ")",
              Series(z, e)});
  }
  t.Print(out);
  out << n << (n == 1 ? " line" : " lines") << " from " << FormatDouble(low) << " to "
      << FormatDouble(high) << " keV\n";
  return 0;
}

} // namespace

Command EdxCommand() {
  return {"edx",
          "edx LOW HIGH [--json]",
          "X-ray emission lines between LOW and HIGH keV (inclusive), sorted by energy.",
          {{"json", false, "print JSON"}},
          Run};
}

} // namespace vormi::cli

// vormi isotopes FORMULA: the isotope pattern of a formula (fine structure, or merged to a
// resolving power) as a table, as JSON, or drawn as a stick spectrum.
#include <algorithm>
#include <fmt/format.h>
#include <iostream>
#include <string>
#include <vector>

#include "cform/Vormi_isotopes.h"
#include "commands.h"
#include "file_access.h"
#include "formula_input.h"
#include "pictures.h"
#include "text_output.h"

namespace vormi::cli {

namespace {

/// Largest picture side: the limit of the image surfaces.
constexpr long kMaxSide = 32767;
constexpr int kMzDecimals = 6;
constexpr int kPercentDecimals = 2;

double HighestProbability(const std::vector<IsotopePeak>& Peaks) {
  double highest = 0.0;
  for (const IsotopePeak& peak : Peaks)
    highest = std::max(highest, peak.Probability);
  return highest;
}

std::string Describe(const IsotopePatternOptions& Options) {
  std::string text = "peaks from " + FormatDouble(Options.Threshold) + " of the highest, ";
  text += Options.ResolvingPower > 0
              ? "merged at resolving power " + FormatDouble(Options.ResolvingPower)
              : std::string("fine structure");
  return text;
}

int Run(const Args& args, std::ostream& out) {
  args.ExpectPositional(1, 1, "formula text (such as \"C6H12O6\" or \"C8H10N4O2+H\")");
  const std::string text = args.Positional()[0];
  const auto picture = args.Value("o");
  if (picture && args.Has("json")) throw UsageError("--json does not go with -o");
  if (args.Has("size") && !picture) throw UsageError("--size goes with -o OUT");
  if (picture) {
    PictureKindOf(*picture); // refuses another extension before anything is computed
    CheckOutputPath(*picture);
  }
  IsotopePatternOptions options;
  if (const auto t = args.Value("threshold")) {
    options.Threshold = ParseDouble(*t, "--threshold");
    if (!(options.Threshold >= 1e-10 && options.Threshold < 1.0))
      throw UsageError("--threshold must be from 1e-10 to below 1");
  }
  if (const auto r = args.Value("resolution")) {
    options.ResolvingPower = ParseDouble(*r, "--resolution");
    if (!(options.ResolvingPower > 0.0 && options.ResolvingPower <= 1e9))
      throw UsageError("--resolution must be above 0 and at most 1e9");
  }
  const Formula formula = ReadFormulaText(text, NotationOf(args.Has("library-notation")));
  const IsotopePatternResult pattern = IsotopePattern(formula, options);
  if (!pattern.Ok)
    throw DataError("no isotope pattern for '" + ValidUtf8(text) + "': " + pattern.Why);
  const double highest = HighestProbability(pattern.Peaks);
  const auto percentOf = [&](const IsotopePeak& peak) {
    return highest > 0 ? peak.Probability / highest * 100.0 : 0.0;
  };

  if (picture) {
    const auto [width, height] =
        ParseSize(args.Value("size").value_or("500x300"), "--size", 40, kMaxSide);
    PictureFile file(*picture, width, height);
    DrawIsotopePattern(file.Canvas(), 0, 0, width, height, pattern.Peaks, formula.HillText());
    file.Save();
    out << *picture << ": " << width << " x " << height << ", " << pattern.Peaks.size()
        << (pattern.Peaks.size() == 1 ? " peak" : " peaks") << " of " << formula.HillText() << "\n";
    return 0;
  }
  if (args.Has("json")) {
    Json peaks = Json::array();
    for (const IsotopePeak& peak : pattern.Peaks)
      peaks.push_back({{"mz", RoundToDecimals(peak.MassToCharge, kMzDecimals)},
                       {"intensity", RoundToDecimals(percentOf(peak), kPercentDecimals)},
                       {"probability", peak.Probability}});
    PrintJson(out, {{"input", ValidUtf8(text)},
                    {"formula", formula.HillText()},
                    {"charge", formula.Charge()},
                    {"threshold", options.Threshold},
                    {"resolution",
                     options.ResolvingPower > 0 ? Json(options.ResolvingPower) : Json(nullptr)},
                    {"peaks", peaks}});
    return 0;
  }
  out << formula.HillText() << ": " << pattern.Peaks.size()
      << (pattern.Peaks.size() == 1 ? " peak" : " peaks") << ", " << Describe(options) << "\n";
  TextTable table;
  table.AddRow({formula.Charge() != 0 ? "m/z" : "mass", "intensity %", "probability"});
  for (const IsotopePeak& peak : pattern.Peaks)
    table.AddRow({fmt::format("{:.{}f}", peak.MassToCharge, kMzDecimals),
                  fmt::format("{:.{}f}", percentOf(peak), kPercentDecimals),
                  fmt::format("{:.6e}", peak.Probability)});
  table.Print(out);
  return 0;
}

} // namespace

Command IsotopesCommand() {
  return {
      "isotopes",
      "isotopes FORMULA [--library-notation] [--threshold T] [--resolution R] [--json] "
      "[-o OUT.png|svg|pdf [--size WxH]]",
      "The isotope pattern of a formula (IsoSpec): its peaks, or a stick spectrum.",
      {{"library-notation", false,
        "read the library's own notation (\"C6 H12 O6\") instead of the standard one"},
       {"threshold", true, "leave out peaks below this share of the highest peak (default 0.001)",
        "T"},
       {"resolution", true,
        "merge the fine structure to this resolving power m/dm at half height (default: "
        "the fine structure)",
        "R"},
       {"json", false, "print JSON"},
       {"o", true, "draw the pattern as a stick spectrum into a PNG, SVG or PDF picture", "OUT"},
       {"size", true, "picture size in pixels (default 500x300)", "WxH"}},
      Run};
}

} // namespace vormi::cli

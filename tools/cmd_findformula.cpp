// vormi findformula --mass M --low ... --high ...: every formula between two bounds that fits a
// mass, in the library's search order; or, from a measured peak, --mz MZ --ion "[M+H]+" with a
// tolerance in u or in ppm of the m/z. The ion's m/z and tolerance become a neutral mass and
// tolerance once, before the search, which is the same search as for --mass. --rules leaves out
// the candidates that fail chemical rules, after the search; with --mz and no --high the upper
// bound comes from the golden rules' count limits for the neutral mass.
#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <iostream>
#include <optional>
#include <string_view>

#include "cdata/Vormi_cdata.h"
#include "cform/Vormi_cform.h"
#include "cform/Vormi_formula_ranking.h"
#include "cform/Vormi_formula_rules.h"
#include "cform/Vormi_ion.h"
#include "commands.h"
#include "formula_input.h"
#include "peak_list.h"

namespace vormi::cli {

namespace {

// Mass errors in ppm are read to two decimals.
constexpr int kPpmDecimals = 2;

// One bound: a formula text whose counts may be 0 ("C0 H0 N0", "C10H20N2O5", "13C2"); commas
// separate parts as blanks do. It must fit the search's record: 20 entries, counts to 255.
TFormulaRec ParseBound(const std::string& text, const std::string& option,
                       FormulaNotation notation) {
  std::string spaced = text;
  std::replace(spaced.begin(), spaced.end(), ',', ' ');
  const FormulaReading reading = ReadFormula(spaced, notation, true);
  if (!reading.Ok) throw DataError("--" + option + ": " + RefusalMessage(ValidUtf8(text), reading));
  if (reading.Value.Entries().empty())
    throw DataError("--" + option + " '" + text + "': no entries");
  TFormulaRec rec{};
  std::string why;
  if (!reading.Value.ToRecord(rec, &why))
    throw DataError("--" + option + " '" + text + "': " + why);
  return rec;
}

std::string EntryName(const TFormulaRec& rec, int32_t i) {
  return std::to_string(rec.AtWgt[i]) + CElemSymb(rec.AtNum[i]);
}

// AsString with the blanks of zero-count entries and the trailing blank removed.
std::string Compact(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == ' ' && (out.empty() || out.back() == ' ')) continue;
    out += text[i];
  }
  if (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

// `Value` dumped as JSON with every line after the first indented by `Indent` blanks, to sit
// inside a document that is written piece by piece.
std::string IndentedJson(const Json& Value, size_t Indent) {
  std::string text = Value.dump(2, ' ', false, Json::error_handler_t::replace);
  const std::string pad(Indent, ' ');
  std::string out;
  out.reserve(text.size() + 64);
  for (const char c : text) {
    out += c;
    if (c == '\n') out += pad;
  }
  return out;
}

// The JSON document of the search, written as the formulas are found: the settings, the
// formulas one by one, the count last. The text is the one a whole document would print.
class StreamedResult {
public:
  StreamedResult(std::ostream& Out, const Json& Settings) : FOut(Out) {
    std::string head = Settings.dump(2, ' ', false, Json::error_handler_t::replace);
    head.resize(head.size() - 2); // the closing "\n}"
    FOut << head << ",\n  \"formulas\": [";
  }
  void Add(const Json& Formula) {
    FOut << (FCount == 0 ? "\n    " : ",\n    ") << IndentedJson(Formula, 4);
    ++FCount;
  }
  void Finish() {
    FOut << (FCount == 0 ? "]" : "\n  ]") << ",\n  \"count\": " << FCount << "\n}\n";
  }

private:
  std::ostream& FOut;
  long FCount = 0;
};

// What the search is asked: a neutral mass and its tolerance, and with --mz the measured ion.
struct Target {
  double Mass = 0;
  double Tolerance = 0.05;
  std::optional<double> Ppm;
  std::optional<IonType> Ion; // with --mz
  double Mz = 0;
};

IonType ParseIon(const std::string& Text) {
  const IonTypeReading reading = ReadIonType(Text);
  if (!reading.Ok)
    throw DataError("--ion: " + RefusalMessage(ValidUtf8(Text), reading.StopPosition, reading.Why));
  return reading.Value;
}

// --mass or --mz with --ion, and --tol or --ppm: which of them go together.
void CheckTargetOptions(const Args& args, bool nominal) {
  const auto massText = args.Value("mass");
  const auto mzText = args.Value("mz");
  const auto ionText = args.Value("ion");
  if (massText && mzText)
    throw UsageError("--mass and --mz exclude each other (--mass is a neutral mass, --mz the "
                     "m/z of an ion)");
  if (ionText && !mzText) throw UsageError("--ion needs --mz, the measured m/z of that ion");
  if (mzText && !ionText)
    throw UsageError("--mz needs --ion, the ion measured (for example --ion \"[M+H]+\" or "
                     "\"[M-H]-\")");
  if (!massText && !mzText) throw UsageError("missing --mass");
  if (args.Has("tol") && args.Has("ppm")) throw UsageError("--tol and --ppm exclude each other");
  if (args.Has("ppm") && nominal)
    throw UsageError("--ppm is a tolerance of the exact test; --nominal has none");
}

// The target of options that go together: a tolerance in u or in ppm of the measured value
// (the m/z for an ion), converted into a tolerance on the neutral mass.
Target ParseTarget(const Args& args) {
  const auto massText = args.Value("mass");
  const auto mzText = args.Value("mz");
  const auto tolText = args.Value("tol");
  const auto ppmText = args.Value("ppm");
  Target t;
  const double measured =
      massText ? ParseDouble(*massText, "--mass") : ParseDouble(*mzText, "--mz");
  if (tolText) t.Tolerance = ParseDouble(*tolText, "--tol");
  if (t.Tolerance <= 0) throw UsageError("--tol must be above 0");
  if (ppmText) {
    t.Ppm = ParseDouble(*ppmText, "--ppm");
    if (*t.Ppm <= 0) throw UsageError("--ppm must be above 0");
    t.Tolerance = PpmTolerance(std::abs(measured), *t.Ppm);
  }
  if (!mzText) {
    t.Mass = measured;
    return t;
  }
  if (measured <= 0) throw UsageError("--mz must be above 0");
  const std::string ionText = *args.Value("ion");
  t.Ion = ParseIon(ionText);
  t.Mz = measured;
  t.Mass = t.Ion->NeutralMassOf(measured);
  if (t.Mass <= 0)
    throw UsageError(fmt::format("--mz {} as {} leaves no molecule: its neutral mass would be "
                                 "{:.6f}",
                                 *mzText, ValidUtf8(ionText), t.Mass));
  t.Tolerance = t.Ion->NeutralTolerance(t.Tolerance);
  return t;
}

/// --peaks and --top: the candidates of an ion, ranked by isotope pattern and mass error.
struct Ranking {
  bool On = false;
  std::vector<IsotopePeak> Peaks;
  std::optional<long> Top;
};

Ranking ParseRanking(const Args& args, bool nominal) {
  Ranking r;
  r.On = args.Has("peaks") || args.Has("top");
  if (!r.On) return r;
  if (!args.Has("mz"))
    throw UsageError("--peaks and --top rank the formulas of a measured ion: give --mz and --ion");
  if (nominal) throw UsageError("--peaks and --top rank by exact mass, not with --nominal");
  if (args.Has("top")) r.Top = IntOption(args, "top", 1, 1000000000, 1);
  if (const auto path = args.Value("peaks")) r.Peaks = ReadPeakList(*path);
  return r;
}

/// Every candidate of the search set up in `form` that passes `rules`, ranked
/// (`RankFormulas`), the first `Top` of them printed with their rank and pattern score.
template <typename TextOf>
int PrintRanked(TMolForm& form, const Target& target, const Ranking& ranking, bool plausible,
                const std::optional<FormulaRules>& rules, const TextOf& textOf,
                std::optional<StreamedResult>& document, std::ostream& out) {
  std::vector<Formula> candidates;
  while (form.FindFormulaExactMass(plausible))
    if (!rules || CheckFormulaRules(form.Value(), *rules).Passed())
      candidates.push_back(form.Value());
  FormulaRankingOptions options;
  // The width of the mass agreement: the search's tolerance on the m/z, in ppm.
  const double mzTolerance =
      target.Tolerance * target.Ion->Multiplier() / std::abs(target.Ion->Charge());
  options.Ppm = target.Ppm.value_or(PpmError(target.Mz + mzTolerance, target.Mz));
  options.Peaks = ranking.Peaks;
  const std::vector<RankedFormula> ranked =
      RankFormulas(candidates, *target.Ion, target.Mz, options);
  const size_t shown = std::min<size_t>(ranked.size(), ranking.Top.value_or(ranked.size()));
  for (size_t i = 0; i < shown; ++i) {
    const RankedFormula& r = ranked[i];
    const std::string text = textOf(r.Molecule);
    const double weight = RoundToDecimals(r.Molecule.ExactMass(), kWeightDecimals);
    const double deviation = RoundToDecimals(weight - target.Mass, kWeightDecimals);
    if (document) {
      Json item{
          {"rank", i + 1},
          {"formula", text},
          {"exact_weight", weight},
          {"deviation", deviation},
          {"mz", RoundToDecimals(r.Mz, kWeightDecimals)},
          {"error_ppm", RoundToDecimals(r.ErrorPpm, kPpmDecimals)},
          {"score", r.PatternScore ? Json(RoundToDecimals(*r.PatternScore, 4)) : Json(nullptr)}};
      if (rules) item["rdbe"] = Rdbe(r.Molecule);
      document->Add(item);
    } else {
      out << fmt::format("{}\t{}\t{:.6f}\t{:+.6f}\t{:.6f}\t{:+.2f}\t{}\n", i + 1, text, weight,
                         deviation, r.Mz, r.ErrorPpm,
                         r.PatternScore ? fmt::format("{:.4f}", *r.PatternScore) : "-");
    }
  }
  if (document) {
    document->Finish();
  } else {
    out << shown;
    if (shown < ranked.size()) out << " of " << ranked.size();
    out << (ranked.size() == 1 ? " formula" : " formulas") << ", ranked by "
        << (ranking.Peaks.empty() ? "mass error" : "isotope pattern and mass error") << "\n";
  }
  return 0;
}

// --rules LIST: the rules a candidate must pass; none without the option.
std::optional<FormulaRules> ParseRules(const Args& args) {
  const auto text = args.Value("rules");
  if (!text) return std::nullopt;
  std::string why;
  std::optional<FormulaRules> rules = ReadFormulaRules(*text, &why);
  if (!rules) throw UsageError("--rules '" + ValidUtf8(*text) + "': " + why);
  return rules;
}

// Without --high, for --mz: the golden rules' count limits for the neutral mass, named in a
// note on stderr. `text` receives the bound as printed.
TFormulaRec DefaultHighBound(const Target& target, std::string& text) {
  const std::optional<Formula> high = GoldenRuleBounds(target.Mass);
  if (!high)
    throw UsageError(fmt::format("the neutral mass {:.4f} is beyond the golden rules' count "
                                 "limits (below {:g} u): give --high",
                                 target.Mass, GoldenRuleLimits.back().BelowMass));
  TFormulaRec rec{};
  high->ToRecord(rec); // 11 entries, counts below 256
  text = Compact(high->LibraryText(false));
  std::cerr << fmt::format("vormi findformula: note: no --high: the golden rules' count limits "
                           "for the neutral mass {:.4f}: {}\n",
                           target.Mass, text);
  return rec;
}

int Run(const Args& args, std::ostream& out) {
  args.ExpectPositional(0, 0, "");
  const bool nominal = args.Has("nominal");
  CheckTargetOptions(args, nominal);
  const Ranking ranking = ParseRanking(args, nominal);
  const auto highText = args.Value("high");
  if (!highText && !args.Has("mz"))
    throw UsageError("missing --high (for example --high \"C10 H20 N2 O5\")");
  if (!highText && args.Has("low"))
    throw UsageError("--low needs --high (without --high the bounds start at 0)");
  const Target target = ParseTarget(args);
  const std::optional<FormulaRules> rules = ParseRules(args);
  const double mass = target.Mass;
  const double tol = target.Tolerance;
  const bool plausible = args.Has("plausible");
  const FormulaNotation notation = NotationOf(args.Has("library-notation"));
  const bool hill = args.Has("hill");
  std::string defaultHigh;
  const TFormulaRec high =
      highText ? ParseBound(*highText, "high", notation) : DefaultHighBound(target, defaultHigh);
  TFormulaRec low{};
  low.FLeng = high.FLeng;
  low.AtNum = high.AtNum;
  low.AtWgt = high.AtWgt;
  if (const auto lowText = args.Value("low")) {
    low = ParseBound(*lowText, "low", notation);
    if (low.FLeng != high.FLeng)
      throw UsageError("--low and --high must list the same elements in the same order");
    for (int32_t i = 1; i <= high.FLeng; ++i) {
      if (low.AtNum[i] != high.AtNum[i] || low.AtWgt[i] != high.AtWgt[i])
        throw UsageError("entry " + std::to_string(i) + " is " + EntryName(low, i) +
                         " in --low but " + EntryName(high, i) + " in --high");
      if (low.AtCnt[i] > high.AtCnt[i])
        throw UsageError("entry " + std::to_string(i) + " (" + EntryName(high, i) + "): --low " +
                         std::to_string(low.AtCnt[i]) + " is above --high " +
                         std::to_string(high.AtCnt[i]));
    }
  }
  // Mass numbers are printed only when a bound names an unusual isotope.
  int32_t format = 0;
  for (int32_t i = 1; i <= high.FLeng; ++i)
    if (high.AtWgt[i] != IntAtWeight(high.AtNum[i])) format = 1;

  TMolForm form(nullptr);
  form.InitFindFormula(mass, tol, low, high);
  const bool json = args.Has("json");
  std::optional<StreamedResult> document;
  if (json) {
    Json settings{{"mass", mass},
                  {"tolerance", tol},
                  {"test", nominal ? "nominal" : "exact"},
                  {"plausible", plausible}};
    if (target.Ion) {
      settings["mz"] = target.Mz;
      settings["ion"] = ValidUtf8(*args.Value("ion"));
    }
    if (target.Ppm) settings["ppm"] = *target.Ppm;
    if (!highText) settings["high"] = defaultHigh;
    if (rules) settings["rules"] = FormulaRulesText(*rules);
    if (ranking.On) {
      settings["peaks"] = ranking.Peaks.size();
      settings["top"] = ranking.Top ? Json(*ranking.Top) : Json(nullptr);
    }
    document.emplace(out, settings);
  }
  const auto textOf = [&](const Formula& f) {
    return hill ? f.HillText() : Compact(f.LibraryText(format == 1));
  };
  if (ranking.On)
    return PrintRanked(form, target, ranking, plausible, rules, textOf, document, out);
  long count = 0;
  while (nominal ? form.FindFormulaNominalMass(plausible) : form.FindFormulaExactMass(plausible)) {
    if (rules && !CheckFormulaRules(form.Value(), *rules).Passed()) continue;
    // With --rules each candidate of the JSON document gives its RDBE.
    auto withRdbe = [&](Json item) {
      if (rules) item["rdbe"] = Rdbe(form.Value());
      return item;
    };
    const std::string text = hill ? form.Value().HillText() : Compact(form.AsString(format));
    const double exact = form.ExactMolWgt();
    const double weight = RoundToDecimals(exact, kWeightDecimals);
    const double deviation = RoundToDecimals(weight - mass, kWeightDecimals);
    if (target.Ion) {
      // The candidate's own ion, from its unrounded mass, against the measured m/z.
      const double mz = target.Ion->MzOf(exact);
      const double error = PpmError(mz, target.Mz);
      if (document)
        document->Add(withRdbe({{"formula", text},
                                {"exact_weight", weight},
                                {"deviation", deviation},
                                {"mz", RoundToDecimals(mz, kWeightDecimals)},
                                {"error_ppm", RoundToDecimals(error, kPpmDecimals)}}));
      else
        out << fmt::format("{}\t{:.6f}\t{:+.6f}\t{:.6f}\t{:+.2f}\n", text, weight, deviation, mz,
                           error);
    } else if (document) {
      document->Add(
          withRdbe({{"formula", text}, {"exact_weight", weight}, {"deviation", deviation}}));
    } else {
      out << fmt::format("{}\t{:.6f}\t{:+.6f}\n", text, weight, deviation);
    }
    ++count;
  }
  if (document)
    document->Finish();
  else
    out << count << (count == 1 ? " formula" : " formulas") << "\n";
  return 0;
}

} // namespace

Command FindFormulaCommand() {
  return {
      "findformula",
      "findformula --mass M | --mz MZ --ion ION [--tol T | --ppm P] [--nominal] [--plausible] "
      "[--rules LIST] [--low \"C0H0N0O0\"] [--high \"C10H20N2O5\"] [--peaks FILE] [--top N] "
      "[--hill] [--library-notation] [--json]",
      "Every formula between two bounds whose mass fits M, with exact weight and deviation; "
      "with --mz, whose ion fits the measured m/z, with its m/z and error in ppm as well. "
      "--rules leaves out the formulas that fail chemical rules (Kind and Fiehn's Seven Golden "
      "Rules); with --mz, --high defaults to the golden rules' count limits of C H N O P S F Cl "
      "Br I Si for the neutral mass (below 3000 u).",
      {{"mass", true, "the measured neutral mass", "M"},
       {"mz", true, "instead of --mass: the measured m/z of the ion --ion", "MZ"},
       {"ion", true,
        "the ion of --mz (required with it): \"[M+H]+\", \"[M+Na]+\", \"[M+NH4]+\", \"[M-H]-\", "
        "\"[M+Cl]-\", \"[M]+\", \"[M+2H]2+\", \"[2M+H]+\", \"[M+H-H2O]+\"",
        "ION"},
       {"tol", true, "tolerance of the exact test in u, on the m/z with --mz (default 0.05)", "T"},
       {"ppm", true, "instead of --tol: tolerance in ppm of M, or of the m/z with --mz", "P"},
       {"nominal", false, "match the nominal mass (M rounded) instead of the exact mass"},
       {"plausible", false, "only formulas with H + F + Cl + Br + I <= 2 C + N + 2"},
       {"rules", true,
        "only formulas that pass these rules: \"golden\" (rdbe, nitrogen, senior, ratios, hnops, "
        "counts) or a comma list of those names and \"plausible\"",
        "LIST"},
       {"low", true, "lower counts, same entries as --high (default all 0)", "BOUND"},
       {"high", true,
        "elements, mass numbers and upper counts, e.g. \"C10H20[13C]1\" (required with --mass; "
        "with --mz, default the golden rules' count limits)",
        "BOUND"},
       {"peaks", true,
        "with --mz: the measured peaks of the ion's isotope pattern, a file of two columns, m/z "
        "and intensity; the formulas are ranked by how well their patterns explain them "
        "(score 0 to 1) and by mass error",
        "FILE"},
       {"top", true,
        "with --mz: rank the formulas (by mass error without --peaks) and print the "
        "N best",
        "N"},
       {"hill", false, "print the formulas in Hill order (\"CH4N2O\")"},
       {"library-notation", false, "read the bounds in the library's own notation (\"C10 H20\")"},
       {"json", false, "print JSON"}},
      Run};
}

} // namespace vormi::cli

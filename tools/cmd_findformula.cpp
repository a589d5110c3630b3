// vormi findformula --mass M --low ... --high ...: every formula between two bounds that fits a
// mass, in the library's search order.
#include <algorithm>
#include <fmt/format.h>
#include <optional>
#include <string_view>

#include "cdata/Vormi_cdata.h"
#include "cform/Vormi_cform.h"
#include "commands.h"
#include "formula_input.h"

namespace vormi::cli {

namespace {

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

int Run(const Args& args, std::ostream& out) {
  args.ExpectPositional(0, 0, "");
  const auto massText = args.Value("mass");
  const auto highText = args.Value("high");
  if (!massText) throw UsageError("missing --mass");
  if (!highText) throw UsageError("missing --high (for example --high \"C10 H20 N2 O5\")");
  const double mass = ParseDouble(*massText, "--mass");
  const double tol = args.Value("tol") ? ParseDouble(*args.Value("tol"), "--tol") : 0.05;
  if (tol <= 0) throw UsageError("--tol must be above 0");
  const bool nominal = args.Has("nominal");
  const bool plausible = args.Has("plausible");
  const FormulaNotation notation = NotationOf(args.Has("library-notation"));
  const bool hill = args.Has("hill");
  const TFormulaRec high = ParseBound(*highText, "high", notation);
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
  if (json)
    document.emplace(out, Json{{"mass", mass},
                               {"tolerance", tol},
                               {"test", nominal ? "nominal" : "exact"},
                               {"plausible", plausible}});
  long count = 0;
  while (nominal ? form.FindFormulaNominalMass(plausible) : form.FindFormulaExactMass(plausible)) {
    const std::string text = hill ? form.Value().HillText() : Compact(form.AsString(format));
    const double weight = RoundToDecimals(form.ExactMolWgt(), kWeightDecimals);
    const double deviation = RoundToDecimals(weight - mass, kWeightDecimals);
    if (document)
      document->Add({{"formula", text}, {"exact_weight", weight}, {"deviation", deviation}});
    else
      out << fmt::format("{}\t{:.6f}\t{:+.6f}\n", text, weight, deviation);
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
      "findformula --mass M [--tol T] [--nominal] [--plausible] [--low \"C0H0N0O0\"] "
      "--high \"C10H20N2O5\" [--hill] [--library-notation] [--json]",
      "Every formula between two bounds whose mass fits M, with exact weight and deviation.",
      {{"mass", true, "the measured mass", "M"},
       {"tol", true, "tolerance of the exact test (default 0.05)", "T"},
       {"nominal", false, "match the nominal mass (M rounded) instead of the exact mass"},
       {"plausible", false, "only formulas with H + F + Cl + Br + I <= 2 C + N + 2"},
       {"low", true, "lower counts, same entries as --high (default all 0)", "BOUND"},
       {"high", true, "elements, mass numbers and upper counts, e.g. \"C10H20[13C]1\"", "BOUND"},
       {"hill", false, "print the formulas in Hill order (\"CH4N2O\")"},
       {"library-notation", false, "read the bounds in the library's own notation (\"C10 H20\")"},
       {"json", false, "print JSON"}},
      Run};
}

} // namespace vormi::cli

// vormi findformula --mass M --low ... --high ...: every formula between two bounds that fits a
// mass, in the library's search order.
#include <algorithm>
#include <cctype>
#include <fmt/format.h>
#include <string_view>

#include "cdata/Vormi_cdata.h"
#include "cform/Vormi_cform.h"
#include "commands.h"
#include "formula_input.h"

namespace vormi::cli {

namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}
bool IsLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// One bound: words such as "C0", "H20", "13C2", "D4", separated by blanks or commas. Unlike
// formula text, a count of 0 is kept (a lower bound of nothing); a word without a count means 1.
TFormulaRec ParseBound(const std::string& text, const std::string& option) {
  TFormulaRec rec{};
  size_t pos = 0;
  const auto fail = [&](const std::string& why) -> DataError {
    return DataError("--" + option + " '" + text + "': " + why);
  };
  while (pos < text.size()) {
    if (text[pos] == ' ' || text[pos] == ',') {
      ++pos;
      continue;
    }
    const size_t start = pos;
    long mass = 0, count = 1;
    bool massGiven = false;
    while (pos < text.size() && IsDigit(text[pos])) {
      mass = std::min(mass * 10 + (text[pos++] - '0'), 1000L);
      massGiven = true;
    }
    std::string symbol;
    while (pos < text.size() && IsLetter(text[pos]))
      symbol += text[pos++];
    if (pos < text.size() && IsDigit(text[pos])) {
      count = 0;
      while (pos < text.size() && IsDigit(text[pos]))
        count = std::min(count * 10 + (text[pos++] - '0'), 1000L);
    }
    const std::string word = text.substr(start, pos - start);
    if (pos < text.size() && text[pos] != ' ' && text[pos] != ',')
      throw fail("cannot read '" + word + text[pos] + "' (words like C0, H20, 13C2)");
    if (symbol.empty()) throw fail("'" + word + "' has no element symbol");
    const bool deuterium = symbol == "D" || symbol == "d";
    const int32_t z = deuterium ? 1 : ElementIgnoringCase(symbol);
    if (z == 0) throw fail("unknown element '" + symbol + "'");
    if (count > 255 || mass > 255)
      throw fail("'" + word + "': counts and mass numbers are 0 to 255");
    if (massGiven && mass == 0) throw fail("'" + word + "': mass number 0");
    if (rec.FLeng == MaxFormulaEntries) throw fail("more than 20 entries");
    ++rec.FLeng;
    rec.AtNum[rec.FLeng] = static_cast<uint8_t>(z);
    rec.AtWgt[rec.FLeng] =
        static_cast<uint8_t>(massGiven ? mass : (deuterium ? 2 : IntAtWeight(z)));
    rec.AtCnt[rec.FLeng] = static_cast<uint8_t>(count);
  }
  if (rec.FLeng == 0) throw fail("no entries");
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
  const TFormulaRec high = ParseBound(*highText, "high");
  TFormulaRec low{};
  low.FLeng = high.FLeng;
  low.AtNum = high.AtNum;
  low.AtWgt = high.AtWgt;
  if (const auto lowText = args.Value("low")) {
    low = ParseBound(*lowText, "low");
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
  Json formulas = Json::array();
  long count = 0;
  while (nominal ? form.FindFormulaNominalMass(plausible) : form.FindFormulaExactMass(plausible)) {
    const std::string text = Compact(form.AsString(format));
    const double weight = RoundToDecimals(form.ExactMolWgt(), kWeightDecimals);
    const double deviation = RoundToDecimals(weight - mass, kWeightDecimals);
    if (json)
      formulas.push_back({{"formula", text}, {"exact_weight", weight}, {"deviation", deviation}});
    else
      out << fmt::format("{}\t{:.6f}\t{:+.6f}\n", text, weight, deviation);
    ++count;
  }
  if (json)
    PrintJson(out, {{"mass", mass},
                    {"tolerance", tol},
                    {"test", nominal ? "nominal" : "exact"},
                    {"plausible", plausible},
                    {"formulas", formulas},
                    {"count", count}});
  else
    out << count << (count == 1 ? " formula" : " formulas") << "\n";
  return 0;
}

} // namespace

Command FindFormulaCommand() {
  return {
      "findformula",
      "findformula --mass M [--tol T] [--nominal] [--plausible] [--low \"C0 H0 N0 O0\"] "
      "--high \"C10 H20 N2 O5\" [--json]",
      "Every formula between two bounds whose mass fits M, with exact weight and deviation.",
      {{"mass", true, "the measured mass", "M"},
       {"tol", true, "tolerance of the exact test (default 0.05)", "T"},
       {"nominal", false, "match the nominal mass (M rounded) instead of the exact mass"},
       {"plausible", false, "only formulas with H + F + Cl + Br + I <= 2 C + N + 2"},
       {"low", true, "lower counts, same entries as --high (default all 0)", "BOUND"},
       {"high", true, "elements, mass numbers and upper counts, e.g. \"C10 H20 13C1\"", "BOUND"},
       {"json", false, "print JSON"}},
      Run};
}

} // namespace vormi::cli

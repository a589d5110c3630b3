// The chemical rules of a formula. Each rule is a small function over the element counts
// (isotope entries summed into their element), tried in the order of `FormulaRule`; the first
// that fails gives the verdict. Ratios are compared by cross-multiplication (X >= low * C,
// X <= high * C, with a relative margin of 1e-9 so that a ratio on a bound, such as H/C 6,
// is not lost to rounding), which also settles formulas without carbon.
#include "cform/Vormi_formula_rules.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

#include "cdata/Vormi_cdata.h"
#include "cform/formula_search_plan.h"

namespace vormi {

namespace {

struct ValenceEntry {
  int32_t AtNum;
  int32_t Valence;
};

// The lowest common valence of the elements that organic formulas hold.
constexpr ValenceEntry kLowestValences[] = {
    {1, 1}, {9, 1},  {17, 1}, {35, 1}, {53, 1}, // H and the halogens
    {8, 2}, {16, 2}, {34, 2},                   // O S Se
    {7, 3}, {15, 3}, {5, 3},                    // N P B
    {6, 4}, {14, 4}, {32, 4},                   // C Si Ge
};
constexpr int32_t kOtherValence = 2;

// The elements of the nitrogen rule: those whose nominal mass and lowest valence have the same
// parity (N, of even mass and odd valence, is the one the rule counts).
constexpr int32_t kNitrogenRuleElements[] = {6, 1, 7, 8, 16, 15, 9, 17, 35, 53, 14};

// Counts by atomic number.
using ElementCounts = std::array<int64_t, MaxAtNum + 1>;

// Counts saturate here, so that every sum of the rules (at most 103 elements, weights up to
// 260) stays within 64 bits whatever a caller put into a formula; no molecule comes near.
constexpr int64_t kCountCeiling = 1'000'000'000'000'000;

ElementCounts CountElements(const Formula& Value) {
  ElementCounts counts{};
  for (const FormulaEntry& e : Value.Entries())
    if (e.AtNum >= 1 && e.AtNum <= MaxAtNum && e.Count > 0)
      counts[e.AtNum] = std::min(kCountCeiling, counts[e.AtNum] + std::min(kCountCeiling, e.Count));
  return counts;
}

// Twice the ring-and-double-bond equivalents: 2 + sum of count * (valence - 2), an integer.
int64_t TwiceRdbe(const ElementCounts& counts) {
  int64_t sum = 2;
  for (int32_t z = 1; z <= MaxAtNum; ++z)
    sum += counts[z] * (LowestValence(z) - 2);
  return sum;
}

std::string Half(int64_t twice) {
  return twice % 2 == 0 ? std::to_string(twice / 2) : fmt::format("{:.1f}", twice / 2.0);
}

bool IsOdd(int64_t n) {
  return n % 2 != 0;
}

std::optional<std::string> RdbeFault(const ElementCounts& counts, int32_t charge) {
  const int64_t twice = TwiceRdbe(counts);
  if (charge == 0) {
    if (IsOdd(twice)) return "RDBE " + Half(twice) + " of a neutral molecule is not whole";
    if (twice < 0) return "RDBE " + Half(twice) + " is below 0";
    return std::nullopt;
  }
  if (IsOdd(twice) != IsOdd(charge))
    return fmt::format("RDBE {} of an ion of charge {:+d} is not an even-electron ion's ({})",
                       Half(twice), charge, IsOdd(charge) ? "ending in .5" : "whole");
  if (twice < -1) return "RDBE " + Half(twice) + " of an ion is below -0.5";
  return std::nullopt;
}

std::optional<std::string> NitrogenFault(const ElementCounts& counts, int32_t charge) {
  int64_t nominal = 0;
  int64_t atoms = 0;
  for (const int32_t z : kNitrogenRuleElements) {
    nominal += counts[z] * IntAtWeight(z);
    atoms += counts[z];
  }
  int64_t all = 0;
  for (const int64_t c : counts)
    all += c;
  if (all != atoms) return std::nullopt; // other elements: the rule does not apply
  const int64_t nitrogen = counts[7];
  if (IsOdd(nominal + nitrogen + charge) == false) return std::nullopt;
  return fmt::format("nominal mass {} is {} with {} N{}", nominal, IsOdd(nominal) ? "odd" : "even",
                     nitrogen, charge == 0 ? "" : fmt::format(" at charge {:+d}", charge));
}

std::optional<std::string> SeniorFault(const ElementCounts& counts, int32_t charge) {
  int64_t valences = charge;
  int64_t atoms = 0;
  int32_t highest = 0;
  for (int32_t z = 1; z <= MaxAtNum; ++z) {
    if (counts[z] == 0) continue;
    valences += counts[z] * LowestValence(z);
    atoms += counts[z];
    highest = std::max(highest, LowestValence(z));
  }
  if (IsOdd(valences)) return fmt::format("the sum of valences {} is odd", valences);
  if (valences < 2 * highest)
    return fmt::format("the sum of valences {} is below twice the highest valence {}", valences,
                       highest);
  if (valences < 2 * (atoms - 1))
    return fmt::format("the sum of valences {} is below 2 (atoms - 1) = {}", valences,
                       2 * (atoms - 1));
  return std::nullopt;
}

std::optional<std::string> RatioFault(const ElementCounts& counts,
                                      const ElementRatioRanges& ranges) {
  const double carbon = static_cast<double>(counts[6]);
  constexpr double kMargin = 1e-9;
  for (const ElementRatioRange& r : ranges) {
    if (r.AtNum < 1 || r.AtNum > MaxAtNum) continue;
    const double n = static_cast<double>(counts[r.AtNum]);
    const bool low = n < r.Low * carbon * (1 - kMargin);
    const bool high = n > r.High * carbon * (1 + kMargin);
    if (!low && !high) continue;
    const std::string symbol = CElemSymb(r.AtNum);
    if (counts[6] == 0) return fmt::format("{} {} without carbon", symbol, counts[r.AtNum]);
    return fmt::format("{}/C {:.3g} is outside {:g} to {:g}", symbol, n / carbon, r.Low, r.High);
  }
  return std::nullopt;
}

std::optional<std::string> HnopsFault(const ElementCounts& counts) {
  for (const HnopsCondition& c : HnopsLimits) {
    bool applies = true;
    for (const int32_t z : c.When)
      if (z != 0 && counts[z] <= c.Above) applies = false;
    if (!applies) continue;
    for (const HnopsCondition::Limit& l : c.Limits)
      if (l.AtNum != 0 && counts[l.AtNum] >= l.Below) {
        std::string names;
        for (const int32_t z : c.When)
          if (z != 0) names += CElemSymb(z);
        return fmt::format("{} {} reaches {} where {} all exceed {}", CElemSymb(l.AtNum),
                           counts[l.AtNum], l.Below, names, c.Above);
      }
  }
  return std::nullopt;
}

const ElementCountLimits* CountLimitsFor(double mass) {
  if (!std::isfinite(mass)) return nullptr;
  for (const ElementCountLimits& row : GoldenRuleLimits)
    if (mass < row.BelowMass) return &row;
  return nullptr;
}

std::optional<std::string> CountFault(const ElementCounts& counts, double mass) {
  const ElementCountLimits* row = CountLimitsFor(mass);
  if (row == nullptr)
    return fmt::format("mass {:.4f} is beyond the count limits' {:g} u", mass,
                       GoldenRuleLimits.back().BelowMass);
  for (size_t i = 0; i < GoldenRuleElements.size(); ++i) {
    const int32_t z = GoldenRuleElements[i];
    if (counts[z] > row->Highest[i])
      return fmt::format("{} {} is above {} for a mass below {:g} u", CElemSymb(z), counts[z],
                         row->Highest[i], row->BelowMass);
  }
  return std::nullopt;
}

std::optional<std::string> PlausibleFault(const ElementCounts& counts) {
  int64_t sum = 0;
  for (const formula_search::PlausibilityTerm& t : formula_search::kPlausibilityTerms)
    sum += t.Coefficient * counts[t.AtNum];
  if (sum <= formula_search::kPlausibilityLimit) return std::nullopt;
  return "H + F + Cl + Br + I is above 2 C + N + 2";
}

struct RuleName {
  FormulaRule Rule;
  std::string_view Name;
  bool FormulaRules::*Switch;
  bool Golden; // one of the golden rules
};

constexpr RuleName kRuleNames[] = {
    {FormulaRule::Rdbe, "rdbe", &FormulaRules::Rdbe, true},
    {FormulaRule::Nitrogen, "nitrogen", &FormulaRules::Nitrogen, true},
    {FormulaRule::Senior, "senior", &FormulaRules::Senior, true},
    {FormulaRule::Ratios, "ratios", &FormulaRules::Ratios, true},
    {FormulaRule::Hnops, "hnops", &FormulaRules::Hnops, true},
    {FormulaRule::Counts, "counts", &FormulaRules::Counts, true},
    {FormulaRule::Plausible, "plausible", &FormulaRules::Plausible, false},
};

constexpr std::string_view kGoldenName = "golden";

} // namespace

int32_t LowestValence(int32_t AtNum) {
  for (const ValenceEntry& e : kLowestValences)
    if (e.AtNum == AtNum) return e.Valence;
  return kOtherValence;
}

double Rdbe(const Formula& Value) {
  if (Value.Empty()) return 0;
  return static_cast<double>(TwiceRdbe(CountElements(Value))) / 2;
}

std::string_view FormulaRuleName(FormulaRule Rule) {
  for (const RuleName& r : kRuleNames)
    if (r.Rule == Rule) return r.Name;
  return {};
}

FormulaRules FormulaRules::Golden() {
  FormulaRules rules;
  for (const RuleName& r : kRuleNames)
    rules.*r.Switch = r.Golden;
  return rules;
}

bool FormulaRules::None() const {
  for (const RuleName& r : kRuleNames)
    if (this->*r.Switch) return false;
  return true;
}

FormulaRuleVerdict CheckFormulaRules(const Formula& Value, const FormulaRules& Rules) {
  return CheckFormulaRules(Value, Value.Charge(), Rules);
}

FormulaRuleVerdict CheckFormulaRules(const Formula& Value, int32_t Charge,
                                     const FormulaRules& Rules) {
  FormulaRuleVerdict verdict;
  if (Rules.None()) return verdict;
  if (Value.Empty()) {
    for (const RuleName& r : kRuleNames)
      if (Rules.*r.Switch) {
        verdict.Failed = r.Rule;
        verdict.Why = "the formula is empty";
        return verdict;
      }
  }
  const ElementCounts counts = CountElements(Value);
  for (const RuleName& r : kRuleNames) {
    if (!(Rules.*r.Switch)) continue;
    std::optional<std::string> fault;
    switch (r.Rule) {
    case FormulaRule::Rdbe:
      fault = RdbeFault(counts, Charge);
      break;
    case FormulaRule::Nitrogen:
      fault = NitrogenFault(counts, Charge);
      break;
    case FormulaRule::Senior:
      fault = SeniorFault(counts, Charge);
      break;
    case FormulaRule::Ratios:
      fault = RatioFault(counts, Rules.RatioRanges);
      break;
    case FormulaRule::Hnops:
      fault = HnopsFault(counts);
      break;
    case FormulaRule::Counts:
      fault = CountFault(counts, Value.ExactMass());
      break;
    case FormulaRule::Plausible:
      fault = PlausibleFault(counts);
      break;
    }
    if (fault) {
      verdict.Failed = r.Rule;
      verdict.Why = std::move(*fault);
      return verdict;
    }
  }
  return verdict;
}

std::optional<FormulaRules> ReadFormulaRules(std::string_view Text, std::string* Why) {
  auto refuse = [&](std::string reason) -> std::optional<FormulaRules> {
    if (Why) *Why = std::move(reason);
    return std::nullopt;
  };
  if (Text.empty()) return refuse("no rule named");
  FormulaRules rules;
  size_t start = 0;
  while (start <= Text.size()) {
    const size_t comma = std::min(Text.find(',', start), Text.size());
    const std::string_view name = Text.substr(start, comma - start);
    if (name.empty()) return refuse("an empty rule name");
    const bool golden = name == kGoldenName;
    bool known = golden;
    for (const RuleName& r : kRuleNames)
      if (r.Name == name || (golden && r.Golden)) {
        rules.*r.Switch = true;
        known = true;
      }
    if (!known) {
      std::string names(kGoldenName);
      for (const RuleName& r : kRuleNames)
        names += ", " + std::string(r.Name);
      return refuse("unknown rule '" + std::string(name) + "' (known: " + names + ")");
    }
    start = comma + 1;
  }
  return rules;
}

std::string FormulaRulesText(const FormulaRules& Rules) {
  bool golden = true;
  for (const RuleName& r : kRuleNames)
    if (r.Golden && !(Rules.*r.Switch)) golden = false;
  std::string names(golden ? kGoldenName : std::string_view());
  for (const RuleName& r : kRuleNames) {
    if (!(Rules.*r.Switch) || (golden && r.Golden)) continue;
    if (!names.empty()) names += ',';
    names += r.Name;
  }
  return names;
}

std::optional<Formula> GoldenRuleBounds(double Mass) {
  if (!(Mass > 0)) return std::nullopt;
  const ElementCountLimits* row = CountLimitsFor(Mass);
  if (row == nullptr) return std::nullopt;
  Formula high;
  for (size_t i = 0; i < GoldenRuleElements.size(); ++i)
    high.Add(GoldenRuleElements[i], 0, row->Highest[i]);
  return high;
}

} // namespace vormi

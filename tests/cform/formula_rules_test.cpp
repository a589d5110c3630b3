// The chemical rules of a formula: ring-and-double-bond equivalents, the verdicts of each rule
// on formulas made to fail it, the rule lists of the command line and the default search
// bounds of the golden rules' count limits.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "cform/Vormi_formula.h"
#include "cform/Vormi_formula_rules.h"

namespace vormi {
namespace {

Formula Read(const char* Text) {
  const FormulaReading r = ReadFormula(Text);
  EXPECT_TRUE(r.Ok) << Text << ": " << r.Why;
  return r.Value;
}

FormulaRules Only(bool FormulaRules::*Switch) {
  FormulaRules rules;
  rules.*Switch = true;
  return rules;
}

struct VerdictCase {
  const char* Name;
  const char* Formula; // the charge is the formula's own
  double Rdbe;
  std::optional<FormulaRule> GoldenFails; // the first golden rule failed, none when passed
};

const VerdictCase kGolden[] = {
    {"glucose", "C6H12O6", 1, std::nullopt},
    {"benzene", "C6H6", 4, std::nullopt},
    {"glucose [M+H]+, an even-electron cation", "C6H13O6+", 0.5, std::nullopt},
    {"glucose [M-H]-, an even-electron anion", "C6H11O6-", 1.5, std::nullopt},
    {"protonated methane, RDBE -0.5 allowed for an ion", "CH5+", -0.5, std::nullopt},
    {"caffeine", "C8H10N4O2", 6, std::nullopt},
    {"methylhydrazine, H/C 6 on the extended bound", "CH6N2", 0, std::nullopt},
    {"trimethylphosphine, P counted trivalent", "C3H9P", 0, std::nullopt},
    {"tetramethylsilane, Si counted tetravalent", "C4H12Si", 0, std::nullopt},
    {"CH5: a neutral molecule with half an RDBE", "CH5", -0.5, FormulaRule::Rdbe},
    {"C2H7", "C2H7", -0.5, FormulaRule::Rdbe},
    {"C2H8: a whole RDBE below 0", "C2H8", -1, FormulaRule::Rdbe},
    {"a cation with a whole RDBE is a radical", "C6H6+", 4, FormulaRule::Rdbe},
    {"RDBE -1.5 of an ion", "C2H9+", -1.5, FormulaRule::Rdbe},
    {"a lone carbon atom: valences below twice the highest", "C", 2, FormulaRule::Senior},
    {"carbon monoxide: valences below twice the highest", "CO", 2, FormulaRule::Senior},
    {"H/C 0.05 below 0.1", "C40H2", 40, FormulaRule::Ratios},
    {"water has H and no carbon", "H2O", 0, FormulaRule::Ratios},
    {"O/C 4 above 3", "CH2O4", 1, FormulaRule::Ratios},
    {"NOPS all above 1 with N 10", "C20H40N10O5P2S2", 7, FormulaRule::Hnops},
    {"NOPS all above 1 with S 3", "C20H41N9O5P2S3", 6, FormulaRule::Hnops},
    {"NOP all above 3 with P 6", "C30H61N5O21P6", 6, FormulaRule::Hnops},
    {"NOS all above 6 with N 19", "C40H61N19O7S7", 20, FormulaRule::Hnops},
    {"C 40 below 500 u", "C40H10", 36, FormulaRule::Counts},
    {"C 79 below 1000 u", "C79H10", 75, FormulaRule::Counts},
    {"H 240 below 3000 u", "C150H240O20", 31, FormulaRule::Counts},
    {"3000 u or more", "C220H400O30", 21, FormulaRule::Counts},
};

TEST(FormulaRules, GoldenVerdictsAndRdbe) {
  const FormulaRules golden = FormulaRules::Golden();
  for (const VerdictCase& c : kGolden) {
    SCOPED_TRACE(c.Name);
    const Formula f = Read(c.Formula);
    EXPECT_DOUBLE_EQ(Rdbe(f), c.Rdbe);
    const FormulaRuleVerdict v = CheckFormulaRules(f, golden);
    EXPECT_EQ(v.Failed, c.GoldenFails) << v.Why;
    EXPECT_EQ(v.Why.empty(), v.Passed());
  }
}

struct SingleRuleCase {
  const char* Name;
  const char* Formula;
  bool FormulaRules::*Switch;
  bool Passes;
};

// Each rule alone, including failures that an earlier rule would hide.
const SingleRuleCase kSingle[] = {
    {"pyridine", "C5H5N", &FormulaRules::Nitrogen, true},
    {"odd N with an even mass", "C5H6N", &FormulaRules::Nitrogen, false},
    {"even N with an odd mass", "C4H5N2", &FormulaRules::Nitrogen, false},
    {"protonated pyridine: odd charge, even mass with odd N", "C5H6N+", &FormulaRules::Nitrogen,
     true},
    {"an ion of odd charge keeps the neutral parity", "C5H5N+", &FormulaRules::Nitrogen, false},
    {"a 13C label counts as carbon", "C4[13C]H5N", &FormulaRules::Nitrogen, true},
    {"another element: the nitrogen rule does not apply", "C5H6NNa", &FormulaRules::Nitrogen, true},
    {"C2H7: odd sum of valences", "C2H7", &FormulaRules::Senior, false},
    {"C2H8: valences below 2 (atoms - 1)", "C2H8", &FormulaRules::Senior, false},
    {"hydrogen", "H2", &FormulaRules::Senior, true},
    {"protonated ethane", "C2H7+", &FormulaRules::Senior, true},
    {"deprotonated ethane", "C2H5-", &FormulaRules::Senior, true},
    {"an anion of a hypervalent carbon", "CH5-", &FormulaRules::Senior, false},
    {"H/C 0.1 on the lower bound", "C20H2", &FormulaRules::Ratios, true},
    {"H/C 0.095", "C21H2", &FormulaRules::Ratios, false},
    {"Cl/C 2 on the bound", "CHCl2", &FormulaRules::Ratios, true},
    {"Cl/C 3", "CHCl3", &FormulaRules::Ratios, false},
    {"no element of the ratios and no carbon", "I2", &FormulaRules::Ratios, true},
    {"PSN all above 1 with N 9", "C20H41N9O5P2S2", &FormulaRules::Hnops, false},
    {"P 1: the NOPS condition does not apply", "C20H40N12O25PS5", &FormulaRules::Hnops, true},
    {"Si 9 below 500 u", "C9H30Si9", &FormulaRules::Counts, false},
    {"I 10 below 2000 u, bromine's limit", "C12I10", &FormulaRules::Counts, true},
    {"I 11 below 2000 u", "C12I11", &FormulaRules::Counts, false},
    {"Br 6 below 500 u", "C2Br6", &FormulaRules::Counts, false},
    {"trimethylphosphine", "C3H9P", &FormulaRules::Plausible, false},
    {"glucose", "C6H12O6", &FormulaRules::Plausible, true},
};

TEST(FormulaRules, EachRuleAlone) {
  for (const SingleRuleCase& c : kSingle) {
    SCOPED_TRACE(c.Name);
    const FormulaRuleVerdict v = CheckFormulaRules(Read(c.Formula), Only(c.Switch));
    EXPECT_EQ(v.Passed(), c.Passes) << v.Why;
  }
}

TEST(FormulaRules, CommonRatioRangesAreNarrower) {
  FormulaRules rules = Only(&FormulaRules::Ratios);
  EXPECT_TRUE(CheckFormulaRules(Read("CH6N2"), rules).Passed());
  rules.RatioRanges = CommonRatioRanges;
  const FormulaRuleVerdict v = CheckFormulaRules(Read("CH6N2"), rules);
  EXPECT_EQ(v.Failed, FormulaRule::Ratios);
  EXPECT_EQ(v.Why, "H/C 6 is outside 0.2 to 3.1");
  EXPECT_TRUE(CheckFormulaRules(Read("C10H2"), rules).Passed());
  EXPECT_FALSE(CheckFormulaRules(Read("C11H2"), rules).Passed());
}

TEST(FormulaRules, ChargeGivenOverridesTheFormulas) {
  const FormulaRules rdbe = Only(&FormulaRules::Rdbe);
  // Glucose as a charge-1 ion with a whole RDBE would be a radical cation.
  EXPECT_EQ(CheckFormulaRules(Read("C6H12O6"), 1, rdbe).Failed, FormulaRule::Rdbe);
  EXPECT_TRUE(CheckFormulaRules(Read("C6H13O6"), 1, rdbe).Passed());
  EXPECT_FALSE(CheckFormulaRules(Read("C6H13O6+"), 0, rdbe).Passed());
  // A doubly charged even-electron ion has a whole RDBE.
  EXPECT_TRUE(CheckFormulaRules(Read("C6H14O6+2"), rdbe).Passed());
  EXPECT_EQ(CheckFormulaRules(Read("C6H14O6+2"), Only(&FormulaRules::Nitrogen)).Failed,
            std::nullopt);
}

TEST(FormulaRules, ReasonsNameTheFault) {
  const FormulaRules golden = FormulaRules::Golden();
  EXPECT_EQ(CheckFormulaRules(Read("CH5"), golden).Why,
            "RDBE -0.5 of a neutral molecule is not whole");
  EXPECT_EQ(CheckFormulaRules(Read("C2H8"), golden).Why, "RDBE -1 is below 0");
  EXPECT_EQ(CheckFormulaRules(Read("C40H10"), golden).Why,
            "C 40 is above 39 for a mass below 500 u");
  EXPECT_EQ(CheckFormulaRules(Read("H2O"), golden).Why, "H 2 without carbon");
  EXPECT_EQ(CheckFormulaRules(Read("C20H40N10O5P2S2"), golden).Why,
            "N 10 reaches 10 where NOPS all exceed 1");
}

TEST(FormulaRules, NothingSwitchedOnPassesEverythingAndEmptyFailsTheFirstRule) {
  EXPECT_TRUE(CheckFormulaRules(Read("CH5"), FormulaRules{}).Passed());
  EXPECT_TRUE(CheckFormulaRules(Formula{}, FormulaRules{}).Passed());
  EXPECT_EQ(CheckFormulaRules(Formula{}, FormulaRules::Golden()).Failed, FormulaRule::Rdbe);
  EXPECT_EQ(CheckFormulaRules(Formula{}, Only(&FormulaRules::Hnops)).Failed, FormulaRule::Hnops);
  EXPECT_EQ(Rdbe(Formula{}), 0);
}

TEST(FormulaRules, HugeCountsGiveVerdictsWithoutOverflow) {
  Formula huge;
  for (int i = 0; i < 4; ++i) {
    huge.Add(1, 0, std::numeric_limits<int64_t>::max());
    huge.Add(53, 0, std::numeric_limits<int64_t>::max());
  }
  huge.Add(6, 0, 1);
  FormulaRules all = FormulaRules::Golden();
  all.Plausible = true;
  const FormulaRuleVerdict v = CheckFormulaRules(huge, all);
  EXPECT_EQ(v.Failed, FormulaRule::Rdbe) << v.Why;
  EXPECT_LT(Rdbe(huge), 0);
  for (auto rule : {&FormulaRules::Senior, &FormulaRules::Ratios, &FormulaRules::Counts,
                    &FormulaRules::Plausible})
    EXPECT_FALSE(CheckFormulaRules(huge, Only(rule)).Passed());
  // Saturated at the same ceiling, H and I keep an even nominal mass without N.
  EXPECT_TRUE(CheckFormulaRules(huge, Only(&FormulaRules::Nitrogen)).Passed());
}

TEST(FormulaRules, LowestValencesAndOtherElements) {
  const std::pair<int32_t, int32_t> valences[] = {
      {1, 1},  {9, 1}, {17, 1}, {35, 1}, {53, 1}, {8, 2},  {16, 2}, {34, 2}, {7, 3},
      {15, 3}, {5, 3}, {6, 4},  {14, 4}, {32, 4}, {11, 2}, {26, 2}, {0, 2},  {104, 2}};
  for (const auto& [z, v] : valences)
    EXPECT_EQ(LowestValence(z), v) << z;
  // Sodium adds nothing: sodium acetate has acetic acid's RDBE less the hydrogen's half.
  EXPECT_DOUBLE_EQ(Rdbe(Read("C2H3NaO2")), 1.5);
}

TEST(FormulaRules, RuleListsReadAndWriteBack) {
  const std::pair<const char*, const char*> lists[] = {
      {"golden", "golden"},
      {"golden,plausible", "golden,plausible"},
      {"plausible,golden", "golden,plausible"},
      {"rdbe", "rdbe"},
      {"senior,rdbe,senior", "rdbe,senior"},
      {"rdbe,nitrogen,senior,ratios,hnops,counts", "golden"},
  };
  for (const auto& [text, back] : lists) {
    SCOPED_TRACE(text);
    std::string why;
    const std::optional<FormulaRules> rules = ReadFormulaRules(text, &why);
    ASSERT_TRUE(rules) << why;
    EXPECT_EQ(FormulaRulesText(*rules), back);
  }
  const FormulaRules golden = *ReadFormulaRules("golden");
  EXPECT_FALSE(golden.Plausible);
  EXPECT_TRUE(golden.Rdbe && golden.Nitrogen && golden.Senior && golden.Ratios && golden.Hnops &&
              golden.Counts);
  EXPECT_EQ(FormulaRulesText(FormulaRules{}), "");

  const std::pair<const char*, const char*> refused[] = {
      {"", "no rule named"},
      {"rdbe,", "an empty rule name"},
      {",rdbe", "an empty rule name"},
      {"Golden", "unknown rule 'Golden' (known: golden, rdbe, nitrogen, senior, ratios, hnops, "
                 "counts, plausible)"},
      {"rdbe, senior", "unknown rule ' senior' (known: golden, rdbe, nitrogen, senior, ratios, "
                       "hnops, counts, plausible)"},
  };
  for (const auto& [text, reason] : refused) {
    SCOPED_TRACE(text);
    std::string why;
    EXPECT_FALSE(ReadFormulaRules(text, &why));
    EXPECT_EQ(why, reason);
  }
}

// Kind and Fiehn's Table 1 as printed: per mass range the Dictionary of Natural Products' row
// and the Wiley database's (no Wiley row for 3000 u, no Si count for the Dictionary).
struct SourceRow {
  double BelowMass;
  std::array<int32_t, 10> Dnp;   // C H N O P S F Cl Br Si
  std::array<int32_t, 10> Wiley; // all 0 when the table has none
};
constexpr SourceRow kTable1[] = {
    {500, {29, 72, 10, 18, 4, 7, 15, 8, 5, 0}, {39, 72, 20, 20, 9, 10, 16, 10, 4, 8}},
    {1000, {66, 126, 25, 27, 6, 8, 16, 11, 8, 0}, {78, 126, 20, 27, 9, 14, 34, 12, 8, 14}},
    {2000, {115, 236, 32, 63, 6, 8, 16, 11, 8, 0}, {156, 180, 20, 40, 9, 14, 48, 12, 10, 15}},
    {3000, {162, 208, 48, 78, 6, 9, 16, 11, 8, 0}, {}},
};

TEST(FormulaRules, CountLimitsAreTheHigherOfBothLibrariesAndOfLighterRanges) {
  // Columns of the limits for C H N O P S F Cl Br Si; iodine takes bromine's.
  constexpr size_t kColumn[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 10};
  std::array<int32_t, 10> running{};
  ASSERT_EQ(std::size(kTable1), GoldenRuleLimits.size());
  for (size_t row = 0; row < GoldenRuleLimits.size(); ++row) {
    SCOPED_TRACE(kTable1[row].BelowMass);
    EXPECT_EQ(GoldenRuleLimits[row].BelowMass, kTable1[row].BelowMass);
    for (size_t i = 0; i < running.size(); ++i) {
      running[i] = std::max({running[i], kTable1[row].Dnp[i], kTable1[row].Wiley[i]});
      EXPECT_EQ(GoldenRuleLimits[row].Highest[kColumn[i]], running[i]) << i;
    }
    EXPECT_EQ(GoldenRuleLimits[row].Highest[9], GoldenRuleLimits[row].Highest[8]);
  }
}

TEST(FormulaRules, GoldenRuleBoundsFollowTheMass) {
  const std::optional<Formula> light = GoldenRuleBounds(180.0634);
  ASSERT_TRUE(light);
  EXPECT_EQ(light->LibraryText(false), "C39 H72 N20 O20 P9 S10 F16 Cl10 Br5 I5 Si8 ");
  EXPECT_EQ(GoldenRuleBounds(499.999)->Entries()[0].Count, 39);
  EXPECT_EQ(GoldenRuleBounds(500)->Entries()[0].Count, 78);
  EXPECT_EQ(GoldenRuleBounds(2999.9)->Entries()[2].Count, 48);
  for (const double refused : {0.0, -1.0, 3000.0, 1e9, std::numeric_limits<double>::quiet_NaN(),
                               std::numeric_limits<double>::infinity()})
    EXPECT_FALSE(GoldenRuleBounds(refused)) << refused;
}

} // namespace
} // namespace vormi

// The formula search by mass: the documented sequences, the order of the combinations, the end
// of a search and its restart, and searches that are not set up.
#include "cform/Vormi_cform.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "cdata/Vormi_cdata.h"
#include "molform_probe.h"

namespace vormi {
namespace {

using testing::EntriesOf;
using testing::Entry;
using testing::MakeRec;
using testing::ProbeMolForm;

const TFormulaRec kLowCHNO = MakeRec({{6, 12, 0}, {1, 1, 0}, {7, 14, 0}, {8, 16, 0}});
const TFormulaRec kHighC10H20N2O5 = MakeRec({{6, 12, 10}, {1, 1, 20}, {7, 14, 2}, {8, 16, 5}});
const TFormulaRec kHighC2H4N2O1 = MakeRec({{6, 12, 2}, {1, 1, 4}, {7, 14, 2}, {8, 16, 1}});

enum class MassTest { Nominal, Exact };

// Calls the find method until it returns False (at most `limit` times) and gives AsString(0)
// of every formula delivered.
std::vector<std::string> FindAll(ProbeMolForm& f, MassTest test, bool plausible, int limit = 1000) {
  std::vector<std::string> found;
  while (static_cast<int>(found.size()) < limit) {
    const bool ok = test == MassTest::Nominal ? f.FindFormulaNominalMass(plausible)
                                              : f.FindFormulaExactMass(plausible);
    if (!ok) break;
    found.push_back(f.AsString(0));
  }
  return found;
}

TEST(FormulaSearch, DocumentedSequences) {
  const double c2h4 = 2 * ExactAtWeight(6) + 4 * ExactAtWeight(1);
  struct Case {
    const char* Name;
    double Mass;
    TFormulaRec High;
    MassTest Kind;
    bool Plausible;
    std::vector<std::string> Expected;
  };
  const Case cases[] = {
      {"nominal 16, plausible",
       16,
       kHighC10H20N2O5,
       MassTest::Nominal,
       true,
       {"C H4   ", " H2 N  ", "   O "}},
      {"nominal 16, anything",
       16,
       kHighC10H20N2O5,
       MassTest::Nominal,
       false,
       {"C H4   ", " H16   ", " H2 N  ", "   O "}},
      {"nominal target is rounded half to even",
       16.5,
       kHighC10H20N2O5,
       MassTest::Nominal,
       true,
       {"C H4   ", " H2 N  ", "   O "}},
      {"exact C2H4 within 0.05, plausible",
       c2h4,
       kHighC2H4N2O1,
       MassTest::Exact,
       true,
       {"C2 H4   ", "C H2 N  ", "C   O ", "  N2  "}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    ProbeMolForm f;
    ASSERT_TRUE(f.InitFindFormula(c.Mass, 0.05, kLowCHNO, c.High));
    EXPECT_EQ(FindAll(f, c.Kind, c.Plausible), c.Expected);
    // A False call leaves the last formula found.
    EXPECT_EQ(f.AsString(0), c.Expected.back());
  }
}

TEST(FormulaSearch, OdometerOrderAndCountsLeftBehind) {
  ProbeMolForm f;
  const TFormulaRec high = MakeRec({{6, 12, 2}, {1, 1, 2}});
  f.InitFindFormula(0, std::numeric_limits<double>::infinity(), MakeRec({{6, 12, 1}, {1, 1, 0}}),
                    high);
  const std::vector<std::string> order{"C2 H2 ", "C2 H ", "C2  ", "C H2 ", "C H ", "C  "};
  EXPECT_EQ(FindAll(f, MassTest::Exact, false), order);
  EXPECT_EQ(f.PermutCnt(1), 2);
  EXPECT_EQ(f.PermutCnt(2), 2);
  // After the reported end the search starts over.
  EXPECT_EQ(FindAll(f, MassTest::Exact, false), order);
}

// The last combination fits: the call that delivers it cannot also say "no more", so the next
// call reports the end; a host calling until False stops, and the call after that restarts.
TEST(FormulaSearch, EndIsReportedAfterTheLastCombination) {
  ProbeMolForm f;
  f.InitFindFormula(12, 0.05, MakeRec({{6, 12, 1}, {1, 1, 0}}), MakeRec({{6, 12, 1}, {1, 1, 2}}));
  ASSERT_TRUE(f.FindFormulaNominalMass(false)); // C1 H0, the last combination
  EXPECT_EQ(EntriesOf(f), (std::vector<Entry>{{6, 12, 1}, {1, 1, 0}}));
  f.ResetCounts();
  EXPECT_FALSE(f.FindFormulaNominalMass(false));
  EXPECT_EQ(f.Paints, 1) << "every find call repaints";
  EXPECT_EQ(EntriesOf(f), (std::vector<Entry>{{6, 12, 1}, {1, 1, 0}}));
  EXPECT_TRUE(f.FindFormulaNominalMass(false)) << "the search starts over";
  // A new set-up forgets a pending end.
  f.InitFindFormula(12, 0.05, MakeRec({{6, 12, 1}, {1, 1, 0}}), MakeRec({{6, 12, 1}, {1, 1, 2}}));
  EXPECT_TRUE(f.FindFormulaNominalMass(false));
}

// The exact test weighs each entry's isotope; the nominal test uses the entry's mass number.
TEST(FormulaSearch, BothTestsWeighTheEntriesIsotopes) {
  const TFormulaRec low = MakeRec({{6, 13, 0}});
  const TFormulaRec high = MakeRec({{6, 13, 3}});
  ProbeMolForm f;
  f.InitFindFormula(3 * ExactAtWeight(6), 0.001, low, high);
  EXPECT_TRUE(FindAll(f, MassTest::Exact, false).empty());
  f.InitFindFormula(3 * IsotopeMass(6, 13), 0.001, low, high);
  EXPECT_EQ(FindAll(f, MassTest::Exact, false), std::vector<std::string>{"C3 "});
  EXPECT_EQ(EntriesOf(f), (std::vector<Entry>{{6, 13, 3}}));
  f.InitFindFormula(39, 0.05, low, high);
  EXPECT_EQ(FindAll(f, MassTest::Nominal, false), std::vector<std::string>{"C3 "});
  f.InitFindFormula(36, 0.05, low, high);
  EXPECT_TRUE(FindAll(f, MassTest::Nominal, false).empty());
}

// The tolerance is strict, the rule counts the last entry of an element, and elements outside
// the rule do not count.
TEST(FormulaSearch, ToleranceAndPlausibilityEdges) {
  ProbeMolForm f;
  const TFormulaRec one = MakeRec({{6, 12, 1}});
  f.InitFindFormula(ExactAtWeight(6) + 0.5, 0.5, MakeRec({{6, 12, 1}}), one);
  EXPECT_FALSE(f.FindFormulaExactMass(false)) << "a difference equal to the tolerance misses";
  f.InitFindFormula(ExactAtWeight(6) + 0.5, 0.5000001, MakeRec({{6, 12, 1}}), one);
  EXPECT_TRUE(f.FindFormulaExactMass(false));

  // Two hydrogen entries: only the last one counts in the rule. H9 H0 C2 passes (0 <= 6),
  // H0 H9 C2 does not (9 > 6).
  const TFormulaRec low = MakeRec({{1, 1, 0}, {1, 1, 0}, {6, 12, 2}});
  const TFormulaRec high = MakeRec({{1, 1, 9}, {1, 1, 9}, {6, 12, 2}});
  f.InitFindFormula(33, 0.05, low, high);
  EXPECT_EQ(FindAll(f, MassTest::Nominal, true),
            (std::vector<std::string>{"H9  C2 ", "H8 H C2 ", "H7 H2 C2 ", "H6 H3 C2 ", "H5 H4 C2 ",
                                      "H4 H5 C2 ", "H3 H6 C2 "}));
  // Sulfur is outside the rule: S5 H2 passes with no carbon at all.
  f.InitFindFormula(162, 0.05, MakeRec({{16, 32, 0}, {1, 1, 0}}),
                    MakeRec({{16, 32, 5}, {1, 1, 2}}));
  EXPECT_EQ(FindAll(f, MassTest::Nominal, true), std::vector<std::string>{"S5 H2 "});
}

TEST(FormulaSearch, UnusableSetUpsFindNothingAndTouchNothing) {
  struct Case {
    const char* Name;
    int32_t HighLength;
    double Mass;
    double Tol;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const Case cases[] = {
      {"empty upper bound", 0, 16, 0.05},
      {"negative length", -3, 16, 0.05},
      {"more entries than a formula holds", 21, 16, 0.05},
      {"huge length", 1 << 30, 16, 0.05},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    ProbeMolForm f;
    TFormulaRec high = kHighC10H20N2O5;
    high.FLeng = c.HighLength;
    EXPECT_TRUE(f.InitFindFormula(c.Mass, c.Tol, kLowCHNO, high));
    f.ResetCounts();
    EXPECT_FALSE(f.FindFormulaNominalMass(false));
    EXPECT_FALSE(f.FindFormulaExactMass(true));
    EXPECT_EQ(f.AsString(0), "H2 O ");
    EXPECT_EQ(f.PermutCnt(1), 0);
  }
  // Masses and tolerances that nothing can meet: the search runs out at once.
  const Case hopeless[] = {
      {"NaN mass", 4, nan, 0.05},        {"infinite mass", 4, inf, 0.05},
      {"NaN tolerance", 4, 16, nan},     {"zero tolerance", 4, 16, 0},
      {"negative tolerance", 4, 16, -1}, {"infinite mass and tolerance", 4, inf, inf},
  };
  for (const auto& c : hopeless) {
    SCOPED_TRACE(c.Name);
    ProbeMolForm f;
    f.InitFindFormula(c.Mass, c.Tol, kLowCHNO, kHighC10H20N2O5);
    EXPECT_FALSE(f.FindFormulaExactMass(false));
    EXPECT_EQ(f.AsString(0), "H2 O ");
    EXPECT_EQ(f.PermutCnt(2), 20);
  }
}

TEST(FormulaSearch, InternSelectsTheTest) {
  ProbeMolForm f;
  f.InitFindFormula(13.0, 0.01, MakeRec({{6, 13, 1}}), MakeRec({{6, 13, 1}}));
  EXPECT_TRUE(f.FindFormulaIntern(true, false));  // nominal 13 = 13C
  EXPECT_FALSE(f.FindFormulaIntern(true, false)); // end reported
  EXPECT_TRUE(f.FindFormulaIntern(false, false)); // exact 13.0034 is 13 +- 0.01
}

// Lower bounds above the upper ones give the upper count only; set-up leaves the formula.
TEST(FormulaSearch, LowerAboveUpperAndSetUpLeavesFormula) {
  ProbeMolForm f;
  f.ResetCounts();
  f.InitFindFormula(40, 0.05, MakeRec({{6, 12, 9}, {1, 1, 0}}), MakeRec({{6, 12, 3}, {1, 1, 4}}));
  EXPECT_EQ(f.Paints, 0);
  EXPECT_EQ(f.AsString(0), "H2 O ");
  EXPECT_EQ(FindAll(f, MassTest::Nominal, false), std::vector<std::string>{"C3 H4 "});
}

} // namespace
} // namespace vormi

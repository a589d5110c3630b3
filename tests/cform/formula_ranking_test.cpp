// From a measured ion to ranked formulas: the ion of a molecule, the search over the ion's
// m/z, and the order by isotope pattern and mass error.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "cform/Vormi_cform.h"
#include "cform/Vormi_formula_ranking.h"

namespace vormi {
namespace {

Formula Read(const std::string& Text) {
  const FormulaReading reading = ReadFormula(Text);
  EXPECT_TRUE(reading.Ok) << Text << ": " << reading.Why;
  return reading.Value;
}

IonType Ion(const std::string& Text) {
  const IonTypeReading reading = ReadIonType(Text);
  EXPECT_TRUE(reading.Ok) << Text << ": " << reading.Why;
  return reading.Value;
}

TFormulaRec Record(const std::string& Text) {
  TFormulaRec rec{};
  EXPECT_TRUE(ReadFormula(Text, FormulaNotation::Standard, true).Value.ToRecord(rec)) << Text;
  return rec;
}

TEST(IonFormulaOf, AddsAndRemovesWhatTheIonSays) {
  const struct {
    const char* Ion;
    const char* Molecule;
    const char* Expected; // Hill text, "" for an ion the molecule cannot form
  } cases[] = {
      {"[M+H]+", "C6H12O6", "C6H13O6+"},
      {"[M-H]-", "C6H12O6", "C6H11O6-"},
      {"[M+Na]+", "C6H12O6", "C6H12NaO6+"},
      {"[2M+H]+", "C6H12O6", "C12H25O12+"},
      {"[M+2H]2+", "C6H12O6", "C6H14O6+2"},
      {"[M+H-H2O]+", "C6H12O6", "C6H11O5+"},
      {"[M+H-H2O]+", "CH4", ""},
      {"[M]+", "[13C]H4", "[13C]H4+"},
  };
  for (const auto& c : cases) {
    const std::optional<Formula> ion = IonFormulaOf(Ion(c.Ion), Read(c.Molecule));
    if (*c.Expected == 0) {
      EXPECT_FALSE(ion) << c.Ion << " of " << c.Molecule << ": " << ion->HillText();
      continue;
    }
    ASSERT_TRUE(ion) << c.Ion << " of " << c.Molecule;
    EXPECT_EQ(ion->HillText(), c.Expected) << c.Ion << " of " << c.Molecule;
    // The ion formula weighs what the ion type says the m/z is.
    const IonType type = Ion(c.Ion);
    EXPECT_NEAR(ion->MassToCharge(), type.MzOf(Read(c.Molecule).ExactMass()), 1e-9) << c.Ion;
  }
}

TEST(IonFormulaSearch, FindsTheMoleculesOfTheIonOnceEach) {
  const IonType protonated = Ion("[M+H]+");
  const double mz = protonated.MzOf(Read("C6H12O6").ExactMass());
  IonFormulaSearch search(protonated, mz, PpmTolerance(mz, 5), Record("C0H0N0O0"),
                          Record("C12H24N4O8"));
  std::vector<std::string> found;
  while (const std::optional<Formula> f = search.Next())
    found.push_back(f->HillText());
  EXPECT_NE(std::find(found.begin(), found.end(), "C6H12O6"), found.end());
  for (const std::string& f : found) {
    const double error = PpmError(protonated.MzOf(Read(f).ExactMass()), mz);
    EXPECT_LT(std::abs(error), 5) << f;
  }
  // Over, and over again: no restart.
  EXPECT_FALSE(search.Next());
  EXPECT_FALSE(search.Next());
}

TEST(RankFormulas, ThePatternPutsTheTrueFormulaFirst) {
  const IonType protonated = Ion("[M+H]+");
  // Three candidates within 5 ppm of one m/z, told apart by their isotope patterns.
  const std::vector<Formula> candidates{Read("C7H16OS2"), Read("C6H12O6"), Read("C2H15NO6P")};
  const Formula truth = Read("C6H13O6+");
  std::vector<IsotopePeak> measured =
      MergeIsotopePeaks(IsotopePattern(truth, {1e-6, 0}).Peaks, 30000);
  measured.resize(3);
  for (IsotopePeak& p : measured)
    p.MassToCharge *= 1 + 1e-6;
  const double mz = measured.front().MassToCharge;

  FormulaRankingOptions options;
  options.Peaks = measured;
  const std::vector<RankedFormula> ranked = RankFormulas(candidates, protonated, mz, options);
  ASSERT_EQ(ranked.size(), 3u);
  EXPECT_EQ(ranked[0].Molecule.HillText(), "C6H12O6");
  EXPECT_EQ(ranked[0].Ion.HillText(), "C6H13O6+");
  EXPECT_GT(*ranked[0].PatternScore, 0.95);
  for (size_t i = 1; i < ranked.size(); ++i)
    EXPECT_GE(*ranked[i - 1].PatternScore, *ranked[i].PatternScore);

  // Without peaks: by the size of the mass error, no scores.
  const std::vector<RankedFormula> byError = RankFormulas(candidates, protonated, mz);
  ASSERT_EQ(byError.size(), 3u);
  for (size_t i = 0; i < byError.size(); ++i) {
    EXPECT_FALSE(byError[i].PatternScore);
    if (i > 0) {
      EXPECT_LE(std::abs(byError[i - 1].ErrorPpm), std::abs(byError[i].ErrorPpm));
    }
  }
  // A molecule that cannot form the ion is left out; a measured m/z that is no mass, all.
  EXPECT_EQ(RankFormulas({Read("CH4")}, Ion("[M+H-H2O]+"), 100).size(), 0u);
  EXPECT_TRUE(RankFormulas(candidates, protonated, 0).empty());
  EXPECT_TRUE(RankFormulas(candidates, protonated, NAN).empty());
}

} // namespace
} // namespace vormi

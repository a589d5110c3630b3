// The formula reader in both notations: formulas, weights and refusals of chemists' texts;
// the library's printed texts read the same through both notations.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "cdata/Vormi_cdata.h"
#include "cform/Vormi_cform.h"

namespace vormi {
namespace {

struct ReadCase {
  const char* Text;
  const char* Hill;              // expected Hill text
  double Exact;                  // expected exact mass (charge's electrons included)
  std::optional<double> Average; // expected average weight, none when unknown
};

// Peers: RDKit's CalcMolFormula(separateIsotopes=True) and ExactMolWt / MolWt of the same
// molecules (exact masses within 0.1 mDa, average weights within 0.01).
const ReadCase kStandard[] = {
    {"C17H19NO3", "C17H19NO3", 285.136494, 285.343}, // morphine
    {"CO2", "CO2", 43.989829, 44.009},
    {"HF", "HF", 20.006228, 20.006},
    {"NO", "NO", 29.997989, 30.006},
    {"CS2", "CS2", 75.944142, 76.13},
    {"C6H5NO2", "C6H5NO2", 123.032028, 123.111},
    {"CH4", "CH4", 16.0313, 16.043},
    {"NaCl", "ClNa", 57.958622, 58.44},
    {"H2SO4", "H2O4S", 97.967379, 98.07},
    {"C2H5OH", "C2H6O", 46.041865, 46.069},
    {"C₆H₁₂O₆", "C6H12O6", 180.063388, 180.156},
    {"CH3COOH", "C2H4O2", 60.021129, 60.052},
    {"(CH3)3N", "C3H9N", 59.073499, 59.112},
    {"((CH3)2N)3P", "C6H18N3P", 163.123835, 163.205},
    {"((C H3)2 N)3 P", "C6H18N3P", 163.123835, 163.205},
    {"[Cu(NH3)4]SO4", "H12CuN4O4S", 226.987519, 227.74},
    {"CuSO4·5H2O", "H10CuO9S", 248.934148, 249.68},
    {"CaSO4*2H2O", "H4CaO6S", 171.935455, 172.17},
    {"CuSO4.5H2O", "H10CuO9S", 248.934148, 249.68},
    {"[13C]H4", "[13C]H4", 17.034655, 17.035},
    {"13CH4", "[13C]H4", 17.034655, 17.035},
    {"13C H4", "[13C]H4", 17.034655, 17.035},
    {"¹³CH4", "[13C]H4", 17.034655, 17.035},
    {"CH3[2H]", "CH3D", 17.037577, 17.049},
    {"D2O", "D2O", 20.023119, 20.028},
    {"T2O", "T2O", 22.027014, 22.032},
    {"CDCl3", "CDCl3", 118.920664, 120.384},
    {"C[13C]H6", "C[13C]H6", 31.050305, 31.062},
    {"NH4+", "H4N+", 18.033826, 18.039},
    {"C8H12N+", "C8H12N+", 122.096426, 122.191},
    {"SO4^2-", "O4S-2", 95.95283, 96.063},
    {"SO4-2", "O4S-2", 95.95283, 96.063},
    {"SO4 2-", "O4S-2", 95.95283, 96.063},
    {"SO4²⁻", "O4S-2", 95.95283, 96.063},
    {"Fe2+", "Fe+2", 55.933839, 55.844},
    {"Ca++", "Ca+2", 39.961494, 40.077},
    {"[Fe(CN)6]4-", "C6FeN6-4", 211.955572, 211.955},
    {"TcO4-", "O4Tc-", 162.896, std::nullopt}, // pertechnetate, 98Tc nominal
    {"Po", "Po", 208.9824, std::nullopt},
};

TEST(FormulaReader, StandardNotationReadsChemistsTexts) {
  for (const ReadCase& c : kStandard) {
    SCOPED_TRACE(c.Text);
    const FormulaReading r = ReadFormula(c.Text);
    ASSERT_TRUE(r.Ok) << r.Why;
    EXPECT_EQ(r.Value.HillText(), c.Hill);
    const bool heavy = r.Value.ElementWithoutAverageWeight() != 0;
    // Elements without a stable isotope weigh their nominal isotope from the element table.
    EXPECT_NEAR(r.Value.ExactMass(), c.Exact, heavy ? 2.1 : 1e-4);
    const std::optional<double> average = r.Value.AverageWeight();
    ASSERT_EQ(average.has_value(), c.Average.has_value());
    if (average) {
      EXPECT_NEAR(*average, *c.Average, 0.02);
    }
  }
}

struct RefusalCase {
  const char* Text;
  int32_t Stop;        // 1-based character position of the stop
  const char* WhyPart; // part of the reason
};

const RefusalCase kRefused[] = {
    {"SO42-", 3, "ambiguous charge"},
    {"CO32-", 3, "ambiguous charge"},
    {"(CH4", 1, "not closed"},
    {"CH4)", 4, "closes no bracket"},
    {"((CH3)2N", 1, "not closed"},
    {"[CH3)", 5, "closes no bracket"},
    {"c h4", 1, "capital letter"},
    {"Xx2", 1, "no element symbol"},
    {"CQ4", 2, "'Q' is no element symbol"},
    {"[14O]", 2, "isotope table has no 14O"},
    {"[99C]H4", 2, "isotope table has no 99C"},
    {"", 1, "empty"},
    {"   ", 4, "empty"},
    {"C0", 2, "count of 0"},
    {"H2O.", 5, "ends where a formula part should follow"},
    {".H2O", 1, "separator with nothing before it"},
    {"C2+H4", 3, "a charge stands only at the end"},
    {"()", 1, "empty brackets"},
    {"C6H6 %", 6, "'%' is no part"},
    {"C99999999999", 2, "too large"},
};

TEST(FormulaReader, StandardNotationRefusesNamingThePlace) {
  for (const RefusalCase& c : kRefused) {
    SCOPED_TRACE(c.Text);
    const FormulaReading r = ReadFormula(c.Text);
    EXPECT_FALSE(r.Ok);
    EXPECT_EQ(r.StopPosition, c.Stop);
    EXPECT_NE(r.Why.find(c.WhyPart), std::string::npos) << r.Why;
  }
}

TEST(FormulaReader, CountsBeyondAByteAndManyEntries) {
  // A protein's formula: counts far above 255.
  const FormulaReading protein = ReadFormula("C2254H3462N574O664S26");
  ASSERT_TRUE(protein.Ok);
  EXPECT_EQ(protein.Value.Entries()[1].Count, 3462);
  TFormulaRec record{};
  std::string why;
  EXPECT_FALSE(protein.Value.ToRecord(record, &why));
  EXPECT_NE(why.find("2254"), std::string::npos) << why;
  // 21 entries fit the value, not the record.
  std::string many;
  for (int z = 1; z <= 21; ++z)
    many += CElemSymb(z);
  const FormulaReading wide = ReadFormula(many);
  ASSERT_TRUE(wide.Ok) << wide.Why;
  EXPECT_EQ(wide.Value.Entries().size(), 21u);
  EXPECT_FALSE(wide.Value.ToRecord(record, &why));
  // A charge has no place in the record either; a neutral formula goes in and back.
  EXPECT_FALSE(ReadFormula("NH4+").Value.ToRecord(record));
  const FormulaReading chloroform = ReadFormula("CDCl3");
  ASSERT_TRUE(chloroform.Value.ToRecord(record));
  EXPECT_EQ(Formula::FromRecord(record), chloroform.Value);
}

TEST(FormulaReader, ZeroCountsOnlyForBounds) {
  EXPECT_FALSE(ReadFormula("C0H4").Ok);
  const FormulaReading bound = ReadFormula("C0 H0 N2", FormulaNotation::Standard, true);
  ASSERT_TRUE(bound.Ok) << bound.Why;
  ASSERT_EQ(bound.Value.Entries().size(), 3u);
  EXPECT_EQ(bound.Value.Entries()[0].Count, 0);
  EXPECT_EQ(bound.Value.Entries()[2].Count, 2);
  const FormulaReading own = ReadFormula("c0 h20", FormulaNotation::Library, true);
  ASSERT_TRUE(own.Ok) << own.Why;
  EXPECT_EQ(own.Value.Entries()[0].Count, 0);
}

TEST(FormulaReader, LibraryNotation) {
  struct Case {
    const char* Text;
    const char* Hill;
  };
  const Case cases[] = {
      {"C H4", "CH4"},        {"c h4", "CH4"},        {"C1H4", "CH4"},      {"CO2", "Co2"},
      {"13C H4", "[13C]H4"},  {"(C H3)2 O", "C2H6O"}, {"C D Cl3", "CDCl3"}, {"1H2 16O ", "H2O"},
      {"(C H3)3 N", "C3H9N"}, {"H4 N +", "H4N+"},     {"S O4 2-", "O4S-2"}, {"(C H3)0 O", "CH3O"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Text);
    const FormulaReading r = ReadFormula(c.Text, FormulaNotation::Library);
    ASSERT_TRUE(r.Ok) << r.Why;
    EXPECT_EQ(r.Value.HillText(), c.Hill);
  }
  const RefusalCase refused[] = {
      {"CH4", 1, "no element symbol"}, {"((C H3)2 N)3 P", 2, "do not nest"},
      {"(C H4", 1, "not closed"},      {"C H4)", 5, "closes no bracket"},
      {"13C0 H4", 1, "count of 0"},    {"14O", 1, "isotope table has no 14O"},
  };
  for (const RefusalCase& c : refused) {
    SCOPED_TRACE(c.Text);
    const FormulaReading r = ReadFormula(c.Text, FormulaNotation::Library);
    EXPECT_FALSE(r.Ok);
    EXPECT_EQ(r.StopPosition, c.Stop);
    EXPECT_NE(r.Why.find(c.WhyPart), std::string::npos) << r.Why;
  }
}

// Every text the library prints of a formula reads the same through both readers, and the
// texts with mass numbers give the formula back.
TEST(FormulaReader, PrintedTextsReadTheSameThroughBothNotations) {
  const char* const formulas[] = {"C H4",   "C6 H12 O6", "C D Cl3", "13C H4",         "D2 O",
                                  "Na Cl",  "U F6",      "Tc O4",   "C2 H5 Cl Br I",  "H",
                                  "18O H2", "C 13C H6",  "Co N O",  "Cu S O4 H10 O5", "Sc N"};
  for (const char* text : formulas) {
    SCOPED_TRACE(text);
    TMolForm form(nullptr);
    form.SetMolFormula(text);
    ASSERT_GT(form.NumAtoms(), 0);
    const Formula expected = form.Value();
    TFormulaRec record{};
    ASSERT_TRUE(expected.ToRecord(record));
    struct Printed {
      std::string Text;
      bool WithMassNumbers; // reads back into the formula itself
      bool Blanks;          // parts separated by blanks: the library's notation reads it too
    };
    const Printed printed[] = {
        {form.AsString(0), false, true},       {form.AsString(1), true, true},
        {form.GetMolFormula(), true, true},    {expected.LibraryText(true), true, true},
        {CompactFormula(record), true, false}, {expected.HillText(), true, false}};
    for (const Printed& p : printed) {
      SCOPED_TRACE(p.Text);
      const FormulaReading standard = ReadFormula(p.Text, FormulaNotation::Standard);
      ASSERT_TRUE(standard.Ok) << standard.Why;
      if (p.WithMassNumbers) {
        EXPECT_EQ(standard.Value, expected)
            << standard.Value.LibraryText(true) << " | " << expected.LibraryText(true);
      }
      if (!p.Blanks) continue;
      const FormulaReading own = ReadFormula(p.Text, FormulaNotation::Library);
      ASSERT_TRUE(own.Ok) << own.Why;
      EXPECT_EQ(own.Value, standard.Value)
          << own.Value.LibraryText(true) << " | " << standard.Value.LibraryText(true);
    }
  }
}

TEST(FormulaValue, IsotopeMassesChargeAndUnknownAverage) {
  // Isotope masses from the table; the nominal isotope from the element table.
  EXPECT_NEAR(*TabulatedIsotopeMass(6, 13), 13.0033548352, 1e-9);
  EXPECT_NEAR(*TabulatedIsotopeMass(1, 3), 3.0160492779, 1e-9);
  EXPECT_NEAR(*TabulatedIsotopeMass(79, 197), 196.966568, 1e-5);
  EXPECT_FALSE(TabulatedIsotopeMass(8, 14).has_value());
  EXPECT_FALSE(TabulatedIsotopeMass(1, 4).has_value());
  // m/z divides by the size of the charge; the electrons count in the exact mass.
  Formula sulfate = ReadFormula("SO4^2-").Value;
  EXPECT_EQ(sulfate.Charge(), -2);
  EXPECT_NEAR(sulfate.MassToCharge() * 2, sulfate.ExactMass(), 1e-12);
  Formula neutral = sulfate;
  neutral.SetCharge(0);
  EXPECT_NEAR(sulfate.ExactMass() - neutral.ExactMass(), 2 * ElectronMass, 1e-12);
  // An element without an average weight leaves the sum unknown; its isotope entry does not.
  EXPECT_EQ(ReadFormula("TcO4-").Value.ElementWithoutAverageWeight(), 43);
  EXPECT_TRUE(ReadFormula("[99Tc]O4-").Value.AverageWeight().has_value());
}

TEST(FormulaValue, ControlWeighsIsotopesAndSearchBoundsUseThem) {
  TMolForm form(nullptr);
  form.SetMolFormula("C D Cl3");
  EXPECT_NEAR(form.ExactMolWgt(), 118.920664, 1e-4);
  EXPECT_NEAR(form.ChemMolWgt(), 120.384, 0.01);
  form.SetMolFormula("13C H4");
  EXPECT_NEAR(form.ExactMolWgt(), 17.034655, 1e-5);
  form.SetMolFormula("Tc O4");
  EXPECT_FALSE(form.ChemMolWgtComplete());
  form.SetMolFormula("C O2");
  EXPECT_TRUE(form.ChemMolWgtComplete());
  // A carbon-13 bound weighs 13.00335: 13CH4 at 17.0347 is found, not at 16.0313.
  TFormulaRec low{}, high{};
  ASSERT_TRUE(ReadFormula("[13C]H4", FormulaNotation::Standard, true).Value.ToRecord(high));
  ASSERT_TRUE(ReadFormula("[13C]0H0", FormulaNotation::Standard, true).Value.ToRecord(low));
  form.InitFindFormula(17.0347, 0.001, low, high);
  ASSERT_TRUE(form.FindFormulaExactMass(false));
  EXPECT_EQ(form.Value().HillText(), "[13C]H4");
  form.InitFindFormula(16.0313, 0.001, low, high);
  EXPECT_FALSE(form.FindFormulaExactMass(false));
}

} // namespace
} // namespace vormi

// The three molecular weights and the comparison of compositions.
#include "cform/Vormi_cform.h"

#include <gtest/gtest.h>

#include <string>

#include "cdata/Vormi_cdata.h"
#include "molform_probe.h"

namespace vormi {
namespace {

using testing::ProbeMolForm;

TEST(MolWeights, SumsOverEntries) {
  struct Case {
    const char* Formula;
    double Chem;
    double Exact;
    int32_t Nominal;
  };
  const double H = ChemAtWeight(1), O = ChemAtWeight(8), C = ChemAtWeight(6);
  const double h = ExactAtWeight(1), o = ExactAtWeight(8), c = ExactAtWeight(6);
  const Case cases[] = {
      {"H2 O", 2 * H + O, 2 * h + o, 18},
      // An isotope entry weighs its isotope's mass, in the average weight too.
      {"D2 O", 2 * IsotopeMass(1, 2) + O, 2 * IsotopeMass(1, 2) + o, 20},
      {"13C6 H12", 6 * IsotopeMass(6, 13) + 12 * H, 6 * IsotopeMass(6, 13) + 12 * h, 90},
      {"C2 H6 C1", 3 * C + 6 * H, 3 * c + 6 * h, 42},
      // Technetium has no average weight: it adds nothing to the average.
      {"Tc O4", 4 * O, ExactAtWeight(43) + 4 * o, IntAtWeight(43) + 64},
      {"CH4", 0, 0, 0},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.Formula);
    ProbeMolForm f;
    f.SetMolFormula(k.Formula);
    EXPECT_DOUBLE_EQ(f.ChemMolWgt(), k.Chem);
    EXPECT_DOUBLE_EQ(f.ExactMolWgt(), k.Exact);
    EXPECT_EQ(f.NominalMolWgt(), k.Nominal);
  }
}

TEST(MolWeights, ZeroCountsAddNothing) {
  ProbeMolForm f;
  f.SetMolFormula("C2 H6 O");
  const double exact = f.ExactMolWgt();
  f.SetAtCnt(3, 0);
  EXPECT_DOUBLE_EQ(f.ExactMolWgt(), exact - ExactAtWeight(8));
  EXPECT_EQ(f.NominalMolWgt(), 30);
}

TEST(CompareTo, Compositions) {
  struct Case {
    const char* This;
    const char* Other;
    int32_t Result;
  };
  const Case cases[] = {
      {"C2 H6", "H6 C1 C1", 0},                           // order and split entries do not matter
      {"C2 H6 O", "C2 H6", 1},                            // this contains the other
      {"C2 H6", "C2 H6 O", 2},                            // the other contains this
      {"C2 H6", "C1 H8", -1},                             // neither
      {"13C1 H4", "C1 H4", -1},                           // isotopes are different rows
      {"Ar Ca", "Ar Ca", 0},                              // same mass number, different elements
      {"Ar", "Ca", -1},         {"C2 H6", "C2 H6 N0", 2}, // "N0" reads as one nitrogen
      {"C2 H6", "CH4", -2},                               // the other is empty
      {"CH4", "C2 H6", -2},                               // this is empty
      {"CH4", "CH4", -2},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(std::string(k.This) + " vs " + k.Other);
    ProbeMolForm a, b;
    a.SetMolFormula(k.This);
    b.SetMolFormula(k.Other);
    EXPECT_EQ(a.CompareTo(b), k.Result);
  }
}

TEST(CompareTo, ZeroCountsDoNotMatter) {
  ProbeMolForm a, b;
  a.SetMolFormula("C2 H6 O");
  a.SetAtCnt(3, 0);
  b.SetMolFormula("C2 H6");
  EXPECT_EQ(a.CompareTo(b), 0);
  EXPECT_EQ(a.CompareTo(a), 0);
}

// Forty distinct (element, mass number) pairs between the two formulas: every one needs its
// row, so the answers depend on the last ones too.
TEST(CompareTo, FortyDistinctPairs) {
  std::string first, second;
  for (int z = 1; z <= 20; ++z) {
    first += CElemSymb(z) + " ";
    second += CElemSymb(z + 20) + " ";
  }
  ProbeMolForm a, b;
  a.SetMolFormula(first);
  b.SetMolFormula(second);
  ASSERT_EQ(a.NumAtoms(), 20);
  ASSERT_EQ(b.NumAtoms(), 20);
  EXPECT_EQ(a.CompareTo(b), -1);
  EXPECT_EQ(b.CompareTo(a), -1);
  // The same elements in reverse order, with the last of the other's entries lowered.
  std::string reversed;
  for (int z = 20; z >= 1; --z)
    reversed += CElemSymb(z) + " ";
  ProbeMolForm c;
  c.SetMolFormula(reversed);
  EXPECT_EQ(a.CompareTo(c), 0);
  c.SetAtCnt(20, 0);
  EXPECT_EQ(a.CompareTo(c), 1);
  EXPECT_EQ(c.CompareTo(a), 2);
}

} // namespace
} // namespace vormi

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "cdata/Vormi_cdata.h"
#include "cform/Vormi_cform.h"
#include "cstruct/Vormi_cstruct.h"
#include "cstruct/valence.h"
#include "molecules.h"

namespace vormi {
namespace {

using testing::Build;

struct Charge {
  int atom, charge;
};

void SetCharges(TCTab& t, const std::vector<Charge>& charges) {
  for (const Charge& c : charges)
    t.SetCharge(c.atom, static_cast<int8_t>(c.charge));
}

/// (AtNum, AtWgt, AtCnt) per formula entry, in record order.
using Entries = std::vector<std::tuple<int, int, int>>;

Entries EntriesOf(const TFormulaRec& f) {
  Entries e;
  for (int k = 1; k <= f.FLeng; ++k)
    e.emplace_back(f.AtNum[k], f.AtWgt[k], f.AtCnt[k]);
  return e;
}

std::vector<int> HydrogensPerAtom(const TCTab& t) {
  std::vector<int> h;
  for (int i = 1; i <= t.NAtoms(); ++i)
    h.push_back(t.NrHAtoms(i));
  return h;
}

/// A table of unbonded atoms with these atomic numbers and mass numbers.
void LooseAtoms(TCTab& t, const std::vector<std::pair<int, int>>& atoms) {
  t.Clear();
  for (const auto& [atNum, weight] : atoms) {
    CTElem a;
    ClearCTElem(a);
    a.AtNum = static_cast<uint8_t>(atNum);
    a.AtWeight = static_cast<uint8_t>(weight);
    t.AddAtom(a);
  }
}

TEST(HydrogensTest, HydrogensPerAtom) {
  struct Case {
    const char* name;
    std::function<void(TCTab&)> make;
    std::vector<int> hydrogens;
  };
  const std::vector<Case> cases = {
      {"ethanol", testing::Ethanol, {3, 2, 1}},
      {"acetone", testing::Acetone, {3, 0, 3, 0}},
      {"benzene, aromatic bonds", [](TCTab& t) { testing::Benzene(t, true); }, {1, 1, 1, 1, 1, 1}},
      {"benzene, Kekule bonds", [](TCTab& t) { testing::Benzene(t, false); }, {1, 1, 1, 1, 1, 1}},
      {"toluene, aromatic: the substituted carbon has none",
       [](TCTab& t) { testing::Toluene(t, true); },
       {0, 1, 1, 1, 1, 1, 3}},
      {"ammonium nitrogen without bonds",
       [](TCTab& t) {
         Build(t, "N", {});
         SetCharges(t, {{1, 1}});
       },
       {4}},
      {"methoxide: the anion loses its hydrogen",
       [](TCTab& t) {
         Build(t, "C O", {{1, 2, 1}});
         SetCharges(t, {{2, -1}});
       },
       {3, 0}},
      {"anion charge beyond the hydrogens stops at none",
       [](TCTab& t) {
         Build(t, "C O", {{1, 2, 1}});
         SetCharges(t, {{2, -2}});
       },
       {3, 0}},
      {"sulfone: bond sum above the valence",
       [](TCTab& t) {
         Build(t, "C S C O O", {{1, 2, 1}, {2, 3, 1}, {2, 4, 2}, {2, 5, 2}});
       },
       {3, 0, 3, 0, 0}},
      {"methyl isocyanide",
       [](TCTab& t) {
         Build(t, "C N C", {{1, 2, 1}, {2, 3, 3}});
       },
       {3, -1, 1}},
      {"N-methylnitrilium: the terminal carbon keeps its hydrogen",
       [](TCTab& t) {
         Build(t, "C N C", {{1, 2, 1}, {2, 3, 3}});
         SetCharges(t, {{2, 1}});
       },
       {3, 0, 1}},
      {"methyl isocyanide drawn with charges",
       [](TCTab& t) {
         Build(t, "C N C", {{1, 2, 1}, {2, 3, 3}});
         SetCharges(t, {{2, 1}, {3, -1}});
       },
       {3, 0, 0}},
      {"acetonitrile: the nitrile nitrogen is not corrected",
       [](TCTab& t) {
         Build(t, "C C N", {{1, 2, 1}, {2, 3, 3}});
       },
       {3, 0, 0}},
      {"hydrogen cyanide: a nitrile nitrogen on a terminal carbon keeps its hydrogen (HCN)",
       [](TCTab& t) {
         Build(t, "C N", {{1, 2, 3}});
       },
       {1, 0}},
      {"cyanide anion",
       [](TCTab& t) {
         Build(t, "C N", {{1, 2, 3}});
         SetCharges(t, {{1, -1}});
       },
       {0, 0}},
      {"dimethylphosphine oxide: phosphorus with bond sum 4",
       [](TCTab& t) {
         Build(t, "C P O C", {{1, 2, 1}, {2, 3, 2}, {2, 4, 1}});
       },
       {3, 1, 0, 3}},
      {"trimethylphosphine",
       [](TCTab& t) {
         Build(t, "C P C C", {{1, 2, 1}, {2, 3, 1}, {2, 4, 1}});
       },
       {3, 0, 3, 3}},
      {"tetramethylphosphonium: the charge explains the fourth bond",
       [](TCTab& t) {
         Build(t, "C P C C C", {{1, 2, 1}, {2, 3, 1}, {2, 4, 1}, {2, 5, 1}});
         SetCharges(t, {{2, 1}});
       },
       {3, 0, 3, 3, 3}},
      {"explicit hydrogens count on their neighbour only",
       [](TCTab& t) {
         Build(t, "C H H", {{1, 2, 1}, {1, 3, 1}});
       },
       {4, 0, 0}},
      {"elements outside the valence table get none",
       [](TCTab& t) { Build(t, "Fe Na Se", {}); },
       {0, 0, 0}},
      {"sodium and chlorine, uncharged", [](TCTab& t) { Build(t, "Na Cl", {}); }, {0, 1}},
      {"sodium and chlorine, charged",
       [](TCTab& t) {
         Build(t, "Na Cl", {});
         SetCharges(t, {{1, 1}, {2, -1}});
       },
       {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TCTab t;
    c.make(t);
    EXPECT_EQ(HydrogensPerAtom(t), c.hydrogens);
    int sum = 0;
    for (int h : c.hydrogens)
      sum += h;
    EXPECT_EQ(t.CalcMissingH(), sum);
  }
}

/// Atom 1 of `Symbol` with `Charge`, bonded to one carbon per entry of `Orders`
/// by a bond of that order.
void ChargedCentre(TCTab& t, const std::string& Symbol, int Charge,
                   const std::vector<int>& Orders) {
  Build(t, Symbol, {});
  SetCharges(t, {{1, Charge}});
  for (const int order : Orders) {
    CTElem carbon;
    ClearCTElem(carbon);
    carbon.AtNum = 6;
    carbon.AtWeight = 12;
    t.AddAtom(carbon);
    t.MakeConnection(1, t.NAtoms(), static_cast<uint8_t>(order));
  }
}

// A formal charge gives an atom the valence of the element it is isoelectronic
// with: groups 15 to 17 add the charge, group 14 (and hydrogen) lose its size,
// group 13 loses the charge; never below 0. Elements outside the valence
// table get none, charged or not, and a valence field wins over the charge.
TEST(HydrogensTest, ChargedAtomsTakeTheValenceOfTheirIsoelectronicNeighbour) {
  struct Case {
    const char* name;
    const char* symbol;
    int charge;
    std::vector<int> orders; // bonds to carbons
    int hydrogens;
  };
  const Case cases[] = {
      // group 15
      {"ammonium", "N", 1, {}, 4},
      {"protonated amine", "N", 1, {1, 1, 1}, 1},
      {"iminium", "N", 1, {2, 1}, 1},
      {"quaternary ammonium", "N", 1, {1, 1, 1, 1}, 0},
      {"nitrilium: no isocyanide correction on N+", "N", 1, {3, 1}, 0},
      {"amide anion", "N", -1, {1}, 1},
      {"amide anion, two bonds", "N", -1, {1, 1}, 0},
      {"nitride", "N", -3, {}, 0},
      {"protonated phosphine", "P", 1, {1, 1, 1}, 1},
      {"phosphonium", "P", 1, {1, 1, 1, 1}, 0},
      // group 16
      {"hydronium", "O", 1, {}, 3},
      {"protonated ether", "O", 1, {1, 1}, 1},
      {"protonated carbonyl", "O", 1, {2}, 1},
      {"trialkyloxonium", "O", 1, {1, 1, 1}, 0},
      {"hydroxide", "O", -1, {}, 1},
      {"alkoxide", "O", -1, {1}, 0},
      {"oxide", "O", -2, {}, 0},
      {"sulfonium", "S", 1, {1, 1, 1}, 0},
      {"protonated thioether", "S", 1, {1, 1}, 1},
      {"thiolate", "S", -1, {1}, 0},
      {"hydrosulfide", "S", -1, {}, 1},
      // group 17
      {"fluoride", "F", -1, {}, 0},
      {"chloronium", "Cl", 1, {1, 1}, 0},
      {"halonium with one bond", "Br", 1, {1}, 1},
      {"diaryliodonium", "I", 1, {1, 1}, 0},
      // group 14
      {"methyl cation", "C", 1, {}, 3},
      {"carbocation", "C", 1, {1, 1, 1}, 0},
      {"vinyl cation", "C", 1, {2}, 1},
      {"methanide", "C", -1, {}, 3},
      {"carbanion", "C", -1, {1, 1, 1}, 0},
      {"carbanion with two bonds", "C", -1, {1, 1}, 1},
      {"carbon dication", "C", 2, {}, 2},
      {"carbon dianion", "C", -2, {1}, 1},
      {"silylium", "Si", 1, {1}, 2},
      {"germanide", "Ge", -1, {1, 1}, 1},
      // group 13
      {"borohydride", "B", -1, {}, 4},
      {"trialkylborate", "B", -1, {1, 1, 1}, 1},
      {"tetraalkylborate", "B", -1, {1, 1, 1, 1}, 0},
      {"borinium", "B", 1, {1}, 1},
      {"boron cation, two bonds", "B", 1, {1, 1}, 0},
      // hydrogen and elements outside the table
      {"proton", "H", 1, {}, 0},
      {"hydride", "H", -1, {}, 0},
      {"sodium ion", "Na", 1, {}, 0},
      {"iron(II)", "Fe", 2, {1}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TCTab t;
    ChargedCentre(t, c.symbol, c.charge, c.orders);
    EXPECT_EQ(t.NrHAtoms(1), c.hydrogens);
  }

  // A valence field wins: a protonated amine nitrogen given valence 3 has none.
  TCTab t;
  ChargedCentre(t, "N", 1, {1, 1, 1});
  t.SetValence(1, 3);
  EXPECT_EQ(t.NrHAtoms(1), 0);
  // A radical on a cation: CH2+ radical (doublet) as RDKit counts it.
  ChargedCentre(t, "C", 1, {1});
  t.SetRadical(1, 2);
  EXPECT_EQ(t.NrHAtoms(1), 1);
}

TEST(HydrogensTest, BadIndexAndUnusualListsGiveNoHydrogens) {
  TCTab t;
  testing::Ethanol(t);
  EXPECT_EQ(t.NrHAtoms(0), 0);
  EXPECT_EQ(t.NrHAtoms(4), 0);
  EXPECT_EQ(t.NrHAtoms(-1), 0);
  TCTab empty;
  EXPECT_EQ(empty.CalcMissingH(), 0);

  // A one-sided bond to an index beyond the table, and a list with a gap before
  // its partner: partners are looked up through the checked accessors (an index
  // beyond the table is no hydrogen), never past the table.
  t.SetConnTo(1, 2, 40);
  t.SetTypConn(1, 2, 1);
  EXPECT_EQ(t.NrHAtoms(1), 2);
  t.SetConnTo(3, 1, 0);
  t.SetConnTo(3, 2, 2);
  EXPECT_EQ(t.NrHAtoms(3), 1); // one partner: slot 1 is read, its type 1 still counts
}

TEST(HydrogensTest, ImplicitCountsLeaveOutHydrogenAtomsAndSettleTheIsocyanide) {
  struct Case {
    const char* name;
    const char* symbols;
    std::vector<testing::Bond> bonds;
    std::vector<int32_t> counts; ///< per atom, from atom 1
  };
  const Case cases[] = {
      // NrHAtoms: 3, -1, 1; the nitrogen's -1 is the carbon's hydrogen taken back.
      {"isocyanide without charges", "C N C", {{1, 2, 1}, {2, 3, 3}}, {3, 0, 0}},
      {"hydrogen atoms on O and C", "C O H H", {{1, 2, 1}, {2, 3, 1}, {1, 4, 1}}, {2, 0, 0, 0}},
      {"nitrile keeps its hydrogen", "C N", {{1, 2, 3}}, {1, 0}},
      {"lone hydrogen atom", "H", {}, {1}},
      {"H2 as two atoms", "H H", {{1, 2, 1}}, {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TCTab t;
    Build(t, c.symbols, {});
    for (const testing::Bond& b : c.bonds)
      t.MakeConnection(b.a, b.b, static_cast<uint8_t>(b.type));
    const ImplicitHydrogenCounts counts = ImplicitHydrogens(t);
    EXPECT_EQ(counts[0], 0);
    for (size_t i = 0; i < c.counts.size(); ++i)
      EXPECT_EQ(counts[i + 1], c.counts[i]) << "atom " << i + 1;
  }
}

TEST(FormulaTest, FormulaEntriesInOrder) {
  struct Case {
    const char* name;
    std::function<void(TCTab&)> make;
    Entries entries;
  };
  const std::vector<Case> cases = {
      {"ethanol", testing::Ethanol, {{6, 12, 2}, {1, 1, 6}, {8, 16, 1}}},
      {"benzene, aromatic bonds",
       [](TCTab& t) { testing::Benzene(t, true); },
       {{6, 12, 6}, {1, 1, 6}}},
      {"urea", testing::Urea, {{6, 12, 1}, {1, 1, 4}, {7, 14, 2}, {8, 16, 1}}},
      {"sodium and chlorine: chlorine gets a hydrogen",
       [](TCTab& t) { Build(t, "Na Cl", {}); },
       {{1, 1, 1}, {17, 35, 1}, {11, 23, 1}}},
      {"sodium and chlorine, charged",
       [](TCTab& t) {
         Build(t, "Na Cl", {});
         SetCharges(t, {{1, 1}, {2, -1}});
       },
       {{17, 35, 1}, {11, 23, 1}}},
      {"carbon-13 on the lower index comes first",
       [](TCTab& t) {
         testing::Ethanol(t);
         t.SetAtWeight(1, 13);
       },
       {{6, 13, 1}, {6, 12, 1}, {1, 1, 6}, {8, 16, 1}}},
      {"carbon-13 on the higher index comes second",
       [](TCTab& t) {
         testing::Ethanol(t);
         t.SetAtWeight(2, 13);
       },
       {{6, 12, 1}, {6, 13, 1}, {1, 1, 6}, {8, 16, 1}}},
      {"an unset mass number is an entry of its own",
       [](TCTab& t) {
         testing::Ethanol(t);
         t.SetAtWeight(2, 0);
       },
       {{6, 12, 1}, {6, 0, 1}, {1, 1, 6}, {8, 16, 1}}},
      {"leading elements in fixed order, the rest by first appearance",
       [](TCTab& t) { Build(t, "Fe I Br Cl F P S O N C Na N", {}); },
       {{6, 12, 1},
        {1, 1, 21},
        {7, 14, 2},
        {8, 16, 1},
        {16, 32, 1},
        {15, 31, 1},
        {9, 19, 1},
        {17, 35, 1},
        {35, 79, 1},
        {53, 127, 1},
        {26, 56, 1},
        {11, 23, 1}}},
      {"an atom without element goes with the rest",
       [](TCTab& t) {
         LooseAtoms(t, {{0, 0}, {6, 12}});
       },
       {{6, 12, 1}, {1, 1, 4}, {0, 0, 1}}},
      {"empty table", [](TCTab& t) { t.Clear(); }, {}},
      {"hydrogen atoms only: H2 drawn as two atoms",
       [](TCTab& t) {
         Build(t, "H H", {{1, 2, 1}});
       },
       {{1, 1, 2}}},
      {"a lone hydrogen atom gets its hydrogen: H2",
       [](TCTab& t) { Build(t, "H", {}); },
       {{1, 1, 2}}},
      {"a proton counts itself",
       [](TCTab& t) {
         Build(t, "H", {});
         SetCharges(t, {{1, 1}});
       },
       {{1, 1, 1}}},
      {"a hydride counts itself",
       [](TCTab& t) {
         Build(t, "H", {});
         SetCharges(t, {{1, -1}});
       },
       {{1, 1, 1}}},
      {"hydrochloric acid and a proton beside water: H2O, HCl, H+",
       [](TCTab& t) {
         Build(t, "O Cl H", {});
         SetCharges(t, {{3, 1}});
       },
       {{1, 1, 4}, {8, 16, 1}, {17, 35, 1}}},
      {"protonated trimethylamine",
       [](TCTab& t) {
         ChargedCentre(t, "N", 1, {1, 1, 1});
       },
       {{6, 12, 3}, {1, 1, 10}, {7, 14, 1}}},
      {"borohydride", [](TCTab& t) { ChargedCentre(t, "B", -1, {}); }, {{1, 1, 4}, {5, 11, 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TCTab t;
    c.make(t);
    TFormulaRec f{};
    f.FLeng = 7; // must be overwritten
    ASSERT_TRUE(t.CalcMolecularFormula(f));
    EXPECT_EQ(EntriesOf(f), c.entries);
  }
}

TEST(FormulaTest, ExplicitHydrogensGiveTheSameFormulaAndWeight) {
  struct Case {
    const char* name;
    std::function<void(TCTab&)> implicitH, explicitH;
  };
  const std::vector<Case> cases = {
      {"ethanol", testing::Ethanol, testing::EthanolExplicitH},
      {"acetic acid, hydroxyl hydrogen drawn", testing::AceticAcid,
       [](TCTab& t) {
         Build(t, "C C O O H", {{1, 2, 1}, {2, 3, 2}, {2, 4, 1}, {4, 5, 1}});
       }},
      {"protonated amine, its hydrogen drawn",
       [](TCTab& t) {
         ChargedCentre(t, "N", 1, {1, 1, 1});
       },
       [](TCTab& t) {
         ChargedCentre(t, "N", 1, {1, 1, 1});
         CTElem h;
         ClearCTElem(h);
         h.AtNum = 1;
         h.AtWeight = 1;
         t.AddAtom(h);
         t.MakeConnection(1, t.NAtoms(), 1);
       }},
      {"ammonium, all four drawn",
       [](TCTab& t) {
         Build(t, "N", {});
         SetCharges(t, {{1, 1}});
       },
       [](TCTab& t) {
         Build(t, "H N H H H", {{2, 1, 1}, {2, 3, 1}, {2, 4, 1}, {2, 5, 1}});
         SetCharges(t, {{2, 1}});
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TCTab a, b;
    c.implicitH(a);
    c.explicitH(b);
    TFormulaRec fa{}, fb{};
    ASSERT_TRUE(a.CalcMolecularFormula(fa));
    ASSERT_TRUE(b.CalcMolecularFormula(fb));
    EXPECT_EQ(EntriesOf(fa), EntriesOf(fb));
    EXPECT_DOUBLE_EQ(a.CalcChemMolWeight(), b.CalcChemMolWeight());
  }
}

TEST(FormulaTest, MoreThanTwentyEntriesLeavesTheRecordUntouched) {
  // Elements 60 to 80 have no standard valence, so no hydrogen entry is added.
  std::vector<std::pair<int, int>> atoms;
  for (int atNum = 60; atNum < 80; ++atNum)
    atoms.emplace_back(atNum, IntAtWeight(atNum));
  TCTab t;
  LooseAtoms(t, atoms);
  TFormulaRec f{};
  ASSERT_TRUE(t.CalcMolecularFormula(f)); // exactly 20 entries fit
  EXPECT_EQ(f.FLeng, 20);
  EXPECT_EQ(f.AtNum[20], 79);

  struct Case {
    const char* name;
    std::vector<std::pair<int, int>> extra;
  };
  const std::vector<Case> cases = {
      {"a 21st element", {{80, 200}}},
      {"a 21st mass number of a known element", {{60, 1}}},
      {"a carbon, whose hydrogens need a 22nd entry", {{6, 12}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto more = atoms;
    more.insert(more.end(), c.extra.begin(), c.extra.end());
    LooseAtoms(t, more);
    TFormulaRec before{};
    before.FLeng = 2;
    before.AtNum[1] = 6;
    before.AtWgt[1] = 12;
    before.AtCnt[1] = 9;
    before.AtNum[2] = 1;
    before.AtCnt[2] = 20;
    TFormulaRec g = before;
    EXPECT_FALSE(t.CalcMolecularFormula(g));
    EXPECT_EQ(EntriesOf(g), EntriesOf(before));
    EXPECT_EQ(g.AtNum, before.AtNum);
  }
}

TEST(FormulaTest, MolecularWeight) {
  const double C = ChemAtWeight(6), H = ChemAtWeight(1), O = ChemAtWeight(8);
  const double N = ChemAtWeight(7), Na = ChemAtWeight(11), Cl = ChemAtWeight(17);
  struct Case {
    const char* name;
    std::function<void(TCTab&)> make;
    double weight;
  };
  const std::vector<Case> cases = {
      {"ethanol", testing::Ethanol, 2 * C + 6 * H + O},
      {"a carbon-13 label weighs the isotope's exact mass",
       [](TCTab& t) {
         testing::Ethanol(t);
         t.SetAtWeight(1, 13);
       },
       13.00335483507 + C + 6 * H + O},
      {"a carbon-12 mass number is the nominal one: natural carbon",
       [](TCTab& t) {
         testing::Ethanol(t);
         t.SetAtWeight(1, 12);
       },
       2 * C + 6 * H + O},
      {"a deuterium atom weighs as deuterium, not as one of its neighbour's hydrogens",
       [](TCTab& t) {
         testing::EthanolExplicitH(t);
         t.SetAtWeight(9, 2);
       },
       2 * C + 5 * H + 2.01410177812 + O},
      {"a label without a tabulated mass weighs its mass number",
       [](TCTab& t) {
         testing::Ethanol(t);
         t.SetAtWeight(3, 21);
       },
       2 * C + 6 * H + 21.0},
      {"methyl isocyanide",
       [](TCTab& t) {
         Build(t, "C N C", {{1, 2, 1}, {2, 3, 3}});
       },
       2 * C + N + 3 * H},
      {"sodium chloride, charged",
       [](TCTab& t) {
         Build(t, "Na Cl", {});
         SetCharges(t, {{1, 1}, {2, -1}});
       },
       Na + Cl},
      {"a lone hydrogen atom counts itself and its hydrogen", [](TCTab& t) { Build(t, "O H", {}); },
       O + 4 * H},
      {"a proton beside hydroxide weighs as water",
       [](TCTab& t) {
         Build(t, "O H", {});
         SetCharges(t, {{1, -1}, {2, 1}});
       },
       O + 2 * H},
      {"carbocation: three bonds leave no hydrogen",
       [](TCTab& t) {
         ChargedCentre(t, "C", 1, {1, 1, 1});
       },
       4 * C + 9 * H},
      {"empty table", [](TCTab& t) { t.Clear(); }, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TCTab t;
    c.make(t);
    EXPECT_NEAR(t.CalcChemMolWeight(), c.weight, 1e-9);
  }
}

TEST(FormulaTest, CancellingCorrectionsNeverWeighNegativeHydrogens) {
  // Two bonded nitrogens each list the same terminal carbon with a triple bond
  // (one-sided entries): each is an isocyanide nitrogen and cancels the carbon's
  // one hydrogen, so the sum is -1. The formula then has no hydrogen entry, and
  // the weight adds no hydrogen either.
  TCTab t;
  Build(t, "N N C", {{1, 2, 1}, {1, 3, 3}});
  t.EnterConn(2, 3, 3);
  ASSERT_EQ(t.CalcMissingH(), -1);
  TFormulaRec f{};
  ASSERT_TRUE(t.CalcMolecularFormula(f));
  EXPECT_EQ(EntriesOf(f), (Entries{{6, 12, 1}, {7, 14, 2}}));
  EXPECT_NEAR(t.CalcChemMolWeight(), ChemAtWeight(6) + 2 * ChemAtWeight(7), 1e-9);
}

TEST(AtomCountsTest, CountsBondsAndUnconnectedAtoms) {
  struct Case {
    const char* name;
    std::function<void(TCTab&)> make;
    int carbons, hydrogens;
    int maxBonds, maxAtom; // maxAtom 99: left unchanged
    bool unconnected;
  };
  const std::vector<Case> cases = {
      {"ethanol, explicit hydrogens", testing::EthanolExplicitH, 2, 6, 4, 1, false},
      {"propan-2-ol: the first of two with three partners", testing::Propan2ol, 3, 0, 3, 2, false},
      {"toluene: the substituted ring atom", [](TCTab& t) { testing::Toluene(t); }, 7, 0, 3, 1,
       false},
      {"sodium and chlorine", [](TCTab& t) { Build(t, "Na Cl", {}); }, 0, 0, 0, 99, true},
      {"one atom", [](TCTab& t) { Build(t, "C", {}); }, 1, 0, 0, 99, true},
      {"empty table", [](TCTab& t) { t.Clear(); }, 0, 0, 0, 99, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TCTab t;
    c.make(t);
    EXPECT_EQ(t.AtomCount(6), c.carbons);
    EXPECT_EQ(t.AtomCount(1), c.hydrogens);
    int atom = 99;
    EXPECT_EQ(t.MaxNBonds(atom), c.maxBonds);
    EXPECT_EQ(atom, c.maxAtom);
    EXPECT_EQ(t.ContainsUnconnectedAtom(), c.unconnected);
  }
}

TEST(RemoveHydrogenTest, StripsEveryHydrogenAndKeepsTheSkeleton) {
  TCTab t;
  testing::EthanolExplicitH(t);
  t.SetAtWeight(5, 2); // a deuterium goes too
  int notifications = 0;
  t.SetOnChange([&](TObject*) { ++notifications; });
  t.RemoveHydrogen();
  EXPECT_EQ(notifications, 0);
  ASSERT_EQ(t.NAtoms(), 3);
  EXPECT_EQ(t.AtomCount(1), 0);
  TCTab plain;
  testing::Ethanol(plain);
  for (int i = 1; i <= 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(t.GetAtNum(i), plain.GetAtNum(i));
    EXPECT_EQ(t.GetNBonds(i), plain.GetNBonds(i));
  }
  EXPECT_EQ(t.CheckConnect(1, 2), 1);
  EXPECT_EQ(t.CheckConnect(3, 2), 1);
  EXPECT_EQ(t.CalcMissingH(), 6);

  // A bridging hydrogen leaves its two neighbours bonded; hydrogens in a row
  // (the former last atom moved into the freed slot) are all removed.
  Build(t, "B H B H H", {{1, 2, 1}, {2, 3, 1}, {3, 4, 1}, {3, 5, 1}});
  t.RemoveHydrogen();
  ASSERT_EQ(t.NAtoms(), 2);
  EXPECT_EQ(t.CheckConnect(1, 2), 1);
  EXPECT_EQ(t.CheckConnect(2, 1), 1);

  TCTab empty;
  empty.RemoveHydrogen();
  EXPECT_EQ(empty.NAtoms(), 0);
}

} // namespace
} // namespace vormi

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "cstruct/Vormi_cstruct.h"
#include "molecules.h"

namespace vormi {
namespace {

using testing::Build;

/// Partners of an atom with their bond types, in slot order.
std::vector<std::pair<int, int>> Bonds(const TCTab& t, int atom) {
  std::vector<std::pair<int, int>> bonds;
  for (int k = 1; k <= MaxBonds; ++k)
    if (t.GetConnTo(atom, k) != 0) bonds.emplace_back(t.GetConnTo(atom, k), t.GetTypConn(atom, k));
  return bonds;
}

std::vector<int> Elements(const TCTab& t) {
  std::vector<int> z;
  for (int i = 1; i <= t.NAtoms(); ++i)
    z.push_back(t.GetAtNum(i));
  return z;
}

/// `n` unbonded carbons.
void Carbons(TCTab& t, int n) {
  std::string symbols;
  for (int i = 0; i < n; ++i)
    symbols += "C ";
  Build(t, symbols, {});
}

// --- CompareWith ----------------------------------------------------------------

TEST(JoiningTest, CompareWithSetsTheBitOfEachDifferingItem) {
  struct Case {
    const char* name;
    std::function<void(TCTab&)> change; // applied to a copy of toluene
    uint16_t bits;
  };
  const std::vector<Case> cases = {
      {"copy", [](TCTab&) {}, 0},
      {"display attributes are not compared",
       [](TCTab& t) {
         CTElem e = t.GetAtomEntries(3);
         e.AtDispAtb = 0x00FF00;
         t.SetAtomEntries(3, e);
       },
       0},
      {"name in other ASCII case", [](TCTab& t) { t.SetStrucName("TOLUENE"); }, 0},
      {"other name", [](TCTab& t) { t.SetStrucName("Toluol"); }, 0x0002},
      {"unit", [](TCTab& t) { t.SetCoordUnits(CoordUnitType::cuAngstrom); }, 0x0004},
      {"CAS number", [](TCTab& t) { t.SetBinCASNr(108883); }, 0x0008},
      {"element", [](TCTab& t) { t.SetAtNum(7, 7); }, 0x0010},
      {"mass number", [](TCTab& t) { t.SetAtWeight(2, 13); }, 0x0020},
      {"tag", [](TCTab& t) { t.SetAtFlag(4, 1); }, 0x0040},
      {"attributes", [](TCTab& t) { t.CalcAttributes(); }, 0x0080},
      {"charge", [](TCTab& t) { t.SetCharge(1, -1); }, 0x0100},
      {"X", [](TCTab& t) { t.SetCoords(5, 1, 0.5f); }, 0x0200},
      {"Y", [](TCTab& t) { t.SetCoords(5, 2, 0.5f); }, 0x0400},
      {"Z", [](TCTab& t) { t.SetCoords(5, 3, -0.5f); }, 0x0800},
      {"bond type only", [](TCTab& t) { t.MakeConnection(1, 7, 2); }, 0x2000},
      {"partner and type", [](TCTab& t) { t.MakeConnection(1, 7, 0); }, 0x3000},
      {"one atom more",
       [](TCTab& t) {
         Build(t, "C C C C C C C C",
               {{1, 2, 2},
                {1, 6, 1},
                {2, 3, 1},
                {3, 4, 2},
                {4, 5, 1},
                {5, 6, 2},
                {1, 7, 1},
                {7, 8, 1}});
         t.SetStrucName("Toluene");
       },
       0x0001 | 0x0010 | 0x0020 | 0x1000 | 0x2000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TCTab a, b;
    testing::Toluene(a);
    a.SetStrucName("Toluene");
    b.CopyFrom(a);
    c.change(b);
    EXPECT_EQ(a.CompareWith(b), c.bits);
    EXPECT_EQ(b.CompareWith(a), c.bits);
  }
}

TEST(JoiningTest, CompareWithItselfIsZeroEvenForCoordinatesThatAreNoNumbers) {
  TCTab t;
  testing::Ethanol(t);
  EXPECT_EQ(t.CompareWith(t), 0);
  t.SetCoords(2, 1, std::nanf(""));
  EXPECT_EQ(t.CompareWith(t), 0);
  TCTab empty;
  EXPECT_EQ(empty.CompareWith(empty), 0);
}

TEST(JoiningTest, CompareWithFoldsTheCaseOfAsciiLettersOnly) {
  TCTab a, b;
  a.SetStrucName("tolu\xC3\xA9ne"); // e with acute accent
  b.SetStrucName("TOLU\xC3\x89NE"); // its capital
  EXPECT_EQ(a.CompareWith(b), 0x0002);
  b.SetStrucName("TOLU\xC3\xA9NE");
  EXPECT_EQ(a.CompareWith(b), 0);
}

// --- JoinFragment ---------------------------------------------------------------

TEST(JoiningTest, JoinFragmentFusesTaggedAtoms) {
  TCTab t, source;
  Build(t, "C C", {{1, 2, 1}});
  t.SetAtFlag(2, 7);
  t.SetAttrib(2, 0x41);
  t.SetCoords(2, 1, 3.0f);
  Build(source, "N O", {{1, 2, 2}});
  source.SetAtFlag(1, 7);
  source.SetCharge(1, 1);
  source.SetAttrib(1, 0x11);
  source.SetCoords(1, 1, 9.0f);
  source.SetCoords(2, 2, 4.0f);
  TCTab before;
  before.CopyFrom(source);

  t.JoinFragment(source);
  EXPECT_EQ(t.NAtoms(), 3);
  EXPECT_EQ(Elements(t), (std::vector<int>{6, 7, 8}));
  EXPECT_EQ(Bonds(t, 2), (std::vector<std::pair<int, int>>{{1, 1}, {3, 2}}));
  EXPECT_EQ(Bonds(t, 3), (std::vector<std::pair<int, int>>{{2, 2}}));
  // The fused atom takes element, mass number and charge, and keeps the rest.
  EXPECT_EQ(t.GetAtWeight(2), 14);
  EXPECT_EQ(t.GetCharge(2), 1);
  EXPECT_EQ(t.GetAtFlag(2), 7);
  EXPECT_EQ(t.GetAttrib(2), 0x41);
  EXPECT_EQ(t.GetCoords(2, 1), 3.0f);
  // The appended atom keeps its own coordinates.
  EXPECT_EQ(t.GetCoords(3, 2), 4.0f);
  EXPECT_EQ(source.CompareWith(before), 0); // the source is not changed
}

TEST(JoiningTest, JoinFragmentPlacesEachSourceAtom) {
  struct Case {
    const char* name;
    std::function<void(TCTab&)> table, source;
    std::vector<int> elements;
    std::vector<std::vector<std::pair<int, int>>> bonds; // per atom of the result
  };
  const std::vector<Case> cases = {
      {"untagged source is appended unconnected",
       testing::Ethanol,
       [](TCTab& s) {
         Build(s, "N Cl", {{1, 2, 1}});
       },
       {6, 6, 8, 7, 17},
       {{{2, 1}}, {{1, 1}, {3, 1}}, {{2, 1}}, {{5, 1}}, {{4, 1}}}},
      {"a tag that matches nothing appends the atom",
       [](TCTab& t) {
         Build(t, "C C", {{1, 2, 1}});
         t.SetAtFlag(1, 3);
       },
       [](TCTab& s) {
         Build(s, "O N", {{1, 2, 1}});
         s.SetAtFlag(1, 4);
       },
       {6, 6, 8, 7},
       {{{2, 1}}, {{1, 1}}, {{4, 1}}, {{3, 1}}}},
      {"the highest-indexed atom with the tag takes it",
       [](TCTab& t) {
         Build(t, "C C C", {{1, 2, 1}, {2, 3, 1}});
         t.SetAtFlag(1, 5);
         t.SetAtFlag(3, 5);
       },
       [](TCTab& s) {
         Build(s, "C O", {{1, 2, 1}});
         s.SetAtFlag(1, 5);
       },
       {6, 6, 6, 8},
       {{{2, 1}}, {{1, 1}, {3, 1}}, {{2, 1}, {4, 1}}, {{3, 1}}}},
      {"a fused bond takes the source's type",
       [](TCTab& t) {
         Build(t, "C C", {{1, 2, 1}});
         t.SetAtFlag(1, 1);
         t.SetAtFlag(2, 2);
       },
       [](TCTab& s) {
         Build(s, "C C", {{1, 2, 2}});
         s.SetAtFlag(1, 1);
         s.SetAtFlag(2, 2);
       },
       {6, 6},
       {{{2, 2}}, {{1, 2}}}},
      {"two bonded source atoms fused into one atom make no self-bond",
       [](TCTab& t) {
         Build(t, "C", {});
         t.SetAtFlag(1, 9);
       },
       [](TCTab& s) {
         Build(s, "C C O", {{1, 2, 1}, {2, 3, 1}});
         s.SetAtFlag(1, 9);
         s.SetAtFlag(2, 9);
       },
       {6, 8},
       {{{2, 1}}, {{1, 1}}}},
      {"joining an empty source changes nothing",
       testing::Ethanol,
       [](TCTab& s) { s.Clear(); },
       {6, 6, 8},
       {{{2, 1}}, {{1, 1}, {3, 1}}, {{2, 1}}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TCTab t, source;
    c.table(t);
    c.source(source);
    t.JoinFragment(source);
    EXPECT_EQ(Elements(t), c.elements);
    ASSERT_EQ(t.NAtoms(), static_cast<int>(c.bonds.size()));
    for (int i = 1; i <= t.NAtoms(); ++i)
      EXPECT_EQ(Bonds(t, i), c.bonds[i - 1]) << "atom " << i;
  }
}

TEST(JoiningTest, JoinFragmentBeyondSixtyThreeAtomsIsRefusedWhole) {
  struct Case {
    const char* name;
    int tableAtoms, sourceAtoms, fusedAtoms;
    int expected;
  };
  const std::vector<Case> cases = {
      {"five new atoms do not fit after 60", 60, 5, 0, 60},
      {"three new and two fused fit exactly", 60, 5, 2, 63},
      {"a full table takes fused atoms only", 63, 2, 2, 63},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TCTab t, source;
    Carbons(t, c.tableAtoms);
    for (int i = 1; i < c.tableAtoms; ++i)
      t.MakeConnection(i, i + 1, 1);
    Carbons(source, c.sourceAtoms);
    for (int i = 1; i < c.sourceAtoms; ++i)
      source.MakeConnection(i, i + 1, 2);
    for (int i = 1; i <= c.fusedAtoms; ++i) {
      t.SetAtFlag(i, static_cast<uint8_t>(i));
      source.SetAtFlag(i, static_cast<uint8_t>(i));
    }
    TCTab before;
    before.CopyFrom(t);
    t.JoinFragment(source);
    EXPECT_EQ(t.NAtoms(), c.expected);
    if (c.expected == c.tableAtoms && c.fusedAtoms == 0) {
      EXPECT_EQ(t.CompareWith(before), 0);
    }
    // Every partner names an atom of the table, listed back on its side.
    for (int i = 1; i <= t.NAtoms(); ++i)
      for (const auto& [p, type] : Bonds(t, i)) {
        EXPECT_LE(p, t.NAtoms()) << "atom " << i;
        EXPECT_EQ(t.CheckConnect(p, i), type) << "atom " << i << " to " << p;
      }
  }
}

// --- LinkFragment ---------------------------------------------------------------

TEST(JoiningTest, LinkFragmentBondsEquallyTaggedAtoms) {
  TCTab t, source;
  Build(t, "C", {});
  t.SetAtFlag(1, 5);
  Build(source, "O", {});
  source.SetAtFlag(1, 5);
  t.LinkFragment(source);
  EXPECT_EQ(t.NAtoms(), 2);
  EXPECT_EQ(Bonds(t, 1), (std::vector<std::pair<int, int>>{{2, 1}}));
  EXPECT_EQ(Bonds(t, 2), (std::vector<std::pair<int, int>>{{1, 1}}));
}

TEST(JoiningTest, LinkFragmentAppendsWholeRecordsWithShiftedPartners) {
  TCTab t, source;
  Build(t, "C C", {{1, 2, 1}});
  t.SetAtFlag(1, 3);
  t.SetAtFlag(2, 3);
  testing::Ethanol(source); // C3-C4-O5 after the link
  source.SetAtFlag(1, 3);
  source.SetAtFlag(3, 3);
  CTElem e = source.GetAtomEntries(2);
  e.AtDispAtb = 0x10FF0000;
  e.Charge = -1;
  source.SetAtomEntries(2, e);

  t.LinkFragment(source);
  ASSERT_EQ(t.NAtoms(), 5);
  EXPECT_EQ(Elements(t), (std::vector<int>{6, 6, 6, 6, 8}));
  EXPECT_EQ(t.GetAtomEntries(4).AtDispAtb, 0x10FF0000);
  EXPECT_EQ(t.GetCharge(4), -1);
  // Every pair of equally tagged atoms of the two parts is bonded.
  EXPECT_EQ(Bonds(t, 1), (std::vector<std::pair<int, int>>{{2, 1}, {3, 1}, {5, 1}}));
  EXPECT_EQ(Bonds(t, 2), (std::vector<std::pair<int, int>>{{1, 1}, {3, 1}, {5, 1}}));
  EXPECT_EQ(Bonds(t, 3), (std::vector<std::pair<int, int>>{{4, 1}, {1, 1}, {2, 1}}));
  EXPECT_EQ(Bonds(t, 4), (std::vector<std::pair<int, int>>{{3, 1}, {5, 1}}));
  EXPECT_EQ(Bonds(t, 5), (std::vector<std::pair<int, int>>{{4, 1}, {1, 1}, {2, 1}}));
  EXPECT_EQ(source.NAtoms(), 3);
  EXPECT_EQ(Bonds(source, 2), (std::vector<std::pair<int, int>>{{1, 1}, {3, 1}}));
}

TEST(JoiningTest, LinkFragmentRespectsTheAtomLimit) {
  struct Case {
    const char* name;
    int tableAtoms, sourceAtoms, expected;
  };
  const std::vector<Case> cases = {
      {"40 and 30 do not fit", 40, 30, 40},
      {"40 and 23 fit exactly", 40, 23, 63},
      {"an empty source", 5, 0, 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TCTab t, source;
    Carbons(t, c.tableAtoms);
    Carbons(source, c.sourceAtoms);
    TCTab before;
    before.CopyFrom(t);
    t.LinkFragment(source);
    EXPECT_EQ(t.NAtoms(), c.expected);
    if (c.expected == c.tableAtoms) {
      EXPECT_EQ(t.CompareWith(before), 0);
    }
  }
}

TEST(JoiningTest, LinkFragmentDropsPartnersOutsideTheSource) {
  TCTab t, source;
  Build(t, "C", {});
  testing::Ethanol(source);
  source.SetConnTo(3, 2, 40); // the oxygen lists an atom the source does not have
  t.LinkFragment(source);
  ASSERT_EQ(t.NAtoms(), 4);
  EXPECT_EQ(Bonds(t, 4), (std::vector<std::pair<int, int>>{{3, 1}}));
}

TEST(JoiningTest, LinkFragmentWithItselfDoublesTheTable) {
  TCTab t;
  testing::Ethanol(t);
  t.SetAtFlag(3, 1);
  t.LinkFragment(t);
  ASSERT_EQ(t.NAtoms(), 6);
  EXPECT_EQ(Elements(t), (std::vector<int>{6, 6, 8, 6, 6, 8}));
  EXPECT_EQ(Bonds(t, 3), (std::vector<std::pair<int, int>>{{2, 1}, {6, 1}}));
  EXPECT_EQ(Bonds(t, 5), (std::vector<std::pair<int, int>>{{4, 1}, {6, 1}}));
}

// --- StripfromChains and FindNextEndAtom -------------------------------------------

TEST(JoiningTest, StripfromChainsKeepsRingSystemsAndTheirLinks) {
  struct Case {
    const char* name;
    std::function<void(TCTab&)> build;
    int left;
    std::vector<int> elements;
  };
  const std::vector<Case> cases = {
      {"toluene loses its methyl", [](TCTab& t) { testing::Toluene(t); }, 6, {6, 6, 6, 6, 6, 6}},
      {"hexane is stripped to nothing", testing::Hexane, 0, {}},
      {"a single atom", [](TCTab& t) { Build(t, "O", {}); }, 0, {}},
      {"two atoms without bonds", [](TCTab& t) { Build(t, "O N", {}); }, 2, {8, 7}},
      {"ring with a two-carbon side chain",
       [](TCTab& t) {
         Build(t, "C C C C C C C O",
               {{1, 2, 1},
                {2, 3, 1},
                {3, 4, 1},
                {4, 5, 1},
                {5, 1, 1},
                {3, 6, 1},
                {6, 7, 1},
                {7, 8, 1}});
         t.SetStrucName("Toluene");
       },
       5,
       {6, 6, 6, 6, 6}},
      {"two 3-rings and the chain between them",
       [](TCTab& t) {
         Build(t, "C C C C C C C Cl",
               {{1, 2, 1},
                {2, 3, 1},
                {3, 1, 1},
                {3, 4, 1},
                {4, 5, 1},
                {5, 6, 1},
                {6, 7, 1},
                {7, 5, 1},
                {1, 8, 1}});
       },
       7,
       {6, 6, 6, 6, 6, 6, 6}},
      {"naphthalene stays whole", testing::Naphthalene, 10, std::vector<int>(10, 6)},
      {"empty table", [](TCTab& t) { t.Clear(); }, 0, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TCTab t;
    c.build(t);
    EXPECT_EQ(t.StripfromChains(), c.left);
    EXPECT_EQ(t.NAtoms(), c.left);
    EXPECT_EQ(Elements(t), c.elements);
    for (int i = 1; i <= t.NAtoms(); ++i)
      EXPECT_NE(t.GetNBonds(i), 1) << "atom " << i;
  }
}

TEST(JoiningTest, FindNextEndAtomLooksFromTheGivenIndexOn) {
  TCTab toluene, hexane;
  testing::Toluene(toluene);
  testing::Hexane(hexane);
  struct Case {
    const char* name;
    const TCTab& t;
    int from, found;
  };
  const std::vector<Case> cases = {
      {"toluene from 1", toluene, 1, 7},
      {"toluene from 7", toluene, 7, 7},
      {"toluene past the last atom", toluene, 8, 0},
      {"toluene from 0 looks from atom 1", toluene, 0, 7},
      {"negative index looks from atom 1", toluene, -40, 7},
      {"hexane from 1", hexane, 1, 1},
      {"hexane from 2", hexane, 2, 6},
      {"far beyond the table", hexane, 1000, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.t.FindNextEndAtom(c.from), c.found);
  }
  TCTab benzene;
  testing::Benzene(benzene);
  EXPECT_EQ(benzene.FindNextEndAtom(1), 0);
}

} // namespace
} // namespace vormi

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "cstruct/Vormi_cstruct.h"
#include "molecules.h"

namespace vormi {
namespace {

using testing::Build;

/// `n` carbons and the bonds given, entered on both sides in order.
void Graph(TCTab& t, int n, const std::vector<testing::Bond>& bonds) {
  std::string symbols;
  for (int i = 0; i < n; ++i)
    symbols += "C ";
  Build(t, symbols, {});
  for (const auto& b : bonds)
    t.MakeConnection(b.a, b.b, static_cast<uint8_t>(b.type));
}

/// Complete bipartite cage: `hubs` atoms 1..hubs, each bonded to every one of
/// `spokes` atoms after them. Every smallest ring is a 4-ring through two hubs.
void BipartiteCage(TCTab& t, int hubs, int spokes) {
  std::vector<testing::Bond> bonds;
  for (int h = 1; h <= hubs; ++h)
    for (int s = hubs + 1; s <= hubs + spokes; ++s)
      bonds.push_back({h, s, 1});
  Graph(t, hubs + spokes, bonds);
}

std::vector<int> RingAtoms(const RingType& r) {
  std::vector<int> atoms;
  for (int i = 1; i <= r.RingSize; ++i)
    atoms.push_back(r.AtList[i]);
  return atoms;
}

std::vector<int> Attributes(const TCTab& t) {
  std::vector<int> a;
  for (int i = 1; i <= t.NAtoms(); ++i)
    a.push_back(t.GetAttrib(i));
  return a;
}

RingType MakeRing(std::initializer_list<int> atoms) {
  RingType r{};
  for (int a : atoms)
    r.AtList[++r.RingSize] = static_cast<uint8_t>(a);
  return r;
}

TEST(RingsTest, CountsAndAttributesOfTypicalStructures) {
  struct Case {
    const char* name;
    std::function<void(TCTab&)> build;
    int estimate;   // RingsInMolecule
    int pieces;     // ComponentCount
    int cyclomatic; // RingsInComponents
    int rings;      // FindSSSR and CalcAttributes
    std::vector<int> attrib;
  };
  const std::vector<Case> cases = {
      {"benzene", [](TCTab& t) { testing::Benzene(t); }, 1, 1, 1, 1, std::vector<int>(6, 0x28)},
      {"toluene: substituted ring atom and methyl",
       [](TCTab& t) { testing::Toluene(t); },
       1,
       1,
       1,
       1,
       {0x38, 0x28, 0x28, 0x28, 0x28, 0x28, 0x41}},
      {"naphthalene: fusion atoms 5 and 10",
       testing::Naphthalene,
       2,
       1,
       2,
       2,
       {0x28, 0x28, 0x28, 0x28, 0xB8, 0x28, 0x28, 0x28, 0x28, 0xB8}},
      {"cube: more smallest rings than the estimate", testing::Cube, 5, 1, 5, 6,
       std::vector<int>(8, 0xB2)},
      {"two 4-rings sharing the bond 3-4",
       [](TCTab& t) {
         Graph(t, 6, {{1, 2, 1}, {2, 3, 1}, {3, 4, 1}, {4, 1, 1}, {3, 5, 1}, {5, 6, 1}, {6, 4, 1}});
       },
       2,
       1,
       2,
       2,
       {0x22, 0x22, 0xB2, 0xB2, 0x22, 0x22}},
      {"cyclopentane and cycloheptane rings",
       [](TCTab& t) {
         Graph(t, 12,
               {{1, 2, 1},
                {2, 3, 1},
                {3, 4, 1},
                {4, 5, 1},
                {5, 1, 1},
                {5, 6, 1},
                {6, 7, 1},
                {7, 8, 1},
                {8, 9, 1},
                {9, 10, 1},
                {10, 11, 1},
                {11, 12, 1},
                {12, 6, 1}});
       },
       2,
       1,
       2,
       2,
       {0x24, 0x24, 0x24, 0x24, 0x34, 0x32, 0x22, 0x22, 0x22, 0x22, 0x22, 0x22}},
      {"ring plus an unconnected atom",
       [](TCTab& t) {
         Graph(t, 4, {{1, 2, 1}, {2, 3, 1}, {3, 1, 1}});
       },
       0,
       2,
       1,
       1,
       {0x22, 0x22, 0x22, 0x01}},
      {"pyridine hydrochloride: a salt of two pieces",
       [](TCTab& t) {
         Build(t, "N C C C C C Cl",
               {{1, 2, 2}, {2, 3, 1}, {3, 4, 2}, {4, 5, 1}, {5, 6, 2}, {6, 1, 1}});
       },
       0,
       2,
       1,
       1,
       {0x28, 0x28, 0x28, 0x28, 0x28, 0x28, 0x01}},
      {"benzene, methane and water: a mixture of three pieces",
       [](TCTab& t) {
         Build(t, "C O C C C C C C",
               {{3, 4, 2}, {4, 5, 1}, {5, 6, 2}, {6, 7, 1}, {7, 8, 2}, {8, 3, 1}});
       },
       -1,
       3,
       1,
       1,
       {0x01, 0x01, 0x28, 0x28, 0x28, 0x28, 0x28, 0x28}},
      {"propan-2-ol: branch, ends and chain",
       testing::Propan2ol,
       0,
       1,
       0,
       0,
       {0x41, 0x11, 0x41, 0x41}},
      {"hexane", testing::Hexane, 0, 1, 0, 0, {0x41, 0x01, 0x01, 0x01, 0x01, 0x41}},
      {"single atom", [](TCTab& t) { Build(t, "O", {}); }, 0, 1, 0, 0, {0x01}},
      {"empty table", [](TCTab& t) { t.Clear(); }, 1, 0, 0, 0, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TCTab t;
    c.build(t);
    EXPECT_EQ(t.RingsInMolecule(), c.estimate);
    EXPECT_EQ(t.ComponentCount(), c.pieces);
    EXPECT_EQ(t.RingsInComponents(), c.cyclomatic);
    RingListType list;
    list.NrOfRings = 77;
    EXPECT_EQ(t.FindSSSR(list), c.rings);
    EXPECT_EQ(list.NrOfRings, c.rings);
    EXPECT_EQ(t.CalcAttributes(), c.rings);
    EXPECT_EQ(Attributes(t), c.attrib);
  }
}

TEST(RingsTest, ShortestRingsFollowThePathFromTheStartAtom) {
  struct Case {
    const char* name;
    std::function<void(TCTab&)> build;
    uint16_t start;
    std::vector<std::vector<int>> rings;
  };
  const std::vector<Case> cases = {
      {"benzene, walked once although both directions close",
       [](TCTab& t) { testing::Benzene(t); },
       1,
       {{1, 2, 3, 4, 5, 6}}},
      {"naphthalene fusion atom: both 6-rings, the 10-ring dropped",
       testing::Naphthalene,
       5,
       {{5, 4, 3, 2, 1, 10}, {5, 6, 7, 8, 9, 10}}},
      {"cube corner: three 4-rings", testing::Cube, 1, {{1, 2, 3, 4}, {1, 2, 6, 5}, {1, 4, 8, 5}}},
      {"methyl carbon of toluene is in no ring", [](TCTab& t) { testing::Toluene(t); }, 7, {}},
      {"bond listed by atom 6 only, from atom 6",
       [](TCTab& t) {
         testing::Cyclohexane(t);
         t.SetConnTo(1, 2, 0); // atom 1 no longer lists atom 6
       },
       6,
       {{6, 1, 2, 3, 4, 5}}},
      {"bond listed by atom 1 only makes two 4-rings through it",
       [](TCTab& t) {
         testing::Cyclohexane(t);
         t.SetConnTo(1, 3, 4); // atom 1 lists atom 4, which does not list it back
       },
       1,
       {{1, 4, 3, 2}, {1, 4, 5, 6}}},
      {"one-sided bond seen from atom 2",
       [](TCTab& t) {
         testing::Cyclohexane(t);
         t.SetConnTo(1, 3, 4);
       },
       2,
       {{2, 1, 4, 3}}},
      {"atom index 0", [](TCTab& t) { testing::Benzene(t); }, 0, {}},
      {"atom index above the table", [](TCTab& t) { testing::Benzene(t); }, 7, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TCTab t;
    c.build(t);
    RingListType list;
    list.NrOfRings = 5;
    const int n = t.FindShortestRings(c.start, list);
    EXPECT_EQ(n, static_cast<int>(c.rings.size()));
    ASSERT_EQ(list.NrOfRings, n);
    for (int r = 1; r <= n; ++r)
      EXPECT_EQ(RingAtoms(list.RList[r]), c.rings[r - 1]) << "ring " << r;
  }
}

TEST(RingsTest, RingListOfNaphthaleneStartsTheSecondRingAtTheFusionAtom) {
  TCTab t;
  testing::Naphthalene(t);
  RingListType list;
  ASSERT_EQ(t.FindSSSR(list), 2);
  EXPECT_EQ(RingAtoms(list.RList[1]), (std::vector<int>{1, 2, 3, 4, 5, 10}));
  EXPECT_EQ(RingAtoms(list.RList[2]), (std::vector<int>{5, 6, 7, 8, 9, 10}));
}

TEST(RingsTest, RingSearchesLeaveEveryTagAtZero) {
  const auto tagged = [](TCTab& t) {
    testing::Toluene(t);
    for (int i = 1; i <= t.NAtoms(); ++i)
      t.SetAtFlag(i, static_cast<uint8_t>(i + 10));
  };
  RingListType list;
  struct Case {
    const char* name;
    std::function<void(TCTab&)> run;
    bool cleared;
  };
  const std::vector<Case> cases = {
      {"shortest rings from a valid atom", [&](TCTab& t) { t.FindShortestRings(3, list); }, true},
      {"shortest rings from a chain atom", [&](TCTab& t) { t.FindShortestRings(7, list); }, true},
      {"ring list", [&](TCTab& t) { t.FindSSSR(list); }, true},
      {"attributes", [](TCTab& t) { t.CalcAttributes(); }, true},
      {"shortest rings from atom 0", [&](TCTab& t) { t.FindShortestRings(0, list); }, false},
      {"shortest rings beyond the table", [&](TCTab& t) { t.FindShortestRings(8, list); }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TCTab t;
    tagged(t);
    c.run(t);
    for (int i = 1; i <= t.NAtoms(); ++i)
      EXPECT_EQ(t.GetAtFlag(i), c.cleared ? 0 : i + 10) << "atom " << i;
  }
}

TEST(RingsTest, AttributesAreRecomputedFromScratch) {
  TCTab t;
  testing::Benzene(t);
  for (int i = 1; i <= 6; ++i)
    t.SetAttrib(i, 0xFF);
  t.CalcAttributes();
  EXPECT_EQ(Attributes(t), std::vector<int>(6, 0x28));
  // The ring bits describe the table as it is now: after the ring is broken the
  // atoms are chain atoms.
  t.MakeConnection(1, 6, 0);
  EXPECT_EQ(t.CalcAttributes(), 0);
  EXPECT_EQ(Attributes(t), (std::vector<int>{0x41, 0x01, 0x01, 0x01, 0x01, 0x41}));
}

TEST(RingsTest, RingInRingListIsASubsetTest) {
  RingListType list{};
  list.NrOfRings = 2;
  list.RList[1] = MakeRing({1, 2, 3});
  list.RList[2] = MakeRing({4, 5, 6, 7, 8, 9});
  RingListType empty{};
  struct Case {
    const char* name;
    RingType ring;
    const RingListType& list;
    bool found;
  };
  const std::vector<Case> cases = {
      {"same ring", MakeRing({1, 2, 3}), list, true},
      {"other direction and start", MakeRing({3, 1, 2}), list, true},
      {"subset of a larger ring", MakeRing({9, 5, 7}), list, true},
      {"atoms spread over two rings", MakeRing({1, 2, 4}), list, false},
      {"size 0 in a non-empty list", MakeRing({}), list, true},
      {"empty list", MakeRing({1, 2, 3}), empty, false},
      {"size 0 in an empty list", MakeRing({}), empty, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(RingInRingList(c.ring, c.list), c.found);
  }
}

TEST(RingsTest, MalformedRingRecordsStayInBounds) {
  RingListType list{};
  list.NrOfRings = 1000; // more than the list holds
  for (int r = 1; r <= MaxRings; ++r) {
    list.RList[r].RingSize = 255; // more than a ring holds
    for (int i = 1; i <= 64; ++i)
      list.RList[r].AtList[i] = static_cast<uint8_t>(200 + r % 56);
  }
  RingType ring{};
  ring.RingSize = 255;
  ring.AtList.Fill(250);
  EXPECT_TRUE(RingInRingList(ring, list));
  ring.AtList[64] = 7;
  EXPECT_FALSE(RingInRingList(ring, list));
  list.NrOfRings = -3;
  EXPECT_FALSE(RingInRingList(ring, list));
}

TEST(RingsTest, AtMostOneHundredRingsAreListed) {
  // Four ten-connected hubs around ten spokes: 135 four-membered rings through
  // hub 1 alone, 270 in all. The list keeps the first 100 found.
  TCTab t;
  BipartiteCage(t, 4, 10);
  RingListType list;
  EXPECT_EQ(t.FindShortestRings(1, list), MaxRings);
  EXPECT_EQ(list.NrOfRings, MaxRings);
  EXPECT_EQ(RingAtoms(list.RList[1]), (std::vector<int>{1, 5, 2, 6}));
  for (int r = 1; r <= MaxRings; ++r) {
    ASSERT_EQ(list.RList[r].RingSize, 4);
    EXPECT_EQ(list.RList[r].AtList[1], 1);
  }

  EXPECT_EQ(t.FindSSSR(list), MaxRings);
  EXPECT_EQ(list.NrOfRings, MaxRings);
  EXPECT_EQ(t.CalcAttributes(), MaxRings);
  for (int i = 1; i <= t.NAtoms(); ++i)
    EXPECT_EQ(t.GetAttrib(i), 0xB2) << "atom " << i;

  // Three hubs: 90 rings through hub 1, 45 more from hub 2, and the list stops at 100.
  BipartiteCage(t, 3, 10);
  EXPECT_EQ(t.FindShortestRings(1, list), 90);
  EXPECT_EQ(t.FindSSSR(list), MaxRings);
}

TEST(RingsTest, SelfBondsAndPartnersBeyondTheTableCloseNoRing) {
  TCTab t;
  Build(t, "C C C", {{1, 2, 1}, {2, 3, 1}});
  t.SetConnTo(2, 3, 2);  // atom 2 lists itself
  t.SetConnTo(1, 2, 40); // a partner the table does not have
  RingListType list;
  for (uint16_t a = 1; a <= 3; ++a)
    EXPECT_EQ(t.FindShortestRings(a, list), 0) << "atom " << a;
  EXPECT_EQ(t.FindSSSR(list), 0);
  EXPECT_EQ(t.RingsInComponents(), 0);
  EXPECT_EQ(t.ComponentCount(), 1);
}

TEST(RingsTest, ComponentRingCountTakesABondListedOnOneSideOnce) {
  TCTab t;
  // A triangle 1-2-3 whose bond 3-1 only atom 3 lists, and a pair 4-5 only atom 4
  // lists: still one ring, and two pieces.
  Build(t, "C C C C C", {{1, 2, 1}, {2, 3, 1}});
  t.EnterConn(3, 1, 1);
  t.EnterConn(4, 5, 1);
  EXPECT_EQ(t.ComponentCount(), 2);
  EXPECT_EQ(t.RingsInComponents(), 1);
  EXPECT_EQ(t.RingsInMolecule(), -1); // one-piece estimate from half-listed bonds
}

} // namespace
} // namespace vormi

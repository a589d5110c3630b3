#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

#include "chemgraph_probe.h"
#include "molecules.h"
#include "sibling/Vormi_univconst.h"

namespace vormi {
namespace {

using testing::ChemGraphProbe;

/// What one `OnMoveOverStruct` reported.
struct Report {
  TObject* sender;
  int32_t atom;
  double dist;
  TShiftState shift;
  double x, y;
};

/// A control whose pointer events are collected in order.
class PointerTest : public ::testing::Test {
protected:
  void SetUp() override {
    view.SetCanvas(&host);
    view.SetOnMouseMove(
        [this](TObject*, TShiftState, int32_t, int32_t) { events.push_back("mouse"); });
    view.SetOnMoveOverStruct(
        [this](TObject* sender, int32_t atom, double dist, TShiftState shift, double x, double y) {
          events.push_back("struct");
          reports.push_back({sender, atom, dist, shift, x, y});
        });
  }
  Report Move(int32_t x, int32_t y, uint32_t keys = 0) {
    view.PointerMove(keys, static_cast<int16_t>(x), static_cast<int16_t>(y));
    return reports.back();
  }
  TRecordingCanvas host;
  ChemGraphProbe view;
  TCTab& tab = *view.Structure;
  std::vector<std::string> events;
  std::vector<Report> reports;
};

TEST_F(PointerTest, PointerOverAnAtomsPixelReportsThatAtom) {
  struct Case {
    const char* name;
    int32_t width, height;
    bool unscaled;
  };
  const Case cases[] = {
      {"fitted", 300, 200, false},
      {"unscaled", 300, 200, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    view.SetBounds(0, 0, c.width, c.height);
    view.SetDrawAsIs(c.unscaled);
    testing::Ethanol(tab);
    testing::Place(tab, {{0.1f, 0.2f}, {1.4f, 0.95f}, {2.7f, 0.2f}});
    view.Paint();
    const TTransForm t = view.TransForm();
    ASSERT_NE(t.Scale, 0);
    for (int32_t atom = 1; atom <= 3; ++atom) {
      SCOPED_TRACE(atom);
      const auto px = static_cast<int32_t>(Round(tab.GetCoords(atom, 1) * t.Scale + t.XOffs));
      const auto py = static_cast<int32_t>(Round(tab.GetCoords(atom, 2) * t.Scale + t.YOffs));
      const Report r = Move(px, py);
      EXPECT_EQ(r.atom, atom);
      EXPECT_LT(r.dist, 1 / std::fabs(t.Scale));
      EXPECT_DOUBLE_EQ(r.x, (px - t.XOffs) / t.Scale);
      EXPECT_DOUBLE_EQ(r.y, (py - t.YOffs) / t.Scale);
    }
  }
}

TEST_F(PointerTest, MirroredDrawingOfANarrowControlMapsBackThroughItsNegativeScale) {
  view.SetBounds(0, 0, 15, 200);
  testing::Ethanol(tab);
  testing::Place(tab, {{0, 0}, {1.3f, 0.75f}, {2.6f, 0}});
  const TTransForm t = view.TransForm();
  ASSERT_LT(t.Scale, 0);
  const Report r = Move(7, 100);
  EXPECT_DOUBLE_EQ(r.x, (7 - t.XOffs) / t.Scale);
  EXPECT_DOUBLE_EQ(r.y, (100 - t.YOffs) / t.Scale);
  EXPECT_NE(r.atom, 0);
}

TEST_F(PointerTest, MouseMoveFirstThenTheStructureEventWithTheKeys) {
  testing::Ethanol(tab);
  const Report r = Move(3, 4, 0x01 | 0x04 | 0x08);
  EXPECT_EQ(events, (std::vector<std::string>{"mouse", "struct"}));
  EXPECT_EQ(r.sender, &view);
  EXPECT_EQ(r.shift, ssLeft | ssShift | ssCtrl);
}

TEST_F(PointerTest, MappingFollowsTheLastDrawing) {
  view.SetSuppressPaint(true);
  testing::Build(tab, "C C C", {{1, 2, 1}});
  testing::Place(tab, {{0, 0}, {1.5f, 0}, {1.5f, 0}}); // atoms 2 and 3 on one place

  // Before any drawing the transform is (1, 0, 0): pixels are structure units.
  Report r = Move(10, -20);
  EXPECT_EQ(r.x, 10);
  EXPECT_EQ(r.y, -20);
  EXPECT_EQ(r.atom, 2); // nearest; the lower index of two atoms at one place
  EXPECT_DOUBLE_EQ(r.dist, std::hypot(8.5, 20));

  // A drawing into a foreign box leaves that box's transform (scale 100, offsets 25, 50).
  TRecordingCanvas page;
  view.ShowMoleculeInABox(page, TCGDispMode::dmSkeleton, 0, 0, 200, 100, 0);
  r = Move(25, 50);
  EXPECT_EQ(r.atom, 1);
  EXPECT_EQ(r.dist, 0);
  r = Move(175, 50);
  EXPECT_EQ(r.atom, 2);

  // While painting is suppressed the pointer still reports.
  EXPECT_EQ(reports.size(), 3u);
}

TEST_F(PointerTest, EmptyTableReportsNoAtom) {
  const Report r = Move(40, 50);
  EXPECT_EQ(r.atom, 0);
  EXPECT_EQ(r.dist, uc_MaxDouble);
  EXPECT_EQ(r.x, 40);
  EXPECT_EQ(r.y, 50);
}

TEST_F(PointerTest, CollapsedDrawingMapsNothingBack) {
  testing::Ethanol(tab);
  testing::Place(tab, {{0, 0}, {1.3f, 0.75f}, {2.6f, 0}});
  view.SetBounds(0, 0, 16, 200);
  view.Paint();
  ASSERT_EQ(view.TransForm().Scale, 0);
  for (const auto& [x, y] : {std::pair{8, 100}, std::pair{0, 0}, std::pair{-5, 300}}) {
    events.clear();
    const Report r = Move(x, y);
    EXPECT_EQ(events, (std::vector<std::string>{"mouse", "struct"}));
    EXPECT_EQ(r.atom, 0);
    EXPECT_EQ(r.dist, uc_MaxDouble);
    EXPECT_EQ(r.x, 0);
    EXPECT_EQ(r.y, 0);
  }
  // An empty box collapses a drawing in the same way.
  view.SetBounds(0, 0, 300, 200);
  view.Paint();
  TRecordingCanvas page;
  view.ShowMoleculeInABox(page, TCGDispMode::dmSkeleton, 10, 10, 10, 90, 0);
  EXPECT_EQ(Move(10, 50).atom, 0);
}

// --- nearest ring ------------------------------------------------------------------

/// Naphthalene with ring A (1, 2, 3, 4, 5, 10) on the left and ring B (5 to 10) on
/// the right of the shared bond 5-10 on the y axis; ring centres at (-1.212, 0) and
/// (1.212, 0).
void FlatNaphthalene(TCTab& t) {
  testing::Naphthalene(t);
  testing::Place(t, {{-1.212f, -1.4f},
                     {-2.425f, -0.7f},
                     {-2.425f, 0.7f},
                     {-1.212f, 1.4f},
                     {0, 0.7f},
                     {1.212f, 1.4f},
                     {2.425f, 0.7f},
                     {2.425f, -0.7f},
                     {1.212f, -1.4f},
                     {0, -0.7f}});
}

std::vector<int> RingAtoms(const RingType& Ring) {
  std::vector<int> atoms;
  for (int i = 1; i <= Ring.RingSize; ++i)
    atoms.push_back(Ring.AtList[i]);
  return atoms;
}

std::vector<int> Sorted(std::vector<int> v) {
  std::sort(v.begin(), v.end());
  return v;
}

TEST(RingNextToCursorTest, Naphthalene) {
  ChemGraphProbe view;
  FlatNaphthalene(*view.Structure);
  const std::vector<int> ringA{1, 2, 3, 4, 5, 10}, ringB{5, 6, 7, 8, 9, 10};
  struct Case {
    const char* name;
    float x, y;
    std::vector<int> ring;
  };
  const Case cases[] = {
      {"near a left ring atom", -2.3f, 0.6f, ringA},
      {"near a right ring atom", 2.3f, -0.6f, ringB},
      // A non-fusion atom has one ring, wherever the pointer is around it.
      {"outside, near a right ring atom", 3.5f, 0.7f, ringB},
      // Near a fusion atom the ring whose atoms lie closer wins.
      {"fusion atom, right side", 0.3f, 0.6f, ringB},
      {"fusion atom, left side", -0.3f, -0.6f, ringA},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RingType ring{};
    view.FindRingNextToCursor(c.x, c.y, ring);
    EXPECT_EQ(Sorted(RingAtoms(ring)), c.ring);
  }
  // Exactly between the ring centres, on the shared bond: both sums tie, and the ring
  // collected first (the first smallest ring through atom 5) wins.
  RingType ring{};
  view.FindRingNextToCursor(0, 0, ring);
  EXPECT_EQ(RingAtoms(ring), (std::vector<int>{5, 4, 3, 2, 1, 10}));
  for (int32_t i = 1; i <= view.Structure->NAtoms(); ++i)
    EXPECT_EQ(view.Structure->GetAtFlag(i), 0);
}

TEST(RingNextToCursorTest, NoRingGivesSizeZero) {
  struct Case {
    const char* name;
    void (*build)(TCTab&);
  };
  const Case cases[] = {
      {"empty table", [](TCTab& t) { t.Clear(); }},
      {"chain", [](TCTab& t) { testing::Hexane(t); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ChemGraphProbe view;
    c.build(*view.Structure);
    RingType ring{};
    ring.RingSize = 9;
    view.FindRingNextToCursor(0, 0, ring);
    EXPECT_EQ(ring.RingSize, 0);
  }
}

TEST(RingNextToCursorTest, SpiroAtomWithFewerThanSixAtoms) {
  // Spiropentane: C1 shared by the rings 1-2-3 (left) and 1-4-5 (right).
  ChemGraphProbe view;
  testing::Build(*view.Structure, "C C C C C",
                 {{1, 2, 1}, {2, 3, 1}, {3, 1, 1}, {1, 4, 1}, {4, 5, 1}, {5, 1, 1}});
  testing::Place(*view.Structure, {{0, 0}, {-1, -0.6f}, {-1, 0.6f}, {1, -0.6f}, {1, 0.6f}});
  RingType ring{};
  view.FindRingNextToCursor(-0.2f, 0, ring);
  EXPECT_EQ(Sorted(RingAtoms(ring)), (std::vector<int>{1, 2, 3}));
  view.FindRingNextToCursor(0.2f, 0.1f, ring);
  EXPECT_EQ(Sorted(RingAtoms(ring)), (std::vector<int>{1, 4, 5}));
}

TEST(RingNextToCursorTest, MoreThanAHundredCandidatesStayWithinTheList) {
  // Complete bipartite graph of 10 + 10 atoms: every atom lies in hundreds of
  // 4-membered rings. Left atoms at (0, i), right atoms at (5, j).
  ChemGraphProbe view;
  TCTab& tab = *view.Structure;
  std::string atoms;
  for (int i = 0; i < 20; ++i)
    atoms += "C ";
  testing::Build(tab, atoms, {});
  for (int i = 1; i <= 10; ++i)
    for (int j = 11; j <= 20; ++j)
      tab.MakeConnection(i, j, 1);
  for (int i = 1; i <= 10; ++i) {
    tab.SetCoords(i, 1, 0);
    tab.SetCoords(i, 2, static_cast<float>(i));
    tab.SetCoords(10 + i, 1, 5);
    tab.SetCoords(10 + i, 2, static_cast<float>(i));
  }
  RingType ring{};
  view.FindRingNextToCursor(0.1f, 1, ring);
  ASSERT_EQ(ring.RingSize, 4);
  EXPECT_EQ(ring.AtList[1], 1);
  for (int k = 1; k <= 4; ++k)
    EXPECT_NE(tab.CheckConnect(ring.AtList[k], ring.AtList[k % 4 + 1]), 0) << k;
  // Of the rings through atom 1 the one over the atoms nearest to the point wins:
  // left atoms 1 and 2, right atoms 11 and 12.
  EXPECT_EQ(Sorted(RingAtoms(ring)), (std::vector<int>{1, 2, 11, 12}));
}

// --- nearest chain -------------------------------------------------------------------

std::vector<int> ChainOf(const AtListType& Chain) {
  std::vector<int> atoms;
  for (int i = 1; i <= Chain.NrAtoms; ++i)
    atoms.push_back(Chain.AtList[i]);
  return atoms;
}

/// Hexane zig-zag, atom i at x = Step * i.
void Zigzag(TCTab& t, float Step) {
  testing::Hexane(t);
  for (int i = 1; i <= 6; ++i) {
    t.SetCoords(i, 1, Step * static_cast<float>(i));
    t.SetCoords(i, 2, (i % 2) * 0.75f);
  }
}

/// Atoms 1 to `N` on a circle of radius 5, atom 1 at (5, 0).
void OnCircle(TCTab& t, int N) {
  for (int i = 1; i <= N; ++i) {
    const double angle = 2 * std::numbers::pi * (i - 1) / N;
    t.SetCoords(i, 1, static_cast<float>(5 * std::cos(angle)));
    t.SetCoords(i, 2, static_cast<float>(5 * std::sin(angle)));
  }
}

TEST(ChainNextToCursorTest, ChainsFromTheirLeftEnd) {
  struct Case {
    const char* name;
    void (*build)(TCTab&);
    float x, y;
    std::vector<int> chain;
  };
  const Case cases[] = {
      {"hexane near atom 3", [](TCTab& t) { Zigzag(t, 1.3f); }, 3.9f, 0.8f, {1, 2, 3, 4, 5, 6}},
      {"hexane near atom 1", [](TCTab& t) { Zigzag(t, 1.3f); }, 1.0f, 0.7f, {1, 2, 3, 4, 5, 6}},
      {"hexane near atom 6", [](TCTab& t) { Zigzag(t, 1.3f); }, 7.9f, 0.1f, {1, 2, 3, 4, 5, 6}},
      {"hexane drawn right to left",
       [](TCTab& t) { Zigzag(t, -1.3f); },
       -5.2f,
       0.1f,
       {6, 5, 4, 3, 2, 1}},
      // The walk from C1 stops at C2, which has three bonds.
      {"propan-2-ol near C1",
       [](TCTab& t) {
         testing::Propan2ol(t);
         testing::Place(t, {{0, 0}, {1.3f, 0.75f}, {2.6f, 0}, {1.3f, 2.25f}});
       },
       0.1f,
       0,
       {1, 2}},
      {"propan-2-ol mirrored",
       [](TCTab& t) {
         testing::Propan2ol(t);
         testing::Place(t, {{2.6f, 0}, {1.3f, 0.75f}, {0, 0}, {1.3f, 2.25f}});
       },
       2.5f,
       0,
       {2, 1}},
      // Around the ring from the substituted atom back to it: 7 entries for 6 atoms.
      {"methylcyclohexane near the far ring atom",
       [](TCTab& t) {
         testing::Cyclohexane(t);
         CTElem methyl;
         ClearCTElem(methyl);
         methyl.AtNum = 6;
         t.AddAtom(methyl);
         t.MakeConnection(1, 7, 1);
         OnCircle(t, 6);
         t.SetCoords(7, 1, 8);
       },
       -5,
       0,
       {1, 2, 3, 4, 5, 6, 1}},
      // A closed ring has no end: once around, from the nearest atom back to it.
      {"cyclohexane",
       [](TCTab& t) {
         testing::Cyclohexane(t);
         OnCircle(t, 6);
       },
       -5,
       0,
       {4, 5, 6, 1, 2, 3, 4}},
      {"lone atom", [](TCTab& t) { testing::Build(t, "O", {}); }, 3, 3, {1}},
      // No start atom: an empty table, or every atom with three or more bonds.
      {"empty table", [](TCTab& t) { t.Clear(); }, 0, 0, {0}},
      {"tetrahedrane",
       [](TCTab& t) {
         testing::Build(t, "C C C C",
                        {{1, 2, 1}, {1, 3, 1}, {1, 4, 1}, {2, 3, 1}, {2, 4, 1}, {3, 4, 1}});
       },
       0,
       0,
       {0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ChemGraphProbe view;
    c.build(*view.Structure);
    AtListType chain{};
    const int32_t n = view.FindChainNexttoCursor(c.x, c.y, chain);
    EXPECT_EQ(n, static_cast<int32_t>(c.chain.size()));
    EXPECT_EQ(ChainOf(chain), c.chain);
  }
}

TEST(ChainNextToCursorTest, WalksNeverRunPastTheList) {
  // A ring of 63 atoms: the walk fills all 63 entries and stops before the start
  // atom would come round a second time.
  ChemGraphProbe view;
  TCTab& tab = *view.Structure;
  std::string atoms;
  for (int i = 0; i < 63; ++i)
    atoms += "C ";
  testing::Build(tab, atoms, {});
  for (int i = 1; i < 63; ++i)
    tab.MakeConnection(i, i + 1, 1);
  tab.MakeConnection(63, 1, 1);
  OnCircle(tab, 63);
  AtListType chain{};
  ASSERT_EQ(view.FindChainNexttoCursor(5, 0, chain), 63);
  for (int i = 1; i <= 63; ++i)
    EXPECT_EQ(chain.AtList[i], 64 - i) << i;

  // One-sided bond entries that make a loop which never comes back to the start
  // atom: 1 -> 2 -> 3 -> 4 -> 5 -> 3 -> 4 -> ... The walk stops with a full list.
  testing::Build(tab, "C C C C C", {});
  const std::vector<std::vector<int>> lists = {{2}, {1, 3}, {4, 2}, {3, 5}, {4, 3}};
  for (int a = 1; a <= 5; ++a)
    for (size_t k = 0; k < lists[a - 1].size(); ++k)
      tab.EnterConn(a, lists[a - 1][k], 1);
  const int32_t n = view.FindChainNexttoCursor(0, 0, chain);
  EXPECT_EQ(n, 63);
  EXPECT_EQ(chain.NrAtoms, 63);
}

} // namespace
} // namespace vormi

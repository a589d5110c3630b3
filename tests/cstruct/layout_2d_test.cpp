#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "cstruct/Vormi_cstruct.h"
#include "molecules.h"

namespace vormi {
namespace {

/// A carbon skeleton of `n` atoms with single bonds; `extra` atoms of other elements
/// are not needed here: the layout reads only the bonds.
void Skeleton(TCTab& t, int n, const std::vector<std::pair<int, int>>& bonds) {
  t.Clear();
  for (int i = 0; i < n; ++i) {
    CTElem atom;
    ClearCTElem(atom);
    atom.AtNum = 6;
    t.AddAtom(atom);
  }
  for (const auto& [a, b] : bonds)
    t.MakeConnection(a, b, 1);
}

/// Bonds a-a+1 for a ring or chain from `first` to `last`.
std::vector<std::pair<int, int>> Path(int first, int last, bool closed) {
  std::vector<std::pair<int, int>> out;
  for (int a = first; a < last; ++a)
    out.emplace_back(a, a + 1);
  if (closed) out.emplace_back(last, first);
  return out;
}

std::vector<std::pair<int, int>> Join(std::vector<std::pair<int, int>> a,
                                      const std::vector<std::pair<int, int>>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

double Dist(const TCTab& t, int a, int b) {
  return std::hypot(t.GetCoords(a, 1) - t.GetCoords(b, 1), t.GetCoords(a, 2) - t.GetCoords(b, 2));
}

bool Cross(const TCTab& t, int a, int b, int c, int d) {
  auto side = [&](int o, int p, int q) {
    return (t.GetCoords(p, 1) - t.GetCoords(o, 1)) * (t.GetCoords(q, 2) - t.GetCoords(o, 2)) -
           (t.GetCoords(p, 2) - t.GetCoords(o, 2)) * (t.GetCoords(q, 1) - t.GetCoords(o, 1));
  };
  return side(c, d, a) * side(c, d, b) < 0 && side(a, b, c) * side(a, b, d) < 0;
}

struct Case {
  std::string name;
  int atoms;
  std::vector<std::pair<int, int>> bonds;
  bool regularRings; // every bond exactly one layout bond long
};

std::vector<Case> Cases() {
  const auto steroid = std::vector<std::pair<int, int>>{
      {1, 2},   {2, 3},   {3, 4},   {4, 5},   {5, 10},  {10, 1},  {5, 6},   {6, 7},
      {7, 8},   {8, 9},   {9, 10},  {8, 14},  {14, 13}, {13, 12}, {12, 11}, {11, 9},
      {13, 17}, {17, 16}, {16, 15}, {15, 14}, {13, 18}, {10, 19}, {17, 20}, {20, 21}};
  return {
      {"hexane", 6, Path(1, 6, false), true},
      {"benzene", 6, Path(1, 6, true), true},
      {"naphthalene", 10, Join(Path(1, 10, true), {{1, 6}}), true},
      {"spirodecane", 10, Join(Path(1, 5, true), Join(Path(5, 10, false), {{10, 1}})), true},
      {"norbornane", 7, Join(Path(1, 6, true), {{1, 7}, {7, 4}}), false},
      {"steroid", 21, steroid, true},
      {"macrocycle with methyls", 22, Join(Path(1, 20, true), {{1, 21}, {11, 22}}), true},
      {"neopentane", 5, {{1, 2}, {1, 3}, {1, 4}, {1, 5}}, true},
      {"biphenyl", 12, Join(Path(1, 6, true), Join(Path(7, 12, true), {{1, 7}})), true},
      {"salt of three pieces", 9, Join(Path(1, 6, true), {{7, 8}}), true},
      {"crowded star",
       17,
       {{1, 2},
        {1, 3},
        {1, 4},
        {1, 5},
        {2, 6},
        {2, 7},
        {3, 8},
        {3, 9},
        {4, 10},
        {4, 11},
        {5, 12},
        {5, 13},
        {6, 14},
        {7, 15},
        {8, 16},
        {9, 17}},
       true},
  };
}

TEST(Compute2DCoords, DrawsEveryKindOfSkeletonWithoutOverlaps) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.name);
    TCTab t;
    Skeleton(t, c.atoms, c.bonds);
    for (int i = 1; i <= c.atoms; ++i)
      t.SetAtFlag(i, static_cast<uint8_t>(i));
    t.Compute2DCoords();
    const double bond = LayoutBondLength;
    for (int i = 1; i <= c.atoms; ++i) {
      EXPECT_TRUE(std::isfinite(t.GetCoords(i, 1)) && std::isfinite(t.GetCoords(i, 2)));
      EXPECT_EQ(t.GetCoords(i, 3), 0.0f);
      EXPECT_EQ(t.GetAtFlag(i), i) << "atom tags are kept";
      for (int j = i + 1; j <= c.atoms; ++j)
        EXPECT_GE(Dist(t, i, j), 0.4 * bond) << "atoms " << i << " and " << j;
    }
    const auto bonds = t.Bonds();
    for (const TBond& b : bonds) {
      if (c.regularRings)
        EXPECT_NEAR(Dist(t, b.At1, b.At2), bond, 1e-3) << b.At1 << "-" << b.At2;
      else
        EXPECT_TRUE(Dist(t, b.At1, b.At2) > 0.5 * bond && Dist(t, b.At1, b.At2) < 2.5 * bond);
      for (const TBond& o : bonds) {
        if (o.At1 == b.At1 || o.At1 == b.At2 || o.At2 == b.At1 || o.At2 == b.At2) continue;
        EXPECT_FALSE(Cross(t, b.At1, b.At2, o.At1, o.At2))
            << b.At1 << "-" << b.At2 << " crosses " << o.At1 << "-" << o.At2;
      }
    }
  }
}

TEST(Compute2DCoords, RingsAreRegularAndChainsZigZag) {
  TCTab t;
  Skeleton(t, 6, Path(1, 6, true));
  t.Compute2DCoords();
  for (int i = 1; i <= 6; ++i) // every 1-3 pair of a regular hexagon is sqrt(3) bonds apart
    EXPECT_NEAR(Dist(t, i, (i + 1) % 6 + 1), std::sqrt(3.0) * LayoutBondLength, 1e-3);
  Skeleton(t, 8, Path(1, 8, false));
  t.Compute2DCoords();
  for (int i = 1; i <= 5; ++i) {
    EXPECT_NEAR(Dist(t, i, i + 2), std::sqrt(3.0) * LayoutBondLength, 1e-3) << "120 degrees";
    EXPECT_NEAR(Dist(t, i, i + 3), 2 * LayoutBondLength * 1.3229, 1e-2)
        << "a zig-zag (trans), not a ring-like turn";
  }
}

TEST(Compute2DCoords, TripleBondsAndCumulenesRunStraight) {
  TCTab t;
  testing::Build(t, "C C C C", {{1, 2, 1}, {2, 3, 3}, {3, 4, 1}}); // but-2-yne
  t.Compute2DCoords();
  EXPECT_NEAR(Dist(t, 1, 4), 3 * LayoutBondLength, 1e-3);
  testing::Build(t, "C C C", {{1, 2, 2}, {2, 3, 2}}); // allene
  t.Compute2DCoords();
  EXPECT_NEAR(Dist(t, 1, 3), 2 * LayoutBondLength, 1e-3);
}

TEST(Compute2DCoords, ComponentsStandSideBySideInOrderOfTheirLowestAtom) {
  TCTab t;
  testing::Build(t, "Na C C O Cl", {{2, 3, 1}, {3, 4, 1}}); // Na+, ethanol, Cl-
  t.Compute2DCoords();
  EXPECT_LT(t.GetCoords(1, 1), t.GetCoords(2, 1));
  EXPECT_LT(std::max(t.GetCoords(2, 1), std::max(t.GetCoords(3, 1), t.GetCoords(4, 1))),
            t.GetCoords(5, 1));
  EXPECT_GE(t.GetCoords(5, 1) - t.GetCoords(4, 1), LayoutBondLength);
}

TEST(Compute2DCoords, SameTableSameCoordinatesAndOldCoordinatesDoNotMatter) {
  TCTab a, b;
  Skeleton(a, 21, Cases()[5].bonds);
  Skeleton(b, 21, Cases()[5].bonds);
  for (int i = 1; i <= 21; ++i)
    b.SetCoords(i, 1, static_cast<float>(i * 7 % 5));
  a.Compute2DCoords();
  b.Compute2DCoords();
  for (int i = 1; i <= 21; ++i) {
    EXPECT_EQ(a.GetCoords(i, 1), b.GetCoords(i, 1));
    EXPECT_EQ(a.GetCoords(i, 2), b.GetCoords(i, 2));
  }
}

TEST(Compute2DCoords, EmptyAndSingleAtomTablesAndOneNotification) {
  TCTab t;
  int changes = 0;
  t.SetOnChange([&](TObject*) { ++changes; });
  t.Compute2DCoords();
  EXPECT_EQ(changes, 0);
  testing::Build(t, "O", {});
  changes = 0;
  t.Compute2DCoords();
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(t.GetCoords(1, 1), 0.0f);
  EXPECT_EQ(t.GetCoords(1, 2), 0.0f);
}

TEST(NeedsLayout, CoincidentOrNonFiniteCoordinates) {
  TCTab t;
  testing::Build(t, "C C O", {{1, 2, 1}, {2, 3, 1}});
  EXPECT_TRUE(t.NeedsLayout()) << "all at one point";
  testing::Place(t, {{0, 0}, {1.5f, 0}, {1.5f, 0}});
  EXPECT_TRUE(t.NeedsLayout()) << "two atoms at one point";
  testing::Place(t, {{0, 0}, {1.5f, 0}, {2, std::numeric_limits<float>::quiet_NaN()}});
  EXPECT_TRUE(t.NeedsLayout());
  testing::Place(t, {{0, 0}, {1.5f, 0}, {2, 1}});
  EXPECT_FALSE(t.NeedsLayout());
  testing::Build(t, "C", {});
  EXPECT_FALSE(t.NeedsLayout()) << "one atom is always drawable";
}

} // namespace
} // namespace vormi

#include <cmath>
#include <gtest/gtest.h>

#include "chemgraph_probe.h"
#include "molecules.h"
#include "platform/SysUtils.h"

namespace vormi {
namespace {

using testing::ChemGraphProbe;
using testing::Paints;

std::vector<float> Coords(const TCTab& t) {
  std::vector<float> out;
  for (int32_t i = 1; i <= t.NAtoms(); ++i)
    for (int32_t d = 1; d <= 3; ++d)
      out.push_back(t.GetCoords(i, d));
  return out;
}

double Distance(const TCTab& t, int32_t a, int32_t b) {
  return std::hypot(t.GetCoords(a, 1) - t.GetCoords(b, 1), t.GetCoords(a, 2) - t.GetCoords(b, 2));
}

/// Propan-2-ol squeezed into a small, crooked drawing.
void CrookedPropanol(TCTab& t) {
  testing::Propan2ol(t);
  testing::Place(t, {{0, 0}, {5, 3}, {9, 1}, {6, 12}});
}

TEST(OptimizeMolShapeTest, SameSeedSameLayout) {
  std::vector<float> results[2];
  for (auto& result : results) {
    ChemGraphProbe view;
    view.SetSuppressPaint(true);
    CrookedPropanol(*view.Structure);
    RandSeed = 4242;
    view.OptimizeMolShape(20);
    result = Coords(*view.Structure);
  }
  EXPECT_EQ(results[0], results[1]);
  ChemGraphProbe view;
  view.SetSuppressPaint(true);
  CrookedPropanol(*view.Structure);
  EXPECT_NE(Coords(*view.Structure), results[0]); // it did move something
}

TEST(OptimizeMolShapeTest, NothingToMove) {
  struct Case {
    const char* name;
    void (*build)(TCTab&);
    int32_t idealDist;
    uint32_t randomCalls; // draws of the generator the call makes
  };
  const Case cases[] = {
      {"empty table", [](TCTab& t) { t.Clear(); }, 20, 0},
      // Every offset is 0, but all 100 x 3 attempts still draw: 3 numbers per move,
      // one move on odd attempts, two on even ones.
      {"ideal distance 0", CrookedPropanol, 0, 100 * 4 / 2 * 3 + 100 * 4 / 2 * 6},
      // A negative bond length has no meaning: nothing moves, nothing is drawn.
      {"negative ideal distance", CrookedPropanol, -15, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ChemGraphProbe view;
    view.SetSuppressPaint(true);
    c.build(*view.Structure);
    const auto before = Coords(*view.Structure);
    RandSeed = 77;
    for (uint32_t i = 0; i < c.randomCalls; ++i)
      Random(0);
    const uint32_t expectedSeed = RandSeed;
    RandSeed = 77;
    view.OptimizeMolShape(c.idealDist);
    EXPECT_EQ(Coords(*view.Structure), before);
    EXPECT_EQ(RandSeed, expectedSeed);
  }
}

TEST(OptimizeMolShapeTest, MovesNeverMakeTheLayoutWorse) {
  // A bond stretched to twice the ideal length is pulled back toward it.
  ChemGraphProbe view;
  view.SetSuppressPaint(true);
  TCTab& t = *view.Structure;
  testing::Build(t, "C C", {{1, 2, 1}});
  testing::Place(t, {{0, 0}, {40, 0}});
  RandSeed = 1;
  view.OptimizeMolShape(20);
  EXPECT_LT(std::fabs(Distance(t, 1, 2) - 20), 2);

  // Two atoms without a bond only ever move apart.
  testing::Build(t, "C C", {});
  testing::Place(t, {{0, 0}, {10, 0}});
  view.OptimizeMolShape(20);
  EXPECT_GE(Distance(t, 1, 2), 10);
}

TEST(OptimizeMolShapeTest, OnlyXAndYChange) {
  ChemGraphProbe view;
  TCTab& t = *view.Structure;
  view.SetSuppressPaint(true);
  CrookedPropanol(t);
  for (int32_t i = 1; i <= 4; ++i)
    t.SetCoords(i, 3, static_cast<float>(i));
  view.SetAtColor(2, 0x00FF00);
  view.SetVisAttrib(4, 3);
  t.SetCharge(4, -1);
  RandSeed = 9;
  view.OptimizeMolShape(15);
  for (int32_t i = 1; i <= 4; ++i)
    EXPECT_EQ(t.GetCoords(i, 3), static_cast<float>(i)) << i;
  EXPECT_EQ(view.GetAtColor(2), 0x00FF00u);
  EXPECT_EQ(view.GetVisAttrib(4), 3);
  EXPECT_EQ(t.GetCharge(4), -1);
  EXPECT_EQ(t.CheckConnect(2, 4), 1);
}

TEST(OptimizeMolShapeTest, EveryMoveRepaintsUnlessSuppressed) {
  // One atom: its score is always 0, so every move is accepted. Odd attempts move it
  // once (two coordinate writes), even attempts twice: 50 x 2 + 50 x 4 paints.
  TRecordingCanvas host;
  ChemGraphProbe view;
  view.SetCanvas(&host);
  testing::Build(*view.Structure, "C", {});
  host.ClearCalls();
  RandSeed = 5;
  view.OptimizeMolShape(10);
  EXPECT_EQ(Paints(host), 300u);
  const auto wandered = Coords(*view.Structure);
  EXPECT_NE(wandered, (std::vector<float>{0, 0, 0}));

  host.ClearCalls();
  view.SetSuppressPaint(true);
  view.OptimizeMolShape(10);
  view.SetSuppressPaint(false);
  EXPECT_EQ(Paints(host), 1u);
}

} // namespace
} // namespace vormi

/*
 * Checks the coordinate handling of TCTab: whether any coordinates are present, the mean centre,
 * the 2-D extents with mean bond length, searching by box and by nearest point, PCA rotation and
 * mirroring in Y. AtomsAt fills a table with unbonded carbons at given points; the Build and Place
 * helpers give bonded cases. Several tests attach a SetOnChange counter to show which operations
 * notify: clearing coordinates does, while rotating and mirroring do not. Non-finite coordinates
 * are fed in to show that searches skip them and that rotation and mirroring leave them in place.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <numbers>
#include <vector>

#include "cstruct/Vormi_cstruct.h"
#include "molecules.h"
#include "sibling/Vormi_univconst.h"

namespace vormi {
namespace {

using testing::Build;
using testing::Place;

struct Point {
  float x, y, z;
};

/// Unbonded carbons at the given points.
void AtomsAt(TCTab& t, const std::vector<Point>& points) {
  // Clearing first lets the helper refill a table that already has atoms. Coordinates are written
  // at indices 1 to 3 for x, y and z.
  t.Clear();
  for (const Point& p : points) {
    CTElem a;
    ClearCTElem(a);
    a.AtNum = 6;
    a.Coords[1] = p.x;
    a.Coords[2] = p.y;
    a.Coords[3] = p.z;
    t.AddAtom(a);
  }
}

// Coordinates count as present when any one of them is non-zero. -0.0f compares equal to zero,
// while 1e-30f does not.
TEST(GeometryTest, CoordinatesPresent) {
  struct Case {
    const char* name;
    std::vector<Point> points;
    bool present;
  };
  const std::vector<Case> cases = {
      {"empty table", {}, false},
      {"all atoms at the origin", {{0, 0, 0}, {0, 0, 0}}, false},
      {"negative zero is zero", {{-0.0f, 0, 0}}, false},
      {"one z coordinate", {{0, 0, 0}, {0, 0, 0.5f}}, true},
      {"a tiny x coordinate", {{1e-30f, 0, 0}}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TCTab t;
    AtomsAt(t, c.points);
    EXPECT_EQ(t.GetCoordsPresent(), c.present);
  }
}

TEST(GeometryTest, ClearingCoordinatesNotifiesSettingTrueDoesNothing) {
  TCTab t;
  AtomsAt(t, {{1, 2, 3}, {-4, 5, -6}});
  int notifications = 0;
  t.SetOnChange([&](TObject*) { ++notifications; });

  // Setting the flag to true keeps the coordinates and sends no notification.
  t.SetCoordsPresent(true);
  EXPECT_EQ(notifications, 0);
  EXPECT_EQ(t.GetCoords(2, 3), -6.0f);

  // Setting it to false zeroes every coordinate and notifies once.
  t.SetCoordsPresent(false);
  EXPECT_EQ(notifications, 1);
  EXPECT_FALSE(t.GetCoordsPresent());
  for (int i = 1; i <= 2; ++i)
    for (int d = 1; d <= 3; ++d)
      EXPECT_EQ(t.GetCoords(i, d), 0.0f);
}

// The centre is the plain mean of the points: (0+3+6)/3 = 3, (0+6+0)/3 = 2 and (0-3+9)/3 = 2. An
// empty table gives 0 and overwrites the 99s.
TEST(GeometryTest, MolCenter) {
  struct Case {
    const char* name;
    std::vector<Point> points;
    double x, y, z;
  };
  const std::vector<Case> cases = {
      {"empty table", {}, 0, 0, 0},
      {"one atom", {{3, -4, 5}}, 3, -4, 5},
      {"three atoms", {{0, 0, 0}, {3, 6, -3}, {6, 0, 9}}, 3, 2, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TCTab t;
    AtomsAt(t, c.points);
    double x = 99, y = 99, z = 99;
    t.CalcMolCenter(x, y, z);
    EXPECT_DOUBLE_EQ(x, c.x);
    EXPECT_DOUBLE_EQ(y, c.y);
    EXPECT_DOUBLE_EQ(z, c.z);
  }
}

// With fewer than two atoms the default frame 1,1 to 10000,7000 is expected. Otherwise the minimum
// starts at 10000/7000 and the maximum at 0, and each is only ever pushed outward. The centre is
// the centroid, and the mean bond is the summed length over all connection entries divided by
// their count.
TEST(GeometryTest, MolExtents) {
  struct Case {
    const char* name;
    std::function<void(TCTab&)> make;
    double minX, minY, maxX, maxY, centX, centY, meanBond;
  };
  const std::vector<Case> cases = {
      {"empty table: the default frame", [](TCTab& t) { t.Clear(); }, 1, 1, 10000, 7000, 5000, 3500,
       0},
      {"one atom: the default frame wherever it is",
       [](TCTab& t) {
         AtomsAt(t, {{-50, 123456, 7}});
       },
       1, 1, 10000, 7000, 5000, 3500, 0},
      {"negative x: the maximum never goes below 0",
       [](TCTab& t) {
         // The maximum starts at 0, so -5 and -3 give maxX 0, and the centre is (-5-3)/2 = -4.
         AtomsAt(t, {{-5, 0, 0}, {-3, 0, 0}});
       },
       -5, 0, 0, 0, -4, 0, 0},
      {"beyond the start values: the minimum never exceeds them",
       [](TCTab& t) {
         AtomsAt(t, {{20000, 9000, 0}, {30000, 8000, 0}});
       },
       10000, 7000, 30000, 9000, 25000, 8500, 0},
      {"two bonded atoms 3 apart; z is not used",
       [](TCTab& t) {
         // The bond is stored at both ends, giving (3+3)/2 = 3. The z of 40 changes nothing.
         Build(t, "C C", {{1, 2, 1}});
         Place(t, {{10, 20}, {13, 20}});
         t.SetCoords(2, 3, 40);
       },
       10, 20, 13, 20, 11.5, 20, 3},
      {"a bond entered on one side only counts once",
       [](TCTab& t) {
         Build(t, "C C C", {{1, 2, 1}});
         // The 1-2 bond has two entries of length 5 and the 2-3 bond one entry of length 2, so the
         // mean is (5+5+2)/3 = 4.
         t.EnterConn(2, 3, 1);
         Place(t, {{0, 0}, {3, 4}, {3, 6}});
       },
       0, 0, 3, 6, 2, 10.0 / 3, 12.0 / 3},
      {"the centroid, not the middle of the box",
       [](TCTab& t) {
         // The centroid is (0+0+90)/3 = 30 and 30/3 = 10, not the box middle of 45 and 15.
         AtomsAt(t, {{0, 0, 0}, {0, 0, 0}, {90, 30, 0}});
       },
       0, 0, 90, 30, 30, 10, 0},
      {"coordinate sums are single precision",
       [](TCTab& t) {
         // In float, 16777216 + 1 stays 16777216, so the centre is 8388608 rather than 8388608.5.
         AtomsAt(t, {{16777216, 0, 0}, {1, 0, 0}});
       },
       1, 0, 16777216, 0, 8388608, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TCTab t;
    c.make(t);
    double minX, minY, maxX, maxY, centX, centY;
    const double mean = t.CalcMolExtents(minX, minY, maxX, maxY, centX, centY);
    EXPECT_DOUBLE_EQ(minX, c.minX);
    EXPECT_DOUBLE_EQ(minY, c.minY);
    EXPECT_DOUBLE_EQ(maxX, c.maxX);
    EXPECT_DOUBLE_EQ(maxY, c.maxY);
    EXPECT_NEAR(centX, c.centX, 1e-6);
    EXPECT_NEAR(centY, c.centY, 1e-6);
    EXPECT_NEAR(mean, c.meanBond, 1e-9);
  }
}

TEST(GeometryTest, MolExtentsOfAKekuleHexagon) {
  // A regular hexagon of side 1.4: every bond, seen from both ends, has that length.
  TCTab t;
  testing::Benzene(t);
  for (int i = 1; i <= 6; ++i) {
    // The vertices are 60 degrees apart on a circle of radius 1.4, so each side is also 1.4. minX
    // is at angle pi, 100 - 1.4 = 98.6.
    const double angle = (i - 1) * std::numbers::pi / 3;
    t.SetCoords(i, 1, static_cast<float>(100 + 1.4 * std::cos(angle)));
    t.SetCoords(i, 2, static_cast<float>(100 + 1.4 * std::sin(angle)));
  }
  double minX, minY, maxX, maxY, centX, centY;
  EXPECT_NEAR(t.CalcMolExtents(minX, minY, maxX, maxY, centX, centY), 1.4, 1e-5);
  EXPECT_NEAR(centX, 100, 1e-4);
  EXPECT_NEAR(minX, 98.6, 1e-4);
  EXPECT_NEAR(maxY, 100 + 1.4 * std::sin(std::numbers::pi / 3), 1e-4);
}

// Bounds are inclusive on each axis. When several atoms lie inside, the higher index is returned,
// and no hit, an empty table or a negative range gives -1.
TEST(GeometryTest, FindAtomInBox) {
  struct Case {
    const char* name;
    double x, y, z, xRange, yRange, zRange;
    int expected;
  };
  // Atoms: 1 (0, 0, 0), 2 (10, 10, 0), 3 (10, 12, 5).
  const std::vector<Case> cases = {
      {"zero ranges: exactly at an atom", 10, 10, 0, 0, 0, 0, 2},
      {"zero ranges: just beside it", 10, 10.001, 0, 0, 0, 0, -1},
      {"bounds are inclusive", 8, 12, 0, 2, 2, 0, 2},
      {"two atoms inside: the higher index", 10, 11, 2.5, 1, 1, 2.5, 3},
      {"z decides", 10, 11, 0, 1, 1, 1, 2},
      {"a negative range finds nothing", 0, 0, 0, -1, 1, 1, -1},
      {"nothing there", 100, 100, 0, 5, 5, 5, -1},
  };
  TCTab t;
  AtomsAt(t, {{0, 0, 0}, {10, 10, 0}, {10, 12, 5}});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(t.FindAtomInBox(c.x, c.y, c.z, c.xRange, c.yRange, c.zRange), c.expected);
  }
  TCTab empty;
  EXPECT_EQ(empty.FindAtomInBox(0, 0, 0, 1e9, 1e9, 1e9), -1);
}

// The nearest atom is measured in 3-D, and on a tie the lower index wins. An empty table yields
// atom 0 and uc_MaxDouble.
TEST(GeometryTest, FindClosestAtom) {
  struct Case {
    const char* name;
    double x, y, z;
    int atom;
    double dist;
  };
  // Atoms: 1 (0, 0, 0), 2 (6, 0, 0), 3 (3, 4, 12).
  const std::vector<Case> cases = {
      {"on an atom", 6, 0, 0, 2, 0},
      {"equal distance: the lower index", 3, 0, 0, 1, 3},
      {"the distance is three-dimensional", 3, 4, 0, 1, 5},
      {"above atom 3", 3, 4, 13, 3, 1},
  };
  TCTab t;
  AtomsAt(t, {{0, 0, 0}, {6, 0, 0}, {3, 4, 12}});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int atom = -7;
    double dist = -1;
    t.FindClosestAtom(c.x, c.y, c.z, atom, dist);
    EXPECT_EQ(atom, c.atom);
    EXPECT_DOUBLE_EQ(dist, c.dist);
  }
  TCTab empty;
  int atom = -7;
  double dist = -1;
  empty.FindClosestAtom(1, 2, 3, atom, dist);
  EXPECT_EQ(atom, 0);
  EXPECT_EQ(dist, uc_MaxDouble);
}

// True only when every coordinate of every atom is finite and a whole number.
bool AllWhole(const TCTab& t) {
  for (int i = 1; i <= t.NAtoms(); ++i)
    for (int d = 1; d <= 3; ++d) {
      const float c = t.GetCoords(i, d);
      if (!std::isfinite(c) || c != std::nearbyint(c)) return false;
    }
  return true;
}

TEST(GeometryTest, RotateWithPCAOntoTheXAxis) {
  // Three atoms on the diagonal, with a z the rotation does not see: the main axis
  // becomes X (rotation about the origin, lengths kept), Y and Z become 0.
  TCTab t;
  // The three points lie on the x=y diagonal at lengths 0, 10√2 ≈ 14.142 and 20√2 ≈ 28.284, which
  // round to 0, 14 and 28.
  AtomsAt(t, {{0, 0, 7}, {10, 10, 7}, {20, 20, 7}});
  int notifications = 0;
  t.SetOnChange([&](TObject*) { ++notifications; });
  t.RotateWithPCA();
  // Rotating sends no change notification.
  EXPECT_EQ(notifications, 0);
  const std::vector<float> x{0, 14, 28}; // 14.142..., 28.284... rounded
  for (int i = 1; i <= 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(t.GetCoords(i, 1), x[i - 1]);
    EXPECT_EQ(t.GetCoords(i, 2), 0.0f);
    EXPECT_EQ(t.GetCoords(i, 3), 0.0f);
  }
}

TEST(GeometryTest, RotateWithPCAGivesWholeNumbers) {
  struct Case {
    const char* name;
    std::vector<Point> points;
  };
  const std::vector<Case> cases = {
      {"a tilted drawing with fractions", {{0.3f, 0.7f, 0}, {10.5f, 4.25f, 1}, {20.1f, 9.9f, 2}}},
      {"coordinates near the float limit stay finite",
       {{3e38f, 3e38f, 0}, {-3e38f, -3e38f, 0}, {1e38f, -1e38f, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TCTab t;
    AtomsAt(t, c.points);
    t.RotateWithPCA();
    EXPECT_TRUE(AllWhole(t));
  }

  // Rotated past the float range, a coordinate stops at the largest float.
  TCTab huge;
  AtomsAt(huge, {{3e38f, 3e38f, 0}, {-3e38f, -3e38f, 0}});
  huge.RotateWithPCA();
  // ±3e38 on the diagonal has length about 4.24e38, which is beyond the float maximum of about
  // 3.4e38, so the result is expected to clamp.
  EXPECT_EQ(std::fabs(huge.GetCoords(1, 1)), std::numeric_limits<float>::max());

  // Without any variance the weights are the identity: only the rounding acts,
  // halves going to the even neighbour.
  TCTab still;
  // -0.5 rounds to -0.0f, which compares equal to the expected 0.0f.
  AtomsAt(still, {{2.5f, 3.5f, -0.5f}, {2.5f, 3.5f, -0.5f}});
  still.RotateWithPCA();
  EXPECT_EQ(still.GetCoords(1, 1), 2.0f);
  EXPECT_EQ(still.GetCoords(1, 2), 4.0f);
  EXPECT_EQ(still.GetCoords(1, 3), 0.0f);

  // A rotation keeps the distances of the drawing (up to the rounding).
  TCTab t;
  AtomsAt(t, {{0, 0, 0}, {100, 30, 0}, {40, 90, 0}, {-20, 50, 0}});
  // Distances between atoms 1 and 3 and between 2 and 4 are taken before rotating. The 1.5
  // tolerance absorbs the rounding of each coordinate.
  const double d13 = std::hypot(40.0, 90.0), d24 = std::hypot(120.0, 20.0);
  t.RotateWithPCA();
  EXPECT_NEAR(
      std::hypot(t.GetCoords(3, 1) - t.GetCoords(1, 1), t.GetCoords(3, 2) - t.GetCoords(1, 2)), d13,
      1.5);
  EXPECT_NEAR(
      std::hypot(t.GetCoords(4, 1) - t.GetCoords(2, 1), t.GetCoords(4, 2) - t.GetCoords(2, 2)), d24,
      1.5);
}

// These inputs must leave every coordinate unchanged. NaN is compared with isnan because NaN never
// equals itself.
TEST(GeometryTest, RotateWithPCALeavesWhatItCannotAnalyse) {
  struct Case {
    const char* name;
    std::vector<Point> points;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  const std::vector<Case> cases = {
      {"empty table", {}},
      {"one atom", {{1.5f, 2.5f, 3.5f}}},
      {"a coordinate that is not a number", {{1.5f, 0, 0}, {nan, 2, 0}, {4, 4, 0}}},
      {"an infinite coordinate", {{1.5f, 0, 0}, {inf, 2, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TCTab t;
    AtomsAt(t, c.points);
    t.RotateWithPCA();
    for (size_t i = 0; i < c.points.size(); ++i) {
      const int atom = static_cast<int>(i) + 1;
      for (int d = 1; d <= 3; ++d) {
        const float was = d == 1 ? c.points[i].x : d == 2 ? c.points[i].y : c.points[i].z;
        const float now = t.GetCoords(atom, d);
        EXPECT_TRUE(now == was || (std::isnan(now) && std::isnan(was)));
      }
    }
  }
}

TEST(GeometryTest, NonFiniteCoordinatesAreSkippedBySearches) {
  TCTab t;
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // The NaN atom is passed over, so both searches find atom 2, while the present flag still sees a
  // non-zero coordinate.
  AtomsAt(t, {{nan, 0, 0}, {5, 5, 0}});
  int atom = 0;
  double dist = 0;
  t.FindClosestAtom(0, 0, 0, atom, dist);
  EXPECT_EQ(atom, 2);
  EXPECT_EQ(t.FindAtomInBox(5, 5, 0, 1e30, 1e30, 1e30), 2);
  EXPECT_TRUE(t.GetCoordsPresent());
  double minX, minY, maxX, maxY, centX, centY;
  t.CalcMolExtents(minX, minY, maxX, maxY, centX, centY); // no trap; values as they come
  EXPECT_EQ(maxY, 5);
}

// Each finite y becomes minY + maxY - y over the finite values, and x, z and the notification
// count stay unchanged. For example, with bounds -3.5 and 10.25, a y of 4 becomes 6.75 - 4 = 2.75.
TEST(GeometryTest, MirrorYKeepsThePlaceAndTurnsTheDrawingUpsideDown) {
  constexpr float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* name;
    std::vector<Point> points;
    std::vector<float> mirroredY;
  };
  const std::vector<Case> cases = {
      {"a drawing as the readers leave it",
       {{0, 0, 5}, {800, 600, 0}, {400, 150, -2}},
       {600, 0, 450}},
      {"off the origin, fractions",
       {{1, -3.5f, 0}, {2, 10.25f, 0}, {3, 4, 0}},
       {10.25f, -3.5f, 2.75f}},
      {"all on one line stays", {{0, 7, 0}, {5, 7, 0}}, {7, 7}},
      {"the float range is never left",
       {{0, -3e38f, 0}, {0, 3e38f, 0}, {0, 1e38f, 0}},
       {3e38f, -3e38f, -1e38f}},
      {"non-finite values stay and set no bound",
       {{0, nan, 0}, {0, inf, 0}, {0, 2, 0}, {0, 8, 0}},
       {nan, inf, 8, 2}},
      {"only non-finite values", {{0, -inf, 0}}, {-inf}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TCTab t;
    AtomsAt(t, c.points);
    int notifications = 0;
    t.SetOnChange([&](TObject*) { ++notifications; });
    t.MirrorY();
    EXPECT_EQ(notifications, 0);
    for (int i = 1; i <= t.NAtoms(); ++i) {
      SCOPED_TRACE(i);
      const Point& p = c.points[static_cast<size_t>(i - 1)];
      EXPECT_EQ(t.GetCoords(i, 1), p.x);
      EXPECT_EQ(t.GetCoords(i, 3), p.z);
      const float want = c.mirroredY[static_cast<size_t>(i - 1)];
      if (std::isnan(want))
        EXPECT_TRUE(std::isnan(t.GetCoords(i, 2)));
      else
        EXPECT_EQ(t.GetCoords(i, 2), want);
    }
  }

  // Twice gives the drawing back, and the extents the view fits stay the same.
  TCTab t;
  AtomsAt(t, {{0, 0, 0}, {800, 600, 0}, {400, 150, 0}, {120, 37, 0}});
  double before[6], after[6];
  t.CalcMolExtents(before[0], before[1], before[2], before[3], before[4], before[5]);
  t.MirrorY();
  double minX, minY, maxX, maxY, centX, centY;
  t.CalcMolExtents(minX, minY, maxX, maxY, centX, centY);
  EXPECT_EQ(minY, before[1]);
  EXPECT_EQ(maxY, before[3]);
  // The centroid mirrors too, so the new centY is minY + maxY minus the old centY.
  EXPECT_EQ(centY, before[1] + before[3] - before[5]);
  t.MirrorY();
  t.CalcMolExtents(after[0], after[1], after[2], after[3], after[4], after[5]);
  for (int k = 0; k < 6; ++k)
    EXPECT_EQ(after[k], before[k]) << k;
  // 0 + 600 - 37 = 563, and mirroring again gives 600 - 563 = 37 exactly.
  EXPECT_EQ(t.GetCoords(4, 2), 37.0f);

  TCTab empty;
  empty.MirrorY();
  // Mirroring an empty table is expected to leave it empty.
  EXPECT_EQ(empty.NAtoms(), 0);
}

} // namespace
} // namespace vormi

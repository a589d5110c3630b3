#include <array>
#include <cmath>
#include <gtest/gtest.h>

#include "sibling/Vormi_math1.h"
#include "sibling/Vormi_math2.h"
#include "sibling/Vormi_openarrays.h"

namespace vormi {
namespace {

TEST(ScanDecimalTest, ReadsDigitsAtThePosition) {
  struct Case {
    std::string text;
    int32_t pos, value, posAfter;
  };
  const Case cases[] = {
      {"(CH3)2O", 6, 2, 7},
      {"(CH3)12", 6, 12, 8},
      {"(CH3) O", 6, 0, 6},
      {"(CH3)", 6, 0, 6},
      {"42", 1, 42, 3},
      {" 42", 1, 0, 1},
      {"-4", 1, 0, 1},
      {"99999999999x", 1, INT32_MAX, 12},
      {"\xC3\xA9"
       "7",
       2, 7, 3}, // positions count code points
      {"12", 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text + " @" + std::to_string(c.pos));
    int32_t pos = c.pos;
    EXPECT_EQ(ScanDecimal(c.text, pos), c.value);
    EXPECT_EQ(pos, c.posAfter);
  }
}

TEST(SortArrayTest, DescendingAndAscending) {
  std::array<int32_t, 8> a{3, 1, 4, 1, 5, 9, 2, 6};
  SortArray(a, false);
  EXPECT_EQ(a, (std::array<int32_t, 8>{9, 6, 5, 4, 3, 2, 1, 1}));
  SortArray(a, true);
  EXPECT_EQ(a, (std::array<int32_t, 8>{1, 1, 2, 3, 4, 5, 6, 9}));
}

TEST(SortIntoArrayTest, InsertsAndDropsTheLast) {
  std::array<double, 6> d;
  d.fill(2000000000);
  EXPECT_EQ(SortIntoArray(d, 5, true, true), 0);
  EXPECT_EQ(d, (std::array<double, 6>{5, 2e9, 2e9, 2e9, 2e9, 2e9}));
  EXPECT_EQ(SortIntoArray(d, 3e9, true, true), -1);
  EXPECT_EQ(d[5], 2e9);
  EXPECT_EQ(SortIntoArray(d, 7, true, true), 1);
  EXPECT_EQ(SortIntoArray(d, 7, true, true), 2);  // after the equal entry
  EXPECT_EQ(SortIntoArray(d, 7, true, false), 1); // before it
  EXPECT_EQ(d, (std::array<double, 6>{5, 7, 7, 7, 2e9, 2e9}));
}

TEST(InsertIntoArrayTest, KeepsParallelToTheSortedArray) {
  std::array<int32_t, 6> a{1, 2, 3, 4, 5, 6};
  InsertIntoArray(a, 99, 2);
  EXPECT_EQ(a, (std::array<int32_t, 6>{1, 2, 99, 3, 4, 5}));
  InsertIntoArray(a, 7, 6);  // outside: nothing
  InsertIntoArray(a, 7, -1); // outside: nothing
  EXPECT_EQ(a, (std::array<int32_t, 6>{1, 2, 99, 3, 4, 5}));
}

TEST(OpenArraysSortTest, SortsWithIndex) {
  TDoubleArray v{3.0, 1.0, 2.0, 1.0};
  TIntArray idx;
  SortArray(true, v, idx);
  EXPECT_EQ(v, (TDoubleArray{1.0, 1.0, 2.0, 3.0}));
  EXPECT_EQ(idx, (TIntArray{2, 4, 3, 1}));
  TDoubleArray empty;
  TIntArray emptyIdx{5, 6};
  SortArray(true, empty, emptyIdx);
  EXPECT_TRUE(empty.empty());
  EXPECT_TRUE(emptyIdx.empty());
}

TEST(MatrixTest, OneBasedCellsAndOutOfRange) {
  TMatrix m;
  m.Resize(3, 2);
  m.SetVal(3, 2, 4.5);
  m.SetVal(4, 1, 9.0); // ignored
  EXPECT_EQ(m.GetVal(3, 2), 4.5);
  EXPECT_EQ(m.GetVal(0, 1), 0.0);
  EXPECT_EQ(m.GetVal(1, 3), 0.0);
}

void Points(TMatrix& m, const std::vector<std::array<double, 3>>& pts) {
  m.Resize(3, static_cast<int32_t>(pts.size()));
  for (size_t r = 0; r < pts.size(); ++r)
    for (int c = 0; c < 3; ++c)
      m.SetVal(c + 1, static_cast<int32_t>(r + 1), pts[r][static_cast<size_t>(c)]);
}

double Det3(const TMatrix& m) {
  auto w = [&](int k, int j) { return GetEigenResult(m, k, j); };
  return w(1, 1) * (w(2, 2) * w(3, 3) - w(2, 3) * w(3, 2)) -
         w(1, 2) * (w(2, 1) * w(3, 3) - w(2, 3) * w(3, 1)) +
         w(1, 3) * (w(2, 1) * w(3, 2) - w(2, 2) * w(3, 1));
}

TEST(PrincCompTest, FirstComponentFollowsTheLongestSpread) {
  // Points spread along the diagonal x = y, a little along z.
  TMatrix m;
  Points(m, {{0, 0, 0}, {1, 1, 0.1}, {2, 2, -0.1}, {3, 3, 0.05}, {4, 4, 0}});
  ASSERT_TRUE(CalcPrincComp(m, 1, 3, 1, 5, 1));
  const double s = 1 / std::sqrt(2.0);
  EXPECT_NEAR(GetEigenResult(m, 1, 1), s, 1e-3);
  EXPECT_NEAR(GetEigenResult(m, 1, 2), s, 1e-3);
  EXPECT_NEAR(GetEigenResult(m, 1, 3), 0, 1e-2);
  EXPECT_GE(GetEigenValue(m, 1), GetEigenValue(m, 2));
  EXPECT_GE(GetEigenValue(m, 2), GetEigenValue(m, 3));
  EXPECT_NEAR(Det3(m), 1.0, 1e-9); // a rotation, never a mirror image
  // Orthonormal rows.
  for (int a = 1; a <= 3; ++a)
    for (int b = 1; b <= 3; ++b) {
      double dot = 0;
      for (int j = 1; j <= 3; ++j)
        dot += GetEigenResult(m, a, j) * GetEigenResult(m, b, j);
      EXPECT_NEAR(dot, a == b ? 1.0 : 0.0, 1e-9);
    }
}

TEST(PrincCompTest, SignsAreDeterministic) {
  // The same cloud mirrored through the origin gives the same weights.
  std::vector<std::array<double, 3>> pts{{1, 2, 0}, {3, 1, 1}, {-2, 0, 2}, {0, -3, 1}, {5, 1, -1}};
  TMatrix a;
  Points(a, pts);
  for (auto& p : pts)
    for (auto& v : p)
      v = -v;
  TMatrix b;
  Points(b, pts);
  ASSERT_TRUE(CalcPrincComp(a, 1, 3, 1, 5, 1));
  ASSERT_TRUE(CalcPrincComp(b, 1, 3, 1, 5, 1));
  for (int k = 1; k <= 3; ++k)
    for (int j = 1; j <= 3; ++j)
      EXPECT_NEAR(GetEigenResult(a, k, j), GetEigenResult(b, k, j), 1e-12);
}

TEST(PrincCompTest, DegenerateInput) {
  TMatrix one;
  Points(one, {{1, 2, 3}});
  EXPECT_FALSE(CalcPrincComp(one, 1, 3, 1, 1, 1)); // fewer than two rows
  EXPECT_EQ(GetEigenResult(one, 1, 1), 0.0);

  TMatrix same;
  Points(same, {{1, 2, 3}, {1, 2, 3}, {1, 2, 3}});
  ASSERT_TRUE(CalcPrincComp(same, 1, 3, 1, 3, 1)); // no variance: identity
  for (int k = 1; k <= 3; ++k)
    for (int j = 1; j <= 3; ++j)
      EXPECT_EQ(GetEigenResult(same, k, j), k == j ? 1.0 : 0.0);

  TMatrix m;
  Points(m, {{0, 0, 0}, {1, 0, 0}});
  EXPECT_FALSE(CalcPrincComp(m, 1, 4, 1, 2, 1)); // columns outside
  EXPECT_FALSE(CalcPrincComp(m, 1, 3, 1, 3, 1)); // rows outside
  EXPECT_FALSE(CalcPrincComp(m, 1, 3, 1, 2, 7)); // unknown option
  m.SetVal(1, 1, std::nan(""));
  EXPECT_FALSE(CalcPrincComp(m, 1, 3, 1, 2, 1));
  EXPECT_EQ(GetEigenResult(m, 9, 1), 0.0);
}

TEST(PrincCompTest, FlatMoleculeKeepsItsPlane) {
  // A planar hexagon in the xy plane: the third component is z.
  std::vector<std::array<double, 3>> pts;
  for (int i = 0; i < 6; ++i)
    pts.push_back({std::cos(i * M_PI / 3) * 2, std::sin(i * M_PI / 3), 0});
  TMatrix m;
  Points(m, pts);
  ASSERT_TRUE(CalcPrincComp(m, 1, 3, 1, 6, 1));
  EXPECT_NEAR(std::abs(GetEigenResult(m, 3, 3)), 1.0, 1e-12);
  EXPECT_NEAR(GetEigenResult(m, 1, 1), 1.0, 1e-12);
  EXPECT_NEAR(GetEigenValue(m, 3), 0.0, 1e-12);
}

} // namespace
} // namespace vormi

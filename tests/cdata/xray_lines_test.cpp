// X-ray emission lines: the lines of one element, totals of the whole table, and the lines
// found in energy windows, sorted with their elements.
#include "cdata/Vormi_cdata.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <vector>

namespace vormi {
namespace {

TEST(EDXLinesByElement, SelectedElements) {
  struct Case {
    const char* Name;
    int32_t AtNum;
    int32_t Expected;
    double K, L, M;
  };
  const Case cases[] = {
      {"iron", 26, 2, 6.398, 0.705, 0.0},
      {"beryllium, first of the table", 4, 1, 0.11, 0.0, 0.0},
      {"uranium, last of the table", 92, 2, 0.0, 13.612, 3.164},
      {"ruthenium, last with a K line", 44, 2, 19.233, 2.558, 0.0},
      {"rhodium, no K line from here on", 45, 1, 0.0, 2.696, 0.0},
      {"indium, L and M", 49, 2, 0.0, 3.286, 0.368},
      {"promethium, L only", 61, 1, 0.0, 5.432, 0.0},
      {"lithium, below the table", 3, -1, 0.0, 0.0, 0.0},
      {"neptunium, above the table", 93, -1, 0.0, 0.0, 0.0},
      {"zero", 0, -1, 0.0, 0.0, 0.0},
      {"negative", INT32_MIN, -1, 0.0, 0.0, 0.0},
      {"huge", INT32_MAX, -1, 0.0, 0.0, 0.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    double k = 9.0, l = 9.0, m = 9.0;
    EXPECT_EQ(GetEDXLines(c.AtNum, k, l, m), c.Expected);
    EXPECT_EQ(k, c.K);
    EXPECT_EQ(l, c.L);
    EXPECT_EQ(m, c.M);
  }
}

// Counts and sums per series over the whole table catch a wrong or misplaced value.
TEST(EDXLinesByElement, TableTotals) {
  int32_t count[3] = {};
  double sum[3] = {};
  int32_t lines = 0;
  for (int32_t AtNum = 4; AtNum <= 92; ++AtNum) {
    double energy[3];
    const int32_t n = GetEDXLines(AtNum, energy[0], energy[1], energy[2]);
    EXPECT_GE(n, 1) << AtNum;
    EXPECT_LE(n, 2) << AtNum; // no element has all three series
    lines += n;
    for (int series = 0; series < 3; ++series) {
      if (energy[series] > 0.0) ++count[series];
      sum[series] += energy[series];
    }
  }
  EXPECT_EQ(lines, 147);
  EXPECT_EQ(count[0], 41);
  EXPECT_EQ(count[1], 72);
  EXPECT_EQ(count[2], 34);
  EXPECT_NEAR(sum[0], 282.902, 1e-9);
  EXPECT_NEAR(sum[1], 388.841, 1e-9);
  EXPECT_NEAR(sum[2], 53.894, 1e-9);
}

struct Line {
  double Energy;
  int32_t AtNum;
  bool operator==(const Line&) const = default;
};

std::vector<Line> LinesIn(double low, double high) {
  // Stale contents must be replaced, never appended to.
  TDoubleArray energies{99.0, 98.0, 97.0};
  TIntArray atNums{1, 2, 3};
  const int32_t n = GetEDXLines(low, high, energies, atNums);
  EXPECT_EQ(energies.size(), static_cast<size_t>(n));
  EXPECT_EQ(atNums.size(), static_cast<size_t>(n));
  std::vector<Line> lines;
  for (size_t i = 0; i < energies.size() && i < atNums.size(); ++i) {
    lines.push_back({energies[i], atNums[i]});
  }
  return lines;
}

TEST(EDXLinesByWindow, SelectedWindows) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* Name;
    double Low, High;
    std::vector<Line> Expected;
  };
  const Case cases[] = {
      {"iron K and dysprosium L", 6.3, 6.5, {{6.398, 26}, {6.494, 66}}},
      {"absent lines are never reported", 0.0, 0.2, {{0.11, 4}, {0.183, 5}}},
      {"single energy, bounds inclusive", 8.04, 8.04, {{8.04, 29}}},
      {"sorted across elements and series",
       1.0,
       1.1,
       {{1.012, 30}, {1.041, 11}, {1.081, 62}, {1.098, 31}}},
      {"low above high", 6.5, 6.3, {}},
      {"below every line", -5.0, 0.1, {}},
      {"above every line", 19.3, 1000.0, {}},
      {"NaN bound", nan, 100.0, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(LinesIn(c.Low, c.High), c.Expected);
  }
}

TEST(EDXLinesByWindow, WholeRangeIsSortedAndKeepsEachLineWithItsElement) {
  const auto lines = LinesIn(0.0, 100.0);
  ASSERT_EQ(lines.size(), 147u);
  for (size_t i = 0; i < lines.size(); ++i) {
    SCOPED_TRACE(i);
    if (i > 0) {
      EXPECT_LT(lines[i - 1].Energy, lines[i].Energy);
    }
    double k, l, m;
    ASSERT_GT(GetEDXLines(lines[i].AtNum, k, l, m), 0);
    const double e = lines[i].Energy;
    EXPECT_TRUE(e == k || e == l || e == m) << e << " of " << lines[i].AtNum;
  }
  EXPECT_EQ(lines.front(), (Line{0.11, 4}));
  EXPECT_EQ(lines.back(), (Line{19.233, 44}));
}

} // namespace
} // namespace vormi

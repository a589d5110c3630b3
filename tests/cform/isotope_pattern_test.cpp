// Isotope patterns: IsoSpec's fine structure with the charge and isotope entries of a
// formula, merging to a resolving power (worked by hand), the score against measured peaks,
// and the stick spectrum's pixels.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "cdata/Vormi_cdata.h"
#include "cform/Vormi_isotopes.h"
#include "platform/CairoCanvas.h"

namespace vormi {
namespace {

// IsoSpec's table: the masses and shares the patterns are built from.
constexpr double kC12 = 12.0, kC13 = 13.0033548352, kH1 = 1.00782503227, kO16 = 15.9949146202;
constexpr double kShareC12 = 0.9892119418504669, kShareH1 = 0.9998842901643079,
                 kShareO16 = 0.997567609729561;

Formula Read(const char* Text) {
  const FormulaReading reading = ReadFormula(Text);
  EXPECT_TRUE(reading.Ok) << Text << ": " << reading.Why;
  return reading.Value;
}

double Sum(const std::vector<IsotopePeak>& Peaks) {
  double sum = 0;
  for (const IsotopePeak& p : Peaks)
    sum += p.Probability;
  return sum;
}

TEST(IsotopePattern, MonoisotopicPeakAndShareOfEachFormula) {
  struct Case {
    const char* Text;
    double FirstMz;          // the lightest isotopologue's m/z
    double FirstProbability; // its share
  };
  const double glucose = 6 * kC12 + 12 * kH1 + 6 * kO16;
  const double glucoseShare =
      std::pow(kShareC12, 6) * std::pow(kShareH1, 12) * std::pow(kShareO16, 6);
  const Case cases[] = {
      {"C6H12O6", glucose, glucoseShare},
      // The charge takes its electrons away and divides the mass.
      {"C6H12O6+", glucose - ElectronMass, glucoseShare},
      {"C6H12O6^2-", (glucose + 2 * ElectronMass) / 2, glucoseShare},
      // An isotope entry is that isotope alone.
      {"[13C]H4", kC13 + 4 * kH1, std::pow(kShareH1, 4)},
      {"[13C]6H12O6", 6 * kC13 + 12 * kH1 + 6 * kO16,
       std::pow(kShareH1, 12) * std::pow(kShareO16, 6)},
      // Technetium has no natural isotopes: its nominal isotope alone.
      {"TcO4", ExactAtWeight(43) + 4 * kO16, std::pow(kShareO16, 4)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Text);
    const IsotopePatternResult pattern = IsotopePattern(Read(c.Text));
    ASSERT_TRUE(pattern.Ok) << pattern.Why;
    ASSERT_FALSE(pattern.Peaks.empty());
    EXPECT_NEAR(pattern.Peaks.front().MassToCharge, c.FirstMz, 1e-9);
    EXPECT_NEAR(pattern.Peaks.front().Probability, c.FirstProbability, 1e-12);
    for (size_t i = 1; i < pattern.Peaks.size(); ++i)
      EXPECT_LT(pattern.Peaks[i - 1].MassToCharge, pattern.Peaks[i].MassToCharge);
  }
}

TEST(IsotopePattern, ThresholdKeepsThePeaksAboveItsShareOfTheHighest) {
  const Formula chlorobenzene = Read("C6H5Cl");
  const IsotopePatternResult fine = IsotopePattern(chlorobenzene, {1e-10, 0});
  ASSERT_TRUE(fine.Ok) << fine.Why;
  EXPECT_NEAR(Sum(fine.Peaks), 1.0, 1e-7);
  const IsotopePatternResult coarse = IsotopePattern(chlorobenzene, {0.05, 0});
  ASSERT_TRUE(coarse.Ok);
  double highest = 0;
  for (const IsotopePeak& p : coarse.Peaks)
    highest = std::max(highest, p.Probability);
  for (const IsotopePeak& p : coarse.Peaks)
    EXPECT_GE(p.Probability, 0.05 * highest);
  // 35Cl with 12C only (100%) and with one 13C (6.6%), 37Cl with 12C only (32%); the 13C peak of
  // 37Cl (2.1%) is below 5%.
  EXPECT_EQ(coarse.Peaks.size(), 3u);
}

TEST(IsotopePattern, RefusesWhatItCannotCompute) {
  Formula huge;
  huge.Add(6, 12, 3'000'000'000LL);
  Formula unknownIsotope;
  unknownIsotope.Add(6, 40, 1);
  const struct {
    Formula Value;
    IsotopePatternOptions Options;
    const char* Why;
  } cases[] = {
      {Formula{}, {}, "no atoms"},
      {Read("CH4"), {0.0, 0}, "threshold"},
      {Read("CH4"), {1.0, 0}, "threshold"},
      {Read("CH4"), {NAN, 0}, "threshold"},
      {Read("CH4"), {1e-3, -1}, "resolving power"},
      {Read("CH4"), {1e-3, INFINITY}, "resolving power"},
      {huge, {}, "more than 2147483647"},
      {unknownIsotope, {}, "no mass is known for the isotope 40C"},
  };
  for (const auto& c : cases) {
    const IsotopePatternResult pattern = IsotopePattern(c.Value, c.Options);
    EXPECT_FALSE(pattern.Ok) << c.Why;
    EXPECT_NE(pattern.Why.find(c.Why), std::string::npos) << pattern.Why;
    EXPECT_TRUE(pattern.Peaks.empty());
  }
}

TEST(MergeIsotopePeaks, JoinsPeaksCloserThanTheirWidthAtTheWeightedMean) {
  // Unsorted on purpose. At m/z 100 the width is 100 / R.
  const std::vector<IsotopePeak> peaks{{100.01, 0.25}, {100.0, 0.5}, {100.0005, 0.25}};
  // R = 100000: width 0.001; the first two join, the third is 0.0098 away.
  const std::vector<IsotopePeak> high = MergeIsotopePeaks(peaks, 100000);
  ASSERT_EQ(high.size(), 2u);
  EXPECT_NEAR(high[0].MassToCharge, (100.0 * 0.5 + 100.0005 * 0.25) / 0.75, 1e-12);
  EXPECT_NEAR(high[0].Probability, 0.75, 1e-15);
  EXPECT_EQ(high[1], (IsotopePeak{100.01, 0.25}));
  // R = 5000: width 0.02; all three join.
  const std::vector<IsotopePeak> low = MergeIsotopePeaks(peaks, 5000);
  ASSERT_EQ(low.size(), 1u);
  EXPECT_NEAR(low[0].MassToCharge, 100.0 * 0.5 + 100.0005 * 0.25 + 100.01 * 0.25, 1e-12);
  EXPECT_NEAR(low[0].Probability, 1.0, 1e-15);
  // No resolving power: as given.
  EXPECT_EQ(MergeIsotopePeaks(peaks, 0), peaks);
  // Through the pattern: glucose at R 10000 keeps one peak per nominal mass.
  const IsotopePatternResult merged = IsotopePattern(Read("C6H12O6"), {1e-6, 10000});
  ASSERT_TRUE(merged.Ok);
  for (size_t i = 1; i < merged.Peaks.size(); ++i)
    EXPECT_NEAR(merged.Peaks[i].MassToCharge - merged.Peaks[i - 1].MassToCharge, 1.0, 0.01);
}

TEST(IsotopePatternScore, RewardsTheRightIntensitiesAndMasses) {
  const std::vector<IsotopePeak> computed =
      IsotopePattern(Read("C6H13O6+"), {1e-6, 0}).Peaks; // [M+H]+ of glucose
  const std::vector<IsotopePeak> merged = MergeIsotopePeaks(computed, 30000);
  ASSERT_GE(merged.size(), 3u);
  const std::vector<IsotopePeak> exact(merged.begin(), merged.begin() + 3);
  // The measured peaks as computed: the whole score, from the fine structure too.
  EXPECT_NEAR(IsotopePatternScore(computed, exact, 5), 1.0, 2e-3);
  // 5 ppm off at a tolerance of 5 ppm: exp(-1/2).
  std::vector<IsotopePeak> shifted = exact;
  for (IsotopePeak& p : shifted)
    p.MassToCharge *= 1 + 5e-6;
  EXPECT_NEAR(IsotopePatternScore(merged, shifted, 5), std::exp(-0.5), 2e-3);
  // The M+1 peak twice as high: worse than right, better than a chlorine compound's pattern.
  std::vector<IsotopePeak> wrong = exact;
  wrong[1].Probability *= 2;
  const double wrongScore = IsotopePatternScore(merged, wrong, 5);
  EXPECT_LT(wrongScore, 0.97);
  const std::vector<IsotopePeak> chlorine =
      MergeIsotopePeaks(IsotopePattern(Read("C6H12ClO5+"), {1e-6, 0}).Peaks, 30000);
  std::vector<IsotopePeak> chlorineAtGlucose = chlorine;
  const double shift = exact[0].MassToCharge - chlorine[0].MassToCharge;
  for (IsotopePeak& p : chlorineAtGlucose)
    p.MassToCharge += shift;
  EXPECT_LT(IsotopePatternScore(chlorineAtGlucose, exact, 5), wrongScore);
  // A measured peak of no intensity is no peak.
  std::vector<IsotopePeak> withEmpty = exact;
  withEmpty.push_back({184.08, 0.0});
  EXPECT_DOUBLE_EQ(IsotopePatternScore(merged, withEmpty, 5),
                   IsotopePatternScore(merged, exact, 5));
  // A measured peak the pattern cannot explain costs nearly everything.
  std::vector<IsotopePeak> extra = exact;
  extra.push_back({190.0, 0.5});
  EXPECT_LT(IsotopePatternScore(merged, extra, 5), 0.01);
  // Nothing to score.
  EXPECT_EQ(IsotopePatternScore({}, exact, 5), 0.0);
  EXPECT_EQ(IsotopePatternScore(merged, {}, 5), 0.0);
  EXPECT_EQ(IsotopePatternScore(merged, exact, 0), 0.0);
  EXPECT_EQ(IsotopePatternScore(merged, {{181.07, 0.0}}, 5), 0.0);
  EXPECT_EQ(IsotopePatternScore(merged, {{0.0, 1.0}}, 5), 0.0);
  EXPECT_EQ(IsotopePatternScore(merged, {{NAN, 1.0}}, 5), 0.0);
}

TEST(DrawIsotopePattern, SticksRiseFromTheAxisByTheirShare) {
  const std::vector<IsotopePeak> peaks{{100.0, 1.0}, {101.0, 0.5}, {102.0, 0.1}};
  TBitmap bitmap;
  bitmap.SetSize(400, 250);
  DrawIsotopePattern(bitmap.Canvas(), 0, 0, 400, 250, peaks, "test");
  // The stick colour per column: the three sticks are the three tallest columns, in the
  // order of their shares.
  const TColor stick = RGBToColor(0x11, 0x33, 0x99);
  std::vector<int> heights(400, 0);
  for (int32_t x = 0; x < 400; ++x)
    for (int32_t y = 0; y < 250; ++y)
      if (bitmap.Pixel(x, y) == stick) ++heights[x];
  std::vector<std::pair<int, int>> columns; // (height, x) of stick columns
  for (int32_t x = 0; x < 400; ++x)
    if (heights[x] > 3 && (x == 0 || heights[x - 1] <= 3)) columns.push_back({heights[x], x});
  ASSERT_EQ(columns.size(), 3u);
  EXPECT_LT(columns[0].second, columns[1].second);
  EXPECT_GT(columns[0].first, 120);
  EXPECT_NEAR(columns[1].first, columns[0].first / 2.0, 2);
  EXPECT_NEAR(columns[2].first, columns[0].first / 10.0, 2);
  // Evenly spaced peaks, evenly spaced sticks.
  EXPECT_NEAR(columns[1].second - columns[0].second, columns[2].second - columns[1].second, 1);

  // No peaks: the axes only. A box too small for a plot: the background only. Nothing
  // outside the box is touched.
  TBitmap empty;
  empty.SetSize(200, 120);
  DrawIsotopePattern(empty.Canvas(), 0, 0, 200, 120, {});
  DrawIsotopePattern(empty.Canvas(), 150, 100, 10, 10, peaks);
  int stickPixels = 0;
  for (int32_t x = 0; x < 200; ++x)
    for (int32_t y = 0; y < 120; ++y)
      stickPixels += empty.Pixel(x, y) == stick;
  EXPECT_EQ(stickPixels, 0);
}

} // namespace
} // namespace vormi

// The library's search steps over runs of combinations that cannot fit; the plain enumeration
// tries them all. On many random set-ups both must deliver the same formulas in the same
// order, leave the same counts behind after every call, report the end and restart alike.
#include "cform/Vormi_cform.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "cdata/Vormi_cdata.h"
#include "molform_probe.h"
#include "plain_formula_search.h"

namespace vormi {
namespace {

using testing::PlainFormulaSearch;
using testing::ProbeMolForm;

// Elements of the plausibility rule, others, and 0 (weighs nothing in the exact test).
constexpr int32_t kElementPool[] = {6, 1, 7, 8, 9, 17, 35, 53, 16, 15, 11, 0};

struct SearchSetUp {
  TFormulaRec Low{};
  TFormulaRec High{};
  double Mass = 0;
  double Tol = 0;
};

class RandomSearchSetUps {
public:
  explicit RandomSearchSetUps(uint32_t seed) : FRng(seed) {}

  SearchSetUp Next() {
    SearchSetUp s;
    const int32_t length = Uniform(1, 7);
    s.High.FLeng = length;
    s.Low.FLeng = Uniform(0, 20); // the lower bound's own length plays no part
    int64_t combinations = 1;
    for (int32_t i = 1; i <= length; ++i) {
      const int32_t z = kElementPool[Uniform(0, std::size(kElementPool) - 1)];
      s.High.AtNum[i] = static_cast<uint8_t>(z);
      const int roll = Uniform(0, 9);
      s.High.AtWgt[i] = static_cast<uint8_t>(roll == 0   ? 0
                                             : roll == 1 ? IntAtWeight(z) + 1
                                                         : IntAtWeight(z));
      // Small enough for the plain enumeration to stay quick.
      const int32_t cap = combinations > 20000 ? 1 : combinations > 2000 ? 4 : 10;
      const int32_t high = Uniform(0, cap);
      const int32_t low = Uniform(0, 5) == 0 ? Uniform(0, 8) : Uniform(0, high);
      s.High.AtCnt[i] = static_cast<uint8_t>(high);
      s.Low.AtCnt[i] = static_cast<uint8_t>(low);
      combinations *= low <= high ? high - low + 1 : 1;
    }
    // Tolerances from tiny to wide, with the rare ones that nothing or everything meets.
    const double tolerances[] = {0.0005, 0.01, 0.05, 0.3, 1.0, 4.0, 0.0, -1.0};
    const int tolRoll = Uniform(0, 40);
    s.Tol = tolRoll < 36 ? tolerances[tolRoll % 6] * (1 + Real()) : tolerances[6 + tolRoll % 2];
    if (tolRoll == 40) s.Tol = std::numeric_limits<double>::infinity();
    // A target near a reachable mass, sometimes exactly on the edge of the tolerance, where
    // rounding decides.
    double reachable = 0.0;
    int32_t nominal = 0;
    for (int32_t i = 1; i <= length; ++i) {
      const int32_t lo = std::min(s.Low.AtCnt[i], s.High.AtCnt[i]);
      const int32_t c = Uniform(lo, s.High.AtCnt[i]);
      reachable += EntryExactMass(s.High.AtNum[i], s.High.AtWgt[i]) * c;
      nominal += s.High.AtWgt[i] * c;
    }
    switch (Uniform(0, 5)) {
    case 0:
      s.Mass = reachable;
      break;
    case 1:
      s.Mass = reachable + s.Tol;
      break;
    case 2:
      s.Mass = reachable - s.Tol;
      break;
    case 3:
      s.Mass = nominal + (Real() - 0.5) * 1.2;
      break;
    case 4:
      s.Mass = reachable + (Real() - 0.5) * 6;
      break;
    default:
      s.Mass = Uniform(0, 400) + 0.5;
      break; // halves round to even
    }
    return s;
  }

  int32_t Uniform(int64_t lo, int64_t hi) {
    return static_cast<int32_t>(std::uniform_int_distribution<int64_t>(lo, hi)(FRng));
  }
  double Real() { return std::uniform_real_distribution<double>(0, 1)(FRng); }

private:
  std::mt19937 FRng;
};

std::string Describe(const SearchSetUp& s) {
  std::string text = "mass " + std::to_string(s.Mass) + " tol " + std::to_string(s.Tol) + ":";
  for (int32_t i = 1; i <= s.High.FLeng; ++i)
    text += " " + std::to_string(s.High.AtNum[i]) + "/" + std::to_string(s.High.AtWgt[i]) + " " +
            std::to_string(s.Low.AtCnt[i]) + ".." + std::to_string(s.High.AtCnt[i]);
  return text;
}

// Runs one search on both sides until `endsToSee` ends have been reported, comparing after
// every call. `pickTest` chooses (nominal, plausible) per call. Returns the formulas found.
template <class PickTest>
int CompareRun(const SearchSetUp& s, int endsToSee, PickTest pickTest, size_t blockLimit) {
  ProbeMolForm fast;
  fast.LimitSearchBlock(blockLimit);
  PlainFormulaSearch plain(s.Mass, s.Tol, s.Low, s.High);
  fast.InitFindFormula(s.Mass, s.Tol, s.Low, s.High);
  int found = 0;
  for (int call = 0; endsToSee > 0; ++call) {
    const auto [nominal, plausible] = pickTest();
    const bool expected = plain.Find(nominal, plausible);
    const bool actual =
        nominal ? fast.FindFormulaNominalMass(plausible) : fast.FindFormulaExactMass(plausible);
    EXPECT_EQ(actual, expected) << "call " << call;
    if (actual != expected) return found;
    if (expected) {
      ++found;
      EXPECT_EQ(fast.NumAtoms(), s.High.FLeng);
      for (int32_t i = 1; i <= s.High.FLeng; ++i) {
        EXPECT_EQ(fast.GetAtCnt(i), plain.Found[i - 1]) << "call " << call << " entry " << i;
        EXPECT_EQ(fast.GetAtNum(i), s.High.AtNum[i]);
        EXPECT_EQ(fast.GetAtWgt(i), s.High.AtWgt[i]);
      }
    } else {
      --endsToSee;
    }
    for (int32_t i = 1; i <= s.High.FLeng; ++i) {
      EXPECT_EQ(fast.PermutCnt(i), plain.Count(i)) << "call " << call << " entry " << i;
      if (fast.PermutCnt(i) != plain.Count(i)) return found;
    }
  }
  return found;
}

TEST(FormulaSearchEquivalence, PrunedSearchMatchesPlainEnumeration) {
  RandomSearchSetUps setUps(20240611);
  constexpr int kSetUps = 2000;
  int formulas = 0;
  int setUpsWithFormulas = 0;
  for (int n = 0; n < kSetUps; ++n) {
    const SearchSetUp s = setUps.Next();
    SCOPED_TRACE(Describe(s));
    // Each of the four fixed tests in turn, and every fifth set-up a run that changes the
    // test from call to call, which resumes the search from arbitrary counts. Every third
    // set-up keeps only a few fits per block, so that blocks are also walked one combination
    // at a time, and the search passes between kept and walked blocks.
    const size_t blockLimits[] = {0, 1, 3, 10};
    const size_t blockLimit = n % 3 == 0 ? blockLimits[(n / 3) % 4] : size_t{1} << 18;
    int found = 0;
    if (n % 5 == 4) {
      found = CompareRun(
          s, 3,
          [&] {
            return std::pair<bool, bool>{setUps.Uniform(0, 1) == 1, setUps.Uniform(0, 1) == 1};
          },
          blockLimit);
    } else {
      const bool nominal = n % 2 == 0;
      const bool plausible = (n / 2) % 2 == 0;
      found = CompareRun(
          s, 2,
          [&] {
            return std::pair<bool, bool>{nominal, plausible};
          },
          blockLimit);
    }
    formulas += found;
    setUpsWithFormulas += found > 0;
    if (HasFailure()) return;
  }
  // The set-ups must exercise the search, not only its empty answers.
  EXPECT_GT(setUpsWithFormulas, kSetUps / 3);
  EXPECT_GT(formulas, 5 * kSetUps);
  std::printf("%d set-ups, %d with formulas, %d formulas compared\n", kSetUps, setUpsWithFormulas,
              formulas);
}

// The two lightest entries after the first are completed from a table of their count pairs
// when it holds at most 2^14 pairs, and walked otherwise: set-ups on both sides of that size,
// with real ranges (hydrogen and nitrogen counts in the hundreds) and narrow windows.
TEST(FormulaSearchEquivalence, LastTwoEntriesFromTheirPairTableOrWalked) {
  struct Case {
    const char* What;
    std::vector<std::array<int32_t, 3>> Entries; // atomic number, low, high
    double Mass;
    double Tol;
  };
  const Case cases[] = {
      {"128 x 128 pairs: the table", {{6, 0, 2}, {7, 0, 127}, {1, 0, 127}}, 300.2, 0.002},
      {"129 x 128 pairs: walked", {{6, 0, 2}, {7, 0, 128}, {1, 0, 127}}, 300.2, 0.002},
      {"131 x 131 pairs: walked", {{6, 0, 3}, {8, 0, 130}, {1, 0, 130}}, 420.17, 0.01},
      {"lower bounds above zero", {{6, 1, 3}, {16, 0, 5}, {8, 2, 90}, {1, 10, 120}}, 640.3, 0.005},
      {"a weightless last entry", {{6, 0, 20}, {8, 0, 20}, {0, 0, 30}}, 240.0, 0.01},
  };
  for (const Case& c : cases) {
    SearchSetUp s;
    for (const auto& [z, low, high] : c.Entries) {
      const int32_t i = ++s.High.FLeng;
      s.High.AtNum[i] = static_cast<uint8_t>(z);
      s.High.AtWgt[i] = static_cast<uint8_t>(z == 0 ? 0 : IntAtWeight(z));
      s.High.AtCnt[i] = static_cast<uint8_t>(high);
      s.Low.AtCnt[i] = static_cast<uint8_t>(low);
    }
    s.Low.FLeng = s.High.FLeng;
    s.Mass = c.Mass;
    s.Tol = c.Tol;
    SCOPED_TRACE(std::string(c.What) + ": " + Describe(s));
    int found = 0;
    for (const bool nominal : {false, true})
      for (const bool plausible : {false, true}) {
        const auto fixedTest = [&] { return std::pair<bool, bool>{nominal, plausible}; };
        found += CompareRun(s, 2, fixedTest, size_t{1} << 18);
      }
    EXPECT_GT(found, 0);
  }
}

} // namespace
} // namespace vormi

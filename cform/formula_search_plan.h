// Internal to the formula search: the two mass tests, the plausibility rule as a linear
// bound, and the per-entry plan from which the search bounds the counts that can still fit.
// Not part of the public API.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <utility>

#include "cdata/Vormi_cdata.h"
#include "cform/Vormi_cform.h"

namespace vormi {
/// Exact mass of one record entry: the element's nominal isotope for its nominal weight, else
/// the isotope of the entry's mass number (formula_weights.cpp).
double EntryExactMass(int32_t AtNum, int32_t AtWgt);
} // namespace vormi

namespace vormi::formula_search {

// The plausibility rule H + F + Cl + Br + I <= 2 C + N + 2, written as
// sum of coefficient * count <= limit (rings plus double bonds not negative).
struct PlausibilityTerm {
  int32_t AtNum;
  int32_t Coefficient;
};
constexpr PlausibilityTerm kPlausibilityTerms[] = {
    {6, -2}, {1, 1}, {7, -1}, {9, 1}, {17, 1}, {35, 1}, {53, 1},
};
constexpr int32_t kPlausibilityLimit = 2;

// Relative safety margin of the exact-mass bounds. Rounding in sums of at most 20 terms is
// below 1e-14 of the magnitudes involved; the margin only lets a few more combinations reach
// the exact test, which then decides as the plain enumeration does.
constexpr double kExactBoundMargin = 1e-9;

// Nominal sums are integers far below this; a target beyond it can never be met.
constexpr int64_t kNominalTargetLimit = 10'000'000;

inline int64_t FloorDiv(int64_t a, int64_t b) { // b > 0
  const int64_t q = a / b;
  return (a % b != 0 && a < 0) ? q - 1 : q;
}

inline int64_t CeilDiv(int64_t a, int64_t b) { // b > 0
  const int64_t q = a / b;
  return (a % b != 0 && a > 0) ? q + 1 : q;
}

// The counts an entry may take, High down to Low; empty when Low > High.
struct CountRange {
  int64_t Low;
  int64_t High;

  bool Empty() const { return Low > High; }
  void LimitHigh(int64_t value) {
    if (value < High) High = value;
  }
  void LimitLow(int64_t value) {
    if (value > Low) Low = value;
  }
  void MakeEmpty() { Low = High + 1; }
};

// Nominal test: the sum of mass number times count equals the rounded target. All integers,
// so the bounds are exact.
struct NominalMassTest {
  using Mass = int64_t;
  int64_t Target;

  static Mass Weight(const TFormulaRec& high, int32_t i) { return high.AtWgt[i]; }
  bool Fits(Mass sum) const { return sum == Target; }
  // The sums the remaining entries must add to entries summing to `before`: Target - before.
  std::pair<double, double> CompletingSums(Mass before) const {
    const auto rest = static_cast<double>(Target - before);
    return {rest, rest};
  }

  // Keeps the counts c with before + w c + restMin <= Target <= before + w c + restMax.
  void Limit(CountRange& r, Mass before, Mass w, Mass restMin, Mass restMax) const {
    if (w > 0) {
      r.LimitHigh(FloorDiv(Target - before - restMin, w));
      r.LimitLow(CeilDiv(Target - before - restMax, w));
    } else if (before + restMin > Target || before + restMax < Target) {
      r.MakeEmpty();
    }
  }
};

// Exact test: |sum - Target| < Tolerance, the sum of the entries' isotope masses times counts.
// The bounds use the window widened by the safety margin.
struct ExactMassTest {
  using Mass = double;
  double Target;
  double Tolerance;
  double WindowLow;
  double WindowHigh;

  static Mass Weight(const TFormulaRec& high, int32_t i) {
    return EntryExactMass(high.AtNum[i], high.AtWgt[i]);
  }
  bool Fits(Mass sum) const { return std::abs(sum - Target) < Tolerance; }
  // The sums the remaining entries may add to entries summing to `before`, within the widened
  // window.
  std::pair<double, double> CompletingSums(Mass before) const {
    return {WindowLow - before, WindowHigh - before};
  }

  void Limit(CountRange& r, Mass before, Mass w, Mass restMin, Mass restMax) const {
    if (w > 0) {
      const double most = (WindowHigh - before - restMin) / w;
      if (!(most >= static_cast<double>(r.Low))) {
        r.MakeEmpty();
        return;
      }
      // Counts are not negative, so the conversions below see only values >= 0, where
      // truncation is the floor.
      if (most < static_cast<double>(r.High)) r.High = static_cast<int64_t>(most);
      const double least = (WindowLow - before - restMax) / w;
      if (least > static_cast<double>(r.High)) {
        r.MakeEmpty();
        return;
      }
      if (least > static_cast<double>(r.Low)) {
        const auto whole = static_cast<int64_t>(least);
        r.Low = static_cast<double>(whole) < least ? whole + 1 : whole;
      }
    } else if (before + restMin > WindowHigh || before + restMax < WindowLow) {
      r.MakeEmpty();
    }
  }
};

// What a search needs per entry: count range, weight, plausibility coefficient, and what the
// entries from d to the last can add at least and at most (index Length + 1 holds zeros).
// Entries are indexed from 1.
template <class Test>
struct SearchPlan {
  using Mass = typename Test::Mass;

  int32_t Length = 0;
  bool CheckPlausibility = false;
  std::array<CountRange, MaxFormulaEntries + 1> Range{};
  std::array<Mass, MaxFormulaEntries + 1> Weight{};
  std::array<int64_t, MaxFormulaEntries + 1> PlausCoef{};
  std::array<Mass, MaxFormulaEntries + 2> RestMin{};
  std::array<Mass, MaxFormulaEntries + 2> RestMax{};
  std::array<int64_t, MaxFormulaEntries + 2> RestPlausMin{};

  // The plan of a search between two bounds; the upper bound has 1 to 20 entries.
  static SearchPlan FromBounds(const TFormulaRec& low, const TFormulaRec& high,
                               bool checkPlausibility) {
    SearchPlan p;
    p.Length = high.FLeng;
    p.CheckPlausibility = checkPlausibility;
    for (int32_t i = 1; i <= p.Length; ++i) {
      // A lower count above the upper one leaves the upper count only.
      const int64_t top = high.AtCnt[i];
      p.Range[i] = {low.AtCnt[i] <= top ? int64_t{low.AtCnt[i]} : top, top};
      p.Weight[i] = Test::Weight(high, i);
    }
    // An element with several entries counts in the rule with the last of them.
    for (const PlausibilityTerm& term : kPlausibilityTerms) {
      for (int32_t i = p.Length; i >= 1; --i) {
        if (high.AtNum[i] == term.AtNum) {
          p.PlausCoef[i] = term.Coefficient;
          break;
        }
      }
    }
    p.SumRests();
    return p;
  }

  // The plan of the entries `order[0..count-1]` of this plan, in that order.
  SearchPlan Select(const int32_t* order, int32_t count) const {
    SearchPlan p;
    p.Length = count;
    p.CheckPlausibility = CheckPlausibility;
    for (int32_t j = 1; j <= count; ++j) {
      const int32_t i = order[j - 1];
      p.Range[j] = Range[i];
      p.Weight[j] = Weight[i];
      p.PlausCoef[j] = PlausCoef[i];
    }
    p.SumRests();
    return p;
  }

  // The counts of entry d that can still lead to a fit, given the mass and plausibility sum
  // of the entries before it.
  CountRange Feasible(const Test& test, int32_t d, Mass before, int64_t plausBefore) const {
    CountRange r = Range[d];
    test.Limit(r, before, Weight[d], RestMin[d + 1], RestMax[d + 1]);
    if (CheckPlausibility && !r.Empty()) {
      const int64_t room = kPlausibilityLimit - plausBefore - RestPlausMin[d + 1];
      const int64_t a = PlausCoef[d];
      if (a > 0)
        r.LimitHigh(FloorDiv(room, a));
      else if (a < 0)
        r.LimitLow(CeilDiv(-room, -a));
      else if (room < 0)
        r.MakeEmpty();
    }
    return r;
  }

private:
  void SumRests() {
    RestMin[Length + 1] = RestMax[Length + 1] = Mass{};
    RestPlausMin[Length + 1] = 0;
    for (int32_t i = Length; i >= 1; --i) {
      const Mass atLow = Weight[i] * static_cast<Mass>(Range[i].Low);
      const Mass atHigh = Weight[i] * static_cast<Mass>(Range[i].High);
      RestMin[i] = RestMin[i + 1] + (atLow < atHigh ? atLow : atHigh);
      RestMax[i] = RestMax[i + 1] + (atLow < atHigh ? atHigh : atLow);
      const int64_t plausLow = PlausCoef[i] * Range[i].Low;
      const int64_t plausHigh = PlausCoef[i] * Range[i].High;
      RestPlausMin[i] = RestPlausMin[i + 1] + (plausLow < plausHigh ? plausLow : plausHigh);
    }
  }
};

} // namespace vormi::formula_search

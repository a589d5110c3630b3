// The search for formulas that fit a mass.
//
// The combinations of counts run like an odometer counting down, the last entry fastest; each
// find call delivers the next combination that fits. Trying them one by one is hopeless for
// real bounds (billions of combinations), so whole runs are stepped over: with the counts of
// entries 1 to d-1 fixed, the entries after d can only add between their smallest and largest
// mass, which bounds the counts of entry d that can still lead to a fit. Counts outside those
// bounds are skipped in one step, in the same order the odometer would have passed them, so
// the formulas delivered, their order and the counts left behind are those of the plain
// enumeration. The final decision for a combination is always the plain one: the exact mass
// is summed in entry order from zero, exactly as a one-by-one enumeration sums it, and the
// exact-mass bounds are widened by a safety margin so that rounding never skips a combination
// that this sum would accept.
#include "cform/Vormi_cform.h"

#include <array>
#include <cmath>

#include "cdata/Vormi_cdata.h"
#include "platform/SysUtils.h"

namespace vormi {

namespace {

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

int64_t FloorDiv(int64_t a, int64_t b) { // b > 0
  const int64_t q = a / b;
  return (a % b != 0 && a < 0) ? q - 1 : q;
}

int64_t CeilDiv(int64_t a, int64_t b) { // b > 0
  const int64_t q = a / b;
  return (a % b != 0 && a > 0) ? q + 1 : q;
}

// The counts an entry may take, High down to Low; empty when Low > High.
struct CountRange {
  int64_t Low;
  int64_t High;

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

// Exact test: |sum - Target| < Tolerance, the sum of tabulated exact weights times counts.
// The bounds use the window widened by the safety margin.
struct ExactMassTest {
  using Mass = double;
  double Target;
  double Tolerance;
  double WindowLow;
  double WindowHigh;

  static Mass Weight(const TFormulaRec& high, int32_t i) { return ExactAtWeight(high.AtNum[i]); }
  bool Fits(Mass sum) const { return std::abs(sum - Target) < Tolerance; }

  void Limit(CountRange& r, Mass before, Mass w, Mass restMin, Mass restMax) const {
    if (w > 0) {
      const double most = (WindowHigh - before - restMin) / w;
      if (!(most >= static_cast<double>(r.Low))) {
        r.MakeEmpty();
        return;
      }
      if (most < static_cast<double>(r.High)) r.High = static_cast<int64_t>(std::floor(most));
      const double least = (WindowLow - before - restMax) / w;
      if (least > static_cast<double>(r.High)) {
        r.MakeEmpty();
        return;
      }
      if (least > static_cast<double>(r.Low)) r.Low = static_cast<int64_t>(std::ceil(least));
    } else if (before + restMin > WindowHigh || before + restMax < WindowLow) {
      r.MakeEmpty();
    }
  }
};

// What a search needs per entry, from the bounds: count range, weight, plausibility
// coefficient, and what the entries from d to the last can add at least and at most
// (index Length + 1 holds zeros).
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

  SearchPlan(const TFormulaRec& low, const TFormulaRec& high, bool checkPlausibility)
      : Length(high.FLeng), CheckPlausibility(checkPlausibility) {
    for (int32_t i = 1; i <= Length; ++i) {
      // A lower count above the upper one leaves the upper count only.
      const int64_t top = high.AtCnt[i];
      Range[i] = {low.AtCnt[i] <= top ? int64_t{low.AtCnt[i]} : top, top};
      Weight[i] = Test::Weight(high, i);
    }
    // An element with several entries counts in the rule with the last of them.
    for (const PlausibilityTerm& term : kPlausibilityTerms) {
      for (int32_t i = Length; i >= 1; --i) {
        if (high.AtNum[i] == term.AtNum) {
          PlausCoef[i] = term.Coefficient;
          break;
        }
      }
    }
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

  // The counts of entry d that can still lead to a fit, given the mass and plausibility sum
  // of the entries before it.
  CountRange Feasible(const Test& test, int32_t d, Mass before, int64_t plausBefore) const {
    CountRange r = Range[d];
    test.Limit(r, before, Weight[d], RestMin[d + 1], RestMax[d + 1]);
    if (CheckPlausibility && r.Low <= r.High) {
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
};

// Moves `counts` forward in the odometer order to the first combination, at or after the
// current one, that passes the test (and the plausibility rule when asked). Returns true with
// the counts at that combination, or false with every count back at its upper bound.
template <class Test>
bool SeekFit(const Test& test, const SearchPlan<Test>& plan, Array1<int32_t, 20>& counts) {
  using Mass = typename Test::Mass;
  const int32_t last = plan.Length;
  // Mass and plausibility sum of the entries 1 to d, built up in entry order from zero.
  std::array<Mass, MaxFormulaEntries + 1> massUpTo{};
  std::array<int64_t, MaxFormulaEntries + 1> plausUpTo{};
  const auto resetFrom = [&](int32_t first) {
    for (int32_t i = first; i <= last; ++i)
      counts[i] = static_cast<int32_t>(plan.Range[i].High);
  };

  int32_t d = 1;
  for (;;) {
    if (d > last) {
      // Every entry is within its bounds: decide as the plain enumeration does.
      if (test.Fits(massUpTo[last]) &&
          (!plan.CheckPlausibility || plausUpTo[last] <= kPlausibilityLimit))
        return true;
      d = last;
      --counts[d];
      continue;
    }
    const CountRange r = plan.Feasible(test, d, massUpTo[d - 1], plausUpTo[d - 1]);
    if (r.Low > r.High || counts[d] < r.Low) {
      // Nothing more fits with the entries before d as they are: carry to entry d - 1.
      resetFrom(d);
      if (--d == 0) return false;
      --counts[d];
      continue;
    }
    if (counts[d] > r.High) {
      // Skip to the first combination whose count of entry d can still fit.
      counts[d] = static_cast<int32_t>(r.High);
      resetFrom(d + 1);
    }
    massUpTo[d] = massUpTo[d - 1] + plan.Weight[d] * counts[d];
    plausUpTo[d] = plausUpTo[d - 1] + plan.PlausCoef[d] * counts[d];
    ++d;
  }
}

} // namespace

bool TMolForm::InitFindFormula(double mass, double tol, const TFormulaRec& LowF,
                               const TFormulaRec& HighF) {
  FMassBForm = mass;
  FTolBForm = tol;
  FLowBForm = LowF;
  FHighBForm = HighF;
  for (int32_t i = 1; i <= HighF.FLeng && i <= MaxFormulaEntries; ++i)
    FPermutCnt[i] = HighF.AtCnt[i];
  FSearchEnded = false;
  return true;
}

bool TMolForm::FindFormulaNominalMass(bool CheckPlausibility) {
  return FindFormulaIntern(true, CheckPlausibility);
}

bool TMolForm::FindFormulaExactMass(bool CheckPlausibility) {
  return FindFormulaIntern(false, CheckPlausibility);
}

int32_t TMolForm::PermutCnt(int32_t idx) const {
  if (FHighBForm.FLeng > MaxFormulaEntries || idx < 1 || idx > FHighBForm.FLeng) return 0;
  return FPermutCnt[idx];
}

bool TMolForm::FindFormulaIntern(bool NominalMass, bool CheckPlausibility) {
  const int32_t length = FHighBForm.FLeng;
  // No search set up, or bounds the counts cannot hold: nothing to enumerate.
  if (length < 1 || length > MaxFormulaEntries) return false;

  bool found = false;
  if (FSearchEnded) {
    // The previous call delivered the last combination: report the end once; the counts
    // already stand at the upper bounds, so the next call starts over.
    FSearchEnded = false;
  } else if (NominalMass) {
    int64_t target = Round(FMassBForm);
    if (target < -1) target = -1;
    if (target > kNominalTargetLimit) target = kNominalTargetLimit;
    const NominalMassTest test{target};
    found = SeekFit(test, SearchPlan<NominalMassTest>(FLowBForm, FHighBForm, CheckPlausibility),
                    FPermutCnt);
  } else {
    const SearchPlan<ExactMassTest> plan(FLowBForm, FHighBForm, CheckPlausibility);
    if (FTolBForm > 0 && std::isfinite(FMassBForm)) {
      const double margin =
          kExactBoundMargin * (1 + std::abs(FMassBForm) + FTolBForm + plan.RestMax[1]);
      const ExactMassTest test{FMassBForm, FTolBForm, FMassBForm - FTolBForm - margin,
                               FMassBForm + FTolBForm + margin};
      found = SeekFit(test, plan, FPermutCnt);
    } else {
      // |sum - target| < tolerance cannot hold for any combination: the enumeration runs
      // out at once.
      for (int32_t i = 1; i <= length; ++i)
        FPermutCnt[i] = FHighBForm.AtCnt[i];
    }
  }

  if (found) {
    FBFLeng = length;
    for (int32_t i = 1; i <= length; ++i) {
      FAtNum[i] = FHighBForm.AtNum[i];
      FAtWgt[i] = FHighBForm.AtWgt[i];
      FAtCnt[i] = static_cast<uint8_t>(FPermutCnt[i] & 0xFF);
    }
    // Step past the delivered combination, as the odometer does.
    int32_t i = length;
    while (i >= 1 && --FPermutCnt[i] < FLowBForm.AtCnt[i]) {
      FPermutCnt[i] = FHighBForm.AtCnt[i];
      --i;
    }
    FSearchEnded = i == 0;
  }
  RepaintStep();
  return found;
}

} // namespace vormi

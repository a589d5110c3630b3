// The search for formulas that fit a mass.
//
// The combinations of counts run like an odometer counting down, the last entry fastest; each
// find call delivers the next combination that fits. Trying them one by one is hopeless for
// real bounds (billions of combinations), so the search works in two ways that both keep the
// order, the formulas and the counts left behind of the plain enumeration:
//
// - Runs are stepped over: with the counts of entries 1 to d-1 fixed, the entries after d can
//   only add between their smallest and largest mass, which bounds the counts of entry d that
//   can still lead to a fit; counts outside those bounds are skipped in one step.
// - Blocks are solved at once: all combinations that share the count of the first entry form
//   a block. The fits of a block are found in the fastest order (heaviest entries first, so
//   that the bounds are tight and the lightest entry's count is solved for directly), sorted
//   into the search order and kept; the following find calls hand them out one by one.
//
// The final decision for a combination is always the plain one: the exact mass is summed in
// entry order from zero, exactly as a one-by-one enumeration sums it, and the exact-mass
// bounds are widened by a safety margin so that rounding never skips a combination that this
// sum would accept.
#include "cform/Vormi_cform.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>

#include "cdata/Vormi_cdata.h"
#include "cform/formula_search_block.h"
#include "cform/formula_search_plan.h"
#include "platform/SysUtils.h"

namespace vormi {

using namespace formula_search;

void PairTable::Assign(std::vector<Pair> pairs) {
  Pairs.clear();
  BucketStart.clear();
  BucketCount = 0;
  if (pairs.empty()) return;
  const auto [least, most] = std::minmax_element(
      pairs.begin(), pairs.end(), [](const Pair& x, const Pair& y) { return x.Sum < y.Sum; });
  MinSum = least->Sum;
  BucketCount = pairs.size();
  const double span = most->Sum - least->Sum;
  BucketsPerMass = span > 0 ? static_cast<double>(BucketCount) / span : 0.0;
  // A counting sort into the buckets 0 to BucketCount (the largest sum may land on the last).
  BucketStart.assign(BucketCount + 2, 0);
  for (const Pair& p : pairs)
    ++BucketStart[BucketOf(p.Sum) + 1];
  std::partial_sum(BucketStart.begin(), BucketStart.end(), BucketStart.begin());
  std::vector<uint32_t> next(BucketStart.begin(), BucketStart.end() - 1);
  Pairs.resize(pairs.size());
  for (const Pair& p : pairs)
    Pairs[next[BucketOf(p.Sum)]++] = p;
}

namespace {

// Every count pair of the last two entries of a plan with the mass they add; none when the
// plan has fewer than two entries or more than PairTable::kMaxPairs pairs.
template <class Test>
std::vector<PairTable::Pair> CountPairs(const SearchPlan<Test>& plan) {
  using Mass = typename Test::Mass;
  std::vector<PairTable::Pair> pairs;
  const int32_t last = plan.Length;
  if (last < 2) return pairs;
  const CountRange& a = plan.Range[last - 1];
  const CountRange& b = plan.Range[last];
  const auto size = static_cast<size_t>((a.High - a.Low + 1) * (b.High - b.Low + 1));
  if (size > PairTable::kMaxPairs) return pairs;
  pairs.reserve(size);
  for (int64_t na = a.Low; na <= a.High; ++na)
    for (int64_t nb = b.Low; nb <= b.High; ++nb) {
      const Mass sum =
          plan.Weight[last - 1] * static_cast<Mass>(na) + plan.Weight[last] * static_cast<Mass>(nb);
      pairs.push_back(
          {static_cast<double>(sum), static_cast<int32_t>(na), static_cast<int32_t>(nb)});
    }
  return pairs;
}

// Calls `visit(counts)` for every combination of a plan's entries, in any order, that the
// bounds do not rule out, given the mass and plausibility sum of the entries before them.
// Stops when `visit` returns false. A usable `pairs` (of CountPairs of the plan) completes
// each combination of the other entries with the pairs of the last two whose sum fits.
template <class Test, class Visit>
void ForEachCandidate(const Test& test, const SearchPlan<Test>& plan,
                      typename Test::Mass massBefore, int64_t plausBefore, const PairTable& pairs,
                      Visit visit) {
  using Mass = typename Test::Mass;
  const int32_t last = plan.Length;
  std::array<int64_t, MaxFormulaEntries + 2> counts{};
  std::array<int64_t, MaxFormulaEntries + 2> lowest{};
  std::array<Mass, MaxFormulaEntries + 1> massUpTo{};
  std::array<int64_t, MaxFormulaEntries + 1> plausUpTo{};
  massUpTo[0] = massBefore;
  plausUpTo[0] = plausBefore;
  int32_t d = 1;
  bool descend = true;
  for (;;) {
    if (descend) {
      if (d > last) {
        if (!visit(counts)) return;
        d = last;
        descend = false;
        continue;
      }
      if (d == last - 1 && pairs.Usable()) {
        const auto [low, high] = test.CompletingSums(massUpTo[d - 1]);
        const bool goOn = pairs.ForEachWithin(low, high, [&](const PairTable::Pair& pair) {
          if (plan.CheckPlausibility && plausUpTo[d - 1] + plan.PlausCoef[d] * pair.SecondToLast +
                                                plan.PlausCoef[last] * pair.Last >
                                            kPlausibilityLimit)
            return true;
          counts[d] = pair.SecondToLast;
          counts[last] = pair.Last;
          return visit(counts);
        });
        if (!goOn) return;
        --d;
        descend = false;
        continue;
      }
      const CountRange r = plan.Feasible(test, d, massUpTo[d - 1], plausUpTo[d - 1]);
      if (r.Empty()) {
        --d;
        descend = false;
        continue;
      }
      counts[d] = r.High;
      lowest[d] = r.Low;
    } else {
      // Next count of entry d, or back to entry d - 1 when it has none left.
      if (d == 0) return;
      if (--counts[d] < lowest[d]) {
        --d;
        continue;
      }
      descend = true;
    }
    massUpTo[d] = massUpTo[d - 1] + plan.Weight[d] * static_cast<Mass>(counts[d]);
    plausUpTo[d] = plausUpTo[d - 1] + plan.PlausCoef[d] * counts[d];
    ++d;
  }
}

// Finds every fitting combination of the block where entry 1 has the count `firstCount`, and
// keeps them sorted in the search order. Gives up (TooLarge) above kMaxFits.
template <class Test>
void BuildBlock(const Test& test, const SearchPlan<Test>& plan, int32_t firstCount,
                bool pairsCurrent, SearchBlock& block) {
  using Mass = typename Test::Mass;
  block.Fits.clear();
  block.TooLarge = false;
  const int32_t length = plan.Length;
  const Mass massFirst = Mass{} + plan.Weight[1] * static_cast<Mass>(firstCount);
  const int64_t plausFirst = plan.PlausCoef[1] * firstCount;

  // Heaviest first: the bounds of the early entries are tight, and the last entry, the
  // lightest, gets only the counts that reach the target.
  std::array<int32_t, MaxFormulaEntries> order{};
  const int32_t rest = length - 1;
  std::iota(order.begin(), order.begin() + rest, 2);
  std::stable_sort(order.begin(), order.begin() + rest,
                   [&](int32_t a, int32_t b) { return plan.Weight[a] > plan.Weight[b]; });
  const SearchPlan<Test> inner = plan.Select(order.data(), rest);
  if (!pairsCurrent) block.Pairs.Assign(CountPairs(inner));

  ForEachCandidate(test, inner, massFirst, plausFirst, block.Pairs, [&](const auto& innerCounts) {
    SearchBlock::Counts fit{};
    int64_t plaus = plausFirst;
    for (int32_t j = 1; j <= rest; ++j) {
      fit.Set(order[j - 1] - 2, innerCounts[j]);
      plaus += inner.PlausCoef[j] * innerCounts[j];
    }
    // The plain decision: mass summed in entry order from zero.
    Mass sum = massFirst;
    for (int32_t i = 2; i <= length; ++i)
      sum = sum + plan.Weight[i] * static_cast<Mass>(fit.Get(i - 2));
    if (!test.Fits(sum) || (plan.CheckPlausibility && plaus > kPlausibilityLimit)) return true;
    if (block.Fits.size() >= block.MaxFits) {
      block.TooLarge = true;
      return false;
    }
    block.Fits.push_back(fit);
    return true;
  });
  if (block.TooLarge) {
    block.Fits.clear();
    block.Fits.shrink_to_fit();
    return;
  }
  std::sort(block.Fits.begin(), block.Fits.end(), std::greater<>());
  block.Cursor = 0;
}

// Moves the counts of entries 2 to `length` to the first fit of the block at or after them in
// the search order; false when the block has none left.
bool NextFitInBlock(SearchBlock& block, int32_t length, Array1<int32_t, 20>& counts) {
  SearchBlock::Counts now;
  for (int32_t i = 2; i <= length; ++i)
    now.Set(i - 2, counts[i]);
  // Fits are sorted descending, the order the odometer visits them in: the next fit is the
  // first one not above the current counts. Right after a fit was delivered that is the one
  // behind it, so look there before searching.
  const auto& fits = block.Fits;
  size_t next = block.Cursor;
  const bool atCursor = next <= fits.size() && (next == fits.size() || !(fits[next] > now)) &&
                        (next == 0 || fits[next - 1] > now);
  if (!atCursor)
    next = static_cast<size_t>(
        std::partition_point(fits.begin(), fits.end(),
                             [&](const SearchBlock::Counts& fit) { return fit > now; }) -
        fits.begin());
  if (next == fits.size()) return false;
  for (int32_t i = 2; i <= length; ++i)
    counts[i] = fits[next].Get(i - 2);
  block.Cursor = next + 1;
  return true;
}

// Moves `counts` forward in the odometer order to the first combination, at or after the
// current one, that passes the test (and the plausibility rule when asked). Returns true with
// the counts at that combination, or false with every count back at its upper bound.
// `blockFor(firstCount)` gives the block of fits for a count of entry 1, or nullptr when the
// block is walked combination by combination.
template <class Test, class BlockFor>
bool SeekFit(const Test& test, const SearchPlan<Test>& plan, Array1<int32_t, 20>& counts,
             BlockFor blockFor) {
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
    if (d == 2) { // only reached with two entries or more
      if (SearchBlock* block = blockFor(counts[1])) {
        if (NextFitInBlock(*block, last, counts)) return true;
        resetFrom(2);
        d = 1;
        --counts[1];
        continue;
      }
    }
    const CountRange r = plan.Feasible(test, d, massUpTo[d - 1], plausUpTo[d - 1]);
    if (r.Empty() || counts[d] < r.Low) {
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
  } else if (!NominalMass && !(FTolBForm > 0 && std::isfinite(FMassBForm))) {
    // |sum - target| < tolerance cannot hold for any combination: the enumeration runs out
    // at once.
    for (int32_t i = 1; i <= length; ++i)
      FPermutCnt[i] = FHighBForm.AtCnt[i];
  } else {
    found = SeekWithBlocks(NominalMass, CheckPlausibility);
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

void TMolForm::LimitSearchBlock(size_t MaxFits) {
  if (!FSearchBlock) FSearchBlock = std::make_unique<SearchBlock>();
  FSearchBlock->MaxFits = MaxFits;
  FSearchBlock->Built = false;
}

bool TMolForm::SeekWithBlocks(bool NominalMass, bool CheckPlausibility) {
  const int32_t length = FHighBForm.FLeng;
  const int64_t nominalTarget = std::clamp<int64_t>(Round(FMassBForm), -1, kNominalTargetLimit);

  // The key of the block of the current count of entry 1, under this set-up and test.
  SearchBlock::Key key;
  key.Nominal = NominalMass;
  key.Plausible = CheckPlausibility;
  key.NominalTarget = NominalMass ? nominalTarget : 0;
  key.Target = NominalMass ? 0.0 : FMassBForm;
  key.Tolerance = NominalMass ? 0.0 : FTolBForm;
  key.Length = length;
  for (int32_t i = 1; i <= length; ++i) {
    key.AtNum[i] = FHighBForm.AtNum[i];
    key.AtWgt[i] = FHighBForm.AtWgt[i];
    key.High[i] = FHighBForm.AtCnt[i];
    key.Low[i] = FLowBForm.AtCnt[i];
  }
  key.FirstCount = FPermutCnt[1];

  // Most calls continue in the block the previous one left off in.
  if (length >= 2 && FSearchBlock && FSearchBlock->Built && !FSearchBlock->TooLarge &&
      FSearchBlock->BuiltFor == key && NextFitInBlock(*FSearchBlock, length, FPermutCnt))
    return true;

  const auto blockFor = [&](const auto& test, const auto& plan) {
    return [&](int32_t firstCount) -> SearchBlock* {
      key.FirstCount = firstCount;
      if (!FSearchBlock) FSearchBlock = std::make_unique<SearchBlock>();
      if (!FSearchBlock->Built || !(FSearchBlock->BuiltFor == key)) {
        // The pairs depend on everything but the count of entry 1.
        SearchBlock::Key pairKey = key;
        pairKey.FirstCount = 0;
        const bool pairsCurrent =
            FSearchBlock->PairsBuilt && FSearchBlock->PairsBuiltFor == pairKey;
        BuildBlock(test, plan, firstCount, pairsCurrent, *FSearchBlock);
        FSearchBlock->PairsBuiltFor = pairKey;
        FSearchBlock->PairsBuilt = true;
        FSearchBlock->BuiltFor = key;
        FSearchBlock->Built = true;
      }
      return FSearchBlock->TooLarge ? nullptr : FSearchBlock.get();
    };
  };
  if (NominalMass) {
    const NominalMassTest test{nominalTarget};
    const auto plan =
        SearchPlan<NominalMassTest>::FromBounds(FLowBForm, FHighBForm, CheckPlausibility);
    return SeekFit(test, plan, FPermutCnt, blockFor(test, plan));
  }
  const auto plan = SearchPlan<ExactMassTest>::FromBounds(FLowBForm, FHighBForm, CheckPlausibility);
  const double margin =
      kExactBoundMargin * (1 + std::abs(FMassBForm) + FTolBForm + plan.RestMax[1]);
  const ExactMassTest test{FMassBForm, FTolBForm, FMassBForm - FTolBForm - margin,
                           FMassBForm + FTolBForm + margin};
  return SeekFit(test, plan, FPermutCnt, blockFor(test, plan));
}

} // namespace vormi

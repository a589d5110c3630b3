// Internal to the formula search: the combinations that fit within one block of the search
// (all combinations sharing the count of the first entry), found in the fastest order and
// kept sorted in the search order. Not part of the public API.
#pragma once

#include <array>
#include <compare>
#include <cstdint>
#include <cstring>
#include <vector>

#include "cform/Vormi_cform.h"
#include "platform/Array1.h"

namespace vormi::formula_search {

// The count pairs of the last two entries of a block's walk (the two lightest entries after
// the first), grouped by the mass they add: the walk looks up the pairs that complete a
// combination instead of stepping through the second-to-last entry count by count. The pairs
// are the same for every block of a search, so they are built once per set-up.
class PairTable {
public:
  struct Pair {
    double Sum; // exact for the integer sums of the nominal test
    int32_t SecondToLast;
    int32_t Last;
  };
  // Above this many pairs the table costs more to build than it saves; the walk steps.
  static constexpr size_t kMaxPairs = size_t{1} << 14;

  // Takes the pairs, in any order; an empty list leaves the table unusable.
  void Assign(std::vector<Pair> pairs);
  bool Usable() const { return !Pairs.empty(); }

  // Calls `visit(pair)` for every pair whose sum is within [low, high], in any order; stops
  // when `visit` returns false, and then returns false.
  template <class Visit>
  bool ForEachWithin(double low, double high, Visit visit) const {
    for (size_t i = BucketStart[BucketOf(low)], end = BucketStart[BucketOf(high) + 1]; i < end;
         ++i) {
      const Pair& p = Pairs[i];
      if (p.Sum >= low && p.Sum <= high && !visit(p)) return false;
    }
    return true;
  }

private:
  // Buckets of equal mass width, about one pair each; BucketOf is monotonic, so every pair of
  // a sum at or above `low` lies at or after the start of BucketOf(low).
  size_t BucketOf(double sum) const {
    const double at = (sum - MinSum) * BucketsPerMass;
    if (!(at > 0)) return 0;
    return at < static_cast<double>(BucketCount) ? static_cast<size_t>(at) : BucketCount;
  }

  std::vector<Pair> Pairs;           // grouped by bucket
  std::vector<uint32_t> BucketStart; // BucketCount + 2 entries; the last two are the end
  size_t BucketCount = 0;
  double MinSum = 0;
  double BucketsPerMass = 0;
};

struct SearchBlock {
  // Everything the fits of a block depend on; a find call with another key rebuilds it.
  struct Key {
    bool Nominal = false;
    bool Plausible = false;
    int64_t NominalTarget = 0;
    double Target = 0;
    double Tolerance = 0;
    int32_t Length = 0;
    Array1<uint8_t, 20> AtNum{};
    Array1<uint8_t, 20> AtWgt{};
    Array1<uint8_t, 20> High{};
    Array1<uint8_t, 20> Low{};
    int32_t FirstCount = 0;
    // Asked on every call of a search: the byte arrays are compared as memory (a few
    // instructions, where element by element they were most of a call's work), and the
    // count of entry 1, which changes most often, first.
    friend bool operator==(const Key& A, const Key& B) {
      const auto sameBytes = [](const Array1<uint8_t, 20>& X, const Array1<uint8_t, 20>& Y) {
        return std::memcmp(X.data(), Y.data(), X.size()) == 0;
      };
      return A.FirstCount == B.FirstCount && A.Nominal == B.Nominal && A.Plausible == B.Plausible &&
             A.NominalTarget == B.NominalTarget && A.Target == B.Target &&
             A.Tolerance == B.Tolerance && A.Length == B.Length && sameBytes(A.AtNum, B.AtNum) &&
             sameBytes(A.AtWgt, B.AtWgt) && sameBytes(A.High, B.High) && sameBytes(A.Low, B.Low);
    }
  };
  // Counts of entries 2 to Length of one combination, a byte each (slot 0 is entry 2),
  // packed big-endian into words so that comparing the words compares the counts in entry
  // order.
  struct Counts {
    std::array<uint64_t, 3> Words{};

    // Slots are never negative: unsigned, the word and the shift are a shift and a mask.
    void Set(int32_t slot, int64_t count) {
      const auto s = static_cast<uint32_t>(slot);
      Words[s / 8] |= static_cast<uint64_t>(count & 0xFF) << (56 - 8 * (s % 8));
    }
    int32_t Get(int32_t slot) const {
      const auto s = static_cast<uint32_t>(slot);
      return static_cast<int32_t>((Words[s / 8] >> (56 - 8 * (s % 8))) & 0xFF);
    }
    friend auto operator<=>(const Counts&, const Counts&) = default;
  };

  // Above this many fits a block is not kept; the search walks it combination by combination.
  static constexpr size_t kMaxFits = size_t{1} << 18;

  size_t MaxFits = kMaxFits;
  Key BuiltFor;
  bool Built = false;
  bool TooLarge = false;
  // Descending lexicographic order of the counts: the order the search visits them in.
  std::vector<Counts> Fits;
  // Where the last look-up ended: the next call usually starts right there.
  size_t Cursor = 0;

  // The pair table of the block walk and the set-up it was built for (its FirstCount is 0).
  Key PairsBuiltFor;
  bool PairsBuilt = false;
  PairTable Pairs;
};

} // namespace vormi::formula_search

// Internal to the formula search: the combinations that fit within one block of the search
// (all combinations sharing the count of the first entry), found in the fastest order and
// kept sorted in the search order. Not part of the public API.
#pragma once

#include <array>
#include <compare>
#include <cstdint>
#include <vector>

#include "cform/Vormi_cform.h"
#include "platform/Array1.h"

namespace vormi::formula_search {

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
    friend bool operator==(const Key&, const Key&) = default;
  };
  // Counts of entries 2 to Length of one combination, a byte each (slot 0 is entry 2),
  // packed big-endian into words so that comparing the words compares the counts in entry
  // order.
  struct Counts {
    std::array<uint64_t, 3> Words{};

    void Set(int32_t slot, int64_t count) {
      Words[slot / 8] |= static_cast<uint64_t>(count & 0xFF) << (56 - 8 * (slot % 8));
    }
    int32_t Get(int32_t slot) const {
      return static_cast<int32_t>((Words[slot / 8] >> (56 - 8 * (slot % 8))) & 0xFF);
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
};

} // namespace vormi::formula_search

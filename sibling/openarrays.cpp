/*
 * Sorts a permutation of positions instead of the values, then gathers the values and their
 * 1-based source positions in one pass and swaps the result into Values.
 */
#include "sibling/Vormi_openarrays.h"

#include <algorithm>
#include <numeric>

namespace vormi {

void SortArray(bool Ascending, TDoubleArray& Values, TIntArray& Index) {
  const size_t n = Values.size();
  std::vector<size_t> order(n);
  std::iota(order.begin(), order.end(), size_t{0});
  if (Ascending) {
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return Values[a] < Values[b]; });
  } else {
    // Stable as well: {3, 1, 3} descending gives Values {3, 3, 1} and Index {1, 3, 2}.
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return Values[a] > Values[b]; });
  }
  TDoubleArray sorted(n);
  Index.assign(n, 0);
  for (size_t i = 0; i < n; ++i) {
    sorted[i] = Values[order[i]];
    Index[i] = static_cast<int32_t>(order[i] + 1);
  }
  Values.swap(sorted);
}

} // namespace vormi

/*
 * Scans decimal numbers and sorts or inserts into fixed-length spans. The insert routines move
 * entries up from the insertion place and drop the last one, so a span's length never changes.
 */
#include "sibling/Vormi_math1.h"

#include <algorithm>
#include <functional>

#include "platform/Utf8.h"

namespace vormi {

int32_t ScanDecimal(std::string_view Text, int32_t& Position) {
  // A position below 1 yields 0 and leaves Position unchanged.
  if (Position < 1) return 0;
  size_t offset = Utf8Offset(Text, Position);
  int64_t value = 0;
  int32_t digits = 0;
  while (offset < Text.size() && Text[offset] >= '0' && Text[offset] <= '9') {
    // Clamping at every digit keeps value at most INT32_MAX, so value * 10 + 9 cannot overflow
    // int64 while the remaining digits are still consumed.
    value = std::min<int64_t>(value * 10 + (Text[offset] - '0'), INT32_MAX);
    ++offset;
    ++digits;
  }
  Position += digits; // digits are one byte and one code point each
  return static_cast<int32_t>(value);
}

void SortArray(std::span<int32_t> Values, bool Ascending) {
  if (Ascending)
    std::sort(Values.begin(), Values.end());
  else
    std::sort(Values.begin(), Values.end(), std::greater<int32_t>());
}

int32_t SortIntoArray(std::span<double> Sorted, double Value, bool Ascending, bool AfterEqual) {
  const size_t n = Sorted.size();
  // Does Value go before the entry e?
  const auto goesBefore = [&](double e) {
    if (Ascending) return AfterEqual ? Value < e : Value <= e;
    return AfterEqual ? Value > e : Value >= e;
  };
  size_t pos = 0;
  while (pos < n && !goesBefore(Sorted[pos]))
    ++pos;
  // Ascending {1, 3, 5}: Value 7 gives -1. Value 5 gives -1 with AfterEqual true, but position 2
  // with AfterEqual false.
  if (pos >= n) return -1;
  // n is at least 1 here, since an empty span already returned -1, so n - 1 cannot wrap.
  for (size_t i = n - 1; i > pos; --i)
    Sorted[i] = Sorted[i - 1];
  Sorted[pos] = Value;
  return static_cast<int32_t>(pos);
}

void InsertIntoArray(std::span<int32_t> Values, int32_t Value, int32_t Position) {
  if (Position < 0 || static_cast<size_t>(Position) >= Values.size()) return;
  const size_t pos = static_cast<size_t>(Position);
  for (size_t i = Values.size() - 1; i > pos; --i)
    Values[i] = Values[i - 1];
  Values[pos] = Value;
}

} // namespace vormi

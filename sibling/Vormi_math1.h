// Number scanning and sorting of small fixed arrays.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "platform/Export.h"

namespace vormi {

/// Reads the decimal integer that stands at the 1-based code-point position
/// `Position` of `Text` and moves `Position` to the first character after it.
/// Only the digits 0 to 9 are read: no blanks are skipped and no sign is read.
/// When no digit stands at the position, the result is 0 and `Position` does not
/// move (so a caller can tell "no number" from "0" by the position). Values above
/// the 32-bit range saturate at 2147483647; all digits are consumed.
VORMI_API int32_t ScanDecimal(std::string_view Text, int32_t& Position);

/// Sorts `Values` in place: ascending when `Ascending` is true, descending
/// (largest first) when false.
VORMI_API void SortArray(std::span<int32_t> Values, bool Ascending);

/// Inserts `Value` into `Sorted`, which is kept in ascending order (descending
/// when `Ascending` is false): entries from the insertion place move up by one and
/// the last entry drops out. With `AfterEqual` true the value goes after entries
/// equal to it, so it must be strictly better than the entry it displaces; with
/// false it goes before them. Returns the 0-based insertion position, or -1 when
/// the value belongs after every kept entry (nothing changes then).
VORMI_API int32_t SortIntoArray(std::span<double> Sorted, double Value, bool Ascending,
                                bool AfterEqual);

/// Inserts `Value` at the 0-based `Position` of `Values`: later entries move up by
/// one and the last drops out. A position outside the array changes nothing.
VORMI_API void InsertIntoArray(std::span<int32_t> Values, int32_t Value, int32_t Position);

} // namespace vormi

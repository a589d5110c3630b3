// Sorting of dynamic arrays with a permutation index.
#pragma once

#include "platform/Export.h"
#include "sibling/Vormi_types.h"

namespace vormi {

/// Sorts `Values` in place, ascending when `Ascending` is true, descending otherwise.
/// `Index` gets the same length; `Index[i]` is the 1-based position that the value
/// now at `i` held before sorting. The sort is stable: equal values keep their order.
/// An empty `Values` leaves both arrays empty.
VORMI_API void SortArray(bool Ascending, TDoubleArray& Values, TIntArray& Index);

} // namespace vormi

// Universal constants of the base library.
#pragma once

#include <limits>

namespace vormi {

/// The largest finite double; a start value for minimum searches.
constexpr double uc_MaxDouble = std::numeric_limits<double>::max();

} // namespace vormi

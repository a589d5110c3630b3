// Doubles stored as single-precision values (coordinates): a finite value beyond the float
// range would make the conversion undefined, so it is held at the largest float of its sign.
#pragma once

#include <limits>

namespace vormi {

/// `Value` as a float, held within the float range; NaN stays NaN.
constexpr float HeldInFloatRange(double Value) {
  constexpr double kLargest = std::numeric_limits<float>::max();
  if (Value > kLargest) return std::numeric_limits<float>::max();
  if (Value < -kLargest) return -std::numeric_limits<float>::max();
  return static_cast<float>(Value);
}

} // namespace vormi

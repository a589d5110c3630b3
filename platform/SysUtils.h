// Runtime helpers: rounding, the seeded pseudo-random generator, colours.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/Export.h"

namespace vormi {

/// Colour: low byte red, then green, then blue. A value whose high byte is 0xFF
/// names a system colour by its index in the low byte (0xFF00000F is the button face).
using TColor = uint32_t;

/// Rounds to the nearest integer, halves to the even neighbour (2.5 -> 2, 3.5 -> 4,
/// -2.5 -> -2). NaN gives 0; values beyond the 64-bit range saturate.
inline int64_t Round(double Value) {
  constexpr double kIntegral = 4503599627370496.0; // 2^52: every double from here on is whole
  if (std::fabs(Value) < kIntegral) {
    // Adding 2^52 (with the value's sign) leaves no bits for a fraction, so the
    // sum is rounded to a whole number as the rounding mode says (to the
    // nearest, halves to even, unless a host changed it, as for nearbyint);
    // taking 2^52 away again is exact.
    const double shift = std::copysign(kIntegral, Value);
    return static_cast<int64_t>((Value + shift) - shift);
  }
  if (std::isnan(Value)) return 0;
  constexpr double kLimit = 9223372036854775808.0; // 2^63, not representable as int64
  if (Value >= kLimit) return std::numeric_limits<int64_t>::max();
  if (Value < -kLimit) return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(Value);
}

/// Seed of the global pseudo-random generator. The host sets it to repeat a
/// sequence; `Randomize` sets it from the clock. This is the library's only
/// global mutable state; the generator is not thread-safe.
extern VORMI_API uint32_t RandSeed;

/// Sets `RandSeed` from the clock.
VORMI_API void Randomize();

/// A uniformly distributed integer r with 0 <= r < n, advancing the seed;
/// 0 for n <= 0 (the seed still advances, so a sequence of calls has a fixed length).
/// A linear congruential generator (seed = seed * 134775813 + 1 mod 2^32), the
/// result the high 32 bits of seed * n.
VORMI_API int32_t Random(int32_t n);

/// A uniformly distributed double 0 <= r < 1, advancing the seed.
VORMI_API double RandomFloat();

} // namespace vormi

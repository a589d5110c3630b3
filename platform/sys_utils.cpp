#include "platform/SysUtils.h"

#include <chrono>
#include <cmath>
#include <limits>

namespace vormi {

uint32_t RandSeed = 0;

int64_t Round(double Value) {
  if (std::isnan(Value)) return 0;
  // nearbyint uses the current rounding mode, round-to-nearest-even by default.
  const double r = std::nearbyint(Value);
  constexpr double limit = 9223372036854775807.0; // 2^63, not representable as int64
  if (r >= limit) return std::numeric_limits<int64_t>::max();
  if (r < -limit) return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(r);
}

void Randomize() {
  const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
  RandSeed = static_cast<uint32_t>(now) ^ static_cast<uint32_t>(now >> 32);
}

static uint32_t NextSeed() {
  RandSeed = RandSeed * 134775813u + 1u;
  return RandSeed;
}

int32_t Random(int32_t n) {
  const uint32_t seed = NextSeed();
  if (n <= 0) return 0;
  return static_cast<int32_t>((static_cast<uint64_t>(seed) * static_cast<uint64_t>(n)) >> 32);
}

double RandomFloat() {
  return static_cast<double>(NextSeed()) / 4294967296.0;
}

} // namespace vormi

#include "platform/SysUtils.h"

#include <chrono>

namespace vormi {

uint32_t RandSeed = 0;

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

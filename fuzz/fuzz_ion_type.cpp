// The ion type reader on any input: a refusal stops inside the text, a reading is whole, and
// the m/z of a read ion type converts back to the neutral mass it came from.
#include <cmath>
#include <string>

#include "cform/Vormi_ion.h"
#include "platform/Utf8.h"

using namespace vormi;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  const std::string text(reinterpret_cast<const char*>(Data), Size);
  const IonTypeReading r = ReadIonType(text);
  const auto length = static_cast<int32_t>(Utf8Length(text));
  if (r.StopPosition < 1 || r.StopPosition > length + 1) __builtin_trap();
  if (r.Ok != r.Why.empty()) __builtin_trap();
  if (!r.Ok) return 0;
  if (r.StopPosition != length + 1 || r.Value.Charge() == 0 || r.Value.Multiplier() < 1)
    __builtin_trap();
  // The conversion is exact but for rounding in proportion to the largest mass involved.
  const double mass = 500.0;
  const double n = r.Value.Multiplier();
  const double scale = n * mass + r.Value.Added().ExactMass() + r.Value.Removed().ExactMass() + 1;
  const double back = r.Value.NeutralMassOf(r.Value.MzOf(mass));
  if (std::isfinite(scale) && std::abs(back - mass) * n > 1e-12 * scale) __builtin_trap();
  return 0;
}

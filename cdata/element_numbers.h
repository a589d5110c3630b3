// Internal: the atomic numbers of the elements that the computations single
// out by name (hydrogen counts, fragments, labels, the search's start atom).
// One place for them, typed as `CTElem::AtNum` holds them.
#pragma once

#include <cstdint>

namespace vormi::elements {

inline constexpr uint8_t kHydrogen = 1;
inline constexpr uint8_t kBoron = 5;
inline constexpr uint8_t kCarbon = 6;
inline constexpr uint8_t kNitrogen = 7;
inline constexpr uint8_t kOxygen = 8;
inline constexpr uint8_t kFluorine = 9;
inline constexpr uint8_t kSilicon = 14;
inline constexpr uint8_t kPhosphorus = 15;
inline constexpr uint8_t kSulfur = 16;
inline constexpr uint8_t kChlorine = 17;
inline constexpr uint8_t kGermanium = 32;
inline constexpr uint8_t kArsenic = 33;
inline constexpr uint8_t kSelenium = 34;
inline constexpr uint8_t kBromine = 35;
inline constexpr uint8_t kTellurium = 52;
inline constexpr uint8_t kIodine = 53;

} // namespace vormi::elements

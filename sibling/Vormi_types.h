// Small shared types of the base library services.
#pragma once

#include <cstdint>
#include <vector>

namespace vormi {

/// Dynamic array of 32-bit signed integers, 0-based, with a settable length.
using TIntArray = std::vector<int32_t>;
/// Dynamic array of doubles, 0-based, with a settable length.
using TDoubleArray = std::vector<double>;

/// Colour scheme of the structure view: only the ordinal matters
/// (0 selects the fixed frame colours, every other ordinal the system colours).
enum class TColorScheme : uint8_t { csFixed, csSystem };

/// Frame style of the structure view: ordinals 0 to 5 select the frames the view
/// draws, 6 and above an outline.
enum class TFrameStyle : uint8_t {
  fsNone,
  fsRaised,
  fsLowered,
  fsRaisedDouble,
  fsLoweredDouble,
  fsGroove,
  fsOutline
};

} // namespace vormi

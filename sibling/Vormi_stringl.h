// String services of the base library.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/Export.h"

namespace vormi {

/// The text without its leading and trailing blanks. Blanks are the space and
/// every ASCII control character (tab, CR, LF, ...: bytes 0x00 to 0x20).
/// An empty text or one of blanks only gives the empty string.
VORMI_API std::string StripLTBlanks(std::string_view Text);

/// A short word for a Boolean. Format 1 gives "True" or "False"; every other
/// format gives "1" or "0".
VORMI_API std::string BoolToStr(bool Value, int32_t Format);

} // namespace vormi

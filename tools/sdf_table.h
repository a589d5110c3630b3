// The table of `vormi sdf`, shared with the demo.
#pragma once

#include <ostream>
#include <string>
#include <string_view>

namespace vormi::cli {

/// Writes one tab-separated row per record of an SD text (header row first) to
/// `Out`; records that cannot be read are reported on `Err` with their number
/// and skipped. `Progress` shows a progress line on `Err`. Returns 0, or 1 when
/// some record could not be read.
int WriteSdfTable(std::string_view Text, const std::string& Source, std::ostream& Out,
                  std::ostream& Err, bool Progress);

} // namespace vormi::cli

// File services of the base library.
#pragma once

#include <string>
#include <string_view>

#include "platform/Export.h"

namespace vormi {

/// Adds `Line` and a line end at the end of the file `FileName`, creating the
/// file when it does not exist. Returns false when the file cannot be written;
/// nothing is raised.
VORMI_API bool AppendToTextFile(const std::string& FileName, std::string_view Line);

/// Adds `Text` as it stands (several lines, each with its own line end) at the
/// end of the file in one write, creating it when needed. Returns false when the
/// file cannot be written; nothing is raised.
VORMI_API bool AppendTextToFile(const std::string& FileName, std::string_view Text);

} // namespace vormi

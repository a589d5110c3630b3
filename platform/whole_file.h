// Writing a file in one checked step, for outputs that are built in memory first (pictures).
#pragma once

#include <string>
#include <string_view>

namespace vormi {

/// Writes `Bytes` as the whole content of the file `Path` (created or replaced), and checks
/// every step, the close included: a full disk shows up only there for a small file that the
/// C library still buffers. On failure the file this call created is removed (never a device
/// such as /dev/full) and `EInOutError` 101 is raised: "Cannot write "Path": why".
void WriteWholeFile(const std::string& Path, std::string_view Bytes);

} // namespace vormi

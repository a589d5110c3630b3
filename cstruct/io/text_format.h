// Formatted output of the file writers. The pattern is checked against the
// values when the writer is compiled: a field for a number given a text, or
// more fields than values, does not compile.
#pragma once

#include <fmt/format.h>

#include <iterator>
#include <string>
#include <utility>

namespace vormi::io {

/// Appends `Values` laid out by `Pattern` (fmt syntax: "{:3d}" a right-aligned
/// integer of at least 3 columns, "{:10.4f}" fixed point with 4 decimals in 10
/// columns, "{:<3}" a text left-aligned in 3 columns) to `Out`.
template <class... Args>
void AppendFormatted(std::string& Out, fmt::format_string<Args...> Pattern, Args&&... Values) {
  // Through a buffer on the stack: fmt's writer into a string grows the string
  // to its capacity, filling it, on every call.
  fmt::memory_buffer line;
  fmt::format_to(fmt::appender(line), Pattern, std::forward<Args>(Values)...);
  Out.append(line.data(), line.size());
}

} // namespace vormi::io

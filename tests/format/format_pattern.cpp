// Compiled by the format-pattern tests, one case per build (FORMAT_CASE): case 0
// fits its values and must compile; every other case is a pattern that does not
// fit its values, and its build must fail.
#include <string>

#include "cstruct/io/text_format.h"

std::string FormattedLine() {
  std::string out;
#if FORMAT_CASE == 0
  vormi::io::AppendFormatted(out, "{:3d}{:10.4f} {:<3}{:3}\n", 1, 1.5, "C", size_t{2});
#elif FORMAT_CASE == 1 // integer fields given a text and a floating-point number
  vormi::io::AppendFormatted(out, "{:3d}{:3d}", "C", 1.5);
#elif FORMAT_CASE == 2 // more fields than values
  vormi::io::AppendFormatted(out, "{:3d}{:3d}", 1);
#elif FORMAT_CASE == 3 // a fixed-point field given an integer
  vormi::io::AppendFormatted(out, "{:10.4f}", 7);
#elif FORMAT_CASE == 4 // a field that is never closed
  vormi::io::AppendFormatted(out, "{:3d", 7);
#endif
  return out;
}

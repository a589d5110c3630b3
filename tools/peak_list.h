// Measured peaks given to the commands: a text file of two columns, m/z and intensity.
#pragma once

#include <string>
#include <vector>

#include "cform/Vormi_isotopes.h"

namespace vormi::cli {

/// Reads the peaks of `Path` ("-" for standard input): per line an m/z and an intensity,
/// separated by tabs or blanks; blank lines and lines starting with "#" are skipped, and a
/// first line whose fields are not numbers is taken as a header. `DataError` naming the file
/// and the line for a line of other than two fields, a field that is not a number, an m/z not
/// above 0, a negative intensity, or a file without peaks or whose intensities are all 0.
std::vector<IsotopePeak> ReadPeakList(const std::string& Path);

} // namespace vormi::cli

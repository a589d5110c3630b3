// Formula texts given on the command line: read in full or refused, with a note
// for texts whose reading may not be what was meant.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "cform/Vormi_cform.h"

namespace vormi::cli {

/// The element a symbol names in formula texts, where case does not matter
/// ("cl", "CL" and "Cl" are chlorine); 0 for none.
int32_t ElementIgnoringCase(std::string Symbol);

/// Reads `Text` (brackets allowed) into a formula. Raises `DataError` when no
/// part of it could be read, or when a part was not read as written (a part
/// that names no element, a 21st entry, a count or mass number over 255); the
/// message shows the text, the rest that was not read and the reason. Appends
/// to `Notes` one line for each run of two capital letters that reads as one
/// element although both letters are elements too ("CO2" is cobalt; carbon
/// and oxygen are "C O2").
std::unique_ptr<TMolForm> ReadFormulaText(const std::string& Text, std::vector<std::string>& Notes);

} // namespace vormi::cli

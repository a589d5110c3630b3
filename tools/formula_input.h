// Formula texts given on the command line: read in full by the library's formula reader, in
// standard chemical notation or the library's own, or refused with the place and the reason.
#pragma once

#include <string>

#include "cform/Vormi_cform.h"

namespace vormi::cli {

/// The notation a command reads: the library's own with `--library-notation`, else standard.
FormulaNotation NotationOf(bool LibraryNotation);

/// Reads `Text` in full. Raises `DataError` naming the text, the rest that was not read and
/// the reason. `ZeroCounts` keeps counts of 0 (search bounds).
Formula ReadFormulaText(const std::string& Text, FormulaNotation Notation, bool ZeroCounts = false);

/// The message of a reading that stopped: the text, what was not read and why.
std::string RefusalMessage(const std::string& Text, const FormulaReading& Reading);
/// The same message for any reading that stopped at the 1-based character `StopPosition`
/// (an ion type's, say).
std::string RefusalMessage(const std::string& Text, int32_t StopPosition, const std::string& Why);

} // namespace vormi::cli

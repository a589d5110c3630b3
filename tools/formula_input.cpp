#include "formula_input.h"

#include "cli.h"
#include "platform/Utf8.h"

namespace vormi::cli {

FormulaNotation NotationOf(bool LibraryNotation) {
  return LibraryNotation ? FormulaNotation::Library : FormulaNotation::Standard;
}

std::string RefusalMessage(const std::string& Text, int32_t StopPosition, const std::string& Why) {
  const size_t offset = Utf8Offset(Text, StopPosition);
  const std::string rest = Text.substr(std::min(offset, Text.size()));
  if (rest.empty()) return "cannot read '" + Text + "': " + Why;
  return "cannot read '" + Text + "' from character " + std::to_string(StopPosition) + ", '" +
         rest + "': " + Why;
}

std::string RefusalMessage(const std::string& Text, const FormulaReading& Reading) {
  return RefusalMessage(Text, Reading.StopPosition, Reading.Why);
}

Formula ReadFormulaText(const std::string& Text, FormulaNotation Notation, bool ZeroCounts) {
  const FormulaReading reading = ReadFormula(Text, Notation, ZeroCounts);
  if (!reading.Ok) throw DataError(RefusalMessage(ValidUtf8(Text), reading));
  return reading.Value;
}

} // namespace vormi::cli

#include "formula_input.h"

#include "cli.h"
#include "platform/Utf8.h"

namespace vormi::cli {

FormulaNotation NotationOf(bool LibraryNotation) {
  return LibraryNotation ? FormulaNotation::Library : FormulaNotation::Standard;
}

std::string RefusalMessage(const std::string& Text, const FormulaReading& Reading) {
  const size_t offset = Utf8Offset(Text, Reading.StopPosition);
  const std::string rest = Text.substr(std::min(offset, Text.size()));
  if (rest.empty()) return "cannot read '" + Text + "': " + Reading.Why;
  return "cannot read '" + Text + "' from character " + std::to_string(Reading.StopPosition) +
         ", '" + rest + "': " + Reading.Why;
}

Formula ReadFormulaText(const std::string& Text, FormulaNotation Notation, bool ZeroCounts) {
  const FormulaReading reading = ReadFormula(Text, Notation, ZeroCounts);
  if (!reading.Ok) throw DataError(RefusalMessage(ValidUtf8(Text), reading));
  return reading.Value;
}

} // namespace vormi::cli

#include "formula_input.h"

#include <cctype>

#include "cdata/Vormi_cdata.h"
#include "cli.h"
#include "platform/Utf8.h"

namespace vormi::cli {

namespace {

bool IsLetter(char c) {
  return std::isalpha(static_cast<unsigned char>(c)) != 0;
}

/// Why the part at byte `Offset` of `Text` was not read as written.
std::string WhyNotRead(const TMolForm& Form, const std::string& Text, size_t Offset) {
  if (Form.NumAtoms() == MaxFormulaEntries)
    return "a formula holds at most " + std::to_string(MaxFormulaEntries) + " entries";
  int32_t position = static_cast<int32_t>(Utf8Length(Text.substr(0, Offset))) + 1;
  int32_t z = 0, mass = 0, count = 0;
  if (Form.ScanNextFormPart(Text, position, z, mass, count))
    return "counts, times the number after their bracket, and mass numbers go up to 255";
  // A bracket opens a group only where a part would begin, not after a blank.
  if (Text[Offset] == '(' && Offset > 0 && Text.find(')', Offset) != std::string::npos) {
    const size_t partEnd = Text.find_last_not_of(' ', Offset - 1);
    const std::string joined = Text.substr(0, partEnd + 1) + Text.substr(Offset);
    return "write a bracket right after the part before it: '" + joined + "'";
  }
  size_t at = Offset;
  while (at < Text.size() && std::isdigit(static_cast<unsigned char>(Text[at])))
    ++at;
  size_t end = at;
  while (end < Text.size() && IsLetter(Text[end]))
    ++end;
  const std::string symbol = Text.substr(at, end - at);
  if (symbol.empty())
    return "a part is an optional mass number, an element symbol and an optional count";
  return "'" + symbol +
         "' is no element symbol; a symbol needs a count or a blank before the next one: "
         "'C H4', not 'CH4'";
}

/// Notes for runs of exactly two capitals that read as one element although each
/// letter is an element too.
void NoteDoubleCapitals(const std::string& Text, std::vector<std::string>& Notes) {
  for (size_t i = 0; i < Text.size();) {
    if (!IsLetter(Text[i])) {
      ++i;
      continue;
    }
    size_t end = i;
    while (end < Text.size() && IsLetter(Text[end]))
      ++end;
    const std::string run = Text.substr(i, end - i);
    if (run.size() == 2 && std::isupper(static_cast<unsigned char>(run[0])) &&
        std::isupper(static_cast<unsigned char>(run[1]))) {
      const int32_t both = ElementIgnoringCase(run);
      const int32_t first = AtomicNumber(run.substr(0, 1)), second = AtomicNumber(run.substr(1));
      if (both != 0 && first != 0 && second != 0)
        Notes.push_back("'" + run + "' reads as " + CElemSymb(both) + " (" + CElemName(both) +
                        "); for " + CElemName(first) + " and " + CElemName(second) + " write '" +
                        run.substr(0, 1) + " " + run.substr(1) + "'");
    }
    i = end;
  }
}

} // namespace

int32_t ElementIgnoringCase(std::string Symbol) {
  for (size_t i = 0; i < Symbol.size(); ++i)
    Symbol[i] = static_cast<char>(i == 0 ? std::toupper(static_cast<unsigned char>(Symbol[i]))
                                         : std::tolower(static_cast<unsigned char>(Symbol[i])));
  return AtomicNumber(Symbol);
}

std::unique_ptr<TMolForm> ReadFormulaText(const std::string& Text,
                                          std::vector<std::string>& Notes) {
  auto form = std::make_unique<TMolForm>(nullptr);
  form->SetMolFormula(Text);
  const int32_t stop = form->ScanMolFormula(Text);
  if (static_cast<size_t>(stop) <= Utf8Length(Text)) {
    const size_t offset = Utf8Offset(Text, stop);
    const std::string why = WhyNotRead(*form, Text, offset);
    if (form->NumAtoms() == 0)
      throw DataError("no formula could be read from '" + Text + "' (" + why + ")");
    throw DataError("cannot read all of '" + Text + "': not read: '" + Text.substr(offset) + "' (" +
                    why + ")");
  }
  if (form->NumAtoms() == 0) throw DataError("no formula in '" + Text + "'");
  NoteDoubleCapitals(Text, Notes);
  return form;
}

} // namespace vormi::cli

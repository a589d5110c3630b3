// vormi cas TEXT|NUMBER: check, parse and format CAS registry numbers.
#include <iostream>

#include "cdata/Vormi_cdata.h"
#include "commands.h"
#include "platform/TextNumbers.h"

namespace vormi::cli {

namespace {

/// Digits, a hyphen, two digits, a hyphen and the check digit, spaces around.
/// Whether the number fits is for the library's reader to say.
bool LooksLikeCasText(std::string_view Input) {
  // The shape is checked after trimming: "7732-18-5" has n = 9 and hyphens at 4 and 7. Every other
  // character must be a digit.
  const std::string_view cas = text::TrimSpaces(Input);
  const size_t n = cas.size();
  if (n < 5 || cas[n - 2] != '-' || cas[n - 5] != '-') return false;
  for (size_t i = 0; i < n; ++i)
    if (i != n - 2 && i != n - 5 && !text::IsDigit(cas[i])) return false;
  return true;
}

int Run(const Args& args, std::ostream& out) {
  args.ExpectPositional(1, 1, "CAS number (text such as 7732-18-5, or digits such as 7732185)");
  const std::string input = args.Positional()[0];
  int64_t number = -1;
  bool valid = false;
  // A hyphen chooses the text path; otherwise the input must be the bare number.
  if (input.find('-') != std::string::npos) {
    if (!LooksLikeCasText(input))
      throw DataError("'" + input + "' is not a CAS number (digits, then -NN-D)");
    // The reader's result is whether the check digit holds. A negative number means the text did
    // not fit the range.
    valid = ConvertStrToCASNr(input, number);
    if (number < 0) throw DataError("'" + input + "' is outside the CAS number range");
  } else {
    int64_t n = 0;
    const bool read = text::ParseInteger(input, n);
    // Text that is not an integer at all is a usage error (exit 2). Integer text too large to
    // read, or a negative number, is a data error (exit 1).
    if (!read && !text::IsIntegerText(input))
      throw UsageError("CAS number must be an integer, not '" + input + "'");
    if (!read || n < 0) throw DataError("'" + input + "' is outside the CAS number range");
    number = n;
    valid = CheckCASNr(number);
  }
  // Both paths end with a number, so the canonical text is formatted from it: 7732185 gives the
  // same text as "7732-18-5".
  const std::string text = FormatCASNr(number);
  if (args.Has("json")) {
    PrintJson(out,
              {{"input", ValidUtf8(input)}, {"number", number}, {"text", text}, {"valid", valid}});
  } else {
    TextTable t;
    t.AddRow({"input", input});
    t.AddRow({"number", std::to_string(number)});
    t.AddRow({"text", text});
    t.AddRow({"check digit", valid ? "right" : "wrong"});
    t.Print(out);
  }
  // A wrong check digit still prints the full result first, then a line on stderr and exit code 1.
  if (!valid) std::cerr << "vormi cas: '" << ValidUtf8(input) << "' has a wrong check digit\n";
  return valid ? 0 : 1;
}

} // namespace

Command CasCommand() {
  return {"cas",
          "cas TEXT|NUMBER [--json]",
          "Checks a CAS registry number and gives it as number and text; exit 1 when the check "
          "digit is wrong.",
          {{"json", false, "print JSON"}},
          Run};
}

} // namespace vormi::cli

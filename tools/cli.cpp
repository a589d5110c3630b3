/*
 * Turns a subcommand's words into options and positional words, checks option text as numbers,
 * sizes, colours and elements, and prints command help as aligned text tables. The `Args`
 * constructor walks the words once; `Has`, `Value` and `ExpectPositional` only read what it
 * stored. Bad input leaves every function here as a `UsageError` or `DataError`, never as a return
 * value. `ParseSize` calls `CheckPictureSize` for two-sided sizes. `TextTable` keeps rows from
 * `AddRow` until `Print` measures the columns.
 */
#include "cli.h"

#include <limits>

#include "cdata/Vormi_cdata.h"
#include "platform/TextNumbers.h"
#include "platform/Utf8.h"

namespace vormi::cli {

Args::Args(const std::vector<std::string>& Words,
           const std::vector<OptionDefinition>& Definitions) {
  // After "--", every later word is positional, even "--help" or "-x".
  bool onlyPositional = false;
  for (size_t i = 0; i < Words.size(); ++i) {
    const std::string& w = Words[i];
    // The word "-", one-character words and words not starting with a dash are positional; "-"
    // names standard input or output.
    if (onlyPositional || w == "-" || w.size() < 2 || w[0] != '-') {
      FPositional.push_back(w);
      continue;
    }
    if (w == "--") {
      onlyPositional = true;
      continue;
    }
    if (w == "--help" || w == "-h") {
      FHelp = true;
      continue;
    }
    // One or two leading dashes are stripped, so "-o", "--o" and "-tol" all look up a bare name.
    // "--tol=0.1" splits into name "tol" and inline value "0.1".
    std::string name = w.substr(w[1] == '-' ? 2 : 1);
    std::optional<std::string> inlineValue;
    if (auto eq = name.find('='); eq != std::string::npos) {
      inlineValue = name.substr(eq + 1);
      name = name.substr(0, eq);
    }
    const OptionDefinition* definition = nullptr;
    // The loop does not stop at a match, so the last definition with the name wins.
    for (const OptionDefinition& candidate : Definitions)
      if (candidate.Name == name) definition = &candidate;
    if (definition == nullptr) {
      // A negative number is a positional word, not an option.
      double d = 0;
      // Only when no option matches is the whole word tried as a number, so "-5" or "-1.5" is
      // positional.
      if (text::ParseDecimal(w, d)) {
        FPositional.push_back(w);
        continue;
      }
      throw UsageError("unknown option '" + w + "'");
    }
    if (!definition->TakesValue) {
      if (inlineValue) throw UsageError("option '--" + name + "' takes no value");
      // A flag is stored with an empty value; `Has` tests presence, so giving it twice changes
      // nothing.
      FOptions[name] = "";
      continue;
    }
    if (inlineValue) {
      FOptions[name] = *inlineValue;
    } else if (i + 1 < Words.size()) {
      // The next word is taken as the value even when it starts with a dash, as in "--tol -0.1".
      // Advancing i keeps it from being parsed again. A repeated option keeps its last value.
      FOptions[name] = Words[++i];
    } else {
      throw UsageError("option '--" + name + "' needs a value");
    }
  }
}

std::optional<std::string> Args::Value(const std::string& Name) const {
  auto it = FOptions.find(Name);
  if (it == FOptions.end()) return std::nullopt;
  return it->second;
}

void Args::ExpectPositional(size_t Min, size_t Max, const std::string& What) const {
  if (FPositional.size() < Min) throw UsageError("missing " + What);
  // The message names FPositional[Max], the first word past the allowed count.
  if (FPositional.size() > Max) throw UsageError("unexpected argument '" + FPositional[Max] + "'");
}

double ParseDouble(const std::string& Text, const std::string& What) {
  double value = 0;
  if (!text::ParseDecimal(Text, value))
    throw UsageError(What + " must be a number, not '" + Text + "'");
  return value;
}

long ParseInteger(const std::string& Text, const std::string& What) {
  long value = 0;
  if (!text::ParseInteger(Text, value))
    throw UsageError(What + " must be an integer, not '" + Text + "'");
  return value;
}

int32_t IntOption(const Args& A, const std::string& Name, long Min, long Max, long Default) {
  const auto text = A.Value(Name);
  // The default is returned without the Min to Max check.
  if (!text) return static_cast<int32_t>(Default);
  const long v = ParseInteger(*text, "--" + Name);
  if (v < Min || v > Max)
    throw UsageError("--" + Name + " must be " + std::to_string(Min) + " to " +
                     std::to_string(Max));
  return static_cast<int32_t>(v);
}

std::pair<int32_t, int32_t> ParseSize(const std::string& Text, const std::string& What, long Min,
                                      long Max, bool HeightOptional) {
  const auto side = [&](const std::string& part, const std::string& name) {
    const long v = ParseInteger(part, What + " " + name);
    if (v < Min || v > Max)
      throw UsageError(What + " sides must be " + std::to_string(Min) + " to " +
                       std::to_string(Max));
    return static_cast<int32_t>(v);
  };
  // The first 'x' or 'X' splits the text: "800x600" gives width 800 and height 600.
  const auto x = Text.find_first_of("xX");
  if (x == std::string::npos) {
    if (!HeightOptional) throw UsageError(What + " must be WIDTHxHEIGHT, not '" + Text + "'");
    // A width alone returns height 0 and skips `CheckPictureSize`.
    return {side(Text, "width"), 0};
  }
  const std::pair<int32_t, int32_t> size{side(Text.substr(0, x), "width"),
                                         side(Text.substr(x + 1), "height")};
  CheckPictureSize(size.first, size.second, What);
  return size;
}

void CheckPictureSize(int64_t Width, int64_t Height, const std::string& What) {
  // The product is taken in 64 bits. 8000 x 8000 = 64,000,000 equals the limit and passes; 8001 x
  // 8000 raises.
  if (Width * Height <= kMaxPicturePixels) return;
  throw UsageError(What + ": " + std::to_string(Width) + " x " + std::to_string(Height) +
                   " pixels are more than the " + std::to_string(kMaxPicturePixels / 1'000'000) +
                   " million a picture may have (8000 x 8000 take about 500 MB of memory while "
                   "they are painted)");
}

uint32_t ParseColor(const std::string& Text, const std::string& What) {
  // The '#' is optional. The rest must be exactly six hex digits, either case.
  const std::string hex = !Text.empty() && Text[0] == '#' ? Text.substr(1) : Text;
  if (hex.size() != 6 || hex.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
    throw UsageError(What + " must be a colour #RRGGBB, not '" + Text + "'");
  const auto byte = [&](size_t at) {
    return static_cast<uint32_t>(std::stoul(hex.substr(at, 2), nullptr, 16));
  };
  // "#FF8000" gives red 0xFF in bits 0-7, green 0x80 in bits 8-15 and blue 0 in bits 16-23, so
  // 0x0080FF.
  return byte(0) | (byte(2) << 8) | (byte(4) << 16); // red in the low byte
}

std::optional<int64_t> RecordOption(const Args& A) {
  // Absent gives no value. When present, `IntOption` demands 1 to INT32_MAX, and its default of 1
  // is never used.
  if (!A.Has("record")) return std::nullopt;
  return IntOption(A, "record", 1, std::numeric_limits<int32_t>::max(), 1);
}

void PrintCommandHelp(const Command& Cmd, std::ostream& Out) {
  Out << "usage: vormi " << Cmd.Synopsis << "\n\n" << Cmd.Summary << "\n";
  // A command without options gets no options section, not even the --help row.
  if (Cmd.Options.empty()) return;
  Out << "\noptions:\n";
  TextTable table;
  for (const auto& o : Cmd.Options)
    // A one-letter option is written as users type it: -o, not --o.
    table.AddRow({std::string(o.Name.size() == 1 ? "  -" : "  --") + o.Name +
                      (o.TakesValue ? " " + o.ValueName : ""),
                  o.Help});
  table.AddRow({"  --help", "show this help"});
  table.Print(Out);
}

void TextTable::AddRow(std::vector<std::string> Cells) {
  // Cells are cleaned before `Print` measures them, so widths count replacement characters, not
  // the raw bytes.
  for (auto& cell : Cells)
    cell = ValidUtf8(cell);
  FRows.push_back(std::move(Cells));
}

void TextTable::Print(std::ostream& Out, const std::string& Separator) const {
  // Rows may differ in length; a column's width grows when the first row that reaches it appears.
  std::vector<size_t> widths;
  for (const auto& row : FRows)
    for (size_t c = 0; c < row.size(); ++c) {
      if (widths.size() <= c) widths.push_back(0);
      // Cells are measured with `Utf8Length`, not byte size, so a cell such as "Müller" pads like
      // its visible text.
      widths[c] = std::max(widths[c], Utf8Length(row[c]));
    }
  for (const auto& row : FRows) {
    std::string line;
    for (size_t c = 0; c < row.size(); ++c) {
      line += row[c];
      // The last cell of a row gets neither padding nor separator, so lines have no trailing
      // blanks.
      if (c + 1 < row.size()) line += std::string(widths[c] - Utf8Length(row[c]), ' ') + Separator;
    }
    Out << line << "\n";
  }
}

int ParseElement(const std::string& Text) {
  // A leading digit means an atomic number. "26" gives 26, while "0" or a number above `MaxAtNum`
  // raises `DataError`.
  if (!Text.empty() && Text[0] >= '0' && Text[0] <= '9') {
    long n = 0;
    if (text::ParseInteger(Text, n) && n >= 1 && n <= MaxAtNum) return static_cast<int>(n);
    throw DataError("no element with atomic number '" + Text + "' (1 to 103)");
  }
  // `AtomicNumber` is taken to give 0 for an unknown symbol, which the next line turns into an
  // error.
  const int z = AtomicNumber(Text);
  if (z == 0)
    throw DataError("unknown element symbol '" + Text + "' (symbols are case-sensitive: Fe, Cl)");
  return z;
}

} // namespace vormi::cli

// Shared pieces of the command line program: the subcommand table, option
// parsing, errors with their exit codes, and aligned text tables (numbers,
// UTF-8 and JSON in text_output.h).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "text_output.h"

namespace vormi::cli {

/// A wrong command line: one line on stderr, exit code 2.
struct UsageError : std::runtime_error {
  using std::runtime_error::runtime_error;
};
/// Input that cannot be used (unknown element, unreadable file): exit code 1.
struct DataError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

/// What an option takes.
struct OptionDefinition {
  std::string Name; // long name without dashes, e.g. "json"
  bool TakesValue;  // "--tol 0.1" or "--tol=0.1"
  std::string Help; // one line for --help
  std::string ValueName = "VALUE";
};

/// The parsed command line of one subcommand.
class Args {
public:
  /// Parses `argv`-style words against the option definitions. "--help" and "-h" set
  /// `Help()`. Unknown options and missing values raise `UsageError`. A lone "-"
  /// and words after "--" are positional.
  Args(const std::vector<std::string>& Words, const std::vector<OptionDefinition>& Definitions);

  bool Help() const { return FHelp; }
  bool Has(const std::string& Name) const { return FOptions.count(Name) != 0; }
  std::optional<std::string> Value(const std::string& Name) const;
  const std::vector<std::string>& Positional() const { return FPositional; }

  /// Requires `Min` to `Max` positional words: fewer raise `UsageError` "missing
  /// `What`", more raise one that names the first word too many.
  void ExpectPositional(size_t Min, size_t Max, const std::string& What) const;

private:
  bool FHelp = false;
  std::map<std::string, std::string> FOptions;
  std::vector<std::string> FPositional;
};

/// Parses a whole decimal number or raises `UsageError` naming the option.
double ParseDouble(const std::string& Text, const std::string& What);
long ParseInteger(const std::string& Text, const std::string& What);

/// The whole number of option `--Name`, `Default` when it is absent; `UsageError`
/// when it is not a number from `Min` to `Max`.
int32_t IntOption(const Args& A, const std::string& Name, long Min, long Max, long Default);
/// `--record N` (1 or more) when given.
std::optional<int64_t> RecordOption(const Args& A);

/// Largest picture the commands paint, in pixels. A picture is held in memory
/// while it is painted and encoded, at about eight bytes a pixel: 64 million
/// pixels (8000 x 8000) take about 500 MB, where 20000 x 20000 took 3 GB.
inline constexpr int64_t kMaxPicturePixels = 64'000'000;

/// "WxH" (or "W" alone when `HeightOptional`, giving height 0), each side from
/// `Min` to `Max` and the picture within `kMaxPicturePixels`; `UsageError` naming
/// `What` otherwise.
std::pair<int32_t, int32_t> ParseSize(const std::string& Text, const std::string& What, long Min,
                                      long Max, bool HeightOptional = false);

/// Raises `UsageError` naming `What` when a picture of `Width` x `Height` pixels
/// exceeds `kMaxPicturePixels`.
void CheckPictureSize(int64_t Width, int64_t Height, const std::string& What);

/// A colour given as "#RRGGBB" or "RRGGBB"; `UsageError` naming `What` otherwise.
uint32_t ParseColor(const std::string& Text, const std::string& What);

/// One subcommand of `vormi`.
struct Command {
  std::string Name;
  std::string Synopsis; // "element SYMBOL|NUMBER"
  std::string Summary;  // one line
  std::vector<OptionDefinition> Options;
  std::function<int(const Args&, std::ostream& Out)> Run;
};

/// Prints the usage text of a command (synopsis, summary, options).
void PrintCommandHelp(const Command& Cmd, std::ostream& Out);

/// Plain aligned text: rows of cells padded to the widest cell of each column.
/// Cells are made valid UTF-8 (`ValidUtf8`) as they are added.
class TextTable {
public:
  void AddRow(std::vector<std::string> Cells);
  void Print(std::ostream& Out, const std::string& Separator = "  ") const;

private:
  std::vector<std::vector<std::string>> FRows;
};

/// Resolves an element given as a symbol ("Fe") or an atomic number ("26");
/// raises `DataError` naming the input when it is neither.
int ParseElement(const std::string& Text);

} // namespace vormi::cli

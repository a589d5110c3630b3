// Structure files on the command line: reading a whole file (or standard input),
// telling its format from its content, splitting SD files into records, reading
// one structure, and the small texts the structure commands share.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "cstruct/Vormi_cstruct.h"

namespace vormi::cli {

/// The structure formats the commands read and write.
enum class StructFormat { Molfile, CTab, SDFile, Contab, Ctabg };

/// "mol", "ctab", "sdf", "contab", "ctabg".
std::string FormatName(StructFormat Format);
/// Parses a format name (the names above, plus "sd" and "mdl"); `UsageError` otherwise.
StructFormat ParseFormatName(const std::string& Name);
/// The format an output file name asks for: .mol, .sdf/.sd, .ctab, .contab/.txt;
/// `UsageError` for any other extension.
StructFormat FormatFromExtension(const std::string& Path);

/// The whole content of a file, or of standard input for "-"; `DataError` when
/// it cannot be read.
std::string ReadWholeInput(const std::string& Path);

/// The format of a structure text, told from its content: a "/CONTAB" or "/CTABG"
/// keyword, a "$$$$" line (SD file), a counts line as line 4 (molfile) or line 1
/// (connection table). `DataError` when it is none of these.
StructFormat SniffFormat(std::string_view Text, const std::string& Source);

/// One SD record: its 1-based number, its text (through its "$$$$" line) and the
/// byte offset where it ends.
struct SdRecord {
  int64_t Number;
  std::string_view Text;
  size_t End;
};

/// Splits an SD text into records; the last one may lack its "$$$$" line.
class SdRecords {
public:
  explicit SdRecords(std::string_view Text) : FText(Text) {}
  /// The next record; false at the end of the text.
  bool Next(SdRecord& Record);

private:
  std::string_view FText;
  size_t FPos = 0;
  int64_t FNumber = 0;
};

/// Why a record's table could not be read, from its counts line; empty when
/// the counts are readable (1 to 63 atoms).
std::string CountsProblem(std::string_view RecordText);

/// Reads one SD record into `Tab` and `Props`. Returns "" when it was read, a
/// reason when it was refused (too many atoms, V3000, a value that is not a
/// number); `Warning` gets a note for a record read with dropped bonds.
std::string ReadSdRecord(std::string_view RecordText, TCTab& Tab, TProps& Props,
                         std::string& Warning);

/// Reads the first structure of a text of the given format; `DataError` naming
/// the source and the reason when it gives no table.
void ReadStructure(std::string_view Text, StructFormat Format, const std::string& Source,
                   TCTab& Tab, TProps* Props = nullptr);

/// Number of bonds (each counted once).
int32_t CountBonds(const TCTab& Tab);
/// The molecular formula as text ("C2H6O"; an isotope in brackets, "[2H]").
std::string FormulaText(const TCTab& Tab);

} // namespace vormi::cli

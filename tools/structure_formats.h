// The structure formats of the command line: their names, the format a file name
// asks for, and telling a format from the head of a text.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vormi::cli {

/// The structure formats the commands read and write. A SMILES file holds one
/// SMILES a line, the rest of the line the name; its lines are records, as an SD
/// file's records are.
enum class StructFormat { Molfile, CTab, SDFile, Contab, Ctabg, Smiles };

/// "mol", "ctab", "sdf", "contab", "ctabg", "smi".
std::string FormatName(StructFormat Format);
/// Parses a format name (the names above, plus "sd", "mdl", "molfile" and "smiles");
/// `UsageError` otherwise.
StructFormat ParseFormatName(const std::string& Name);
/// The format an output file name asks for: .mol, .sdf/.sd, .ctab, .contab/.txt,
/// .smi/.smiles; `UsageError` for any other extension.
StructFormat FormatFromExtension(const std::string& Path);
/// True for a file name that says SMILES: .smi or .smiles, also before a .gz.
bool NamesSmilesFile(const std::string& Path);
/// True for the formats that hold one structure (all but SD and SMILES).
bool HoldsOneStructure(StructFormat Format);

/// The format of a command that reads records: SD unless `--format` says smi (sdf and smi
/// only; `UsageError` for another). A .smi file or a SMILES argument is read as SMILES
/// anyway (see `StructureInput`).
StructFormat RecordsFormat(const std::optional<std::string>& Name);
/// The format `--format NAME` forces, or none.
std::optional<StructFormat> ForcedFormat(const std::optional<std::string>& Name);

/// The format of a structure text (the head of an input, through its first
/// record's end line), told from its content: a "/CONTAB" or "/CTABG" keyword, a
/// "$$$$" line as its last line or a data header (SD file), a counts line as
/// line 4 (molfile) or line 1 (connection table), and last a first line that reads
/// as a SMILES. `DataError` naming `Source` when it is none of these.
StructFormat SniffFormat(std::string_view Text, const std::string& Source);

} // namespace vormi::cli

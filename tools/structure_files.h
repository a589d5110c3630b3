// Structure files on the command line: format names, telling a format from a
// text, reading one structure or one SD record through the library (with the
// reason of a refusal as the library gives it), and the small texts the
// structure commands share.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "cstruct/Vormi_cstruct.h"
#include "record_pipeline.h"

namespace vormi::cli {

class StructureInput;

/// The structure formats the commands read and write. A SMILES file holds one
/// SMILES a line, the rest of the line the name; its lines are records, as an SD
/// file's records are.
enum class StructFormat { Molfile, CTab, SDFile, Contab, Ctabg, Smiles };

/// "mol", "ctab", "sdf", "contab", "ctabg", "smi".
std::string FormatName(StructFormat Format);
/// Parses a format name (the names above, plus "sd", "mdl" and "smiles"); `UsageError` otherwise.
StructFormat ParseFormatName(const std::string& Name);
/// The format an output file name asks for: .mol, .sdf/.sd, .ctab, .contab/.txt,
/// .smi/.smiles; `UsageError` for any other extension.
StructFormat FormatFromExtension(const std::string& Path);
/// True for a file name that says SMILES: .smi or .smiles, also before a .gz.
bool NamesSmilesFile(const std::string& Path);
/// True for the formats that hold one structure (all but SD and SMILES).
bool HoldsOneStructure(StructFormat Format);

/// The format of a structure text (the head of an input, through its first
/// record's end line), told from its content: a "/CONTAB" or "/CTABG" keyword, a
/// "$$$$" line as its last line or a data header (SD file), a counts line as
/// line 4 (molfile) or line 1 (connection table). `DataError` when it is none of these.
StructFormat SniffFormat(std::string_view Text, const std::string& Source);

/// Reads one SD record's text with the library into `Tab`, `Props` and `Info`
/// (every data item, the reason of a refusal or damage, unknown symbols).
/// Returns false when the record was refused; it is then no result to show.
bool ReadSdRecord(const SdRecordText& Record, TCTab& Tab, TProps& Props, TMDLRecordInfo& Info,
                  const TMDLReadOptions& Options);
/// Reads one record of an input of records: an SD record as `ReadSdRecord` does, or a line
/// of a SMILES file (`Format` `Smiles`; the name after the SMILES becomes the table's name,
/// the coordinates are all 0 and `Props` is left empty). A refused SMILES gives `Info` the
/// code `rcSmiles` and "SMILES refused at position P: why".
bool ReadRecord(StructFormat Format, const SdRecordText& Record, TCTab& Tab, TProps& Props,
                TMDLRecordInfo& Info, const TMDLReadOptions& Options);

/// The lines a command writes on stderr about a record it read: "PREFIX,
/// record N (line L): skipped: REASON" for a refused record, the same without
/// "skipped" for one read with damage, and a line per atom whose symbol names
/// no element. Empty for a record read in full.
std::string RecordNotes(const std::string& Prefix, const SdRecordText& Record,
                        const TMDLRecordInfo& Info);

/// Reads the first structure of an input into `Tab` (and the data items of an
/// SD record into `Info`); `DataError` naming the input, the record and the
/// library's reason when it is refused or holds no table. Notes about damage
/// and unknown symbols go to stderr, led by `Prefix`.
void ReadStructure(StructureInput& Input, const std::string& Prefix, TCTab& Tab,
                   TMDLRecordInfo& Info, const TMDLReadOptions& Options, TProps* Props = nullptr);

/// As `ReadStructure`, for a command that shows one structure: an SD file gives its record
/// `Record` (`--record N`, the records before it passed over unread; `DataError` when the
/// file ends first), and when no record was asked for and the file holds more than one, a
/// note on stderr says that record 1 is shown and how to show another. Any other input is
/// its one structure; `--record` above 1 is then a `UsageError`.
void ReadShownStructure(StructureInput& Input, const std::string& Prefix,
                        std::optional<int64_t> Record, TCTab& Tab, TMDLRecordInfo& Info,
                        const TMDLReadOptions& Options, TProps* Props = nullptr);

/// Hydrogens the valence rules add (`NrHAtoms` without the hydrogen atoms
/// drawn in the table).
int32_t ImplicitHydrogens(const TCTab& Tab);
/// The molecular formula as text ("C2H6O"; an isotope in brackets, "[2H]").
std::string FormulaText(const TCTab& Tab);

} // namespace vormi::cli

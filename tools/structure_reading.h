// Reading the one structure a command shows from a structure input: the first
// record or structure, or the record `--record N` names, with damage and unknown
// symbols noted on standard error and a refusal raised as a `DataError`.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "cstruct/Vormi_cstruct.h"
#include "structure_input.h"

namespace vormi::cli {

/// Reads the first structure of an input into `Tab` (and the data items of an
/// SD record into `Props` when given); `DataError` naming the input, the record and the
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

} // namespace vormi::cli

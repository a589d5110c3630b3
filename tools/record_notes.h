// The lines a command writes on standard error about a record it read: a refusal,
// damage, and atoms whose symbol names no element.
#pragma once

#include <string>

#include "cstruct/Vormi_cstruct.h"
#include "record_pass.h"

namespace vormi::cli {

/// The lines a command writes on stderr about a record it read: "PREFIX,
/// record N (line L): skipped: REASON" for a refused record, the same without
/// "skipped" for one read with damage, and a line per atom whose symbol names
/// no element. Empty for a record read in full.
std::string RecordNotes(const std::string& Prefix, const SdRecordText& Record,
                        const TMDLRecordInfo& Info);

/// A line per atom of `Info` whose symbol names no element: "LEAD: atom N: 'Xx' is no
/// element; the formula and weight leave it out". Empty when there is none.
std::string UnknownSymbolNotes(const std::string& Lead, const TMDLRecordInfo& Info);

} // namespace vormi::cli

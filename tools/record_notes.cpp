#include "record_notes.h"

#include <cstdint>

#include "text_output.h"

namespace vormi::cli {

namespace {

/// " (line L)" for the line a problem is on, counted in the file.
std::string WhereIn(const SdRecordText& Record, const TMDLRecordInfo& Info) {
  return " (line " + std::to_string(Info.LineInFile(Record.FirstLine)) + ")";
}

} // namespace

std::string UnknownSymbolNotes(const std::string& Lead, const TMDLRecordInfo& Info) {
  std::string notes;
  for (const TUnknownSymbol& u : Info.UnknownSymbols)
    notes += Lead + ": " + DescribeUnknownSymbol({u.AtIx, ValidUtf8(u.Symbol)}) + "\n";
  return notes;
}

std::string RecordNotes(const std::string& Prefix, const SdRecordText& Record,
                        const TMDLRecordInfo& Info) {
  // Most records are read in full: they cost no text at all.
  if (Info.Code == TMDLReadCode::rcOK && Info.UnknownSymbols.empty()) return {};
  const std::string lead = Prefix + ", record " + std::to_string(Record.Number);
  if (Info.Refused()) return lead + WhereIn(Record, Info) + ": skipped: " + Info.Message + "\n";
  std::string notes;
  if (Info.Code != TMDLReadCode::rcOK)
    notes = lead + WhereIn(Record, Info) + ": " + Info.Message + "\n";
  return notes + UnknownSymbolNotes(lead, Info);
}

} // namespace vormi::cli

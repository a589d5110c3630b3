#include "structure_reading.h"

#include <iostream>

#include "cli.h"
#include "platform/TextFile.h"
#include "record_notes.h"
#include "record_reading.h"

namespace vormi::cli {

void ReadStructure(StructureInput& Input, const std::string& Prefix, TCTab& Tab,
                   TMDLRecordInfo& Info, const TMDLReadOptions& Options, TProps* Props) {
  const std::string& source = Input.Path();
  if (!HoldsOneStructure(Input.Format())) {
    SdRecordText record;
    if (!Input.NextRecord(record)) throw DataError("'" + source + "' holds no record");
    TProps local{};
    const bool read =
        ReadRecord(Input.Format(), record, Tab, Props ? *Props : local, Info, Options);
    const std::string notes = RecordNotes("'" + source + "'", record, Info);
    if (!read) throw DataError(notes.substr(0, notes.size() - 1));
    if (!notes.empty()) std::cerr << Prefix << ": " << notes;
    return;
  }
  TextFile f = TextFile::FromView(Input.Text());
  bool ok = false;
  switch (Input.Format()) {
  case StructFormat::Molfile:
    ok = Tab.ReadFromMDLMolFile(f, Info, Options);
    break;
  case StructFormat::CTab:
    ok = Tab.ReadFromMDLCTabFile(f, Info, Options);
    break;
  case StructFormat::Contab:
    ok = Tab.ReadFromClearTextFile(f, Info);
    break;
  case StructFormat::Ctabg:
    ok = Tab.ReadFromClearTextFileCTABG(f, Info);
    break;
  case StructFormat::SDFile:
  case StructFormat::Smiles:
    break;
  }
  // The file is the record: its lines are the record's.
  const std::string line = Info.Line > 0 ? ", line " + std::to_string(Info.LineInFile(1)) : "";
  // A damaged clear-text read may keep no atom: there is then nothing to show.
  if (Info.Refused() || (!ok && Tab.NAtoms() == 0))
    throw DataError("'" + source + "'" + line + ": " + Info.Message);
  if (!ok) std::cerr << Prefix << ": " << source << line << ": " << Info.Message << "\n";
  WriteMessages(std::cerr, UnknownSymbolNotes(Prefix + ": " + source, Info));
}

void ReadShownStructure(StructureInput& Input, const std::string& Prefix,
                        std::optional<int64_t> Record, TCTab& Tab, TMDLRecordInfo& Info,
                        const TMDLReadOptions& Options, TProps* Props) {
  const std::string lead = "'" + Input.Path() + "'";
  if (HoldsOneStructure(Input.Format())) {
    if (Record && *Record > 1)
      throw UsageError(lead + " holds one structure; --record can only be 1");
    ReadStructure(Input, Prefix, Tab, Info, Options, Props);
    return;
  }
  SdRecordText passed;
  for (int64_t number = 1; number < Record.value_or(1); ++number)
    if (!Input.NextRecord(passed))
      throw DataError(lead + " holds " + std::to_string(number - 1) +
                      " records; there is no record " + std::to_string(*Record));
  ReadStructure(Input, Prefix, Tab, Info, Options, Props);
  if (!Record && Input.NextRecord(passed))
    std::cerr << Prefix << ": " << lead
              << " holds more than one record; record 1 is shown (--record N shows another)\n";
}

} // namespace vormi::cli

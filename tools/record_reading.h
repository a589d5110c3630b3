// Reading one record of an input of records (an SD record or a line of a SMILES file)
// with the library, with the reason of a refusal as the library gives it.
#pragma once

#include "cstruct/Vormi_cstruct.h"
#include "record_pass.h"
#include "structure_formats.h"

namespace vormi::cli {

/// Reads one SD record's text with the library into `Tab`, `Props` and `Info`
/// (every data item, the reason of a refusal or damage, unknown symbols).
/// Returns false when the record was refused; it is then no result to show.
bool ReadSdRecord(const SdRecordText& Record, TCTab& Tab, TProps& Props, TMDLRecordInfo& Info,
                  const TMDLReadOptions& Options);
/// Reads one record of an input of records: an SD record as `ReadSdRecord` does, or a line
/// of a SMILES file (`Format` `Smiles`; the name after the SMILES becomes the table's name,
/// the coordinates are all 0 and `Props` is left empty). A refused SMILES gives `Info` the
/// code `rcSmiles` and the library's sentence (`TCTab::SmilesReadInfo::Sentence`).
bool ReadRecord(StructFormat Format, const SdRecordText& Record, TCTab& Tab, TProps& Props,
                TMDLRecordInfo& Info, const TMDLReadOptions& Options);

} // namespace vormi::cli

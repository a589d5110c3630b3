#include "record_reading.h"

#include <string>
#include <string_view>

#include "platform/TextFile.h"

namespace vormi::cli {

bool ReadSdRecord(const SdRecordText& Record, TCTab& Tab, TProps& Props, TMDLRecordInfo& Info,
                  const TMDLReadOptions& Options) {
  TextFile f = TextFile::FromView(Record.AsRead());
  Tab.ReadFromMDLSDFile(f, Props, Info, Options);
  return !Info.Refused();
}

bool ReadRecord(StructFormat Format, const SdRecordText& Record, TCTab& Tab, TProps& Props,
                TMDLRecordInfo& Info, const TMDLReadOptions& Options) {
  if (Format != StructFormat::Smiles) return ReadSdRecord(Record, Tab, Props, Info, Options);
  Info = TMDLRecordInfo{};
  Props = TProps{};
  std::string_view line = Record.Text;
  if (!line.empty() && line.back() == '\n') line.remove_suffix(1);
  TCTab::SmilesReadInfo smiles;
  if (Tab.ReadFromSmiles(line, smiles)) return true;
  Info.Code = TMDLReadCode::rcSmiles;
  Info.Message = smiles.Sentence();
  return false;
}

} // namespace vormi::cli

#include "view/structure_set.h"

#include "cli.h"
#include "structure_input.h"

namespace vormi::cli {

std::vector<ShownStructure> LoadStructures(const std::string& Path, std::ostream& Err,
                                           std::optional<StructFormat> Format) {
  StructureInput input(Path, Format);
  std::vector<ShownStructure> out;
  if (input.Format() != StructFormat::SDFile) {
    auto table = std::make_unique<TCTab>(nullptr);
    TMDLRecordInfo info;
    ReadStructure(input, "vormi view", *table, info, TMDLReadOptions{});
    std::string label = table->StrucName();
    out.push_back({std::move(table), std::move(label)});
    return out;
  }
  SdRecordText record;
  TProps props{};
  TMDLRecordInfo info;
  while (input.NextRecord(record)) {
    auto table = std::make_unique<TCTab>(nullptr);
    const bool read = ReadSdRecord(record, *table, props, info, TMDLReadOptions{});
    Err << RecordNotes("vormi view: " + Path, record, info);
    if (!read) continue;
    std::string label = table->StrucName();
    if (label.empty()) label = "record " + std::to_string(record.Number);
    out.push_back({std::move(table), std::move(label)});
  }
  if (out.empty()) throw DataError(Path + ": no record could be read");
  return out;
}

} // namespace vormi::cli

#include "view/structure_set.h"

#include "cli.h"

namespace vormi::cli {

std::vector<ShownStructure> LoadStructures(const std::string& Path, std::ostream& Err,
                                           std::optional<StructFormat> Format) {
  const std::string text = ReadWholeInput(Path);
  const StructFormat format = Format ? *Format : SniffFormat(text, Path);
  std::vector<ShownStructure> out;
  if (format != StructFormat::SDFile) {
    auto table = std::make_unique<TCTab>(nullptr);
    ReadStructure(text, format, Path, *table);
    std::string label = table->StrucName();
    out.push_back({std::move(table), std::move(label)});
    return out;
  }
  SdRecords records(text);
  SdRecord record{};
  TProps props{};
  while (records.Next(record)) {
    auto table = std::make_unique<TCTab>(nullptr);
    std::string warning;
    const std::string why = ReadSdRecord(record.Text, *table, props, warning);
    if (!why.empty()) {
      Err << "vormi view: " << Path << ", record " << record.Number << ": skipped: " << why << "\n";
      continue;
    }
    std::string label = table->StrucName();
    if (label.empty()) label = "record " + std::to_string(record.Number);
    out.push_back({std::move(table), std::move(label)});
  }
  if (out.empty()) throw DataError(Path + ": no record could be read");
  return out;
}

} // namespace vormi::cli

#include "view/structure_set.h"

#include "cli.h"
#include "record_notes.h"
#include "record_reading.h"
#include "structure_input.h"
#include "structure_reading.h"

namespace vormi::cli {

namespace {

/// A structure ready to be shown: laid out from its bonds when its atoms share one point or
/// two of them coincide (a SMILES, a clear-text table without coordinates), as `vormi draw`
/// does; a structure in space stays as it is and is drawn projected.
ShownStructure Shown(std::unique_ptr<TCTab> Table, std::string Label) {
  if (Table->NeedsLayout()) Table->Compute2DCoords();
  return {std::move(Table), std::move(Label)};
}

} // namespace

std::vector<ShownStructure> LoadStructures(const std::string& Path, std::ostream& Err,
                                           std::optional<StructFormat> Format) {
  StructureInput input(Path, Format);
  std::vector<ShownStructure> out;
  if (HoldsOneStructure(input.Format())) {
    auto table = std::make_unique<TCTab>(nullptr);
    TMDLRecordInfo info;
    ReadStructure(input, "vormi view", *table, info, TMDLReadOptions{});
    std::string label = table->StrucName();
    out.push_back(Shown(std::move(table), std::move(label)));
    return out;
  }
  SdRecordText record;
  TProps props{};
  TMDLRecordInfo info;
  while (input.NextRecord(record)) {
    auto table = std::make_unique<TCTab>(nullptr);
    const bool read = ReadRecord(input.Format(), record, *table, props, info, TMDLReadOptions{});
    Err << RecordNotes("vormi view: " + Path, record, info);
    if (!read) continue;
    std::string label = table->StrucName();
    if (label.empty()) label = "record " + std::to_string(record.Number);
    out.push_back(Shown(std::move(table), std::move(label)));
  }
  if (out.empty()) throw DataError(Path + ": no record could be read");
  return out;
}

} // namespace vormi::cli

// The structures a viewer window walks through: every readable record of an SD or
// SMILES file, or the one structure of any other input, held in memory.
#pragma once

#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "cstruct/Vormi_cstruct.h"
#include "structure_formats.h"

namespace vormi::cli {

/// One structure to show, with what the window names it by.
struct ShownStructure {
  std::unique_ptr<TCTab> Table;
  std::string Label; ///< the structure's name, or "record N" for an unnamed SD record
};

/// Reads `Path` ("-" for standard input, read once; a SMILES where no such file exists) in
/// `Format`, or in the format its content shows when none is given. Records that cannot be
/// read are reported on `Err` and left out. A structure whose atoms share one point (a SMILES,
/// a table without coordinates) is laid out from its bonds. `DataError` when the file cannot
/// be read or holds no readable structure.
std::vector<ShownStructure> LoadStructures(const std::string& Path, std::ostream& Err,
                                           std::optional<StructFormat> Format = std::nullopt);

} // namespace vormi::cli

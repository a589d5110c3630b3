// The table of `vormi sdf` (TSV, JSON Lines, or the SD file annotated with the
// computed values), written record by record as the records are read; shared
// with the demo.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "cstruct/Vormi_cstruct.h"
#include "structure_input.h"

namespace vormi::cli {

enum class SdfOutput {
  /// A header, then one tab-separated row per record: record, name, atoms,
  /// bonds, formula, mw, rings, cas, a column per `--add` value, a column per
  /// `--props` name, and "data": the record's other data items as one compact
  /// JSON object.
  Tsv,
  /// One JSON object per record, refused ones included (with the reason).
  JsonLines,
  /// The records as read, each with VORMI_FORMULA, VORMI_MW and VORMI_RINGS
  /// data items added before its "$$$$" line (refused records as they were); a
  /// SMILES record becomes an SD record with 2-D coordinates (a refused one is left out).
  AnnotatedSd
};

/// Values computed per record that `--add` puts into columns (TSV) or keys (JSON) of their own.
enum class AddedValue {
  Smiles,         ///< the canonical SMILES, Kekulé bonds as stored ("smiles")
  AromaticSmiles, ///< the canonical SMILES with aromatic rings in lower case ("aromatic_smiles")
  InChI,          ///< the standard InChI ("inchi"); empty (JSON null) when none can be made
  InChIKey        ///< the standard InChIKey ("inchikey"); likewise
};

/// Every value `--add` can add, in the order of its help.
constexpr AddedValue kAddedValues[] = {AddedValue::Smiles, AddedValue::AromaticSmiles,
                                       AddedValue::InChI, AddedValue::InChIKey};
/// The column name of an added value.
const char* AddedValueName(AddedValue Value);

struct SdfTableOptions {
  SdfOutput Output = SdfOutput::Tsv;
  /// Data items shown in columns of their own (TSV), matched ignoring ASCII case.
  std::vector<std::string> Props;
  /// Computed values in columns (TSV) or keys (JSON) of their own, after "cas".
  std::vector<AddedValue> Added;
  int Jobs = 1;
  TMDLReadOptions Read;
  /// Show a progress line on `Err`.
  bool Progress = false;
  /// Leads every message ("vormi sdf").
  std::string Command = "vormi sdf";
};

/// What a pass over the records counted.
struct SdfTableCounts {
  int64_t Records = 0;
  int64_t Refused = 0;
};

/// Writes the table of the SD or SMILES records of `Input` to `Out`, rows in input order
/// as their records are read. Refused records are named on `Err` with the
/// library's reason and give no row (JSON Lines: an object with "refused").
/// Returns the counts; some record was refused when `Refused` > 0.
SdfTableCounts WriteSdfTable(StructureInput& Input, const SdfTableOptions& Options,
                             std::ostream& Out, std::ostream& Err);

} // namespace vormi::cli

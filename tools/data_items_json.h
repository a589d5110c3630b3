// The data items of an SD record as one compact JSON object, appended to the
// text of a row. The table and the JSON Lines of `vormi sdf` write one per
// record, so the writer keeps its buffers from record to record and allocates
// nothing once they have grown.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "cstruct/Vormi_cstruct.h"

namespace vormi::cli {

class DataItemsJsonWriter {
public:
  /// Appends the items `Which` of `Items` (indices, in the order of the record)
  /// as a JSON object: each name once, in the order of its first item, with
  /// the item's value; a name that repeats holds its values in an array, in the
  /// order of the record. Names and values are made valid UTF-8 (`ValidUtf8`)
  /// first, and names that are the same after that are one name.
  void Append(std::string& Out, const TSDDataItems& Items, std::span<const int32_t> Which);

private:
  /// An item's name as valid UTF-8: `Length` bytes at `At` of `FNames`.
  struct NamedItem {
    uint32_t At = 0, Length = 0;
    int32_t Item = 0;
  };
  std::string_view NameOf(const NamedItem& Named) const;

  std::string FNames;
  std::vector<NamedItem> FByName;  ///< sorted by name, then by item
  std::vector<size_t> FNameStarts; ///< where each name starts in FByName, by first item
};

} // namespace vormi::cli

#include "data_items_json.h"

#include <algorithm>

#include "json_text.h"
#include "text_output.h"

namespace vormi::cli {

std::string_view DataItemsJsonWriter::NameOf(const NamedItem& Named) const {
  return std::string_view(FNames).substr(Named.At, Named.Length);
}

void DataItemsJsonWriter::Append(std::string& Out, const TSDDataItems& Items,
                                 std::span<const int32_t> Which) {
  FNames.clear();
  FByName.clear();
  for (const int32_t item : Which) {
    const size_t at = FNames.size();
    AppendValidUtf8(FNames, Items[item].Name);
    FByName.push_back({static_cast<uint32_t>(at), static_cast<uint32_t>(FNames.size() - at), item});
  }
  // Sorting by name gathers the items of a name, in record order; a record
  // with many items then costs no more than sorting them.
  std::sort(FByName.begin(), FByName.end(), [this](const NamedItem& A, const NamedItem& B) {
    const int order = NameOf(A).compare(NameOf(B));
    return order != 0 ? order < 0 : A.Item < B.Item;
  });
  FNameStarts.clear();
  for (size_t i = 0; i < FByName.size(); ++i)
    if (i == 0 || NameOf(FByName[i]) != NameOf(FByName[i - 1])) FNameStarts.push_back(i);
  std::sort(FNameStarts.begin(), FNameStarts.end(),
            [this](size_t A, size_t B) { return FByName[A].Item < FByName[B].Item; });

  Out += '{';
  for (const size_t start : FNameStarts) {
    if (start != FNameStarts.front()) Out += ',';
    const std::string_view name = NameOf(FByName[start]);
    size_t end = start + 1;
    while (end < FByName.size() && NameOf(FByName[end]) == name)
      ++end;
    AppendJsonString(Out, name);
    Out += ':';
    if (end - start > 1) Out += '[';
    for (size_t i = start; i < end; ++i) {
      if (i > start) Out += ',';
      AppendJsonStringOfValidUtf8(Out, Items[FByName[i].Item].Value);
    }
    if (end - start > 1) Out += ']';
  }
  Out += '}';
}

} // namespace vormi::cli

// The data items of an SD record, held in one text with spans into it so that
// reading record after record reuses the same storage; and the SD record writer.
#include <algorithm>

#include "cstruct/io/mdl_lines.h"
#include "cstruct/io/text_fields.h"
#include "platform/AsciiCase.h"
#include "platform/TextNumbers.h"

namespace vormi {

namespace {

constexpr std::string_view kCASItem = "CAS_RN";
constexpr std::string_view kOtherCASItem = "CASREGNR";
constexpr size_t kLineBytes = 80; // header lines of the molfile part

std::string_view Slice(const std::string& Text, uint32_t At, uint32_t Length) {
  return std::string_view(Text).substr(At, Length);
}

} // namespace

TSDDataItems::Item TSDDataItems::operator[](int32_t Index) const {
  if (Index < 0 || Index >= Count()) return {};
  const Span& s = FItems[static_cast<size_t>(Index)];
  return {Slice(FText, s.NameAt, s.NameLen), Slice(FText, s.RestAt, s.RestLen),
          Slice(FText, s.ValueAt, s.ValueLen)};
}

bool TSDDataItems::Find(std::string_view Name, std::string_view& Value) const {
  for (int32_t i = 0; i < Count(); ++i) {
    const Item item = (*this)[i];
    if (!text::EqualIgnoringAsciiCase(item.Name, Name)) continue;
    Value = item.Value;
    return true;
  }
  return false;
}

void TSDDataItems::Clear() {
  FText.clear();
  FItems.clear();
}

void TSDDataItems::Add(std::string_view Name, std::string_view HeaderRest, std::string_view Value) {
  Span s{};
  s.NameAt = static_cast<uint32_t>(FText.size());
  s.NameLen = static_cast<uint32_t>(Name.size());
  FText += Name;
  s.RestAt = static_cast<uint32_t>(FText.size());
  s.RestLen = static_cast<uint32_t>(HeaderRest.size());
  FText += HeaderRest;
  s.ValueAt = static_cast<uint32_t>(FText.size());
  s.ValueLen = static_cast<uint32_t>(Value.size());
  FText += Value;
  FItems.push_back(s);
}

void TSDDataItems::AddValueLine(std::string_view Line) {
  if (FItems.empty()) return;
  Span& s = FItems.back();
  // The last item's value ends the text, so a line is appended in place.
  if (s.ValueLen > 0) {
    FText += '\n';
    ++s.ValueLen;
  }
  FText += Line;
  s.ValueLen += static_cast<uint32_t>(Line.size());
}

namespace io {

void ResetInfo(TMDLRecordInfo& Info) {
  Info.Code = TMDLReadCode::rcOK;
  Info.Message.clear();
  Info.Line = 0;
  Info.UnknownSymbols.clear();
  Info.FoldedHydrogens = 0;
  Info.StereoCentresLost.clear();
  Info.ProgramLine.clear();
  Info.CommentLine.clear();
  Info.DataItems.Clear();
}

} // namespace io

void TCTab::WriteToMDLSDFile(TextFile& OutFile, const TSDDataItems& Items,
                             const std::string& ProgName, const std::string& Comment) const {
  std::string out = io::MDLMolText(*this, "", ProgName, 0, Comment);
  bool casItem = false;
  for (int32_t i = 0; i < Items.Count(); ++i) {
    const TSDDataItems::Item item = Items[i];
    casItem = casItem || text::EqualIgnoringAsciiCase(item.Name, kCASItem) ||
              text::EqualIgnoringAsciiCase(item.Name, kOtherCASItem);
    // A header or value line must stay one line, and a value line must not
    // read as the end of the item (blank) or of the record ("$$$$").
    out += '>';
    if (!item.Name.empty()) out += " <" + io::OneLine(item.Name, kLineBytes) + ">";
    out += io::OneLine(item.HeaderRest, kLineBytes);
    out += '\n';
    // A value of blanks alone is written as it is: the empty line after it closes it.
    const bool blanksAlone =
        item.Value.find('\n') == std::string_view::npos && text::TrimBlanks(item.Value).empty();
    size_t from = 0;
    while (from <= item.Value.size() && !item.Value.empty()) {
      const size_t end = std::min(item.Value.find('\n', from), item.Value.size());
      std::string line = io::OneLine(item.Value.substr(from, end - from), item.Value.size());
      if ((text::TrimBlanks(line).empty() && !blanksAlone) || text::TrimBlanks(line) == "$$$$")
        line.insert(0, 1, '.');
      out += line;
      out += '\n';
      from = end + 1;
    }
    out += '\n';
  }
  if (!casItem && BinCASNr() != 0) out += "> <CAS_RN>\n" + GetCASNr() + "\n\n";
  out += "$$$$\n";
  OutFile.Write(out);
}

} // namespace vormi

// The properties-block lines a reader keeps without interpreting them, written
// back: as they were while the table's atoms and bonds are the file's, else
// with the atom and bond numbers they hold renumbered by the kind of line.
#include <algorithm>
#include <array>
#include <optional>

#include "cstruct/io/line_scan.h"
#include "cstruct/io/mdl_record.h"
#include "cstruct/io/text_format.h"
#include "cstruct/kept_file_lines.h"
#include "platform/TextNumbers.h"

namespace vormi::io {

namespace {

/// Where a kind of line holds atom or bond numbers (the values after its tag).
enum class Shape : uint8_t {
  NoNumbers,   ///< none (S-group types, labels, data; R-group logic)
  Pairs,       ///< a count, then (atom, value) pairs
  GroupAtoms,  ///< an S-group number, a count, then atoms
  GroupBonds,  ///< an S-group number, a count, then bonds
  GroupBond,   ///< an S-group number, then one bond and values
  AttachAtoms, ///< an S-group number, a count, then (atom, atom, id) triples
  FirstAtom,   ///< one atom first, then values or text
  Unknown      ///< numbers of unknown meaning
};

struct LineKind {
  std::string_view Tag;
  Shape Numbers;
  std::string_view Kind;
};

constexpr std::array<LineKind, 28> kLineKinds = {{
    {"M  STY", Shape::NoNumbers, "S-group line"},   {"M  SST", Shape::NoNumbers, "S-group line"},
    {"M  SLB", Shape::NoNumbers, "S-group line"},   {"M  SCN", Shape::NoNumbers, "S-group line"},
    {"M  SMT", Shape::NoNumbers, "S-group line"},   {"M  SDT", Shape::NoNumbers, "S-group line"},
    {"M  SDD", Shape::NoNumbers, "S-group line"},   {"M  SCD", Shape::NoNumbers, "S-group line"},
    {"M  SED", Shape::NoNumbers, "S-group line"},   {"M  SPL", Shape::NoNumbers, "S-group line"},
    {"M  SNC", Shape::NoNumbers, "S-group line"},   {"M  SDI", Shape::NoNumbers, "S-group line"},
    {"M  SBT", Shape::NoNumbers, "S-group line"},   {"M  SDS", Shape::NoNumbers, "S-group line"},
    {"M  SCL", Shape::NoNumbers, "S-group line"},   {"M  SAL", Shape::GroupAtoms, "S-group line"},
    {"M  SPA", Shape::GroupAtoms, "S-group line"},  {"M  SBL", Shape::GroupBonds, "S-group line"},
    {"M  CRS", Shape::GroupBonds, "S-group line"},  {"M  SBV", Shape::GroupBond, "S-group line"},
    {"M  SAP", Shape::AttachAtoms, "S-group line"}, {"M  ALS", Shape::FirstAtom, "atom list"},
    {"M  RGP", Shape::Pairs, "R-group line"},       {"M  LOG", Shape::NoNumbers, "R-group line"},
    {"M  SUB", Shape::Pairs, "query line"},         {"M  UNS", Shape::Pairs, "query line"},
    {"M  RBC", Shape::Pairs, "query line"},         {"M  APO", Shape::Pairs, "attachment line"},
}};

/// A line of the atom-list block before the properties ("aaa kSSSSn" then
/// atomic numbers): an atom number in columns 1 to 3, then "T" or "F".
bool OldAtomList(std::string_view Line) {
  int32_t atom = 0;
  return Line.size() >= 5 && (Line[4] == 'T' || Line[4] == 'F') &&
         text::ParseInteger(text::TrimBlanks(Line.substr(0, 3)), atom);
}

const LineKind* FindKind(std::string_view Line) {
  for (const LineKind& kind : kLineKinds)
    if (Line.substr(0, kind.Tag.size()) == kind.Tag) return &kind;
  return nullptr;
}

/// One number of a line: where its field starts (after the previous value) and ends.
struct NumberField {
  size_t From, To;
  int32_t Value;
};

/// The blank-separated values of a line after its tag, with their fields;
/// a value that is not an integer keeps the value 0 and is marked by From == To
/// never (callers look only at the values their shape names).
std::vector<NumberField> Fields(std::string_view Line, size_t TagLength) {
  std::vector<NumberField> fields;
  size_t at = std::min(TagLength, Line.size());
  while (at < Line.size()) {
    size_t start = at;
    while (start < Line.size() && text::IsBlank(Line[start]))
      ++start;
    if (start == Line.size()) break;
    size_t end = start;
    while (end < Line.size() && !text::IsBlank(Line[end]))
      ++end;
    int32_t value = 0;
    if (!text::ParseInteger(Line.substr(start, end - start), value)) value = -1;
    fields.push_back({at, end, value});
    at = end;
  }
  return fields;
}

using NumberMap = std::vector<int16_t>;

int32_t Mapped(const NumberMap& To, int32_t Number) {
  return Number >= 1 && Number < static_cast<int32_t>(To.size()) ? To[Number] : 0;
}

/// Writes `Value` right-aligned into the field, in place; false when it does not fit.
bool Replace(std::string& Line, const NumberField& Field, int32_t Value) {
  const std::string text = std::to_string(Value);
  const size_t width = Field.To - Field.From;
  if (text.size() > width) return false;
  Line.replace(Field.From, width, std::string(width - text.size(), ' ') + text);
  return true;
}

/// A list line rebuilt in the usual layout with the entries still there:
/// `Lead` values before the count, then the count, then the entries of
/// `Width` values whose first is renumbered through `To`. Nothing when no
/// entry is left.
std::optional<std::string> Rebuilt(std::string_view Line, size_t TagLength,
                                   const std::vector<NumberField>& F, size_t Lead, size_t Width,
                                   const NumberMap& To) {
  if (F.size() < Lead + 1) return std::nullopt;
  std::vector<std::vector<int32_t>> entries;
  for (size_t e = Lead + 1; e + Width <= F.size(); e += Width) {
    const int32_t first = Mapped(To, F[e].Value);
    if (first == 0) continue;
    std::vector<int32_t> entry{first};
    for (size_t w = 1; w < Width; ++w)
      entry.push_back(F[e + w].Value);
    entries.push_back(std::move(entry));
  }
  if (entries.empty()) return std::string();
  std::string out(Line.substr(0, TagLength));
  for (size_t l = 0; l < Lead; ++l)
    AppendFormatted(out, " {:3}", F[l].Value);
  AppendFormatted(out, "{:3}", entries.size());
  for (const auto& entry : entries)
    for (const int32_t v : entry)
      AppendFormatted(out, " {:3}", v);
  return out;
}

/// The line renumbered; nothing when it cannot be; "" when no entry is left.
std::optional<std::string> Renumbered(std::string_view Line, const NumberMap& AtomTo,
                                      const NumberMap& BondTo) {
  const LineKind* kind = FindKind(Line);
  const bool alias = Line.substr(0, 3) == "A  " || Line.substr(0, 3) == "V  ";
  const bool atomList = !kind && OldAtomList(Line);
  const Shape shape = kind ? kind->Numbers : alias || atomList ? Shape::FirstAtom : Shape::Unknown;
  const size_t tagLength = kind ? kind->Tag.size() : atomList ? 0 : 3;
  const std::vector<NumberField> f = Fields(Line, tagLength);
  std::string out(Line);
  const auto replaceAt = [&](size_t Index, const NumberMap& To) {
    if (Index >= f.size()) return false;
    const int32_t number = Mapped(To, f[Index].Value);
    return number != 0 && Replace(out, f[Index], number);
  };
  switch (shape) {
  case Shape::NoNumbers:
    return out;
  case Shape::Pairs:
    return Rebuilt(Line, tagLength, f, 0, 2, AtomTo);
  case Shape::GroupAtoms:
    return Rebuilt(Line, tagLength, f, 1, 1, AtomTo);
  case Shape::GroupBonds:
    return Rebuilt(Line, tagLength, f, 1, 1, BondTo);
  case Shape::GroupBond:
    return replaceAt(1, BondTo) ? std::optional(out) : std::nullopt;
  case Shape::FirstAtom:
    return replaceAt(0, AtomTo) ? std::optional(out) : std::nullopt;
  case Shape::AttachAtoms:
    for (size_t e = 2; e + 1 < f.size(); e += 3) {
      if (!replaceAt(e, AtomTo)) return std::nullopt;
      // The second atom may be 0 (the hydrogen the group leaves).
      if (f[e + 1].Value != 0 && !replaceAt(e + 1, AtomTo)) return std::nullopt;
    }
    return out;
  case Shape::Unknown:
    break;
  }
  return std::nullopt;
}

} // namespace

std::string KeptLineKind(std::string_view Line) {
  if (const LineKind* kind = FindKind(Line)) return std::string(kind->Kind);
  if (Line.substr(0, 3) == "A  ") return "alias";
  if (Line.substr(0, 3) == "V  ") return "atom value";
  if (Line.substr(0, 3) == "G  ") return "group abbreviation";
  if (OldAtomList(Line)) return "atom list";
  return "\"" + std::string(text::TrimBlanks(Line.substr(0, 6))) + "\" line";
}

std::string KeptLinesWritten(const KeptFileLines& Kept, const std::vector<int16_t>& AtomTo,
                             const std::vector<int16_t>& BondTo, bool Renumber,
                             std::vector<std::string>* Lost) {
  if (!Renumber) return Kept.Lines;
  std::string out;
  std::string_view rest = Kept.Lines;
  bool skipNext = false, keepNext = false;
  while (!rest.empty()) {
    const size_t end = rest.find('\n');
    const std::string_view line = rest.substr(0, end);
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    if (skipNext || keepNext) {
      // The text line that belongs to the line before it.
      if (keepNext) (out += line) += '\n';
      skipNext = keepNext = false;
      continue;
    }
    const std::optional<std::string> line2 = Renumbered(line, AtomTo, BondTo);
    const bool withText = TakesNextLine(line);
    if (!line2) {
      if (Lost) Lost->push_back(KeptLineKind(line));
      skipNext = withText;
      continue;
    }
    if (line2->empty()) {
      skipNext = withText;
      continue;
    }
    (out += *line2) += '\n';
    keepNext = withText;
  }
  return out;
}

} // namespace vormi::io

// The fields of atom and bond lines that the table does not hold (the symbol
// as written of an atom that names no element, stereo parity, hydrogen count,
// atom maps, query and reaction fields), read beside the record and handed to
// the table's kept file lines with the counts-line fields and the lines the
// reader did not interpret.
#include <algorithm>

#include "cstruct/io/ctab_access.h"
#include "cstruct/io/line_scan.h"
#include "cstruct/io/mdl_record.h"
#include "platform/TextNumbers.h"

namespace vormi::io {

namespace {

constexpr size_t kFieldWidth = 3;
constexpr size_t kValenceInTail = 3; // the valence field, held by the table
constexpr size_t kNameBytes = 80;    // the writers' cut of header lines

/// True when `Tail` is a (possibly short) run of "  0" fields, the field at
/// `Skip` (any value) left out, followed by blanks only.
bool ZeroFields(std::string_view Tail, size_t Skip) {
  const size_t n = std::min(Tail.size(), kZeroFields.size());
  const size_t skipFrom = Skip * kFieldWidth, skipTo = skipFrom + kFieldWidth;
  if (Tail.substr(0, std::min(n, skipFrom)) != kZeroFields.substr(0, std::min(n, skipFrom)))
    return false;
  if (n > skipTo && Tail.substr(skipTo, n - skipTo) != kZeroFields.substr(skipTo, n - skipTo))
    return false;
  return Tail.size() <= kZeroFields.size() || text::TrimBlanks(Tail.substr(n)).empty();
}

/// Up to `Count` fields of a tail: three columns each, or blank-separated values.
template <size_t Count>
void ReadFields(std::string_view Tail, bool InColumns, std::array<int32_t, Count>& Out) {
  Out.fill(0);
  if (InColumns) {
    for (size_t i = 0; i < Count; ++i)
      Out[i] = FieldInt(Field(Tail, i * kFieldWidth + 1, kFieldWidth));
    return;
  }
  LineScan scan(Tail);
  std::string_view token;
  for (size_t i = 0; i < Count && scan.Token(token); ++i)
    if (!text::ParseInteger(token, Out[i])) Out[i] = 0;
}

int16_t Small(int32_t Value) {
  return static_cast<int16_t>(std::clamp(Value, -999, 9999));
}

} // namespace

void KeepAtomFieldsRead(MDLRecord& Record, RecordAtom& Atom, const AtomFields& Fields) {
  const bool plainSymbol = Atom.AtNum != 0 || Fields.Symbol.empty();
  const bool plainFields = Fields.Tail.empty() ||
                           (Fields.TailInColumns ? ZeroFields(Fields.Tail, kValenceInTail) : false);
  if (plainSymbol && plainFields) return;
  Atom.Rest = {};
  if (!plainSymbol) {
    const size_t length = std::min(Fields.Symbol.size(), Atom.Rest.Symbol.size());
    std::copy_n(Fields.Symbol.begin(), length, Atom.Rest.Symbol.begin());
    Atom.Rest.SymbolLength = static_cast<uint8_t>(length);
  }
  if (!plainFields) {
    std::array<int32_t, kKeptAtomFields + 1> all{};
    ReadFields(Fields.Tail, Fields.TailInColumns, all);
    size_t k = 0;
    for (size_t i = 0; i < all.size(); ++i) {
      if (i == kValenceInTail) continue;
      Atom.Rest.Fields[k++] = Small(all[i]);
      Atom.Rest.HasFields = Atom.Rest.HasFields || all[i] != 0;
    }
  }
  Atom.Kept = Atom.Rest.HasFields || Atom.Rest.SymbolLength > 0;
  Record.KeptAtoms = Record.KeptAtoms || Atom.Kept;
}

void KeepBondFieldsRead(MDLRecord& Record, RecordBond& Bond, const BondFields& Fields) {
  if (Fields.TailInColumns && ZeroFields(Fields.Tail, kKeptAtomFields)) return;
  // Unused field, topology, reacting centre.
  std::array<int32_t, 3> values{};
  ReadFields(Fields.Tail, Fields.TailInColumns, values);
  Bond.Topology = Small(values[1]);
  Bond.ReactingCentre = Small(values[2]);
  Record.KeptBondFields = Record.KeptBondFields || Bond.Topology != 0 || Bond.ReactingCentre != 0;
}

void SetNameAsRead(TCTab& Tab, const std::string& Name) {
  Tab.SetStrucName(Name);
  if (Name.size() <= kNameBytes) return;
  KeptFileLines* kept = CTabFileAccess::Kept(Tab);
  if (!kept) {
    kept = &CTabFileAccess::StartKeeping(Tab);
    kept->FileAtoms = Tab.NAtoms();
    for (int32_t i = 1; i <= Tab.NAtoms(); ++i)
      kept->FileNumber[static_cast<size_t>(i)] = static_cast<int16_t>(i);
  }
  kept->Title = Name;
}

void KeepRecordRest(TCTab& Tab, const MDLRecord& Record,
                    const std::array<int16_t, kMaxCountsValue + 1>& NewIndex) {
  bool queryBond = false;
  for (int32_t b = 0; b < Record.BondsRead && !queryBond; ++b) {
    const uint8_t type = Record.Bonds[static_cast<size_t>(b)].Type;
    queryBond = type < 1 || type > 4;
  }
  if (Record.KeptLines.empty() && !Record.KeptAtoms && !Record.KeptBondFields && !queryBond &&
      Record.AtomLists == 0 && Record.Chiral == 0)
    return;
  KeptFileLines& kept = CTabFileAccess::StartKeeping(Tab);
  kept.AtomLists = Record.AtomLists;
  kept.Chiral = Record.Chiral;
  kept.FileAtoms = Record.NAtoms;
  for (int32_t i = 1; i <= Record.NAtoms; ++i) {
    const int32_t to = NewIndex[static_cast<size_t>(i)];
    if (to == 0) continue;
    kept.FileNumber[static_cast<size_t>(to)] = static_cast<int16_t>(i);
    const RecordAtom& atom = Record.Atoms[static_cast<size_t>(i)];
    if (atom.Kept) kept.Atoms[static_cast<size_t>(to)] = atom.Rest;
  }
  // Bond numbers matter to kept lines that name bonds; the fields to bonds
  // that have them.
  if (!Record.KeptLines.empty() || Record.KeptBondFields || queryBond)
    for (int32_t b = 0; b < Record.BondsRead; ++b) {
      const RecordBond& bond = Record.Bonds[static_cast<size_t>(b)];
      kept.Bonds.push_back({bond.At1, bond.At2, bond.Type, bond.Topology, bond.ReactingCentre});
    }
  kept.Lines = Record.KeptLines;
}

} // namespace vormi::io

// The clear-text connection tables "CONTAB" and "CTABG": a keyword after a
// "/", counts, name lines, then atom records of blank-separated numbers that
// carry each atom almost as the table holds it.
#include <algorithm>

#include "cstruct/bond_lists.h"
#include "cstruct/io/ctab_access.h"
#include "cstruct/io/text_fields.h"
#include "cstruct/io/text_format.h"
#include "platform/TextFile.h"
#include "platform/TextNumbers.h"

namespace vormi {

namespace {

constexpr size_t kKeywordLength = 8; // characters of a keyword that are kept
constexpr int32_t kCTABGSlots = 8;   // partner and type slots of a "CTABG" record

/// Searches the next keyword (the characters after a "/" up to and including
/// the first blank, the first 8 kept) that contains `Word`. A line end ends a
/// keyword like a blank, so a keyword may close its line. False at the end of
/// the file.
bool FindKeyword(TextFile& In, std::string_view Word) {
  std::string keyword;
  for (;;) {
    bool slash = false;
    while (!slash && !In.Eof())
      slash = In.ReadChar() == '/';
    if (!slash) return false;
    keyword.clear();
    while (!In.Eof()) {
      const char c = In.ReadChar();
      if (keyword.size() < kKeywordLength) keyword.push_back(c);
      if (text::IsBlank(c)) break;
    }
    if (keyword.find(Word) != std::string::npos) return true;
    if (In.Eof()) return false;
  }
}

/// Reads the counts L and A and skips the rest of their line.
void ReadCounts(TextFile& In, int32_t& L, int32_t& A) {
  L = In.ReadInteger();
  A = In.ReadInteger();
  In.SkipLn();
}

/// Reads `Count` name lines, each without its first character, into the name.
void ReadNameLines(TCTab& Tab, TextFile& In, int64_t Count) {
  std::string name;
  for (int64_t k = 0; k < Count && !In.Eof(); ++k) {
    const std::string_view line = In.ReadLnView();
    if (!line.empty()) name.append(line.substr(1));
  }
  Tab.SetStrucName(name);
}

uint8_t Byte(int32_t Value) {
  return static_cast<uint8_t>(Value & 0xFF);
}

/// Reads a list of `Count` integers into slots 1 to 10 of `List` (the rest
/// read and dropped). False when the file ended first.
bool ReadList(TextFile& In, int32_t Count, BondListType& List) {
  for (int32_t k = 1; k <= Count; ++k) {
    if (In.SeekEof()) return false;
    const int32_t value = In.ReadInteger();
    if (k <= MaxBonds) List[k] = Byte(value);
  }
  return true;
}

/// Reads the atom records common to both layouts: `ReadRecord` fills one atom
/// and returns false for a record it had to cut; records stop at the end of the
/// file. Returns false when a record was cut, the table was full or the file
/// ended early, or a bond had to be dropped.
template <class ReadRecord>
bool ReadAtoms(TCTab& Tab, TextFile& In, int32_t NRecords, ReadRecord Read) {
  bool result = true;
  try {
    for (int32_t r = 0; r < NRecords; ++r) {
      if (In.SeekEof()) {
        result = false; // the file ends before the last record
        break;
      }
      CTElem atom;
      ClearCTElem(atom);
      if (!Read(atom)) result = false;
      if (!Tab.AddAtom(atom)) result = false;
    }
  } catch (const EInOutError&) {
    // The atoms added so far stay; their bonds to atoms that never came go.
    io::DropBondsOutsideTable(Tab);
    throw;
  }
  // A partner that is not another atom of the table (the file's numbers are
  // not checked against the count) would point at nothing: it is removed.
  if (io::DropBondsOutsideTable(Tab)) result = false;
  return result;
}

} // namespace

bool TCTab::ReadConnTabBody(TextFile& InFile) {
  bool result = false;
  if (!InFile.Eof()) {
    int32_t l = 0, a = 0;
    ReadCounts(InFile, l, a);
    if (l > 0) {
      Clear();
      ReadNameLines(*this, InFile, int64_t(l) - 2 * int64_t(a));
      result = ReadAtoms(*this, InFile, a, [&](CTElem& atom) {
        (void)InFile.ReadInteger(); // the atom index: atoms are numbered by their order
        atom.AtNum = Byte(InFile.ReadInteger());
        atom.AtWeight = Byte(InFile.ReadInteger());
        atom.Attrib = Byte(InFile.ReadInteger());
        atom.Charge = static_cast<int8_t>(Byte(InFile.ReadInteger()));
        for (int32_t d = 1; d <= 3; ++d)
          atom.Coords[d] = io::ToCoordinate(InFile.ReadFloat());
        const int32_t n = InFile.ReadInteger();
        if (!ReadList(InFile, n, atom.ConnTo) || !ReadList(InFile, n, atom.TypConn)) return false;
        return n >= 0 && n <= MaxBonds;
      });
    }
  }
  Changed();
  return result;
}

bool TCTab::ReadFromClearTextFile(TextFile& InFile) {
  FindKeyword(InFile, "CONTAB");
  const bool result = ReadConnTabBody(InFile);
  Changed();
  return result;
}

bool TCTab::ReadFromClearTextFileCTABG(TextFile& InFile) {
  bool result = false;
  if (FindKeyword(InFile, "CTABG") && !InFile.Eof()) {
    int32_t l = 0, a = 0;
    ReadCounts(InFile, l, a);
    if (l > 0) {
      Clear();
      ReadNameLines(*this, InFile, int64_t(l) - int64_t(a));
      result = ReadAtoms(*this, InFile, a, [&](CTElem& atom) {
        atom.AtNum = Byte(InFile.ReadInteger());
        atom.AtWeight = Byte(InFile.ReadInteger());
        atom.Attrib = Byte(InFile.ReadInteger());
        atom.Charge = static_cast<int8_t>(Byte(InFile.ReadInteger()));
        atom.Coords[1] = io::ToCoordinate(InFile.ReadFloat());
        atom.Coords[2] = io::ToCoordinate(InFile.ReadFloat());
        return ReadList(InFile, kCTABGSlots, atom.ConnTo) &&
               ReadList(InFile, kCTABGSlots, atom.TypConn);
      });
    }
  }
  Changed();
  return result;
}

void TCTab::WriteToClearTextFile(TextFile& OutFile) const {
  // Layout: "/CONTAB L A", one name line led by a blank (always one, so that an
  // empty table still has L > 0), then two lines per atom: index, atomic
  // number, mass number, attribute, charge and x, y, z; then the bond count,
  // the partners and the bond types.
  const int32_t n = NAtoms();
  std::string out;
  io::AppendFormatted(out, "/CONTAB {} {}\n", 1 + 2 * n, n);
  out += ' ';
  out += io::OneLine(StrucName(), StrucName().size());
  out += '\n';
  for (int32_t i = 1; i <= n; ++i) {
    const CTElem& a = Atom(i);
    io::AppendFormatted(out, "{} {} {} {} {} ", i, a.AtNum, a.AtWeight, a.Attrib, a.Charge);
    out += io::FloatText(a.Coords[1]) + ' ' + io::FloatText(a.Coords[2]) + ' ' +
           io::FloatText(a.Coords[3]) + '\n';
    std::string partners, types;
    int32_t count = 0;
    // The list as it is (a bond listed on one side stays so), without the slots
    // that name no other atom of the table.
    bond_lists::ForEachPartner(a, [&](int32_t p, uint8_t type) {
      if (p > n || p == i) return;
      ++count;
      io::AppendFormatted(partners, " {}", p);
      io::AppendFormatted(types, " {}", type);
    });
    out += std::to_string(count) + partners + types + '\n';
  }
  OutFile.Write(out);
}

} // namespace vormi

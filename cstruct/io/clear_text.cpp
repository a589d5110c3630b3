// The clear-text connection tables "CONTAB" and "CTABG": a keyword after a
// "/", counts, name lines, then atom records of blank-separated numbers that
// carry each atom almost as the table holds it.
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

#include "cstruct/bond_lists.h"
#include "cstruct/io/ctab_access.h"
#include "cstruct/io/mdl_lines.h"
#include "cstruct/io/text_fields.h"
#include "cstruct/io/text_format.h"
#include "platform/TextFile.h"
#include "platform/TextNumbers.h"

namespace vormi {

namespace {

using io::ReadOutcome;

constexpr size_t kKeywordLength = 8; // characters of a keyword that are kept
constexpr int32_t kCTABGSlots = 8;   // partner and type slots of a "CTABG" record

/// The line `In` stands on (1 = the first line of the file).
int32_t CurrentLine(const TextFile& In) {
  return static_cast<int32_t>(std::min<int64_t>(In.LineNumber() + 1, INT32_MAX));
}

/// Searches the next keyword (the characters after a "/" up to and including
/// the first blank, the first 8 kept) that contains `Word`. A line end ends a
/// keyword like a blank, so a keyword may close its line. False at the end of
/// the file, with `rcNoKeyword` noted; `Line` gets the line of the keyword found.
bool FindKeyword(TextFile& In, std::string_view Word, int32_t& Line, ReadOutcome& Outcome) {
  std::string keyword;
  for (;;) {
    bool slash = false;
    while (!slash && !In.Eof())
      slash = In.ReadChar() == '/';
    if (!slash) break;
    Line = CurrentLine(In);
    keyword.clear();
    while (!In.Eof()) {
      const char c = In.ReadChar();
      if (keyword.size() < kKeywordLength) keyword.push_back(c);
      if (text::IsBlank(c)) break;
    }
    if (keyword.find(Word) != std::string::npos) return true;
    if (In.Eof()) break;
  }
  Outcome.NoteLine(TMDLReadCode::rcNoKeyword, 0, std::string(Word));
  return false;
}

/// Reads the counts L and A after the keyword on line `KeywordLine` and skips
/// the rest of their line. False, with the refusal noted, when the file ends
/// first or L is below 1: there is no table to read.
bool ReadCounts(TextFile& In, int32_t KeywordLine, int32_t& L, int32_t& A, ReadOutcome& Outcome) {
  if (In.SeekEof()) {
    Outcome.Note(TMDLReadCode::rcEndInHeader, KeywordLine);
    return false;
  }
  const int32_t line = CurrentLine(In);
  L = In.ReadInteger();
  A = In.ReadInteger();
  In.SkipLn();
  if (L > 0) return true;
  Outcome.Note(TMDLReadCode::rcNoLines, line, L);
  return false;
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

/// The atom records of one table as they are read: the file, what went wrong
/// first, the last line a number was read from and the line each atom's record
/// starts on.
class AtomRecords {
public:
  /// Records that follow the counts or name lines `In` has just read.
  AtomRecords(TextFile& In, int32_t Records, ReadOutcome& Outcome)
      : FIn(In), FRecords(Records), FOutcome(Outcome), FLastLine(std::max(CurrentLine(In) - 1, 1)) {
  }

  /// The next number, as `TextFile::ReadInteger` and `ReadFloat` read it (0 at
  /// the end of the file).
  int32_t Int() { return Next(&TextFile::ReadInteger); }
  double Float() { return Next(&TextFile::ReadFloat); }

  /// True when nothing but blanks and line ends is left: the file ends inside
  /// the records, noted at the last line read.
  bool Ended() {
    if (!FIn.SeekEof()) return false;
    FOutcome.Note(TMDLReadCode::rcEndInAtomRecords, FLastLine, FRead, FRecords);
    return true;
  }

  /// Reads a list of `Count` integers into slots 1 to 10 of `List` (the rest
  /// read and dropped). False when the file ended first.
  bool ReadList(int32_t Count, BondListType& List) {
    for (int32_t k = 1; k <= Count; ++k) {
      if (Ended()) return false;
      const int32_t value = Int();
      if (k <= MaxBonds) List[k] = Byte(value);
    }
    return true;
  }

  /// Notes a bond count outside 0 to 10 on the record of atom `Record`.
  void CheckBondCount(int32_t Count, int32_t Record) {
    if (Count < 0 || Count > MaxBonds)
      FOutcome.Note(TMDLReadCode::rcBondCount, FLastLine, Record, Count);
  }

  /// Reads the records into `Tab`: `ReadOne(atom, record)` fills one atom and
  /// returns false when the file ended inside it; records stop at the end of
  /// the file. Partners that name no other atom of the table are removed.
  template <class ReadRecord>
  void ReadInto(TCTab& Tab, ReadRecord ReadOne) {
    try {
      for (int32_t r = 1; r <= FRecords; ++r) {
        if (Ended()) break;
        const int32_t line = CurrentLine(FIn);
        CTElem atom;
        ClearCTElem(atom);
        const bool whole = ReadOne(atom, r);
        if (Tab.AddAtom(atom))
          FLineOfAtom[static_cast<size_t>(Tab.NAtoms())] = line;
        else
          FOutcome.Note(TMDLReadCode::rcAtomsDropped, line, FRecords);
        if (whole) FRead = r;
      }
    } catch (const EInOutError&) {
      // The atoms added so far stay; their bonds to atoms that never came go.
      io::DropBondsOutsideTable(Tab);
      throw;
    }
    // A partner that is not another atom of the table (the file's numbers are
    // not checked against the count) would point at nothing: it is removed.
    NoteFirstPartnerOutside(Tab);
    io::DropBondsOutsideTable(Tab);
  }

private:
  template <class Number>
  Number Next(Number (TextFile::*ReadNumber)()) {
    if (FIn.SeekEof()) return Number{};
    const Number value = (FIn.*ReadNumber)();
    FLastLine = CurrentLine(FIn);
    return value;
  }

  /// Notes the first partner, in atom order, that names no other atom of the table.
  void NoteFirstPartnerOutside(const TCTab& Tab) {
    const int32_t n = Tab.NAtoms();
    for (int32_t i = 1; i <= n; ++i) {
      int32_t outside = 0;
      bond_lists::AnyPartner(CTabFileAccess::Atom(Tab, i), [&](int32_t p, uint8_t) {
        if (p <= n && p != i) return false;
        outside = p;
        return true;
      });
      if (outside != 0) {
        FOutcome.Note(TMDLReadCode::rcPartnerDropped, FLineOfAtom[static_cast<size_t>(i)], i,
                      outside);
        return;
      }
    }
  }

  TextFile& FIn;
  int32_t FRecords;
  ReadOutcome& FOutcome;
  int32_t FLastLine;
  int32_t FRead = 0; ///< records read to their last number
  std::array<int32_t, MaxAtoms + 1> FLineOfAtom{};
};

/// Reads a "CONTAB" body after the keyword on line `KeywordLine`.
void ReadContabBody(TCTab& Tab, TextFile& In, int32_t KeywordLine, ReadOutcome& Outcome) {
  int32_t l = 0, a = 0;
  if (!ReadCounts(In, KeywordLine, l, a, Outcome)) return;
  Tab.Clear();
  ReadNameLines(Tab, In, int64_t(l) - 2 * int64_t(a));
  AtomRecords records(In, a, Outcome);
  records.ReadInto(Tab, [&](CTElem& atom, int32_t record) {
    (void)records.Int(); // the atom index: atoms are numbered by their order
    atom.AtNum = Byte(records.Int());
    atom.AtWeight = Byte(records.Int());
    atom.Attrib = Byte(records.Int());
    atom.Charge = static_cast<int8_t>(Byte(records.Int()));
    for (int32_t d = 1; d <= 3; ++d)
      atom.Coords[d] = io::ToCoordinate(records.Float());
    // The bond count closes every record: a file that ends before it ends inside the record.
    if (records.Ended()) return false;
    const int32_t n = records.Int();
    records.CheckBondCount(n, record);
    return records.ReadList(n, atom.ConnTo) && records.ReadList(n, atom.TypConn);
  });
}

/// Reads a "CTABG" table: its keyword, counts, name lines and records.
void ReadCtabgTable(TCTab& Tab, TextFile& In, ReadOutcome& Outcome) {
  int32_t keywordLine = 0, l = 0, a = 0;
  if (!FindKeyword(In, "CTABG", keywordLine, Outcome) ||
      !ReadCounts(In, keywordLine, l, a, Outcome))
    return;
  Tab.Clear();
  ReadNameLines(Tab, In, int64_t(l) - int64_t(a));
  AtomRecords records(In, a, Outcome);
  records.ReadInto(Tab, [&](CTElem& atom, int32_t) {
    atom.AtNum = Byte(records.Int());
    atom.AtWeight = Byte(records.Int());
    atom.Attrib = Byte(records.Int());
    atom.Charge = static_cast<int8_t>(Byte(records.Int()));
    atom.Coords[1] = io::ToCoordinate(records.Float());
    atom.Coords[2] = io::ToCoordinate(records.Float());
    return records.ReadList(kCTABGSlots, atom.ConnTo) &&
           records.ReadList(kCTABGSlots, atom.TypConn);
  });
}

/// Reads "CTABG", notifying at the end.
bool ReadCtabg(TCTab& Tab, TextFile& In, ReadOutcome& Outcome) {
  ReadCtabgTable(Tab, In, Outcome);
  Tab.Changed();
  return Outcome.Code == TMDLReadCode::rcOK;
}

/// Reads "CONTAB": the keyword, then the body (which notifies), notifying at the end.
bool ReadContab(TCTab& Tab, TextFile& In, ReadOutcome& Outcome) {
  int32_t keywordLine = 0;
  FindKeyword(In, "CONTAB", keywordLine, Outcome);
  ReadContabBody(Tab, In, keywordLine, Outcome);
  Tab.Changed(); // the body's notification, as `ReadConnTabBody` gives it
  Tab.Changed();
  return Outcome.Code == TMDLReadCode::rcOK;
}

/// Runs `Read` (`ReadContab` or `ReadCtabg`) and tells its outcome in `Info`.
bool ReadTelling(bool (*Read)(TCTab&, TextFile&, ReadOutcome&), TCTab& Tab, TextFile& In,
                 TMDLRecordInfo& Info) {
  io::ResetInfo(Info);
  ReadOutcome outcome;
  const bool read = Read(Tab, In, outcome);
  io::Report(outcome, &Info);
  return read;
}

} // namespace

bool TCTab::ReadConnTabBody(TextFile& InFile) {
  ReadOutcome outcome;
  ReadContabBody(*this, InFile, CurrentLine(InFile), outcome);
  Changed();
  return outcome.Code == TMDLReadCode::rcOK;
}

bool TCTab::ReadFromClearTextFile(TextFile& InFile) {
  ReadOutcome outcome;
  return ReadContab(*this, InFile, outcome);
}

bool TCTab::ReadFromClearTextFile(TextFile& InFile, TMDLRecordInfo& Info) {
  return ReadTelling(ReadContab, *this, InFile, Info);
}

bool TCTab::ReadFromClearTextFileCTABG(TextFile& InFile) {
  ReadOutcome outcome;
  return ReadCtabg(*this, InFile, outcome);
}

bool TCTab::ReadFromClearTextFileCTABG(TextFile& InFile, TMDLRecordInfo& Info) {
  return ReadTelling(ReadCtabg, *this, InFile, Info);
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

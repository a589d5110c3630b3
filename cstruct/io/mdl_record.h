// The V2000 connection table as one reader over any source of lines (a text
// file or a stream in fixed columns, an SD record in blank-separated values):
// counts line, atom block, bond block and properties block are read into a
// record held aside, checked, and only then put into the table, so that a
// refused record leaves the table as it was.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "cstruct/Vormi_cstruct.h"
#include "cstruct/io/text_fields.h"
#include "cstruct/kept_file_lines.h"

namespace vormi::io {

/// Most atom or bond lines a counts line can give (three columns).
constexpr int32_t kMaxCountsValue = 999;

/// The values of one atom line.
struct AtomFields {
  std::array<double, 3> XYZ{};
  std::string_view Symbol; ///< blanks trimmed
  int32_t MassDiff = 0;
  int32_t ChargeCode = 0;
  int32_t Valence = 0; ///< the valence field: 0 none, 1 to 14, 15 zero valence
  /// The coordinates are known to fit single precision (four decimals in ten
  /// columns), so the reader need not check them.
  bool CoordinatesFit = false;
  /// The line from its stereo parity field on (column 40), for the fields the
  /// table does not hold; blank-separated values when not `TailInColumns`.
  std::string_view Tail;
  bool TailInColumns = true;
};

/// The values of one bond line.
struct BondFields {
  int32_t At1 = 0, At2 = 0, Type = 0, Stereo = 0;
  /// The line after the stereo field (column 13 on), as `AtomFields::Tail`.
  std::string_view Tail;
  bool TailInColumns = true;
};

/// One atom as read.
struct RecordAtom {
  std::array<double, 3> XYZ;
  uint8_t AtNum;
  uint8_t AtWeight;
  int8_t Charge;
  uint8_t Radical; ///< from an "M  RAD" line (`TCTab::GetRadical`)
  uint8_t Valence; ///< the valence field (`TCTab::GetValence`)
  bool Kept;       ///< a symbol or fields below are kept (`KeptFileLines`)
  KeptAtom Rest;   ///< written only when `Kept`
};

/// One bond line as read.
struct RecordBond {
  int16_t At1, At2;
  uint8_t Type, Stereo;
  int32_t Line;
  int16_t Topology, ReactingCentre; ///< query fields the table does not hold
};

/// What ended or spoiled a read, with the numbers its message needs.
struct ReadOutcome {
  TMDLReadCode Code = TMDLReadCode::rcOK;
  int32_t Line = 0;       ///< line of the record (1 = first), 0 when none
  int32_t First = 0;      ///< atoms, lines read, atom index or code, as the code needs
  int32_t Second = 0;     ///< lines expected, bond count, limit
  bool RecordEnd = false; ///< a "$$$$" line, not the end of the input, cut the record
  std::string Detail;     ///< the reason of a refused line, for the codes whose message needs it

  /// Keeps the first problem; a refusal replaces a damage.
  void Note(TMDLReadCode NewCode, int32_t AtLine, int32_t A = 0, int32_t B = 0) {
    if (Code != TMDLReadCode::rcOK && (IsRefusal(Code) || !IsRefusal(NewCode))) return;
    Code = NewCode;
    Line = AtLine;
    First = A;
    Second = B;
    Detail.clear();
  }
  /// `Note` with the reason of a refused line.
  void NoteLine(TMDLReadCode NewCode, int32_t AtLine, std::string Reason) {
    if (IsRefusal(Code)) return;
    Note(NewCode, AtLine);
    Detail = std::move(Reason);
  }
};

/// The sentence a host shows for an outcome; "" for a record read in full.
std::string DescribeOutcome(const ReadOutcome& Outcome);

/// A connection table as read, before it goes into a table. Storage is fixed
/// (as many atoms and bonds as a counts line can give), so reading allocates
/// nothing.
struct MDLRecord {
  int32_t NAtoms = 0, NBonds = 0;
  int32_t AtomsRead = 0, BondsRead = 0;
  bool ChargeLineSeen = false;
  int32_t AtomLists = 0, Chiral = 0; ///< counts-line fields kept beside the table
  bool KeptAtoms = false, KeptBondFields = false;
  std::string KeptLines; ///< properties-block lines not interpreted, each ended by "\n"
  std::array<RecordAtom, kMaxCountsValue + 1> Atoms;
  std::array<RecordBond, kMaxCountsValue> Bonds;
};

/// Sets atom `AtIx` of the record from an atom line's values ("D" and "T" are
/// hydrogen of mass 2 and 3; an unknown symbol gives atomic number 0 and is
/// listed in `Info` when there is one); a charge code outside 0 to 7 is noted.
void SetRecordAtom(MDLRecord& Record, int32_t AtIx, const AtomFields& Fields, int32_t Line,
                   ReadOutcome& Outcome, TMDLRecordInfo* Info);

/// Applies one properties-block line ("M  CHG", "M  RAD", "M  ISO"); false
/// for any other line, which the caller keeps. One with other than 1 to 8
/// entries, an entry that is not two numbers, an atom beyond the atom block or
/// a value outside its range refuses the record (`rcPropertyLine`, with the reason).
bool ApplyPropertyLine(MDLRecord& Record, std::string_view Line, int32_t LineNr,
                       ReadOutcome& Outcome);

/// The tail of an atom or bond line whose fields are all 0, as most writers
/// give it (three columns each).
constexpr std::string_view kZeroFields = "  0  0  0  0  0  0  0  0  0  0";

/// True for a tail in columns that is a run of "  0" fields: nothing to keep.
constexpr bool ZeroTail(std::string_view Tail, bool InColumns) {
  if (!InColumns || Tail.size() > kZeroFields.size() || Tail.size() % 3 != 0) return false;
  // Compared at fixed lengths, so without a library call: the full run, the
  // common tail, at once, a shorter one field by field.
  if (Tail.size() == kZeroFields.size()) return Tail == kZeroFields;
  for (size_t k = 0; k < Tail.size(); k += 3)
    if (Tail[k] != ' ' || Tail[k + 1] != ' ' || Tail[k + 2] != '0') return false;
  return true;
}

/// Keeps the fields of an atom or bond line's tail that the table does not
/// hold (and the symbol of an atom that names no element), when one is not 0.
void KeepAtomFieldsRead(MDLRecord& Record, RecordAtom& Atom, const AtomFields& Fields);
void KeepBondFieldsRead(MDLRecord& Record, RecordBond& Bond, const BondFields& Fields);
/// The same, comparing the tail only on most lines.
inline void KeepAtomFields(MDLRecord& Record, RecordAtom& Atom, const AtomFields& Fields) {
  Atom.Kept = false;
  if (Atom.AtNum != 0 && ZeroTail(Fields.Tail, Fields.TailInColumns)) return;
  KeepAtomFieldsRead(Record, Atom, Fields);
}
inline void KeepBondFields(MDLRecord& Record, RecordBond& Bond, const BondFields& Fields) {
  if (Fields.Tail.empty() || ZeroTail(Fields.Tail, Fields.TailInColumns)) return;
  KeepBondFieldsRead(Record, Bond, Fields);
}

/// Puts what the record holds beyond the table beside it (`KeptFileLines`):
/// `NewIndex` gives each atom line's slot (0 for a folded hydrogen).
void KeepRecordRest(TCTab& Tab, const MDLRecord& Record,
                    const std::array<int16_t, kMaxCountsValue + 1>& NewIndex);

/// Moves the wedge or hash marks of folded hydrogen atoms (`NewIndex` 0) to
/// other bonds of their centres, so that the configuration stays; centres it
/// cannot keep go to `Info->StereoCentresLost`.
void MoveFoldedStereo(TCTab& Tab, const MDLRecord& Record,
                      const std::array<int16_t, kMaxCountsValue + 1>& NewIndex,
                      TMDLRecordInfo* Info);

/// A properties-block line kept with the table.
inline void KeepLine(MDLRecord& Record, std::string_view Line) {
  (Record.KeptLines += Line) += '\n';
}

/// True for the line that ends a connection table.
constexpr bool IsEndLine(std::string_view Line) {
  return Line.substr(0, 6) == "M  END";
}

/// True for properties lines followed by one line of text that belongs to them.
constexpr bool TakesNextLine(std::string_view Line) {
  return Line.substr(0, 3) == "A  " || Line.substr(0, 3) == "G  ";
}

/// Checks the record (bonds, bond counts, size after folding hydrogens when
/// `Options` asks) and, unless it is refused, puts it into `Tab` (through
/// `Clear`; the name is left to the caller), bonds on both sides, stereo fields
/// kept, coordinates normalised with the file frame kept.
void CommitRecord(TCTab& Tab, const MDLRecord& Record, const TMDLReadOptions& Options,
                  ReadOutcome& Outcome, TMDLRecordInfo* Info);

/// The counts line's verdict: `Outcome` noted for a line that is no counts line,
/// V3000, no atoms or too many (unless folding may help); true when atom lines follow.
bool CheckCounts(std::string_view Counts, int32_t LineNr, const TMDLReadOptions& Options,
                 MDLRecord& Record, ReadOutcome& Outcome);

/// A line without its leading UTF-8 byte-order marks (every one, so that a
/// text file, which drops the first itself, and a stream agree).
constexpr std::string_view WithoutBOM(std::string_view Line) {
  constexpr std::string_view bom = "\xEF\xBB\xBF";
  while (Line.substr(0, bom.size()) == bom)
    Line.remove_prefix(bom.size());
  return Line;
}

/// Reads a connection table from its counts line through "M  END" out of
/// `In` into `Record`, noting what ends or spoils it. `In` gives: `Next(view)`
/// (false when the input or record has ended), `Atom(AtomFields&)` and
/// `Bond(BondFields&)` (read the next line's values; false at the end),
/// `LineNr()` (of the last line given) and `RecordEnded()` (a "$$$$" line cut it).
/// Returns true when the record reached "M  END" (refused or not), so the input
/// stands after it.
template <class Source>
bool ReadMDLRecord(Source& In, MDLRecord& Record, const TMDLReadOptions& Options,
                   ReadOutcome& Outcome, TMDLRecordInfo* Info, bool FirstLineOfInput) {
  std::string_view counts;
  if (!In.Next(counts)) {
    Outcome.Note(TMDLReadCode::rcEndInHeader, In.LineNr());
    Outcome.RecordEnd = In.RecordEnded();
    return false;
  }
  if (FirstLineOfInput) counts = WithoutBOM(counts);
  if (!CheckCounts(counts, In.LineNr(), Options, Record, Outcome)) return false;

  AtomFields atom;
  for (int32_t i = 1; i <= Record.NAtoms; ++i) {
    if (!In.Atom(atom)) {
      Outcome.Note(TMDLReadCode::rcEndInAtomBlock, In.LineNr(), i - 1, Record.NAtoms);
      Outcome.RecordEnd = In.RecordEnded();
      return false;
    }
    SetRecordAtom(Record, i, atom, In.LineNr(), Outcome, Info);
    Record.AtomsRead = i;
  }
  BondFields bond;
  for (int32_t b = 0; b < Record.NBonds; ++b) {
    if (!In.Bond(bond)) {
      Outcome.Note(TMDLReadCode::rcEndInBondBlock, In.LineNr(), b, Record.NBonds);
      Outcome.RecordEnd = In.RecordEnded();
      return false;
    }
    RecordBond& kept = Record.Bonds[static_cast<size_t>(b)];
    kept = {static_cast<int16_t>(std::clamp(bond.At1, -1, 32767)),
            static_cast<int16_t>(std::clamp(bond.At2, -1, 32767)),
            static_cast<uint8_t>(std::clamp(bond.Type, 0, 255)),
            static_cast<uint8_t>(std::clamp(bond.Stereo, 0, 255)),
            In.LineNr(),
            0,
            0};
    KeepBondFields(Record, kept, bond);
    Record.BondsRead = b + 1;
  }
  std::string_view line;
  while (In.Next(line)) {
    if (IsEndLine(line)) return true;
    if (TakesNextLine(line)) {
      KeepLine(Record, line);
      if (!In.Next(line)) break;
      KeepLine(Record, line);
      continue;
    }
    if (!ApplyPropertyLine(Record, line, In.LineNr(), Outcome)) KeepLine(Record, line);
  }
  Outcome.Note(TMDLReadCode::rcNoEndLine, In.LineNr());
  Outcome.RecordEnd = In.RecordEnded();
  return false;
}

} // namespace vormi::io

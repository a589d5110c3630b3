// The checks and the hand-over of an MDL record read aside: atom values,
// properties lines, the counts line's verdict, folding hydrogen atoms, and the
// sentence that tells a host why a record was refused.
#include "cstruct/io/mdl_record.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

#include "cdata/Vormi_cdata.h"
#include "cdata/element_numbers.h"
#include "cstruct/io/ctab_access.h"
#include "cstruct/io/line_scan.h"
#include "cstruct/valence.h"

namespace vormi::io {

namespace {

using elements::kHydrogen;
using elements::kNitrogen;
constexpr int32_t kMaxChargeCode = 7;
constexpr int32_t kDeuterium = 2, kTritium = 3;
constexpr int32_t kMaxListedCharge = 15;
constexpr int32_t kTripletRadical = 3; // the largest "M  RAD" value
constexpr int32_t kZeroValence = 15;   // the valence field's value for valence 0

constexpr int32_t kMaxEntriesPerLine = 8;
constexpr int32_t kMaxMassNumber = 255;

/// The (atom, value) pairs of an "M  CHG", "M  RAD" or "M  ISO" line, checked:
/// 1 to 8 entries, each two numbers, the atom within the atom block and the
/// value from `Low` to `High`. A line that fails refuses the record with the
/// reason; `Do` is called only for a line that passes whole.
template <class Apply>
void ForEachPair(std::string_view Line, const MDLRecord& Record, int32_t Low, int32_t High,
                 std::string_view ValueName, int32_t LineNr, ReadOutcome& Outcome, Apply&& Do) {
  const auto refuse = [&](const std::string& Reason) {
    Outcome.NoteLine(TMDLReadCode::rcPropertyLine, LineNr,
                     "\"" + std::string(Line.substr(0, 6)) + "\" line " + std::to_string(LineNr) +
                         " " + Reason);
  };
  LineScan scan(Line.substr(6));
  std::string_view token;
  int32_t count = 0;
  if (!scan.Token(token) || !text::ParseInteger(token, count) || count < 1 ||
      count > kMaxEntriesPerLine)
    return refuse("does not give 1 to 8 entries");
  std::array<std::pair<int32_t, int32_t>, kMaxEntriesPerLine> pairs;
  for (int32_t e = 0; e < count; ++e) {
    int32_t atom = 0, value = 0;
    if (!scan.Token(token) || !text::ParseInteger(token, atom) || !scan.Token(token) ||
        !text::ParseInteger(token, value))
      return refuse("holds fewer than the " + std::to_string(count) + " entries it announces");
    if (atom < 1 || atom > Record.AtomsRead)
      return refuse("names atom " + std::to_string(atom) + " of " +
                    std::to_string(Record.AtomsRead));
    if (value < Low || value > High)
      return refuse("gives atom " + std::to_string(atom) + " " + std::string(ValueName) + " " +
                    std::to_string(value) + " (" + std::to_string(Low) + " to " +
                    std::to_string(High) + ")");
    pairs[static_cast<size_t>(e)] = {atom, value};
  }
  for (int32_t e = 0; e < count; ++e)
    Do(pairs[static_cast<size_t>(e)].first, pairs[static_cast<size_t>(e)].second);
}

/// x, y or z.
constexpr char AxisName(size_t Axis) {
  return static_cast<char>('x' + Axis);
}

/// Refuses the record for the first coordinate of an atom that is no
/// single-precision number.
[[gnu::noinline]] void NoteBadCoordinate(const std::array<double, 3>& XYZ, int32_t AtIx,
                                         int32_t Line, ReadOutcome& Outcome) {
  for (size_t axis = 0; axis < 3; ++axis) {
    const double c = XYZ[axis];
    if (std::fabs(c) <= std::numeric_limits<float>::max()) continue;
    Outcome.NoteLine(
        TMDLReadCode::rcBadCoordinate, Line,
        std::string("coordinate ") + AxisName(axis) + " of atom " + std::to_string(AtIx) +
            " on line " + std::to_string(Line) +
            (std::isfinite(c) ? " is beyond single precision" : " is not a finite number"));
    return;
  }
}

} // namespace

void SetRecordAtom(MDLRecord& Record, int32_t AtIx, const AtomFields& Fields, int32_t Line,
                   ReadOutcome& Outcome, TMDLRecordInfo* Info) {
  RecordAtom& atom = Record.Atoms[static_cast<size_t>(AtIx)];
  atom.XYZ = Fields.XYZ;
  // A table holds single-precision coordinates: anything else is no position
  // (NaN fails every comparison, so one test per axis covers it).
  constexpr double kLargest = std::numeric_limits<float>::max();
  const std::array<double, 3>& p = Fields.XYZ;
  if (!Fields.CoordinatesFit && !(std::fabs(p[0]) <= kLargest && std::fabs(p[1]) <= kLargest &&
                                  std::fabs(p[2]) <= kLargest)) [[unlikely]]
    NoteBadCoordinate(Fields.XYZ, AtIx, Line, Outcome);
  atom.Radical = 0;
  // Values outside 0 to 15 are no valence a reader knows: none is taken.
  atom.Valence = Fields.Valence >= 0 && Fields.Valence <= kZeroValence
                     ? static_cast<uint8_t>(Fields.Valence)
                     : 0;
  int32_t z = AtomicNumber(Fields.Symbol);
  int32_t nominal = IntAtWeight(z);
  if (Fields.Symbol == "D" || Fields.Symbol == "T") {
    z = kHydrogen;
    nominal = Fields.Symbol == "D" ? kDeuterium : kTritium;
  }
  if (z == 0 && Info) Info->UnknownSymbols.push_back({AtIx, std::string(Fields.Symbol)});
  atom.AtNum = static_cast<uint8_t>(z);
  atom.AtWeight = static_cast<uint8_t>((nominal + Fields.MassDiff) & 0xFF);
  if (Fields.ChargeCode < 0 || Fields.ChargeCode > kMaxChargeCode) {
    Outcome.Note(TMDLReadCode::rcChargeCode, Line, Fields.ChargeCode);
    atom.Charge = 0;
  } else {
    atom.Charge = ChargeFromCode(Fields.ChargeCode);
  }
  KeepAtomFields(Record, atom, Fields);
}

bool ApplyPropertyLine(MDLRecord& Record, std::string_view Line, int32_t LineNr,
                       ReadOutcome& Outcome) {
  if (Line.empty() || Line.front() != 'M') return false;
  const std::string_view tag = Line.substr(0, 6);
  if (tag == "M  CHG") {
    // The first charge line replaces every charge of the atom block.
    if (!Record.ChargeLineSeen)
      for (int32_t i = 1; i <= Record.AtomsRead; ++i)
        Record.Atoms[static_cast<size_t>(i)].Charge = 0;
    Record.ChargeLineSeen = true;
    ForEachPair(Line, Record, -kMaxListedCharge, kMaxListedCharge, "charge", LineNr, Outcome,
                [&](int32_t atom, int32_t charge) {
                  Record.Atoms[static_cast<size_t>(atom)].Charge = static_cast<int8_t>(charge);
                });
  } else if (tag == "M  RAD") {
    ForEachPair(Line, Record, 0, kTripletRadical, "radical", LineNr, Outcome,
                [&](int32_t atom, int32_t radical) {
                  Record.Atoms[static_cast<size_t>(atom)].Radical = static_cast<uint8_t>(radical);
                });
  } else if (tag == "M  ISO") {
    ForEachPair(Line, Record, 1, kMaxMassNumber, "mass number", LineNr, Outcome,
                [&](int32_t atom, int32_t mass) {
                  Record.Atoms[static_cast<size_t>(atom)].AtWeight = static_cast<uint8_t>(mass);
                });
  } else {
    return false;
  }
  return true;
}

bool CheckCounts(std::string_view Counts, int32_t LineNr, const TMDLReadOptions& Options,
                 MDLRecord& Record, ReadOutcome& Outcome) {
  // Only the counts are reset: the fixed storage is filled as lines come.
  Record.NAtoms = Record.NBonds = Record.AtomsRead = Record.BondsRead = 0;
  Record.ChargeLineSeen = Record.KeptAtoms = Record.KeptBondFields = false;
  Record.KeptLines.clear();
  Record.AtomLists = FieldInt(Field(Counts, 7, 3));
  Record.Chiral = FieldInt(Field(Counts, 13, 3));
  if (Counts.find("V3000") != std::string_view::npos) {
    Outcome.Note(TMDLReadCode::rcV3000, LineNr);
    return false;
  }
  const std::string_view atomsField = text::TrimBlanks(Field(Counts, 1, 3));
  const int32_t nAtoms = FieldInt(atomsField);
  const int32_t nBonds = FieldInt(Field(Counts, 4, 3));
  if (atomsField.empty() || (nAtoms == 0 && atomsField != "0")) {
    Outcome.Note(TMDLReadCode::rcNoCountsLine, LineNr);
    return false;
  }
  if (nAtoms < 1 || nBonds < 0) {
    Outcome.Note(TMDLReadCode::rcNoAtoms, LineNr, nAtoms, nBonds);
    return false;
  }
  if (nAtoms > MaxAtoms && !Options.FoldHydrogens) {
    Outcome.Note(TMDLReadCode::rcTooManyAtoms, LineNr, nAtoms, nAtoms);
    return false;
  }
  Record.NAtoms = nAtoms;
  Record.NBonds = nBonds;
  return true;
}

// ----------------------------------------------------------------------------
// Hand-over into the table.

namespace {

/// What the bond lines say about one atom of the record.
struct AtomBonds {
  int32_t OrderSum = 0; ///< bond orders, an aromatic bond counting 1
  int32_t Aromatic = 0; ///< 1 with an aromatic bond
  int32_t Bonds = 0;    ///< bond lines naming it
  int32_t Foldable = 0; ///< hydrogen neighbours that may fold into it
  bool Triple = false;
};

/// Bond types 1 to 4; any other is entered as a single bond.
constexpr bool KnownBondType(uint8_t Type) {
  return Type >= 1 && Type <= 4;
}

bool ValidBond(const RecordBond& b, int32_t NAtoms) {
  return b.At1 >= 1 && b.At1 <= NAtoms && b.At2 >= 1 && b.At2 <= NAtoms && b.At1 != b.At2;
}

/// A hydrogen atom that may fold into its neighbour's implicit count: mass
/// number 1 (or none), no charge, no radical, no valence field, one single bond
/// to an atom other than hydrogen.
bool FoldableHydrogen(const MDLRecord& R, int32_t AtIx,
                      const std::array<AtomBonds, kMaxCountsValue + 1>& Bonds, int32_t& Partner) {
  const RecordAtom& atom = R.Atoms[static_cast<size_t>(AtIx)];
  if (atom.AtNum != kHydrogen || atom.Charge != 0 || atom.Radical != 0 || atom.Valence != 0 ||
      (atom.AtWeight != 1 && atom.AtWeight != 0))
    return false;
  if (Bonds[static_cast<size_t>(AtIx)].Bonds != 1) return false;
  for (int32_t b = 0; b < R.BondsRead; ++b) {
    const RecordBond& bond = R.Bonds[static_cast<size_t>(b)];
    if (!ValidBond(bond, R.NAtoms) || (bond.At1 != AtIx && bond.At2 != AtIx)) continue;
    Partner = bond.At1 == AtIx ? bond.At2 : bond.At1;
    return bond.Type == 1 && R.Atoms[static_cast<size_t>(Partner)].AtNum != kHydrogen;
  }
  return false;
}

/// Whether folding `Folded` explicit hydrogens into an atom leaves its hydrogen
/// count (`NrHAtoms`) the same: the count with them explicit is h + the implied
/// ones; without them the implied count must grow by exactly `Folded`.
bool FoldKeepsCount(const RecordAtom& Atom, const AtomBonds& B) {
  // An atom with a radical or a valence field keeps its hydrogen atoms: nothing
  // is folded that their share of the count would have to be worked out for.
  if (StandardValence(Atom.AtNum) <= 0 || Atom.Radical != 0 || Atom.Valence != 0) return false;
  // With the hydrogens bonded the bonds must not exceed the valence: then the
  // implied count grows by exactly the folded ones. The special cases of
  // nitrogen (isocyanide) must not apply before folding; phosphorus cannot
  // reach its bond sum of 4 after it.
  const int32_t unused = ChargedValence(Atom.AtNum, Atom.Charge) - B.OrderSum - B.Aromatic;
  return unused >= 0 && !(Atom.AtNum == kNitrogen && B.Triple);
}

/// New indices after folding: 0 for a folded hydrogen. Returns the atom count left.
int32_t FoldHydrogens(const MDLRecord& R, std::array<int16_t, kMaxCountsValue + 1>& NewIndex) {
  std::array<AtomBonds, kMaxCountsValue + 1> bonds{};
  for (int32_t b = 0; b < R.BondsRead; ++b) {
    const RecordBond& bond = R.Bonds[static_cast<size_t>(b)];
    if (!ValidBond(bond, R.NAtoms)) continue;
    for (const int32_t end : {bond.At1, bond.At2}) {
      AtomBonds& s = bonds[static_cast<size_t>(end)];
      ++s.Bonds;
      s.OrderSum += bond.Type == 4 ? 1 : bond.Type;
      if (bond.Type == 4) s.Aromatic = 1;
      if (bond.Type == 3) s.Triple = true;
    }
  }
  std::array<int16_t, kMaxCountsValue + 1> partnerOf{};
  for (int32_t i = 1; i <= R.NAtoms; ++i) {
    int32_t partner = 0;
    if (FoldableHydrogen(R, i, bonds, partner)) {
      partnerOf[static_cast<size_t>(i)] = static_cast<int16_t>(partner);
      ++bonds[static_cast<size_t>(partner)].Foldable;
    }
  }
  int32_t kept = 0;
  for (int32_t i = 1; i <= R.NAtoms; ++i) {
    const int32_t partner = partnerOf[static_cast<size_t>(i)];
    const bool fold = partner != 0 && FoldKeepsCount(R.Atoms[static_cast<size_t>(partner)],
                                                     bonds[static_cast<size_t>(partner)]);
    NewIndex[static_cast<size_t>(i)] = fold ? 0 : static_cast<int16_t>(++kept);
  }
  return kept;
}

/// The bond lists of a record, entered on both atoms in one pass. Each pair of
/// atoms is entered once (a record that names a pair twice is refused before).
/// The lists come out as entering each bond line on its first atom
/// (`EnterConn`: a new partner goes into the next free slot) and then mirroring
/// every list in atom order (`MakeSymmetricConnections`) make them: an atom's
/// list holds first the partners it names as the first atom of a bond line, in
/// the order of their lines, then the atoms that name it, in ascending order;
/// both sides of a pair take the type of its line.
class BondSides {
public:
  /// A bond line from `From` to `To` (new indices, distinct, not entered
  /// before in either order) of type 1 to 4.
  void Enter(int32_t From, int32_t To, uint8_t Type) {
    const auto from = static_cast<size_t>(From), to = static_cast<size_t>(To);
    FNames[from] |= uint64_t{1} << To;
    FNamedBy[to] |= uint64_t{1} << From;
    FOrder[from][FCount[from]++] = static_cast<uint8_t>(To);
    FType[from][to] = FType[to][from] = Type;
  }
  /// The partners of an atom, as a set.
  uint64_t Partners(int32_t AtIx) const {
    return FNames[static_cast<size_t>(AtIx)] | FNamedBy[static_cast<size_t>(AtIx)];
  }
  /// Writes the lists of atoms 1 to `NAtoms` into their (empty) slots; no
  /// atom may have more than `MaxBonds` partners.
  void Fill(TCTab& Tab, int32_t NAtoms) const {
    for (int32_t a = 1; a <= NAtoms; ++a) {
      CTElem& atom = CTabFileAccess::Atom(Tab, a);
      const auto ia = static_cast<size_t>(a);
      int32_t slot = 0;
      const auto add = [&](size_t Partner) {
        ++slot;
        atom.ConnTo[slot] = static_cast<uint8_t>(Partner);
        atom.TypConn[slot] = FType[ia][Partner];
      };
      for (uint8_t k = 0; k < FCount[ia]; ++k)
        add(FOrder[ia][k]);
      for (uint64_t rest = FNamedBy[ia]; rest != 0; rest &= rest - 1)
        add(static_cast<size_t>(std::countr_zero(rest)));
    }
  }

private:
  std::array<uint64_t, MaxAtoms + 1> FNames{};   ///< partners an atom names first
  std::array<uint64_t, MaxAtoms + 1> FNamedBy{}; ///< atoms that name it first
  std::array<uint8_t, MaxAtoms + 1> FCount{};
  std::array<std::array<uint8_t, MaxBonds>, MaxAtoms + 1> FOrder;    ///< written before read
  std::array<std::array<uint8_t, MaxAtoms + 1>, MaxAtoms + 1> FType; ///< written before read
};

} // namespace

void CommitRecord(TCTab& Tab, const MDLRecord& Record, const TMDLReadOptions& Options,
                  ReadOutcome& Outcome, TMDLRecordInfo* Info) {
  if (IsRefusal(Outcome.Code)) return;
  std::array<int16_t, kMaxCountsValue + 1> newIndex;
  int32_t n = Record.NAtoms;
  for (int32_t i = 0; i <= n; ++i)
    newIndex[static_cast<size_t>(i)] = static_cast<int16_t>(i);
  if (n > MaxAtoms) {
    n = Options.FoldHydrogens ? FoldHydrogens(Record, newIndex) : n;
    if (n > MaxAtoms) {
      Outcome.Note(TMDLReadCode::rcTooManyAtoms, 0, Record.NAtoms, n);
      return;
    }
    if (Info) Info->FoldedHydrogens = Record.NAtoms - n;
  }

  // Bonds: one-atom and outside bonds are damage; more than 10 partners refuse.
  BondSides sides;
  std::array<uint8_t, MaxAtoms + 1> lines{}; // bond lines per atom, up to 255
  uint8_t mostLines = 0;
  bool marked = false; // a bond with a stereo field or a type read as single
  for (int32_t b = 0; b < Record.BondsRead; ++b) {
    const RecordBond& bond = Record.Bonds[static_cast<size_t>(b)];
    if (!ValidBond(bond, Record.NAtoms)) {
      const bool firstOutside = bond.At1 < 1 || bond.At1 > Record.NAtoms;
      const bool secondOutside = bond.At2 < 1 || bond.At2 > Record.NAtoms;
      const std::string lead = "bond on line " + std::to_string(bond.Line);
      Outcome.NoteLine(TMDLReadCode::rcBondAtoms, bond.Line,
                       firstOutside || secondOutside
                           ? lead + " names atom " +
                                 std::to_string(firstOutside ? bond.At1 : bond.At2) +
                                 ", not one of the " + std::to_string(Record.NAtoms) + " atoms"
                           : lead + " joins atom " + std::to_string(bond.At1) + " to itself");
      return;
    }
    const int32_t a1 = newIndex[static_cast<size_t>(bond.At1)];
    const int32_t a2 = newIndex[static_cast<size_t>(bond.At2)];
    if (a1 == 0 || a2 == 0) continue; // a folded hydrogen's only bond
    if ((sides.Partners(a1) >> a2 & 1) != 0) {
      Outcome.Note(TMDLReadCode::rcDoubleBond, bond.Line, bond.At1, bond.At2);
      return;
    }
    sides.Enter(a1, a2, KnownBondType(bond.Type) ? bond.Type : 1);
    marked = marked || bond.Stereo != 0 || !KnownBondType(bond.Type);
    for (const int32_t end : {a1, a2}) {
      uint8_t& count = lines[static_cast<size_t>(end)];
      if (count < 255) ++count;
      mostLines = std::max(mostLines, count);
    }
  }
  // Only an atom on more than 10 bond lines can have more than 10 partners.
  for (int32_t i = 1; i <= n && mostLines > MaxBonds; ++i) {
    const int32_t count = std::popcount(sides.Partners(i));
    if (count > MaxBonds) {
      Outcome.Note(TMDLReadCode::rcTooManyBonds, 0, i, count);
      return;
    }
  }

  Tab.Clear();
  Tab.SetNAtoms(n);
  RawCoords coords;
  for (int32_t i = 1; i <= Record.NAtoms; ++i) {
    const int32_t to = newIndex[static_cast<size_t>(i)];
    if (to == 0) continue;
    const RecordAtom& from = Record.Atoms[static_cast<size_t>(i)];
    CTElem& atom = CTabFileAccess::Atom(Tab, to);
    atom.AtNum = from.AtNum;
    atom.AtWeight = from.AtWeight;
    atom.Charge = from.Charge;
    // `Clear` left none: most atoms have neither.
    if (from.Radical != 0) Tab.SetRadical(to, from.Radical);
    if (from.Valence != 0) Tab.SetValence(to, from.Valence);
    coords[static_cast<size_t>(to)] = from.XYZ;
  }
  sides.Fill(Tab, n);
  for (int32_t b = 0; b < Record.BondsRead && marked; ++b) {
    const RecordBond& bond = Record.Bonds[static_cast<size_t>(b)];
    if (!ValidBond(bond, Record.NAtoms)) continue;
    const int32_t a1 = newIndex[static_cast<size_t>(bond.At1)];
    const int32_t a2 = newIndex[static_cast<size_t>(bond.At2)];
    if (a1 == 0 || a2 == 0) continue;
    if (!KnownBondType(bond.Type)) Outcome.Note(TMDLReadCode::rcBondType, bond.Line, bond.Type);
    if (bond.Stereo != 0) Tab.SetBondStereo(a1, a2, bond.Stereo);
  }
  if (n != Record.NAtoms) MoveFoldedStereo(Tab, Record, newIndex, Info);
  NormaliseCoordinates(Tab, coords);
  KeepRecordRest(Tab, Record, newIndex);
}

std::string DescribeOutcome(const ReadOutcome& O) {
  const std::string ends = O.RecordEnd ? "record ends" : "file ends";
  const std::string line = " on line " + std::to_string(O.Line);
  switch (O.Code) {
  case TMDLReadCode::rcOK:
    return {};
  case TMDLReadCode::rcBondType:
    return "bond type " + std::to_string(O.First) + line + " (1 to 4) read as a single bond";
  case TMDLReadCode::rcBondAtoms:
  case TMDLReadCode::rcBadCoordinate:
  case TMDLReadCode::rcPropertyLine:
  case TMDLReadCode::rcSmiles:
    return O.Detail;
  case TMDLReadCode::rcDoubleBond:
    return "bond" + line + " joins atoms " + std::to_string(O.First) + " and " +
           std::to_string(O.Second) + " a second time";
  case TMDLReadCode::rcCutValue:
    return "file ends without a line end inside a data value" + line;
  case TMDLReadCode::rcNoCountsLine:
    return "no counts line" + line;
  case TMDLReadCode::rcNoRecord:
    return "no record (only blank lines before the end of the file)";
  case TMDLReadCode::rcV3000:
    return "V3000 is not read (only V2000)";
  case TMDLReadCode::rcNoAtoms:
    return O.First < 1 ? "no atoms (the counts line gives " + std::to_string(O.First) + ")"
                       : "the counts line gives " + std::to_string(O.Second) + " bonds";
  case TMDLReadCode::rcTooManyAtoms:
    if (O.First != O.Second)
      return std::to_string(O.First) + " atoms, " + std::to_string(O.Second) +
             " once hydrogens are folded (a table holds at most 63)";
    return std::to_string(O.First) + " atoms (a table holds at most 63)";
  case TMDLReadCode::rcEndInHeader:
    return ends + " inside the header block";
  case TMDLReadCode::rcEndInAtomBlock:
    return ends + " inside the atom block (" + std::to_string(O.First) + " of " +
           std::to_string(O.Second) + " atom lines)";
  case TMDLReadCode::rcEndInBondBlock:
    return ends + " inside the bond block (" + std::to_string(O.First) + " of " +
           std::to_string(O.Second) + " bond lines)";
  case TMDLReadCode::rcNoEndLine:
    return ends + " before the \"M  END\" line";
  case TMDLReadCode::rcTooManyBonds:
    return "atom " + std::to_string(O.First) + " has " + std::to_string(O.Second) +
           " bonds (at most 10)";
  case TMDLReadCode::rcChargeCode:
    return "charge code " + std::to_string(O.First) + line + " (0 to 7)";
  case TMDLReadCode::rcBadNumber:
    return "a value that is not a number" + line;
  case TMDLReadCode::rcNoKeyword:
    return "no \"/" + O.Detail + "\" keyword";
  case TMDLReadCode::rcNoLines:
    return "the counts" + line + " give " + std::to_string(O.First) + " lines (at least 1)";
  case TMDLReadCode::rcBondCount:
    return "atom " + std::to_string(O.First) + " lists " + std::to_string(O.Second) + " bonds" +
           line + " (0 to 10)";
  case TMDLReadCode::rcEndInAtomRecords:
    return ends + " inside the atom records (" + std::to_string(O.First) + " of " +
           std::to_string(O.Second) + " read)";
  case TMDLReadCode::rcAtomsDropped:
    return "the counts give " + std::to_string(O.First) +
           " atoms (a table holds at most 63): the first 63 read";
  case TMDLReadCode::rcPartnerDropped:
    return "partner " + std::to_string(O.Second) + " of atom " + std::to_string(O.First) + line +
           " is no other atom of the table (removed)";
  }
  return {};
}

} // namespace vormi::io

std::string vormi::DescribeUnknownSymbol(const TUnknownSymbol& Unknown) {
  return "atom " + std::to_string(Unknown.AtIx) + ": '" + Unknown.Symbol +
         "' is no element; the formula and weight leave it out";
}

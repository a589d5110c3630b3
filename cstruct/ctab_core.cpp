// The connection table itself: construction, atom properties, bond editing,
// copying and the CAS number.
#include <algorithm>

#include "cdata/Vormi_cdata.h"
#include "cstruct/Vormi_cstruct.h"
#include "cstruct/bond_lists.h"
#include "cstruct/kept_file_lines.h"
#include "sibling/Vormi_stringl.h"

namespace vormi {

using bond_lists::ForEachPartner;
using bond_lists::PackBonds;

// A cleared record is the value-initialised CTElem with one exception: its display attribute is
// set to AtDispNoOwnColor. The constructor, Clear, DeleteAtom and GetAtomEntries all rely on this.
void ClearCTElem(CTElem& AtomRec) {
  AtomRec = CTElem{};
  AtomRec.AtDispAtb = AtDispNoOwnColor;
}

namespace {

// Bond slots are numbered 1 to MaxBonds. The accessors below never touch slot 0 of ConnTo and
// TypConn.
bool ValidSlot(int32_t ConnIx) {
  return ConnIx >= 1 && ConnIx <= MaxBonds;
}
// Coordinates are indexed 1 to 3, for example x is Coords[1].
bool ValidDim(int32_t DimIx) {
  return DimIx >= 1 && DimIx <= 3;
}

} // namespace

// Every record is cleared, including those beyond the atom count, so a later AddAtom or SetNAtoms
// starts from cleared records.
TCTab::TCTab(TComponent* AOwner) : TComponent(AOwner) {
  for (auto& atom : FAtomEntries)
    ClearCTElem(atom);
}

TCTab::~TCTab() = default;

void TCTab::SetNAtoms(int32_t Value) {
  // Out-of-range counts are clamped rather than refused: 70 becomes 63 and -5 becomes 0. No record
  // is cleared and no change is signalled.
  FNumValidAtoms = std::clamp(Value, 0, MaxAtoms);
}

// --- CAS number ----------------------------------------------------------------

bool TCTab::CheckCASNr(int64_t Number) {
  return vormi::CheckCASNr(Number);
}

std::string TCTab::GetCASNr() const {
  return FormatCASNr(FCASNr);
}

// Changed fires even when the text is rejected and FCASNr keeps its old value.
void TCTab::SetCASNr(const std::string& Text) {
  // Trim with the library's own blank rule, then parse with the CAS rules; a
  // text that is not a valid CAS number keeps the number.
  int64_t number = FCASNr;
  if (ConvertStrToCASNr(StripLTBlanks(Text), number)) FCASNr = number;
  Changed();
}

// --- Atom properties ----------------------------------------------------------

uint8_t TCTab::GetAtNum(int32_t AtIx) const {
  // Every getter here reads an index that names no atom as 0, so a caller cannot tell a bad index
  // from a stored zero.
  return ValidAtom(AtIx) ? Atom(AtIx).AtNum : 0;
}
uint8_t TCTab::GetAtWeight(int32_t AtIx) const {
  return ValidAtom(AtIx) ? Atom(AtIx).AtWeight : 0;
}
uint8_t TCTab::GetAtFlag(int32_t AtIx) const {
  return ValidAtom(AtIx) ? Atom(AtIx).AtFlag : 0;
}
uint8_t TCTab::GetAttrib(int32_t AtIx) const {
  return ValidAtom(AtIx) ? Atom(AtIx).Attrib : 0;
}
int8_t TCTab::GetCharge(int32_t AtIx) const {
  return ValidAtom(AtIx) ? Atom(AtIx).Charge : 0;
}

uint8_t TCTab::GetConnTo(int32_t AtIx, int32_t ConnIx) const {
  // A bad slot index reads as 0, the same as a free slot.
  return ValidAtom(AtIx) && ValidSlot(ConnIx) ? Atom(AtIx).ConnTo[ConnIx] : 0;
}
uint8_t TCTab::GetTypConn(int32_t AtIx, int32_t ConnIx) const {
  return ValidAtom(AtIx) && ValidSlot(ConnIx) ? Atom(AtIx).TypConn[ConnIx] : 0;
}
float TCTab::GetCoords(int32_t AtIx, int32_t DimIx) const {
  return ValidAtom(AtIx) && ValidDim(DimIx) ? Atom(AtIx).Coords[DimIx] : 0.0f;
}

CTElem TCTab::GetAtomEntries(int32_t AtIx) const {
  // An invalid index gives a cleared record, the same thing ClearCTElem leaves in an unused
  // record.
  if (ValidAtom(AtIx)) return Atom(AtIx);
  CTElem cleared;
  ClearCTElem(cleared);
  return cleared;
}

// This counts every non-zero slot of the atom's own list. A self-reference, a partner above the
// atom count or a partner listed twice each add one, so the sum of these counts can differ from
// twice BondCount.
int32_t TCTab::GetNBonds(int32_t AtIx) const {
  if (!ValidAtom(AtIx)) return 0;
  int32_t n = 0;
  ForEachPartner(Atom(AtIx), [&](uint8_t, uint8_t) { ++n; });
  return n;
}

int32_t TCTab::BondCount() const {
  // Atom(1) is taken as the start of the contiguous records that the walkers index as Atoms[0]. A
  // bond listed on one side only counts once, just like one listed on both.
  return bond_lists::CountBonds(&Atom(1), FNumValidAtoms);
}

std::vector<TBond> TCTab::Bonds() const {
  std::vector<TBond> bonds;
  // From is the lower-numbered atom whenever that atom lists the bond.
  bond_lists::ForEachBond(&Atom(1), FNumValidAtoms, [&](int32_t From, int32_t To, uint8_t Type) {
    bonds.push_back({From, To, Type});
  });
  return bonds;
}

int32_t TCTab::ListNeighbors(int32_t AtIx, std::array<TNeighbor, MaxAtoms>& Out) const {
  if (!ValidAtom(AtIx)) return 0;
  int32_t count = 0;
  // Each partner is visited once and differs from AtIx, so at most MaxAtoms - 1 entries are
  // written into Out.
  bond_lists::ForEachBondOf(&Atom(1), FNumValidAtoms, AtIx, [&](int32_t Partner, uint8_t Type) {
    Out[count++] = {Partner, Type};
  });
  return count;
}

void TCTab::SetAtNum(int32_t AtIx, uint8_t Value) {
  // Atomic number 0 cannot be set here, though AddAtom and SetAtomEntries copy it unchecked.
  if (!ValidAtom(AtIx) || Value < 1 || Value > MaxAtNum) return;
  Atom(AtIx).AtNum = Value;
  Changed();
}

void TCTab::SetAtWeight(int32_t AtIx, uint8_t Value) {
  if (!ValidAtom(AtIx)) return;
  Atom(AtIx).AtWeight = Value;
  Changed();
}

void TCTab::SetAtFlag(int32_t AtIx, uint8_t Value) {
  if (!ValidAtom(AtIx)) return;
  Atom(AtIx).AtFlag = Value;
  Changed();
}

void TCTab::SetAttrib(int32_t AtIx, uint8_t Value) {
  if (!ValidAtom(AtIx)) return;
  Atom(AtIx).Attrib = Value;
  Changed();
}

void TCTab::SetCharge(int32_t AtIx, int8_t Value) {
  if (!ValidAtom(AtIx)) return;
  Atom(AtIx).Charge = Value;
  Changed();
}

void TCTab::SetConnTo(int32_t AtIx, int32_t ConnIx, uint8_t Value) {
  // A partner beyond the table could never be looked up: refused like a bad index.
  if (!ValidAtom(AtIx) || !ValidSlot(ConnIx) || Value > MaxAtoms) return;
  // This is a raw write: the partner's list is not updated, so a bond can be left on one side
  // only. Writing 0 frees the slot without packing, which can leave a gap before later partners.
  Atom(AtIx).ConnTo[ConnIx] = Value;
  Changed();
}

void TCTab::SetTypConn(int32_t AtIx, int32_t ConnIx, uint8_t Value) {
  if (!ValidAtom(AtIx) || !ValidSlot(ConnIx)) return;
  Atom(AtIx).TypConn[ConnIx] = Value;
  Changed();
}

void TCTab::SetCoords(int32_t AtIx, int32_t DimIx, float Value) {
  if (!ValidAtom(AtIx) || !ValidDim(DimIx)) return;
  Atom(AtIx).Coords[DimIx] = Value;
  Changed();
}

void TCTab::SetAtomEntries(int32_t AtIx, const CTElem& AE) {
  if (!ValidAtom(AtIx)) return;
  CTElem& atom = Atom(AtIx);
  // The whole record is copied, display attribute included.
  atom = AE;
  // Partner indices beyond the table are not stored (their slots become free).
  for (int32_t k = 1; k <= MaxBonds; ++k)
    if (atom.ConnTo[k] > MaxAtoms) atom.ConnTo[k] = atom.TypConn[k] = 0;
  Changed();
}

// --- Editing ------------------------------------------------------------------

void TCTab::Changed() {
  // Every setter and editing call that reports a change ends here. Nothing is called when no
  // handler is set.
  if (FOnChange) FOnChange(this);
}

void TCTab::Clear() {
  FNumValidAtoms = 0;
  FStrucName.clear();
  FCASNr = 0;
  FCoordUnit = CoordUnitType::cuUnknown;
  for (auto& atom : FAtomEntries)
    ClearCTElem(atom);
  FStereoCount = 0;
  FRadical.fill(0);
  FValence.fill(0);
  FParity.fill(0);
  FDoubleBondCount = 0;
  FFrame.Valid = false;
  // The kept file lines are only marked inactive.
  if (FKept) FKept->Active = false;
  Changed();
}

// Only atoms 1 to the count are touched, and no change is signalled.
void TCTab::ClearAttributes() {
  for (int32_t i = 1; i <= FNumValidAtoms; ++i)
    Atom(i).Attrib = 0;
}

bool TCTab::AddAtom(const CTElem& AtomRec) {
  if (FNumValidAtoms >= MaxAtoms) return false;
  const int32_t n = ++FNumValidAtoms;
  CTElem& atom = Atom(n);
  // A record reused at index n may carry radical, valence and parity values from an earlier atom,
  // so these are reset.
  FRadical[static_cast<size_t>(n)] = FValence[static_cast<size_t>(n)] = 0;
  FParity[static_cast<size_t>(n)] = 0;
  atom.AtNum = AtomRec.AtNum;
  atom.Coords = AtomRec.Coords;
  atom.Charge = AtomRec.Charge;
  atom.AtWeight = AtomRec.AtWeight;
  atom.AtFlag = AtomRec.AtFlag;
  atom.Attrib = AtomRec.Attrib;
  // Partners go through EnterConn, so partners above MaxAtoms are dropped and repeats merge with
  // the last type kept. The partners get no entry back, so the bonds are one-sided until
  // MakeConnection or MakeSymmetricConnections enters them. The display attribute is not copied,
  // and no change is signalled.
  ForEachPartner(AtomRec, [&](uint8_t Partner, uint8_t Type) { EnterConn(n, Partner, Type); });
  return true;
}

void TCTab::EnterConn(int32_t AtIx, int32_t Connto, int32_t TypConn) {
  // Partners beyond the table (above 63) are not entered: every reader of a bond
  // list can then look its partners up without a range check.
  if (AtIx < 1 || Connto < 1 || AtIx > MaxAtoms || Connto > MaxAtoms) return;
  CTElem& atom = Atom(AtIx);
  const auto partner = static_cast<uint8_t>(Connto);
  // The scan stops at the first slot that either names the partner or is free. With slots (5, 0,
  // 7), entering 7 fills slot 2 and leaves 7 listed twice. When all ten slots are taken, nothing
  // is entered.
  for (int32_t k = 1; k <= MaxBonds; ++k) {
    if (atom.ConnTo[k] == partner) {
      atom.TypConn[k] = static_cast<uint8_t>(TypConn);
      return;
    }
    if (atom.ConnTo[k] == 0) {
      atom.ConnTo[k] = partner;
      atom.TypConn[k] = static_cast<uint8_t>(TypConn);
      return;
    }
  }
}

bool TCTab::MakeConnection(int32_t At1, int32_t At2, uint8_t CType) {
  if (!ValidAtom(At1) || !ValidAtom(At2)) return false;
  // For a non-zero type, both sides are entered or retyped and true is returned, even when a full
  // list took nothing.
  if (CType != 0) {
    EnterConn(At1, At2, CType);
    EnterConn(At2, At1, CType);
    return true;
  }
  // Type 0 breaks the bond. Stereo data for the pair is dropped first, even if no slot names the
  // other atom.
  DropBondStereo(At1, At2);
  DropStereoOfBond(At1, At2);
  bool removed = false;
  // Every slot naming the partner is cleared, which removes duplicates too. Packing then closes
  // the gaps, so later counted-slot readers see the full list.
  const auto breakSide = [&](int32_t from, int32_t to) {
    CTElem& atom = Atom(from);
    for (int32_t k = 1; k <= MaxBonds; ++k)
      if (atom.ConnTo[k] == to) {
        atom.ConnTo[k] = atom.TypConn[k] = 0;
        removed = true;
      }
    PackBonds(atom);
  };
  breakSide(At1, At2);
  breakSide(At2, At1);
  return removed;
}

void TCTab::MakeSymmetricConnections() {
  // Atoms are walked in index order, so for two types the lower atom's type wins. For example, if
  // 1 lists 2 as type 1 and 2 lists 1 as type 2, atom 2's slot first becomes 1, then atom 2 writes
  // 1 back to atom 1, which changes nothing.
  for (int32_t i = 1; i <= FNumValidAtoms; ++i)
    ForEachPartner(Atom(i), [&](uint8_t Partner, uint8_t Type) { EnterConn(Partner, i, Type); });
}

uint8_t TCTab::CheckConnect(int32_t At1, int32_t At2) const {
  if (!ValidAtom(At1)) return 0;
  uint8_t type = 0; // the last counted slot naming At2
  // Only slots 1 to the partner count are read, so a partner after a gap is missed. The type comes
  // from At1's list alone, and 0 means no bond was found there.
  bond_lists::ForEachCountedSlot(Atom(At1), [&](int32_t Partner, uint8_t Type) {
    if (Partner == At2) type = Type;
  });
  return type;
}

void TCTab::DeleteAtom(int32_t AtomNr) {
  const int32_t last = FNumValidAtoms;
  const int32_t d = AtomNr;
  if (d < 1 || d > last) return;
  const CTElem deleted = Atom(d);
  // Kept file data is moved while d and last still carry their old numbers.
  MoveKeptFileData(d, last);

  // Unhook d from every list and join its other neighbours to each neighbour.
  for (int32_t i = 1; i <= last; ++i) {
    CTElem& atom = Atom(i);
    for (int32_t j = 1; j <= MaxBonds; ++j) {
      if (atom.ConnTo[j] != d) continue;
      atom.ConnTo[j] = atom.TypConn[j] = 0;
      for (int32_t k = 1; k <= MaxBonds; ++k) {
        const uint8_t p = deleted.ConnTo[k];
        if (p == 0 || p == i) continue;
        for (int32_t free = 1; free <= MaxBonds; ++free)
          if (atom.ConnTo[free] == 0) {
            atom.ConnTo[free] = p;
            atom.TypConn[free] = deleted.TypConn[k];
            break;
          }
      }
    }
  }

  // The last atom moves into the freed slot; d keeps its display attributes.
  if (d != last) {
    CTElem& target = Atom(d);
    const CTElem& source = Atom(last);
    target.ConnTo = source.ConnTo;
    target.TypConn = source.TypConn;
    target.AtNum = source.AtNum;
    target.AtWeight = source.AtWeight;
    target.Charge = source.Charge;
    target.AtFlag = source.AtFlag;
    target.Attrib = source.Attrib;
    target.Coords = source.Coords;
  }
  FNumValidAtoms = last - 1;
  // References to the moved atom now point at d. Atom last's own reference to d was cleared in the
  // loop above.
  for (int32_t i = 1; i <= FNumValidAtoms; ++i)
    for (int32_t j = 1; j <= MaxBonds; ++j)
      if (Atom(i).ConnTo[j] == last) Atom(i).ConnTo[j] = static_cast<uint8_t>(d);
  // The record past the new count is cleared, so the next AddAtom starts from an empty list.
  ClearCTElem(Atom(last));

  // Keep only the first entry of a partner listed twice, then close the gaps.
  for (int32_t i = 1; i <= FNumValidAtoms; ++i) {
    CTElem& atom = Atom(i);
    for (int32_t j = 1; j <= MaxBonds; ++j) {
      if (atom.ConnTo[j] == 0) continue;
      for (int32_t k = j + 1; k <= MaxBonds; ++k)
        if (atom.ConnTo[k] == atom.ConnTo[j]) atom.ConnTo[k] = atom.TypConn[k] = 0;
    }
    PackBonds(atom);
  }
}

void TCTab::CopyFrom(const TCTab& CTabSource) {
  if (&CTabSource != this) {
    FNumValidAtoms = CTabSource.FNumValidAtoms;
    FStrucName = CTabSource.FStrucName;
    FCoordUnit = CTabSource.FCoordUnit;
    FCASNr = CTabSource.FCASNr;
    FStereo = CTabSource.FStereo;
    FStereoCount = CTabSource.FStereoCount;
    FRadical = CTabSource.FRadical;
    FValence = CTabSource.FValence;
    FParity = CTabSource.FParity;
    FDoubleBonds = CTabSource.FDoubleBonds;
    FDoubleBondCount = CTabSource.FDoubleBondCount;
    FFrame = CTabSource.FFrame;
    CopyKeptFileLines(CTabSource);
    // All MaxAtoms records are copied, not only the valid ones. Each target keeps its own display
    // attribute.
    for (int32_t i = 1; i <= MaxAtoms; ++i) {
      CTElem& target = Atom(i);
      const CTElem& source = CTabSource.Atom(i);
      const int32_t display = target.AtDispAtb;
      target = source;
      target.AtDispAtb = display;
    }
  }
  // Changed fires even when a table is copied onto itself and nothing is copied.
  Changed();
}

} // namespace vormi

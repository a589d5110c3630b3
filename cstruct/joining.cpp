// Whole-table operations: comparing two tables item by item, merging and linking
// a second table into this one by the join tags in `AtFlag`, and pruning chains.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>

#include "cstruct/Vormi_cstruct.h"
#include "cstruct/bond_lists.h"
#include "platform/AsciiCase.h"

namespace vormi {

using bond_lists::PackBonds;

namespace {

/// The `CompareWith` bits of X, Y and Z.
constexpr std::array<uint16_t, 3> kCoordDiffs = {DiffX, DiffY, DiffZ};

/// Exact equality, except that a coordinate that is not a number equals itself,
/// so that a table always compares equal to itself.
bool SameCoord(float a, float b) {
  return a == b || (std::isnan(a) && std::isnan(b));
}

} // namespace

uint16_t TCTab::CompareWith(const TCTab& CTabSource) const {
  uint16_t diff = 0;
  if (FNumValidAtoms != CTabSource.FNumValidAtoms) diff |= DiffCount;
  if (!text::EqualIgnoringAsciiCase(FStrucName, CTabSource.FStrucName)) diff |= DiffName;
  if (FCoordUnit != CTabSource.FCoordUnit) diff |= DiffUnit;
  if (FCASNr != CTabSource.FCASNr) diff |= DiffCASNr;
  for (int32_t i = 1; i <= MaxAtoms; ++i) {
    const CTElem a = GetAtomEntries(i);
    const CTElem b = CTabSource.GetAtomEntries(i);
    if (a.AtNum != b.AtNum) diff |= DiffAtNum;
    if (a.AtWeight != b.AtWeight) diff |= DiffAtWeight;
    if (a.AtFlag != b.AtFlag) diff |= DiffAtFlag;
    if (a.Attrib != b.Attrib) diff |= DiffAttrib;
    if (a.Charge != b.Charge) diff |= DiffCharge;
    for (int32_t d = 1; d <= 3; ++d)
      if (!SameCoord(a.Coords[d], b.Coords[d])) diff |= kCoordDiffs[d - 1];
    if (a.ConnTo != b.ConnTo) diff |= DiffConnTo;
    if (a.TypConn != b.TypConn) diff |= DiffTypConn;
  }
  return diff;
}

void TCTab::JoinFragment(const TCTab& CTabSource) {
  // Work on a copy of the source atoms: the source stays as it is, and joining a
  // table with itself reads what it held before the call.
  const int32_t sourceAtoms = CTabSource.FNumValidAtoms;
  std::array<CTElem, MaxAtoms + 1> source;
  for (int32_t i = 1; i <= sourceAtoms; ++i)
    source[i] = CTabSource.Atom(i);

  // Each source atom's place here: the highest-indexed atom with the same tag,
  // or a new index after the existing atoms. A tag that no atom here carries
  // fuses with nothing, so that atom is appended like an untagged one.
  std::array<int32_t, MaxAtoms + 1> place{};
  int32_t next = FNumValidAtoms;
  for (int32_t i = 1; i <= sourceAtoms; ++i) {
    const uint8_t tag = source[i].AtFlag;
    int32_t fused = 0;
    for (int32_t j = FNumValidAtoms; j >= 1 && tag != 0; --j)
      if (Atom(j).AtFlag == tag) {
        fused = j;
        break;
      }
    place[i] = fused != 0 ? fused : ++next;
  }
  // The merge is all or nothing: a partial one would leave bonds pointing at
  // atoms that could not be added.
  if (next > MaxAtoms) return;

  // Renumber the partners. A partner outside the source, or one that lands on
  // the atom itself (two bonded source atoms fused into one), is no bond.
  for (int32_t i = 1; i <= sourceAtoms; ++i) {
    CTElem& atom = source[i];
    for (int32_t k = 1; k <= MaxBonds; ++k) {
      const int32_t p = atom.ConnTo[k];
      if (p == 0) continue;
      const bool kept = p <= sourceAtoms && place[p] != place[i];
      atom.ConnTo[k] = kept ? static_cast<uint8_t>(place[p]) : 0;
      if (!kept) atom.TypConn[k] = 0;
    }
    PackBonds(atom);
  }

  for (int32_t i = 1; i <= sourceAtoms; ++i) {
    const CTElem& atom = source[i];
    const int32_t p = place[i];
    if (p > FNumValidAtoms) {
      AddAtom(atom);
      continue;
    }
    CTElem& fused = Atom(p);
    fused.AtNum = atom.AtNum;
    fused.AtWeight = atom.AtWeight;
    fused.Charge = atom.Charge;
    bond_lists::ForEachPartner(atom,
                               [&](uint8_t Partner, uint8_t Type) { EnterConn(p, Partner, Type); });
  }
}

void TCTab::LinkFragment(const TCTab& CtabSource) {
  const int32_t n0 = FNumValidAtoms;
  const int32_t m = CtabSource.FNumValidAtoms;
  if (n0 + m > MaxAtoms) return;

  // Slots n0+1 to n0+m are written while source slots 1 to m are read; they do
  // not overlap, so linking a table with itself works as well.
  for (int32_t i = 1; i <= m; ++i) {
    CTElem atom = CtabSource.Atom(i);
    for (int32_t k = 1; k <= MaxBonds; ++k) {
      const int32_t p = atom.ConnTo[k];
      if (p == 0) continue;
      // A partner outside the source table is dropped rather than pointed at
      // an atom of this table.
      atom.ConnTo[k] = p <= m ? static_cast<uint8_t>(p + n0) : 0;
      if (p > m) atom.TypConn[k] = 0;
    }
    PackBonds(atom);
    Atom(n0 + i) = atom;
  }
  FNumValidAtoms = n0 + m;

  for (int32_t i = 1; i <= n0; ++i) {
    const uint8_t tag = Atom(i).AtFlag;
    if (tag == 0) continue;
    for (int32_t j = n0 + 1; j <= n0 + m; ++j)
      if (Atom(j).AtFlag == tag) {
        EnterConn(i, j, 1);
        EnterConn(j, i, 1);
      }
  }
}

int32_t TCTab::StripfromChains() {
  bool deleted = true;
  while (deleted) {
    deleted = false;
    // DeleteAtom moves the last atom into the freed slot; that atom is looked
    // at again in the next pass.
    for (int32_t i = 1; i <= FNumValidAtoms; ++i)
      if (GetNBonds(i) == 1) {
        DeleteAtom(i);
        deleted = true;
      }
  }
  // A single atom left over is no ring system.
  if (FNumValidAtoms == 1) FNumValidAtoms = 0;
  return FNumValidAtoms;
}

int32_t TCTab::FindNextEndAtom(int32_t AtIx) const {
  // Atoms begin at 1: an index below that looks from the first atom on.
  for (int32_t i = std::max(AtIx, 1); i <= FNumValidAtoms; ++i)
    if (GetNBonds(i) == 1) return i;
  return 0;
}

} // namespace vormi

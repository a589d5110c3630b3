// The substructure screen. A match pairs every query atom with a target atom of
// its own element (no target atom twice), and every query bond with a target
// bond between the paired atoms, of the same type when types are compared. So a
// table that contains the query holds at least the query's atoms per element,
// its bonds per kind, and, the matched atoms and bonds forming a copy of the
// query inside it, at least the query's rings (bonds - atoms + pieces). Each
// need is counted so that the query side never counts more, and the table side
// never less, than a match can use.
#include "cstruct/substructure_screen.h"

#include <algorithm>

#include "cstruct/bond_lists.h"
#include "cstruct/kekule.h"

namespace vormi {

namespace {

/// True when atom `From`'s list names `To` with bond type `Type` (0: any type).
bool Lists(const CTElem& From, int32_t To, uint8_t Type) {
  return bond_lists::AnyPartner(
      From, [&](int32_t p, uint8_t t) { return p == To && (Type == 0 || t == Type); });
}

/// Type of the first slot of `From` that names `To` (as the search reads a bond); 0 for none.
uint8_t FirstType(const CTElem& From, int32_t To) {
  const int32_t slot = bond_lists::SlotOf(From, To);
  return slot == 0 ? 0 : From.TypConn[slot];
}

} // namespace

TSubstructureScreen::TSubstructureScreen(const TCTab& Query, bool CompareBonds)
    : TSubstructureScreen(Query, CompareBonds, false) {}

TSubstructureScreen::TSubstructureScreen(const TCTab& Query, SSSMode Mode)
    : TSubstructureScreen(Query,
                          Mode == SSSMode::smAtomAndBonds || Mode == SSSMode::smBonds ||
                              Mode == SSSMode::smAromaticBonds,
                          Mode == SSSMode::smAromaticBonds) {}

TSubstructureScreen::TSubstructureScreen(const TCTab& Query, bool CompareBonds, bool Aromatic)
    : FEmpty(Query.NAtoms() == 0), FAtoms(Query.NAtoms()) {
  const kekule::AromaticBonds aromatic =
      Aromatic ? kekule::Perceive(Query) : kekule::AromaticBonds{};
  for (int32_t a = 1; a <= FAtoms; ++a) {
    const uint8_t element = Query.Atom(a).AtNum;
    if (FElementSlot[element] == 0) FElementSlot[element] = static_cast<uint8_t>(++FElementCount);
    ++FElementNeeds[FElementSlot[element] - 1];
  }

  // Bonds listed on both sides, each pair once (a list may name a partner twice).
  bool oneSided = false;
  for (int32_t a = 1; a <= FAtoms; ++a) {
    const CTElem& atom = Query.Atom(a);
    uint64_t seen = 0;
    bond_lists::ForEachPartner(atom, [&](int32_t b, uint8_t type) {
      if (b == a || b > FAtoms) return;
      const CTElem& partner = Query.Atom(b);
      if (!Lists(partner, a, 0)) {
        oneSided = true;
        return;
      }
      if (b < a || (seen & (uint64_t{1} << b)) != 0) return;
      seen |= uint64_t{1} << b; // the first slot naming b gives the type
      const bool sameType = FirstType(partner, a) == type;
      // An aromatic bond may be stored as any type in the table.
      const bool anyType = Aromatic && (type == 4 || aromatic.Bond(a, bond_lists::SlotOf(atom, b)));
      AddBondNeed(atom.AtNum, partner.AtNum, CompareBonds && sameType && !anyType ? type : 0);
    });
  }
  // A one-sided bond may not be part of a match, so the rings it closes are not needed.
  FRings = oneSided ? 0 : Query.RingsInComponents();
}

void TSubstructureScreen::AddBondNeed(uint8_t ElementA, uint8_t ElementB, uint8_t Type) {
  const uint8_t low = std::min(ElementA, ElementB), high = std::max(ElementA, ElementB);
  for (int32_t i = 0; i < FBondKindCount; ++i) {
    BondKind& kind = FBondNeeds[i];
    if (kind.Low == low && kind.High == high && kind.Type == Type) {
      ++kind.Needed;
      return;
    }
  }
  FBondNeeds[FBondKindCount++] = {low, high, Type, 1};
}

bool TSubstructureScreen::MayContain(const TCTab& Target) const {
  if (FEmpty || Target.NAtoms() < FAtoms) return false;
  if (!MeetsElementNeeds(Target) || !MeetsBondNeeds(Target)) return false;
  return FRings == 0 || Target.RingsInComponents() >= FRings;
}

bool TSubstructureScreen::MeetsElementNeeds(const TCTab& Target) const {
  std::array<uint8_t, MaxAtoms> found{};
  for (int32_t a = 1; a <= Target.NAtoms(); ++a) {
    const uint8_t slot = FElementSlot[Target.Atom(a).AtNum];
    if (slot != 0) ++found[slot - 1];
  }
  for (int32_t i = 0; i < FElementCount; ++i)
    if (found[i] < FElementNeeds[i]) return false;
  return true;
}

bool TSubstructureScreen::MeetsBondNeeds(const TCTab& Target) const {
  if (FBondKindCount == 0) return true;
  std::array<uint16_t, kMaxKinds> found{};
  const int32_t count = Target.NAtoms();
  for (int32_t a = 1; a <= count; ++a) {
    const CTElem& atom = Target.Atom(a);
    if (FElementSlot[atom.AtNum] == 0) continue;
    bond_lists::ForEachPartner(atom, [&](int32_t b, uint8_t type) {
      if (b == a || b > count) return;
      const CTElem& partner = Target.Atom(b);
      if (FElementSlot[partner.AtNum] == 0) return;
      const uint8_t low = std::min(atom.AtNum, partner.AtNum);
      const uint8_t high = std::max(atom.AtNum, partner.AtNum);
      for (int32_t i = 0; i < FBondKindCount; ++i) {
        const BondKind& kind = FBondNeeds[i];
        if (kind.Low != low || kind.High != high || (kind.Type != 0 && kind.Type != type)) continue;
        // Each bond once: from the lower atom, or from this side when the other
        // side does not list it (with this type, for a typed kind).
        if (b > a || !Lists(partner, a, kind.Type)) ++found[i];
      }
    });
  }
  for (int32_t i = 0; i < FBondKindCount; ++i)
    if (found[i] < FBondNeeds[i].Needed) return false;
  return true;
}

} // namespace vormi

// The stereo a table keeps beside its atoms and bonds: a tetrahedral parity per
// atom (MDL convention, by neighbour index) and the geometry of double bonds
// relative to two reference neighbours. Both follow the renumbering that
// `DeleteAtom` does and are dropped when the bonds they rest on go.
#include <algorithm>
#include <array>

#include "cstruct/Vormi_cstruct.h"
#include "cstruct/bond_lists.h"

namespace vormi {

namespace {

constexpr uint8_t kMaxParity = 3;    // 3: a centre of unknown parity
constexpr uint8_t kImplicitEnd = 64; // the implicit neighbour, after every atom index

/// The other of parities 1 and 2; 3 stays.
constexpr uint8_t Flipped(uint8_t Parity) {
  return Parity == 1 ? 2 : Parity == 2 ? 1 : Parity;
}

/// Whether putting `Items` into rising order takes an odd number of swaps.
template <size_t N>
bool OddPermutation(const std::array<uint8_t, N>& Items, size_t Count) {
  bool odd = false;
  for (size_t i = 0; i < Count; ++i)
    for (size_t j = i + 1; j < Count; ++j)
      if (Items[i] > Items[j]) odd = !odd;
  return odd;
}

} // namespace

uint8_t TCTab::GetAtomParity(int32_t AtIx) const {
  return ValidAtom(AtIx) ? FParity[static_cast<size_t>(AtIx)] : 0;
}

void TCTab::SetAtomParity(int32_t AtIx, uint8_t Value) {
  if (ValidAtom(AtIx) && Value <= kMaxParity) FParity[static_cast<size_t>(AtIx)] = Value;
}

std::vector<TCTab::DoubleBondStereo> TCTab::DoubleBondStereos() const {
  std::vector<DoubleBondStereo> list;
  list.reserve(static_cast<size_t>(FDoubleBondCount));
  for (int32_t e = 0; e < FDoubleBondCount; ++e) {
    const DoubleBondEntry& d = FDoubleBonds[static_cast<size_t>(e)];
    list.push_back({d.At1, d.At2, d.Ref1, d.Ref2, d.Config});
  }
  return list;
}

uint8_t TCTab::GetDoubleBondStereo(int32_t At1, int32_t At2, int32_t Ref1, int32_t Ref2) const {
  for (int32_t e = 0; e < FDoubleBondCount; ++e) {
    const DoubleBondEntry& d = FDoubleBonds[static_cast<size_t>(e)];
    int32_t a = At1, b = At2, ra = Ref1, rb = Ref2;
    if (d.At1 == At2 && d.At2 == At1) {
      std::swap(a, b);
      std::swap(ra, rb);
    } else if (d.At1 != At1 || d.At2 != At2) {
      continue;
    }
    if (ra == b || rb == a || CheckConnect(a, ra) == 0 || CheckConnect(b, rb) == 0) return 0;
    uint8_t config = d.Config;
    if (ra != d.Ref1) config = Flipped(config);
    if (rb != d.Ref2) config = Flipped(config);
    return config;
  }
  return 0;
}

void TCTab::SetDoubleBondStereo(int32_t At1, int32_t At2, int32_t Ref1, int32_t Ref2,
                                uint8_t Config) {
  if (!ValidAtom(At1) || !ValidAtom(At2) || !ValidAtom(Ref1) || !ValidAtom(Ref2)) return;
  if (Config > DoubleBondTrans || CheckConnect(At1, At2) == 0) return;
  if (Ref1 == At2 || Ref2 == At1 || CheckConnect(At1, Ref1) == 0 || CheckConnect(At2, Ref2) == 0)
    return;
  int32_t kept = 0;
  for (int32_t e = 0; e < FDoubleBondCount; ++e) {
    const DoubleBondEntry d = FDoubleBonds[static_cast<size_t>(e)];
    const bool same = (d.At1 == At1 && d.At2 == At2) || (d.At1 == At2 && d.At2 == At1);
    if (!same) FDoubleBonds[static_cast<size_t>(kept++)] = d;
  }
  FDoubleBondCount = kept;
  if (Config == 0 || FDoubleBondCount >= static_cast<int32_t>(FDoubleBonds.size())) return;
  FDoubleBonds[static_cast<size_t>(FDoubleBondCount++)] = {
      static_cast<uint8_t>(At1), static_cast<uint8_t>(At2), static_cast<uint8_t>(Ref1),
      static_cast<uint8_t>(Ref2), Config};
}

void TCTab::MoveStereo(int32_t Deleted, int32_t Last) {
  const CTElem& deleted = Atom(Deleted);
  // A hydrogen bonded to one atom only leaves that atom its implicit hydrogen.
  const bool loneHydrogen = deleted.AtNum == 1 && GetNBonds(Deleted) == 1;
  const auto renamed = [&](uint8_t Index) -> uint8_t {
    if (Index == Deleted) return kImplicitEnd;
    if (Index == Last) return static_cast<uint8_t>(Deleted);
    return Index;
  };
  for (int32_t i = 1; i <= FNumValidAtoms; ++i) {
    uint8_t& parity = FParity[static_cast<size_t>(i)];
    if (parity == 0 || i == Deleted) continue;
    const CTElem& atom = Atom(i);
    const bool nextToDeleted = bond_lists::SlotOf(atom, Deleted) != 0;
    if (nextToDeleted && !loneHydrogen) {
      parity = 0;
      continue;
    }
    // The neighbours in their old order, renamed: the parity flips when the new
    // order is an odd permutation of the old.
    std::array<uint8_t, MaxBonds> order{};
    size_t count = 0;
    bond_lists::ForEachPartner(atom, [&](uint8_t Partner, uint8_t) { order[count++] = Partner; });
    std::sort(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(count));
    for (size_t k = 0; k < count; ++k)
      order[k] = renamed(order[k]);
    if (OddPermutation(order, count)) parity = Flipped(parity);
  }
  FParity[static_cast<size_t>(Deleted)] = FParity[static_cast<size_t>(Last)];
  if (Last != Deleted) FParity[static_cast<size_t>(Last)] = 0;

  int32_t kept = 0;
  for (int32_t e = 0; e < FDoubleBondCount; ++e) {
    DoubleBondEntry d = FDoubleBonds[static_cast<size_t>(e)];
    if (d.At1 == Deleted || d.At2 == Deleted || d.Ref1 == Deleted || d.Ref2 == Deleted) continue;
    for (uint8_t* index : {&d.At1, &d.At2, &d.Ref1, &d.Ref2})
      *index = renamed(*index);
    FDoubleBonds[static_cast<size_t>(kept++)] = d;
  }
  FDoubleBondCount = kept;
}

void TCTab::DropStereoOfBond(int32_t At1, int32_t At2) {
  if (CheckConnect(At1, At2) == 0 && CheckConnect(At2, At1) == 0) return;
  FParity[static_cast<size_t>(At1)] = FParity[static_cast<size_t>(At2)] = 0;
  const auto isBond = [&](int32_t a, int32_t b) {
    return (a == At1 && b == At2) || (a == At2 && b == At1);
  };
  int32_t kept = 0;
  for (int32_t e = 0; e < FDoubleBondCount; ++e) {
    const DoubleBondEntry d = FDoubleBonds[static_cast<size_t>(e)];
    if (isBond(d.At1, d.At2) || isBond(d.At1, d.Ref1) || isBond(d.At2, d.Ref2)) continue;
    FDoubleBonds[static_cast<size_t>(kept++)] = d;
  }
  FDoubleBondCount = kept;
}

} // namespace vormi

// Internal helpers: the bonds of a table as sets of atoms held in bit masks
// (bit i: atom i, 1 to 63), shared by the ring counts and the substructure
// search, so that both read a table's bonds the same way.
#pragma once

#include <array>
#include <bit>
#include <cstdint>

#include "cstruct/Vormi_cstruct.h"
#include "cstruct/bond_lists.h"

namespace vormi::atom_sets {

using AtomSet = uint64_t;
/// Per atom index (1 to 63): a set of atoms.
using AtomSets = std::array<AtomSet, MaxAtoms + 1>;

/// The atoms 1 to `Count`.
inline AtomSet AtomsUpTo(int32_t Count) {
  return Count <= 0 ? 0 : (~AtomSet{0} >> (MaxAtoms - Count)) & ~AtomSet{1};
}

/// Per atom index: bond slots in use (non-zero partners), as `GetNBonds` counts.
using SlotCounts = std::array<uint8_t, MaxAtoms + 1>;

/// Fills `Slots` for atoms 1 to `Count` (`Atoms[0]` is atom 1); returns their sum.
inline int32_t CountSlots(const CTElem* Atoms, int32_t Count, SlotCounts& Slots) {
  int32_t total = 0;
  for (int32_t a = 1; a <= Count; ++a) {
    uint8_t used = 0;
    bond_lists::ForEachPartner(Atoms[a - 1], [&](uint8_t, uint8_t) { ++used; });
    Slots[a] = used;
    total += used;
  }
  return total;
}

/// The bonds of a table.
struct BondSets {
  AtomSets Partners{}; ///< per atom: the atoms bonded to it
  int32_t Bonds = 0;   ///< number of bonded pairs
};

/// The bonds of atoms 1 to `Count` (`Atoms[0]` is atom 1), as sets: the bonds
/// `bond_lists::ForEachBond` visits (two atoms are bonded when either lists the
/// other), read with a set test in place of a look at the partner's list.
inline BondSets ReadBonds(const CTElem* Atoms, int32_t Count) {
  BondSets bonds;
  for (int32_t a = 1; a <= Count; ++a)
    bond_lists::ForEachPartner(Atoms[a - 1], [&](int32_t b, uint8_t) {
      if (b == a || b > Count || (bonds.Partners[a] >> b & 1) != 0) return;
      bonds.Partners[a] |= AtomSet{1} << b;
      bonds.Partners[b] |= AtomSet{1} << a;
      ++bonds.Bonds;
    });
  return bonds;
}

/// The atoms connected to those of `Seed` under `Partners`, `Seed` included.
inline AtomSet PieceOf(const AtomSets& Partners, AtomSet Seed) {
  AtomSet piece = Seed;
  for (AtomSet frontier = Seed; frontier != 0;) {
    AtomSet next = 0;
    for (AtomSet rest = frontier; rest != 0; rest &= rest - 1)
      next |= Partners[std::countr_zero(rest)];
    frontier = next & ~piece;
    piece |= next;
  }
  return piece;
}

/// Number of connected pieces of the atoms 1 to `Count`.
inline int32_t CountPieces(const AtomSets& Partners, int32_t Count) {
  int32_t pieces = 0;
  for (AtomSet unseen = AtomsUpTo(Count); unseen != 0; ++pieces)
    unseen &= ~PieceOf(Partners, unseen & (~unseen + 1)); // from its lowest atom
  return pieces;
}

/// Bonds minus atoms plus pieces: the number of independent rings; 0 without atoms.
inline int32_t RingCount(const BondSets& Bonds, int32_t Count) {
  return Count == 0 ? 0 : Bonds.Bonds - Count + CountPieces(Bonds.Partners, Count);
}

} // namespace vormi::atom_sets

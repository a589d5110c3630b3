// Kekulé structures and aromaticity over a table's bond lists: the SMILES reader
// turns aromatic input into alternating single and double bonds, and the SMILES
// writer and the substructure search ask which bonds form aromatic rings.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "cstruct/Vormi_cstruct.h"

namespace vormi::kekule {

/// What the aromatic atoms of a table have besides their bonds: the hydrogens
/// written on an atom (the SMILES reader's bracket atoms), or -1 where the
/// valence rules decide.
using FixedHydrogens = std::array<int8_t, MaxAtoms + 1>;

/// The valence an atom of `AtNum` and `Charge` fills at least up to, the lowest
/// of its usual valences that holds `Used` (bond orders and hydrogens); 0 for
/// an element without one. Charges shift it by the electrons they add or take
/// (N+ 4, O- 1, C+ and C- 3, B- 4).
int32_t LowestValence(uint8_t AtNum, int8_t Charge, int32_t Used);

/// Replaces every aromatic bond (type 4) by a single or a double bond so that
/// each aromatic atom that needs a double bond (its valence leaves room for one
/// and it has none) gets exactly one. False, with `Why` saying which atom is
/// left without a partner and the table unchanged, when no such assignment exists.
bool Kekulize(TCTab& Tab, const FixedHydrogens& Hydrogens, std::string& Why);

/// Pairs the atoms of `Need` (bit i-1 for atom i) along `Adjacent` so that each
/// gets exactly one partner, in `Mate`; depth first, the atom with fewest
/// choices first and the lowest index among equals, so the answer depends on
/// the numbering only. False when no pairing exists.
bool PairAtoms(const std::array<uint64_t, MaxAtoms + 1>& Adjacent, uint64_t Need,
               std::array<uint8_t, MaxAtoms + 1>& Mate);

/// One bit per bond slot (bit k-1 for slot k) and atom: the bonds in aromatic rings.
struct AromaticBonds {
  std::array<uint16_t, MaxAtoms + 1> Slots{};
  uint64_t Atoms = 0; ///< bit i-1 for an atom in an aromatic ring

  bool Bond(int32_t AtIx, int32_t Slot) const { return (Slots[AtIx] >> (Slot - 1)) & 1u; }
  bool Atom(int32_t AtIx) const { return (Atoms >> (AtIx - 1)) & 1u; }
  bool Any() const { return Atoms != 0; }
};

/// Bond types per atom and slot.
using BondTypes = std::array<std::array<uint8_t, MaxBonds + 1>, MaxAtoms + 1>;

/// The aromatic rings of a table (the model is in docs/design.md): a ring, or
/// two rings fused on a bond, whose atoms all contribute pi electrons and
/// count 4n+2 of them. Aromatic bonds (type 4) are kekulized on a copy first;
/// those that cannot be stay aromatic. `Kekule`, when given, gets the bond
/// types so kekulized (the stored ones elsewhere).
AromaticBonds Perceive(const TCTab& Tab, BondTypes* Kekule = nullptr);

} // namespace vormi::kekule

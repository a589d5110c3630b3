// Internal: walking and editing the bond lists of a table's atoms, shared by
// the computations, the writers and the editing operations.
//
// What a bond is. A bond between two atoms is normally listed on both sides
// with one type, and every reader and `MakeConnection` leave it so; the raw
// setters and `EnterConn` can leave one listed on one side only. Two atoms a
// and b are bonded when either lists the other: a bond known from one side is
// a bond, so nothing listed is lost. A slot naming the atom itself or no atom
// of the table (0, or above the atom count) is no bond, and a partner listed
// twice is one bond. The bond's type is the one its lower-numbered atom lists
// (as `MakeSymmetricConnections` settles two types), or the other side's when
// that atom does not list it.
//
// The walkers take the atom records as an array (`Atoms[0]` is atom 1) and a
// visitor that the compiler inlines: they allocate nothing.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "cstruct/Vormi_cstruct.h"

namespace vormi::bond_lists {

/// The first slot (1 to 10) of `Atom` that names `Partner`, or 0.
constexpr int32_t SlotOf(const CTElem& Atom, int32_t Partner) {
  static_assert(MaxBonds == 10, "the word-wise look-up reads slots 1 to 8, then 9 and 10");
  if (!std::is_constant_evaluated() && std::endian::native == std::endian::little) {
    // Every walk over bonds asks this for each atom it meets: the first eight slots
    // are compared at once. A byte of `diff` is 0 where its slot names the partner;
    // the lowest flagged byte of the zero-byte test is exact (a false flag can only
    // sit above a true one), and it is the lowest matching slot.
    if (Partner < 0 || Partner > 0xFF) return 0;
    constexpr uint64_t kOnes = 0x0101010101010101u;
    uint64_t firstEight = 0;
    std::memcpy(&firstEight, Atom.ConnTo.data(), sizeof firstEight);
    const uint64_t diff = firstEight ^ (kOnes * static_cast<uint64_t>(Partner));
    const uint64_t zeroBytes = (diff - kOnes) & ~diff & (kOnes << 7);
    if (zeroBytes != 0) return std::countr_zero(zeroBytes) / 8 + 1;
    if (Atom.ConnTo[9] == Partner) return 9;
    return Atom.ConnTo[10] == Partner ? 10 : 0;
  }
  for (int32_t k = 1; k <= MaxBonds; ++k)
    if (Atom.ConnTo[k] == Partner) return k;
  return 0;
}

/// Calls `Visit(Partner, Type)` for each slot of `Atom` in use (partner not 0),
/// in slot order, as the list holds it (no check against a table). Every slot
/// is read, so a list with a gap before its last partner is read in full.
template <class Visitor>
constexpr void ForEachPartner(const CTElem& Atom, Visitor&& Visit) {
  for (int32_t k = 1; k <= MaxBonds; ++k)
    if (const uint8_t p = Atom.ConnTo[k]; p != 0) Visit(p, Atom.TypConn[k]);
}

/// Calls `Visit(Partner, Type)` for slots 1 to the atom's partner count: the
/// slots a packed list holds its partners in, which the hydrogen counts, the
/// extents and `CheckConnect` read. A list with a gap is read short, and a free
/// slot within that range is visited with partner 0.
template <class Visitor>
constexpr void ForEachCountedSlot(const CTElem& Atom, Visitor&& Visit) {
  int32_t count = 0;
  ForEachPartner(Atom, [&](uint8_t, uint8_t) { ++count; });
  for (int32_t k = 1; k <= count; ++k)
    Visit(Atom.ConnTo[k], Atom.TypConn[k]);
}

/// True when `Test(Partner, Type)` holds for some slot of `Atom` in use; stops
/// at the first one.
template <class Predicate>
constexpr bool AnyPartner(const CTElem& Atom, Predicate&& Test) {
  for (int32_t k = 1; k <= MaxBonds; ++k)
    if (const uint8_t p = Atom.ConnTo[k]; p != 0 && Test(p, Atom.TypConn[k])) return true;
  return false;
}

/// Calls `Visit(From, To, Type)` once for each bond of atoms 1 to `Count`
/// (`From` the atom whose list gives it: the lower-numbered one when it lists
/// the bond), in order of `From` and then of its slots.
template <class Visitor>
constexpr void ForEachBond(const CTElem* Atoms, int32_t Count, Visitor&& Visit) {
  for (int32_t a = 1; a <= Count; ++a) {
    const CTElem& atom = Atoms[a - 1];
    uint64_t seen = 0; // partners already visited from this list
    for (int32_t k = 1; k <= MaxBonds; ++k) {
      const int32_t b = atom.ConnTo[k];
      if (b == 0 || b == a || b > Count || (seen >> b & 1) != 0) continue;
      seen |= uint64_t{1} << b;
      if (b < a && SlotOf(Atoms[b - 1], a) != 0) continue; // visited from b's list
      Visit(a, b, atom.TypConn[k]);
    }
  }
}

/// Number of bonds of atoms 1 to `Count`, as `ForEachBond` visits them.
constexpr int32_t CountBonds(const CTElem* Atoms, int32_t Count) {
  int32_t bonds = 0;
  ForEachBond(Atoms, Count, [&](int32_t, int32_t, uint8_t) { ++bonds; });
  return bonds;
}

/// Calls `Visit(Partner, Type)` once for each atom bonded to `AtIx` (1 to
/// `Count`), with the bond's type as `ForEachBond` gives it: first the partners
/// of its own list in slot order, then the atoms that list it without being
/// listed back, in index order.
template <class Visitor>
constexpr void ForEachBondOf(const CTElem* Atoms, int32_t Count, int32_t AtIx, Visitor&& Visit) {
  const CTElem& atom = Atoms[AtIx - 1];
  uint64_t seen = 0;
  for (int32_t k = 1; k <= MaxBonds; ++k) {
    const int32_t b = atom.ConnTo[k];
    if (b == 0 || b == AtIx || b > Count || (seen >> b & 1) != 0) continue;
    seen |= uint64_t{1} << b;
    const int32_t back = b < AtIx ? SlotOf(Atoms[b - 1], AtIx) : 0;
    Visit(b, back != 0 ? Atoms[b - 1].TypConn[back] : atom.TypConn[k]);
  }
  for (int32_t b = 1; b <= Count; ++b) {
    if (b == AtIx || (seen >> b & 1) != 0) continue;
    if (const int32_t slot = SlotOf(Atoms[b - 1], AtIx); slot != 0)
      Visit(b, Atoms[b - 1].TypConn[slot]);
  }
}

/// Moves the non-empty slots of a bond list up to close gaps, keeping their order
/// and types; the freed slots at the end become (0, 0).
inline void PackBonds(CTElem& Atom) {
  int32_t to = 1;
  for (int32_t from = 1; from <= MaxBonds; ++from) {
    if (Atom.ConnTo[from] == 0) continue;
    Atom.ConnTo[to] = Atom.ConnTo[from];
    Atom.TypConn[to] = Atom.TypConn[from];
    ++to;
  }
  for (; to <= MaxBonds; ++to)
    Atom.ConnTo[to] = Atom.TypConn[to] = 0;
}

} // namespace vormi::bond_lists

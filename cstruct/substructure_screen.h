// A screen in front of the substructure search: what a query needs of any table
// that contains it, worked out once per query and checked per table in a few
// passes over the atoms, so that a search over many tables skips most of them.
#pragma once

#include <array>
#include <cstdint>

#include "cstruct/Vormi_cstruct.h"
#include "platform/Export.h"

namespace vormi {

/// The needs of one substructure query. A table contains the query only if it
/// has at least as many atoms of each of the query's elements, at least as many
/// bonds of each kind (the two elements, and the bond type when bond types are
/// compared), and at least as many rings (`RingsInComponents`). A table that
/// fails a need cannot contain the query; one that meets them all may.
///
/// Bonds count as `RingsInComponents` reads them in a table (a bond listed on
/// one side counts, a slot naming the atom itself or no atom is no bond). In the
/// query only bonds listed on both sides count, and their type only when both
/// sides give the same one; a query with a one-sided bond needs no ring count.
class VORMI_API TSubstructureScreen {
public:
  /// The needs of `Query`; `CompareBonds` as the search will be called with it.
  TSubstructureScreen(const TCTab& Query, bool CompareBonds);
  /// The needs of `Query` for a search with `Mode`; with `smAromaticBonds` the
  /// query's aromatic bonds (perceived, or type 4) are needed as bonds of any type.
  TSubstructureScreen(const TCTab& Query, SSSMode Mode);

  /// False when `Target` cannot contain the query: then
  /// `Target.SearchSubStruc(Query, Matched, CompareBonds)` is False. True when it
  /// may. An empty query is contained nowhere (the search gives False for it).
  /// Allocates nothing.
  bool MayContain(const TCTab& Target) const;

private:
  TSubstructureScreen(const TCTab& Query, bool CompareBonds, bool Aromatic);

  /// Most distinct bond kinds a query of 63 atoms with 10 bonds each can have.
  static constexpr int32_t kMaxKinds = MaxAtoms * MaxBonds / 2;

  struct BondKind {
    uint8_t Low, High; ///< the two elements, lower atomic number first
    uint8_t Type;      ///< bond type; 0 for any type
    uint16_t Needed;
  };

  void AddBondNeed(uint8_t ElementA, uint8_t ElementB, uint8_t Type);
  bool MeetsElementNeeds(const TCTab& Target) const;
  bool MeetsBondNeeds(const TCTab& Target) const;

  bool FEmpty;
  int32_t FAtoms;
  int32_t FRings = 0;
  /// Per atomic number: 1 + its position in `FElementNeeds`, or 0 when the query has none.
  std::array<uint8_t, 256> FElementSlot{};
  std::array<uint8_t, MaxAtoms> FElementNeeds{}; ///< atoms needed per element slot
  int32_t FElementCount = 0;
  std::array<BondKind, kMaxKinds> FBondNeeds{};
  int32_t FBondKindCount = 0;
};

} // namespace vormi

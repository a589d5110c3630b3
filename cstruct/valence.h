// The valence table of the hydrogen rules, for code outside the table that
// must predict them (the readers that fold hydrogen atoms into implicit counts).
#pragma once

#include <array>
#include <cstdint>

#include "cstruct/Vormi_cstruct.h"

namespace vormi {

/// The valence implicit hydrogens fill an atom of `AtNum` up to; 0 for an
/// element that never gets implicit hydrogens.
int32_t StandardValence(uint8_t AtNum);

/// The valence implicit hydrogens fill an atom of `AtNum` with formal charge
/// `Charge` up to: that of the element the charge makes it isoelectronic with.
/// Nitrogen to iodine (groups 15 to 17) add the charge (N+ 4, O- 1), carbon,
/// silicon, germanium and hydrogen lose its size (C+ and C- 3, H+ and H- 0),
/// boron loses the charge (B- 4); never below 0, and 0 for an element that
/// never gets implicit hydrogens.
int32_t ChargedValence(uint8_t AtNum, int32_t Charge);

/// Per atom index (entry 0 unused), the hydrogens an atom carries that are no
/// atoms of the table: `NrHAtoms` without its hydrogen neighbours. The -1 of an
/// isocyanide nitrogen drawn without charges is settled where it arises: the
/// nitrogen gets 0 and its terminal carbon loses the hydrogen the rules gave it,
/// so that none is negative and, with the table's plain hydrogen atoms, they
/// make the formula's hydrogens.
using ImplicitHydrogenCounts = std::array<int32_t, MaxAtoms + 1>;
ImplicitHydrogenCounts ImplicitHydrogens(const TCTab& Tab);

} // namespace vormi

// The valence table of the hydrogen rules, for code outside the table that
// must predict them (the readers that fold hydrogen atoms into implicit counts).
#pragma once

#include <cstdint>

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

} // namespace vormi

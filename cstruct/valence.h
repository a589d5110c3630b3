// The valence table of the hydrogen rules, for code outside the table that
// must predict them (the readers that fold hydrogen atoms into implicit counts).
#pragma once

#include <cstdint>

namespace vormi {

/// The valence implicit hydrogens fill an atom of `AtNum` up to; 0 for an
/// element that never gets implicit hydrogens.
int32_t StandardValence(uint8_t AtNum);

} // namespace vormi

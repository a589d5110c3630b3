// What a whole connection table adds up to as a formula: the hydrogens the valence
// rules give it beyond its atoms, and its molecular formula as one word.
#pragma once

#include <cstdint>
#include <string>

#include "cstruct/Vormi_cstruct.h"
#include "platform/Export.h"

namespace vormi {

/// The hydrogens of `Tab` that are no atoms of it: per atom, `NrHAtoms` without the
/// hydrogen atoms bonded to it, summed. Hydrogen atoms drawn in the table are left out
/// (ethanol with its hydroxyl hydrogen drawn gives 5), and an isocyanide drawn without
/// charges (R-N#C) counts no hydrogen on its terminal carbon; never negative.
VORMI_API int32_t ImplicitHydrogenCount(const TCTab& Tab);

/// The molecular formula of `Tab` (`CalcMolecularFormula`, implicit hydrogens included)
/// as one word, as `CompactFormula` writes it: "C2H6O", a mass number other than the
/// element's nominal weight in brackets ("C[2H]Cl3"); "" for an empty table, and "?" when
/// the formula needs more entries than a formula record holds (20).
VORMI_API std::string MolecularFormulaText(const TCTab& Tab);

} // namespace vormi

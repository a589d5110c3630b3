// Internal: which atoms a table labels with an isotope. The readers store the
// element's nominal weight for an atom of no particular isotope (SMILES atoms
// without a mass, MDL atoms without a mass difference), so only another mass
// number names one; the formula, the weight, the SMILES writer, the InChI input
// and the drawing's labels ask this one rule.
#pragma once

#include "cdata/Vormi_cdata.h"
#include "cstruct/Vormi_cstruct.h"

namespace vormi {

/// True when the atom's mass number is set and is not its element's nominal
/// weight. The heaviest elements' nominal weights do not fit the byte: their low
/// byte stands for the element's own isotope.
inline bool IsLabelled(const CTElem& Atom) {
  return Atom.AtWeight != 0 && Atom.AtWeight != (IntAtWeight(Atom.AtNum) & 0xFF);
}

} // namespace vormi

#include "cstruct/table_formula.h"

#include "cform/Vormi_cform.h"
#include "cstruct/valence.h"

namespace vormi {

int32_t ImplicitHydrogenCount(const TCTab& Tab) {
  const ImplicitHydrogenCounts counts = ImplicitHydrogens(Tab);
  int32_t total = 0;
  for (int32_t i = 1; i <= Tab.NAtoms(); ++i)
    total += counts[static_cast<size_t>(i)];
  return total;
}

std::string MolecularFormulaText(const TCTab& Tab) {
  TFormulaRec formula{};
  if (!Tab.CalcMolecularFormula(formula)) return "?";
  return CompactFormula(formula);
}

} // namespace vormi

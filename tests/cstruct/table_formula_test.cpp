#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "cstruct/Vormi_cstruct.h"
#include "cstruct/table_formula.h"
#include "molecules.h"

namespace vormi {
namespace {

using testing::Build;

/// Gives atom `AtIx` the mass number `MassNumber`.
void Label(TCTab& t, int32_t AtIx, uint8_t MassNumber) {
  CTElem atom = t.GetAtomEntries(AtIx);
  atom.AtWeight = MassNumber;
  t.SetAtomEntries(AtIx, atom);
}

TEST(TableFormulaTest, FormulaTextAndImplicitHydrogensOfWholeTables) {
  struct Case {
    const char* name;
    std::function<void(TCTab&)> make;
    std::string formula;
    /// None: every hydrogen is implicit (no hydrogen atom is drawn), so `CalcMissingH`.
    std::optional<int32_t> implicitHydrogens;
  };
  const Case cases[] = {
      {"empty table", [](TCTab& t) { t.Clear(); }, "", 0},
      {"ethanol, hydrogens implicit", testing::Ethanol, "C2H6O", 6},
      // The drawn hydroxyl hydrogen is in the formula but no implicit hydrogen.
      {"ethanol, hydroxyl hydrogen drawn",
       [](TCTab& t) {
         Build(t, "C C O H", {{1, 2, 1}, {2, 3, 1}, {3, 4, 1}});
       },
       "C2H6O", 5},
      // NrHAtoms gives 3, -1 and 1: the terminal carbon's hydrogen is taken back.
      {"methyl isocyanide without charges",
       [](TCTab& t) {
         Build(t, "C N C", {{1, 2, 1}, {2, 3, 3}});
       },
       "C2H3N", 3},
      {"chloroform-d: the deuterium is an entry of its own",
       [](TCTab& t) {
         Build(t, "C H Cl Cl Cl", {{1, 2, 1}, {1, 3, 1}, {1, 4, 1}, {1, 5, 1}});
         Label(t, 2, 2);
       },
       "C[2H]Cl3", 0},
      {"a carbon-13 label",
       [](TCTab& t) {
         testing::Ethanol(t);
         Label(t, 2, 13);
       },
       "C[13C]H6O", 6},
      // 21 elements and hydrogen: more entries than a formula record holds.
      {"too many elements for a formula record",
       [](TCTab& t) { Build(t, "Li Be B C N O F Na Mg Al Si P S Cl K Ca Sc Ti V Cr Mn", {}); }, "?",
       std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TCTab t;
    c.make(t);
    EXPECT_EQ(MolecularFormulaText(t), c.formula);
    EXPECT_EQ(ImplicitHydrogenCount(t), c.implicitHydrogens.value_or(t.CalcMissingH()));
  }
}

} // namespace
} // namespace vormi

#include <gtest/gtest.h>

#include "chemgraph_probe.h"
#include "molecules.h"

namespace vormi {
namespace {

using testing::ChemGraphProbe;

/// Builds atom 1 of element `Symbol` with charge `Charge`, bonded to one carbon per
/// entry of `BondTypes` with that bond type, and returns its label and length.
std::pair<std::string, int32_t> LabelOf(const char* Symbol, int Charge,
                                        std::initializer_list<int> BondTypes) {
  ChemGraphProbe view;
  TCTab& tab = *view.Structure;
  std::string atoms = Symbol;
  std::vector<testing::Bond> bonds;
  int partner = 2;
  for (const int type : BondTypes) {
    atoms += " C";
    bonds.push_back({1, partner++, type});
  }
  testing::Build(tab, atoms, {});
  for (const auto& b : bonds)
    tab.MakeConnection(b.a, b.b, static_cast<uint8_t>(b.type));
  tab.SetCharge(1, static_cast<int8_t>(Charge));
  std::string label;
  const int32_t length = view.ConstructElemSymb(1, label);
  return {label, length};
}

TEST(AtomLabelTest, SymbolHydrogensAndCharge) {
  struct Case {
    const char* symbol;
    int charge;
    std::initializer_list<int> bonds;
    const char* label;
  };
  const Case cases[] = {
      // Nitrogen and phosphorus, every valence sum that gives a suffix.
      {"N", -1, {1}, "NH-"},        // -9
      {"N", -1, {1, 1}, "N-"},      // -8
      {"N", -1, {1, 1, 1}, "N-"},   // -7
      {"N", 0, {}, "NH3"},          // 0: a free nitrogen
      {"N", 0, {1}, "NH2"},         // 1: an amine
      {"N", 0, {2}, "NH"},          // 2
      {"N", 0, {1, 1, 1}, "N"},     // 3
      {"N", 1, {}, "NH4+"},         // 10: ammonium
      {"N", 1, {1}, "NH3+"},        // 11
      {"N", 1, {1, 1}, "NH2+"},     // 12
      {"N", 1, {2, 1}, "NH+"},      // 13
      {"N", 1, {1, 1, 1, 1}, "N+"}, // 14: quaternary
      {"N", 1, {2, 1, 1}, "N+"},    // 14: nitro-type
      {"N", 0, {4, 4}, "N"},        // 8: aromatic bonds count 4 each
      {"N", 2, {}, "N"},            // 20: not in the table
      {"P", 0, {1}, "PH2"},
      {"P", 1, {}, "PH4+"},
      // Oxygen and sulfur.
      {"O", -1, {1}, "O-"},     // -9: alkoxide
      {"O", -1, {1, 1}, "O-"},  // -8
      {"O", 0, {1}, "OH"},      // 1
      {"O", 0, {1, 1}, "O"},    // 2
      {"O", 0, {2}, "O"},       // 2: carbonyl
      {"O", 1, {1}, "OH2+"},    // 11
      {"O", 1, {1, 1}, "OH+"},  // 12
      {"O", 0, {}, "O"},        // 0: water as a lone atom
      {"O", 1, {1, 1, 1}, "O"}, // 13: not in the table
      {"S", 0, {1}, "SH"},
      {"S", -1, {1}, "S-"},
      // Every other element: a sign for charge +1 or -1 only.
      {"C", 0, {1, 1}, "C"},
      {"C", 0, {}, "C"},
      {"C", -1, {1, 1, 1}, "C-"},
      {"H", 1, {}, "H+"},
      {"Na", 1, {}, "Na+"},
      {"Ca", 2, {}, "Ca"},
      {"Cl", -1, {}, "Cl-"},
  };
  for (const auto& c : cases) {
    const auto [label, length] = LabelOf(c.symbol, c.charge, c.bonds);
    SCOPED_TRACE(std::string(c.symbol) + " charge " + std::to_string(c.charge));
    EXPECT_EQ(label, c.label);
    EXPECT_EQ(length, static_cast<int32_t>(std::string(c.label).size()));
  }
}

TEST(AtomLabelTest, BadIndexGivesAnEmptyLabel) {
  ChemGraphProbe view;
  testing::Ethanol(*view.Structure);
  for (const int32_t ix : {0, -1, 4, 63, 64}) {
    std::string label = "stale";
    EXPECT_EQ(view.ConstructElemSymb(ix, label), 0) << ix;
    EXPECT_EQ(label, "") << ix;
  }
  EXPECT_EQ(view.Label(3), "OH");
}

} // namespace
} // namespace vormi

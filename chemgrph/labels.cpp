// Atom labels: the element symbol followed by the hydrogens that nitrogen,
// phosphorus, oxygen and sulfur carry and the charge sign, worked out from the
// sum of the atom's bond types and ten times its charge.
#include <string_view>

#include "cdata/Vormi_cdata.h"
#include "cdata/element_numbers.h"
#include "chemgrph/Vormi_ChemGrph.h"

namespace vormi {

namespace {

/// The suffix a valence sum gives; sums missing from a table give no suffix.
struct TLabelSuffix {
  int32_t ValenceSum; // 10 x charge + sum of bond types
  std::string_view Suffix;
};

/// Nitrogen and phosphorus.
constexpr TLabelSuffix kPnictogenSuffixes[] = {
    {-9, "H-"},  // anion with one single bond
    {-8, "-"},   // anion with two single bonds
    {-7, "-"},   // anion with bond sum 3
    {0, "H3"},   // neutral, no bond
    {1, "H2"},   // neutral, one single bond
    {2, "H"},    // neutral, bond sum 2
    {3, ""},     // neutral, saturated
    {10, "H4+"}, // cation, no bond
    {11, "H3+"}, // cation, one single bond
    {12, "H2+"}, // cation, bond sum 2
    {13, "H+"},  // cation, bond sum 3
    {14, "+"},   // cation, bond sum 4
};

/// Oxygen and sulfur.
constexpr TLabelSuffix kChalcogenSuffixes[] = {
    {-9, "-"},   // anion with one single bond
    {-8, "-"},   // anion with bond sum 2
    {1, "H"},    // neutral, one single bond
    {2, ""},     // neutral, saturated
    {11, "H2+"}, // cation, one single bond
    {12, "H+"},  // cation, bond sum 2
};

using namespace elements;

template <size_t N>
constexpr std::string_view SuffixOf(const TLabelSuffix (&Table)[N], int32_t ValenceSum) {
  for (const TLabelSuffix& entry : Table)
    if (entry.ValenceSum == ValenceSum) return entry.Suffix;
  return {};
}

} // namespace

int32_t TChemGraph::ConstructElemSymb(int32_t AtIx, std::string& Symb) const {
  const TCTab& tab = *Structure;
  if (AtIx < 1 || AtIx > tab.NAtoms()) {
    Symb.clear();
    return 0;
  }
  const int32_t charge = tab.GetCharge(AtIx);
  const int32_t bonds = tab.GetNBonds(AtIx);
  int32_t valenceSum = 10 * charge;
  for (int32_t k = 1; k <= bonds; ++k)
    valenceSum += tab.GetTypConn(AtIx, k);

  const int32_t atNum = tab.GetAtNum(AtIx);
  std::string_view suffix;
  if (atNum == kNitrogen || atNum == kPhosphorus)
    suffix = SuffixOf(kPnictogenSuffixes, valenceSum);
  else if (atNum == kOxygen || atNum == kSulfur)
    suffix = SuffixOf(kChalcogenSuffixes, valenceSum);
  else
    suffix = charge == -1 ? "-" : charge == 1 ? "+" : "";

  Symb = CElemSymb(atNum);
  Symb += suffix;
  // Symbols and suffixes are ASCII: bytes are characters.
  return static_cast<int32_t>(Symb.size());
}

} // namespace vormi

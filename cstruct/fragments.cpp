// Atom-centred fragment codes, their text form, and counts of bonds, branch atoms
// and functional groups. Neighbours of an atom are the partners in its bond slots
// 1 to NBonds, in slot order; explicit hydrogen atoms are neighbours like any
// other, implicit hydrogens are not looked at. Nothing here changes the table.
#include <array>
#include <span>

#include "cdata/element_numbers.h"
#include "cstruct/Vormi_cstruct.h"
#include "sibling/Vormi_math1.h"

namespace vormi {

namespace {

struct FragmentElement {
  uint8_t AtNum;
  const char* Text;
};

/// The elements a fragment code can describe, by their fragment element index
/// 1 to 15 (entry 0 is the empty index). Index 15 stands for an atom without an
/// element (atomic number 0).
constexpr std::array<FragmentElement, 16> kFragmentElements{{
    {0, ""},
    {1, "H"},
    {5, "B"},
    {6, "C"},
    {7, "N"},
    {8, "O"},
    {9, "F"},
    {14, "Si"},
    {15, "P"},
    {16, "S"},
    {17, "Cl"},
    {33, "As"},
    {35, "Br"},
    {50, "Sn"},
    {53, "I"},
    {0, "RR"},
}};
constexpr int32_t kNoElementIndex = 15;

/// Text of each bond part: an aromatic bond is held as 0.
constexpr std::array<const char*, 4> kBondText{"4", "1", "2", "3"};

constexpr int32_t kErrorNoIndex = -1;
constexpr int32_t kErrorTooManyNeighbours = -2;
constexpr int32_t kMaxCodedNeighbours = 4;
constexpr int32_t kSortedParts = 8;

/// Fragment element index of an atomic number, or 0 when it has none.
int32_t FragmentIndex(uint8_t AtNum) {
  if (AtNum == 0) return kNoElementIndex;
  for (int32_t ix = 1; ix < kNoElementIndex; ++ix)
    if (kFragmentElements[ix].AtNum == AtNum) return ix;
  return 0;
}

using namespace elements;
constexpr uint8_t kSingle = 1, kDouble = 2, kTriple = 3, kAromatic = 4;

/// Read-only view of one atom's neighbours, through the checked accessors, so a
/// partner that names no atom of the table reads as an atom without element or bonds.
struct AtomView {
  const TCTab& Tab;
  int32_t Ix;

  uint8_t Element() const { return Tab.GetAtNum(Ix); }
  int32_t Count() const { return Tab.GetNBonds(Ix); }
  int32_t Partner(int32_t k) const { return Tab.GetConnTo(Ix, k); }
  uint8_t Type(int32_t k) const { return Tab.GetTypConn(Ix, k); }
  AtomView Neighbour(int32_t k) const { return {Tab, Partner(k)}; }

  /// Neighbours of element `AtNum` bonded with `BondType` (0: any type).
  int32_t CountNeighbours(uint8_t AtNum, uint8_t BondType = 0) const {
    int32_t found = 0;
    for (int32_t k = 1; k <= Count(); ++k)
      if (Neighbour(k).Element() == AtNum && (BondType == 0 || Type(k) == BondType)) ++found;
    return found;
  }
  int32_t DoubleBondedOxygens() const { return CountNeighbours(kOxygen, kDouble); }
  bool HasBondOfType(uint8_t BondType) const {
    for (int32_t k = 1; k <= Count(); ++k)
      if (Type(k) == BondType) return true;
    return false;
  }
  /// Some single-bonded oxygen neighbour has a neighbour count within [Least, Most].
  bool HasSingleOxygenWithCount(int32_t Least, int32_t Most) const {
    for (int32_t k = 1; k <= Count(); ++k) {
      const AtomView o = Neighbour(k);
      if (o.Element() == kOxygen && Type(k) == kSingle && o.Count() >= Least && o.Count() <= Most)
        return true;
    }
    return false;
  }
  /// A nitrogen, or a carbon with an O= neighbour: what keeps an amine nitrogen
  /// from counting as an amine.
  bool IsNitrogenOrCarbonyl() const {
    return Element() == kNitrogen || (Element() == kCarbon && DoubleBondedOxygens() > 0);
  }
  /// No neighbour is a nitrogen or carbonyl carbon, and every bond is of `BondType`.
  bool AllPlainNeighbours(uint8_t BondType) const {
    for (int32_t k = 1; k <= Count(); ++k)
      if (Type(k) != BondType || Neighbour(k).IsNitrogenOrCarbonyl()) return false;
    return true;
  }
  /// A terminal nitrogen whose own first bond is not triple (the NH2 of a hydrazine).
  bool IsTerminalAminoNitrogen() const {
    return Element() == kNitrogen && Count() == 1 && Type(1) < kTriple;
  }
};

/// Bond slots of type `BondType` on atom `a` (each bond is seen from both ends);
/// with `CarbonOnly`, only carbon atoms and carbon neighbours are looked at.
int32_t BondSlots(const AtomView& a, uint8_t BondType, bool CarbonOnly) {
  if (CarbonOnly && a.Element() != kCarbon) return 0;
  int32_t slots = 0;
  for (int32_t k = 1; k <= a.Count(); ++k)
    if (a.Type(k) == BondType && (!CarbonOnly || a.Neighbour(k).Element() == kCarbon)) ++slots;
  return slots;
}

/// How much atom `a` adds to the count of a functional-group kind.
int32_t GroupContribution(FrgType Kind, const AtomView& a) {
  const uint8_t el = a.Element();
  const int32_t n = a.Count();
  const bool carbon = el == kCarbon, nitrogen = el == kNitrogen, oxygen = el == kOxygen;
  switch (Kind) {
  case FrgType::NBranch:
    return n > 2;
  case FrgType::XCnt:
    return el == kChlorine || el == kBromine;
  case FrgType::COOH:
    return carbon && n == 3 && a.DoubleBondedOxygens() > 0 && a.HasSingleOxygenWithCount(1, 1);
  case FrgType::COO:
    return carbon && n == 3 && a.DoubleBondedOxygens() > 0 &&
           a.HasSingleOxygenWithCount(2, MaxBonds);
  case FrgType::NO2: {
    if (!nitrogen || n != 3) return 0;
    const int32_t doubleO = a.DoubleBondedOxygens();
    const int32_t singleO = a.CountNeighbours(kOxygen, kSingle);
    return doubleO == 2 || (doubleO == 1 && singleO == 1 && a.Tab.GetCharge(a.Ix) == 1);
  }
  case FrgType::AnyCO:
    return carbon && n <= 3 && a.DoubleBondedOxygens() > 0;
  case FrgType::AroCl:
    return el == kChlorine && n > 0 && a.Neighbour(1).HasBondOfType(kAromatic);
  case FrgType::AroBr:
    return el == kBromine && n > 0 && a.Neighbour(1).HasBondOfType(kAromatic);
  case FrgType::AnyOH:
    return oxygen && n == 1 && a.Type(1) == kSingle;
  case FrgType::PhOH:
    return oxygen && n == 1 && a.Type(1) == kSingle && a.Neighbour(1).Element() == kCarbon &&
           a.Neighbour(1).HasBondOfType(kAromatic);
  case FrgType::NH2:
    return nitrogen && n == 1 && a.AllPlainNeighbours(kSingle);
  case FrgType::NHR:
    return nitrogen && n == 2 && a.AllPlainNeighbours(kSingle);
  case FrgType::NR2:
    return nitrogen && n == 3 && a.AllPlainNeighbours(kSingle);
  case FrgType::NCON:
    return carbon && n == 3 && a.DoubleBondedOxygens() == 1 &&
           a.CountNeighbours(kNitrogen, kSingle) == 2;
  case FrgType::CN:
    return carbon && n == 2 && a.CountNeighbours(kNitrogen, kTriple) > 0;
  case FrgType::CONR2:
    return carbon && n == 3 && a.DoubleBondedOxygens() == 1 &&
           a.CountNeighbours(kNitrogen, kSingle) == 1;
  case FrgType::CHO:
    // Excludes a carbon between two double bonds (O=C=O, O=C=C).
    return carbon && n <= 2 && a.DoubleBondedOxygens() > 0 &&
           !(a.Type(1) == kDouble && a.Type(2) == kDouble);
  case FrgType::COX:
    return carbon && n <= 3 && a.DoubleBondedOxygens() > 0 &&
           (a.CountNeighbours(kChlorine) + a.CountNeighbours(kBromine) +
                a.CountNeighbours(kIodine) >
            0);
  case FrgType::AnySO:
    return el == kSulfur && n <= 3 && a.DoubleBondedOxygens() > 0;
  case FrgType::OCH3:
    if (!oxygen || n != 2) return 0;
    for (int32_t k = 1; k <= n; ++k)
      if (a.Neighbour(k).Element() == kCarbon && a.Neighbour(k).Count() == 1) return 1;
    return 0;
  case FrgType::NO:
    return nitrogen && n == 2 && a.DoubleBondedOxygens() > 0;
  case FrgType::NNH2:
    // N-NH2 seen from the inner nitrogen, once for each terminal amino neighbour.
    if (!nitrogen || n != 2) return 0;
    return (a.Neighbour(2).IsTerminalAminoNitrogen() && a.Type(1) == kSingle) +
           (a.Neighbour(1).IsTerminalAminoNitrogen() && a.Type(2) == kSingle);
  default:
    return 0;
  }
}

} // namespace

int32_t TCTab::FragmentCode(int32_t AtIx, int32_t& NOuterBonds) const {
  NOuterBonds = 0;
  // An index that names no atom has no element in the fragment table.
  if (!ValidAtom(AtIx)) return kErrorNoIndex;
  const int32_t centre = FragmentIndex(Atom(AtIx).AtNum);
  if (centre == 0) return kErrorNoIndex;

  const AtomView atom{*this, AtIx};
  const int32_t n = atom.Count();
  std::array<int32_t, kSortedParts> parts{};
  bool unknownNeighbour = false;
  for (int32_t k = 1; k <= n; ++k) {
    const AtomView neighbour = atom.Neighbour(k);
    NOuterBonds += neighbour.Count() - 1;
    const int32_t ix = FragmentIndex(neighbour.Element());
    if (ix == 0) unknownNeighbour = true;
    if (k <= kSortedParts) parts[k - 1] = 4 * ix + (atom.Type(k) & 3);
  }
  if (unknownNeighbour) return kErrorNoIndex;
  if (n > kMaxCodedNeighbours) return kErrorTooManyNeighbours;

  // Sorting makes the code independent of the order of the bond slots.
  SortArray(std::span<int32_t>(parts), false);
  int32_t code = centre;
  for (int32_t b = 1; b <= n; ++b)
    code += parts[b - 1] << (6 * b - 2);
  return code;
}

std::string FragmentStr(int32_t Code) {
  if (Code < 0) return "ERROR";
  std::string text = kFragmentElements[Code & 15].Text;
  Code >>= 4;
  for (int32_t part = 0; part < kMaxCodedNeighbours && Code != 0; ++part) {
    text += kBondText[Code & 3];
    Code >>= 2;
    text += kFragmentElements[Code & 15].Text;
    Code >>= 4;
  }
  return text;
}

int32_t TCTab::FragmentCount(FrgType FrgCode) const {
  // Bond kinds count slots over all atoms; each bond is seen from both ends.
  struct BondKind {
    FrgType Kind;
    uint8_t BondType;
    bool CarbonOnly;
  };
  constexpr std::array<BondKind, 7> kBondKinds{{
      {FrgType::NSglBnd, kSingle, false},
      {FrgType::NCCSgl, kSingle, true},
      {FrgType::NDblBnd, kDouble, false},
      {FrgType::NCCDbl, kDouble, true},
      {FrgType::NTrplBnd, kTriple, false},
      {FrgType::NCCTrpl, kTriple, true},
      {FrgType::NAroBnd, kAromatic, false},
  }};
  for (const BondKind& bk : kBondKinds) {
    if (bk.Kind != FrgCode) continue;
    int32_t slots = 0;
    for (int32_t i = 1; i <= NAtoms(); ++i)
      slots += BondSlots(AtomView{*this, i}, bk.BondType, bk.CarbonOnly);
    return slots / 2;
  }

  int32_t count = 0;
  for (int32_t i = 1; i <= NAtoms(); ++i)
    count += GroupContribution(FrgCode, AtomView{*this, i});
  return count;
}

} // namespace vormi

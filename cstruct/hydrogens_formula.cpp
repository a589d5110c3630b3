// Hydrogens, molecular formula and weight of a connection table: implicit
// hydrogens from a fixed valence table, the formula in the usual element order,
// the average weight, and a few atom counts. Everything works on the table as it
// stands, with fixed-size working storage and no notification.
#include <algorithm>
#include <array>

#include "cdata/Vormi_cdata.h"
#include "cdata/element_numbers.h"
#include "cform/Vormi_cform.h"
#include "cstruct/Vormi_cstruct.h"
#include "cstruct/bond_lists.h"
#include "cstruct/mass_numbers.h"
#include "cstruct/valence.h"

namespace vormi {

namespace {

using namespace elements;

constexpr uint8_t kTripleBond = 3;
constexpr int32_t kZeroValence = 15; // the MDL valence field's "valence 0"
constexpr uint8_t kAromaticBond = 4;

/// The electrons of a radical (`TCTab::GetRadical`) that stand where hydrogens
/// would: one of a doublet, two of a singlet or triplet.
constexpr int32_t RadicalElectrons(uint8_t Radical) {
  return Radical == 2 ? 1 : Radical == 1 || Radical == 3 ? 2 : 0;
}

/// How a formal charge moves an element's valence: to that of the element it
/// makes the atom isoelectronic with.
enum class ChargeRule : uint8_t {
  AddCharge,      ///< groups 15 to 17: N+ is C-like (4), O- F-like (1)
  LessChargeSize, ///< group 14 and hydrogen: C+ is B-like, C- N-like (3 both)
  LessCharge,     ///< group 13: B- is C-like (4)
};

struct ValenceRow {
  uint8_t AtNum;
  uint8_t Valence;
  ChargeRule Charged;
};

/// Elements that get implicit hydrogens, with the valence they fill up to.
/// Every other element has valence 0 and never gets implicit hydrogens.
constexpr std::array<ValenceRow, 13> kStandardValences{{
    {1, 1, ChargeRule::LessChargeSize},  // H
    {5, 3, ChargeRule::LessCharge},      // B
    {6, 4, ChargeRule::LessChargeSize},  // C
    {7, 3, ChargeRule::AddCharge},       // N
    {8, 2, ChargeRule::AddCharge},       // O
    {9, 1, ChargeRule::AddCharge},       // F
    {14, 4, ChargeRule::LessChargeSize}, // Si
    {15, 3, ChargeRule::AddCharge},      // P
    {16, 2, ChargeRule::AddCharge},      // S
    {17, 1, ChargeRule::AddCharge},      // Cl
    {32, 4, ChargeRule::LessChargeSize}, // Ge
    {35, 1, ChargeRule::AddCharge},      // Br
    {53, 1, ChargeRule::AddCharge},      // I
}};

/// The rows by atomic number (an element outside the table has none): the
/// hydrogen count looks one up for every atom of every record read.
constexpr std::array<const ValenceRow*, 256> kValenceRowOf = [] {
  std::array<const ValenceRow*, 256> rows{};
  for (const ValenceRow& row : kStandardValences)
    rows[row.AtNum] = &row;
  return rows;
}();

constexpr const ValenceRow* FindValenceRow(uint8_t AtNum) {
  return kValenceRowOf[AtNum];
}

/// The elements that lead a formula, in this order; the rest follow by first appearance.
constexpr std::array<uint8_t, 10> kFormulaOrder{6, 1, 7, 8, 16, 15, 9, 17, 35, 53};

/// Most entries a formula record holds.
constexpr int32_t kMaxFormulaEntries = 20;

/// A hydrogen atom of another isotope (deuterium, tritium): an entry of the
/// formula of its own, not one of its neighbour's hydrogens.
bool IsHydrogenIsotope(const CTElem& Atom) {
  return Atom.AtNum == kHydrogen && Atom.AtWeight != 0 && Atom.AtWeight != 1;
}

/// Whether `Atom` is bonded to an atom of `Tab` other than hydrogen.
bool HasHeavyPartner(const TCTab& Tab, const CTElem& Atom) {
  return bond_lists::AnyPartner(
      Atom, [&](int32_t Partner, uint8_t) { return Tab.GetAtNum(Partner) != kHydrogen; });
}

/// What the bond list of one atom says about its hydrogens.
struct BondSummary {
  int32_t ExplicitH = 0; ///< partners that are hydrogen atoms
  int32_t OrderSum = 0;  ///< bond orders added up, an aromatic bond counting 1
  int32_t Aromatic = 0;  ///< 1 when at least one bond is aromatic, else 0
  int32_t Partners = 0;  ///< counted slots
};

/// The counted slots of `Atom`; a partner that names no atom of `Tab` is no hydrogen.
BondSummary Summarise(const TCTab& Tab, const CTElem& Atom) {
  BondSummary s;
  bond_lists::ForEachCountedSlot(Atom, [&](int32_t Partner, uint8_t Type) {
    ++s.Partners;
    if (Tab.GetAtNum(Partner) == kHydrogen) ++s.ExplicitH;
    if (Type == kAromaticBond) {
      s.OrderSum += 1;
      s.Aromatic = 1;
    } else {
      s.OrderSum += Type;
    }
  });
  return s;
}

/// The hydrogens of the formula: `CalcMissingH` without the hydrogen isotope
/// atoms, which each neighbour other than hydrogen counted once as one of its
/// explicit hydrogens, and with every plain hydrogen atom that has no such
/// neighbour (H2 as one atom or as two, H+), which no neighbour counted.
int32_t PlainHydrogens(const TCTab& Tab) {
  int32_t total = 0;
  for (int32_t i = 1; i <= Tab.NAtoms(); ++i) {
    if (Tab.GetAtNum(i) != kHydrogen) {
      total += Tab.NrHAtoms(i);
      continue;
    }
    const CTElem atom = Tab.GetAtomEntries(i);
    const bool bonded = HasHeavyPartner(Tab, atom);
    if (IsHydrogenIsotope(atom)) {
      bond_lists::ForEachCountedSlot(atom, [&](int32_t Partner, uint8_t) {
        if (Tab.GetAtNum(Partner) != kHydrogen) --total;
      });
    } else if (!bonded) {
      ++total; // the atom itself
    }
    if (!bonded) total += Tab.NrHAtoms(i); // its implied hydrogens; 0 when bonded
  }
  return total;
}

/// Isocyanide R-N#C drawn without charges: the terminal carbon's unused valence
/// gave it a hydrogen it does not have, and `Nitrogen`, bonded beyond its
/// valence, takes it back. The carbon so cancelled, or 0. Only a carbon that
/// actually got a hydrogen is cancelled (the charged form R-[N+]#[C-] gives the
/// carbon none; a nitrilium R-[N+]#CH keeps its hydrogen). A nitrogen with no
/// partner but the carbon is a nitrile's: hydrogen cyanide H-C#N keeps its
/// hydrogen (the caller asks only for a nitrogen with another partner).
int32_t CancelledIsocyanideCarbon(const TCTab& Tab, const CTElem& Nitrogen) {
  int32_t carbon = 0;
  bond_lists::ForEachCountedSlot(Nitrogen, [&](int32_t p, uint8_t Type) {
    if (carbon == 0 && Type == kTripleBond && Tab.GetAtNum(p) == kCarbon && Tab.GetNBonds(p) == 1 &&
        Tab.NrHAtoms(p) > 0)
      carbon = p;
  });
  return carbon;
}

} // namespace

int32_t StandardValence(uint8_t AtNum) {
  const ValenceRow* row = FindValenceRow(AtNum);
  return row == nullptr ? 0 : row->Valence;
}

int32_t ChargedValence(uint8_t AtNum, int32_t Charge) {
  const ValenceRow* row = FindValenceRow(AtNum);
  if (row == nullptr) return 0;
  int32_t valence = row->Valence;
  switch (row->Charged) {
  case ChargeRule::AddCharge:
    valence += Charge;
    break;
  case ChargeRule::LessChargeSize:
    valence -= Charge < 0 ? -Charge : Charge;
    break;
  case ChargeRule::LessCharge:
    valence -= Charge;
    break;
  }
  return std::max(0, valence);
}

int32_t TCTab::NrHAtoms(int32_t AtIx) const {
  if (!ValidAtom(AtIx)) return 0;
  const CTElem& atom = Atom(AtIx);
  // A hydrogen bonded to another element is one of that atom's hydrogens.
  // Without such a neighbour it stands on its own (H2, H+) and gets what the
  // rules give it; its hydrogen neighbours are atoms of their own.
  if (atom.AtNum == kHydrogen && HasHeavyPartner(*this, atom)) return 0;
  const BondSummary s = Summarise(*this, atom);
  const int32_t explicitH = atom.AtNum == kHydrogen ? 0 : s.ExplicitH;
  if (const int32_t given = GetValence(AtIx); given != 0) {
    // The file gave the atom's valence: what the bonds leave of it are hydrogens.
    const int32_t valence = given == kZeroValence ? 0 : given;
    return std::max(0, valence - s.OrderSum - s.Aromatic) + explicitH;
  }

  // The charge gives the atom the valence of the element it is isoelectronic
  // with (ammonium N+ 4, carbocation C+ 3, borate B- 4). A radical's unpaired
  // electrons stand where hydrogens would (methyl radical: CH3).
  const int32_t unusedValence = ChargedValence(atom.AtNum, atom.Charge) - s.OrderSum - s.Aromatic;
  if (unusedValence > 0)
    return std::max(0, unusedValence - RadicalElectrons(GetRadical(AtIx))) + explicitH;

  if (atom.AtNum == kNitrogen && s.Partners > 1 && unusedValence < 0 &&
      CancelledIsocyanideCarbon(*this, atom) != 0)
    return -1;
  // Phosphorus with a bond sum of 4 is taken as pentavalent with one hydrogen
  // (phosphonates, phosphinates); a positive charge accounts for the fourth bond
  // instead (phosphonium), which then carries no hydrogen.
  if (atom.AtNum == kPhosphorus && s.OrderSum == 4 && atom.Charge <= 0) return explicitH + 1;
  return explicitH;
}

ImplicitHydrogenCounts ImplicitHydrogens(const TCTab& Tab) {
  ImplicitHydrogenCounts counts{};
  for (int32_t i = 1; i <= Tab.NAtoms(); ++i) {
    const CTElem atom = Tab.GetAtomEntries(i);
    const int32_t all = Tab.NrHAtoms(i);
    if (all < 0) continue; // the isocyanide nitrogen: settled below
    // `NrHAtoms` adds the hydrogen neighbours of the slots it counts, except on
    // a hydrogen atom.
    int32_t neighbours = 0;
    if (atom.AtNum != kHydrogen)
      bond_lists::ForEachCountedSlot(
          atom, [&](int32_t p, uint8_t) { neighbours += Tab.GetAtNum(p) == kHydrogen ? 1 : 0; });
    counts[static_cast<size_t>(i)] = all - neighbours;
  }
  for (int32_t i = 1; i <= Tab.NAtoms(); ++i)
    if (Tab.NrHAtoms(i) < 0)
      if (const int32_t carbon = CancelledIsocyanideCarbon(Tab, Tab.GetAtomEntries(i));
          carbon != 0 && counts[static_cast<size_t>(carbon)] > 0)
        --counts[static_cast<size_t>(carbon)];
  return counts;
}

int32_t TCTab::CalcMissingH() const {
  int32_t total = 0;
  for (int32_t i = 1; i <= NAtoms(); ++i)
    total += NrHAtoms(i);
  return total;
}

bool TCTab::CalcMolecularFormula(TFormulaRec& BForm) const {
  struct Entry {
    uint8_t AtNum, AtWgt, AtCnt;
    bool Taken;
  };
  std::array<Entry, kMaxFormulaEntries> work{};
  int32_t used = 0;
  bool fits = true;

  const int32_t nH = PlainHydrogens(*this);
  if (nH > 0) work[used++] = {kHydrogen, 1, static_cast<uint8_t>(nH), false};

  for (int32_t i = 1; i <= NAtoms(); ++i) {
    const CTElem& atom = Atom(i);
    if (atom.AtNum == kHydrogen && !IsHydrogenIsotope(atom)) continue;
    const auto same = std::find_if(work.begin(), work.begin() + used, [&](const Entry& e) {
      return e.AtNum == atom.AtNum && e.AtWgt == atom.AtWeight;
    });
    if (same != work.begin() + used) {
      ++same->AtCnt; // a byte: counts wrap at 256
    } else if (used < kMaxFormulaEntries) {
      work[used++] = {atom.AtNum, atom.AtWeight, 1, false};
    } else {
      fits = false;
    }
  }
  if (!fits) return false;

  BForm.FLeng = 0;
  const auto append = [&BForm](Entry& e) {
    e.Taken = true;
    const int32_t k = ++BForm.FLeng;
    BForm.AtNum[k] = e.AtNum;
    BForm.AtWgt[k] = e.AtWgt;
    BForm.AtCnt[k] = e.AtCnt;
  };
  for (const uint8_t leading : kFormulaOrder)
    for (int32_t k = 0; k < used; ++k)
      if (work[k].AtNum == leading) append(work[k]);
  for (int32_t k = 0; k < used; ++k)
    if (!work[k].Taken) append(work[k]);
  return true;
}

double TCTab::CalcChemMolWeight() const {
  // Cancellations between atoms never take hydrogens away from the molecule as a
  // whole, so the weight, like the formula, counts no hydrogen when the sum is negative.
  double weight = std::max(0, PlainHydrogens(*this)) * ChemAtWeight(kHydrogen);
  for (int32_t i = 1; i <= NAtoms(); ++i) {
    const CTElem& atom = Atom(i);
    if (atom.AtNum == kHydrogen && !IsHydrogenIsotope(atom)) continue;
    weight += IsLabelled(atom) ? IsotopeMass(atom.AtNum, atom.AtWeight) : ChemAtWeight(atom.AtNum);
  }
  return weight;
}

int32_t TCTab::ElementWithoutAverageWeight() const {
  for (int32_t i = 1; i <= NAtoms(); ++i) {
    const CTElem& atom = Atom(i);
    if (!IsLabelled(atom) && ChemAtWeight(atom.AtNum) <= 0) return atom.AtNum;
  }
  return 0;
}

int32_t TCTab::AtomCount(uint8_t AtNum) const {
  int32_t count = 0;
  for (int32_t i = 1; i <= NAtoms(); ++i)
    if (Atom(i).AtNum == AtNum) ++count;
  return count;
}

int32_t TCTab::MaxNBonds(int32_t& AtIx) const {
  int32_t most = 0;
  for (int32_t i = 1; i <= NAtoms(); ++i) {
    const int32_t n = GetNBonds(i);
    if (n > most) {
      most = n;
      AtIx = i;
    }
  }
  return most;
}

bool TCTab::ContainsUnconnectedAtom() const {
  for (int32_t i = 1; i <= NAtoms(); ++i)
    if (GetNBonds(i) == 0) return true;
  return false;
}

void TCTab::RemoveHydrogen() {
  int32_t i = 1;
  while (i <= NAtoms()) {
    if (Atom(i).AtNum == kHydrogen)
      DeleteAtom(i); // the former last atom now stands at i: test it again
    else
      ++i;
  }
}

} // namespace vormi

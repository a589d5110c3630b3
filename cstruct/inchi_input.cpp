// A connection table as the InChI library's input. Atoms keep their order (atom
// i is the library's atom i - 1); each bond is listed once, from the atom whose
// list gives it, which the library accepts. Hydrogen counts are given in full,
// so the library adds none of its own.
//
// Tetrahedral parities. The table's parity 1 says: with the last neighbour n4
// (by index, an implicit hydrogen or lone pair last) pointing away, n1, n2, n3
// run clockwise. The library's 0-D parity of (W, X, Y, Z) is even when X, Y, Z
// run clockwise seen from W. Seen from n4, the viewer stands on the other side,
// so (n4, n1, n2, n3) is odd; moving n4 to the end is three swaps, so
// (n1, n2, n3, n4) is even. Parity 1 is the library's even parity, 2 its odd
// one; the centre itself stands in the place of an implicit neighbour.
#include "cstruct/inchi_library.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "cdata/Vormi_cdata.h"
#include "cstruct/kekule.h"
#include "cstruct/mass_numbers.h"
#include "cstruct/valence.h"

namespace vormi::inchi {

namespace {

constexpr uint8_t kAromaticBond = 4;
// MDL bond stereo fields, read from the bond's first atom.
constexpr uint8_t kWedge = 1;
constexpr uint8_t kDoubleEither = 3;
constexpr uint8_t kEither = 4;
constexpr uint8_t kHash = 6;

/// The library's mark for a bond whose MDL stereo field is `Field`, on the list
/// of one of its atoms: positive when the field is drawn from that atom (the
/// narrow end of a wedge is there), negative when from the other.
S_CHAR BondMark(uint8_t Field, bool DrawnFromListingAtom) {
  switch (Field) {
  case kWedge:
  case kEither:
  case kHash:
    return static_cast<S_CHAR>(DrawnFromListingAtom ? Field : -Field);
  case kDoubleEither:
    return INCHI_BOND_STEREO_DOUBLE_EITHER;
  default:
    return INCHI_BOND_STEREO_NONE;
  }
}

/// The bond types the library gets, in the order of `Tab.Bonds()`: aromatic
/// bonds kekulized on a copy with the hydrogens the table gives, so that the
/// Kekulé form fits them; left aromatic (alternating) when no form fits.
std::vector<TBond> KekuleBonds(const TCTab& Tab, const ImplicitHydrogenCounts& Hydrogens) {
  std::vector<TBond> bonds = Tab.Bonds();
  if (std::none_of(bonds.begin(), bonds.end(),
                   [](const TBond& b) { return b.Type == kAromaticBond; }))
    return bonds;
  kekule::FixedHydrogens fixed{};
  for (int32_t i = 1; i <= Tab.NAtoms(); ++i)
    fixed[static_cast<size_t>(i)] =
        static_cast<int8_t>(std::min<int32_t>(Hydrogens[static_cast<size_t>(i)], INT8_MAX));
  TCTab copy;
  copy.CopyFrom(Tab);
  std::string ignored;
  if (!kekule::Kekulize(copy, fixed, ignored)) return bonds;
  return copy.Bonds(); // the same bonds in the same order: only types changed
}

/// Tetrahedral centres: the parity over the neighbours by index, the centre in
/// the place of an implicit hydrogen or lone pair. A parity on an atom without
/// three or four neighbours describes no centre and is left out.
void AddCentres(const TCTab& Tab, const std::vector<std::vector<AT_NUM>>& Neighbours,
                std::vector<inchi_Stereo0D>& Stereo) {
  for (int32_t i = 1; i <= Tab.NAtoms(); ++i) {
    const uint8_t parity = Tab.GetAtomParity(i);
    const std::vector<AT_NUM>& around = Neighbours[static_cast<size_t>(i)];
    if (parity == 0 || around.size() < 3 || around.size() > 4) continue;
    inchi_Stereo0D centre{};
    std::copy(around.begin(), around.end(), centre.neighbor);
    if (around.size() == 3) centre.neighbor[3] = static_cast<AT_NUM>(i - 1);
    centre.central_atom = static_cast<AT_NUM>(i - 1);
    centre.type = INCHI_StereoType_Tetrahedral;
    centre.parity = static_cast<S_CHAR>(parity == 1   ? INCHI_PARITY_EVEN
                                        : parity == 2 ? INCHI_PARITY_ODD
                                                      : INCHI_PARITY_UNKNOWN);
    Stereo.push_back(centre);
  }
}

/// Double bonds: reference neighbours on the same side are the library's odd
/// parity (cis), on opposite sides its even parity (trans).
void AddDoubleBonds(const TCTab& Tab, std::vector<inchi_Stereo0D>& Stereo) {
  for (const TCTab::DoubleBondStereo& d : Tab.DoubleBondStereos()) {
    inchi_Stereo0D bond{};
    bond.neighbor[0] = static_cast<AT_NUM>(d.Ref1 - 1);
    bond.neighbor[1] = static_cast<AT_NUM>(d.At1 - 1);
    bond.neighbor[2] = static_cast<AT_NUM>(d.At2 - 1);
    bond.neighbor[3] = static_cast<AT_NUM>(d.Ref2 - 1);
    bond.central_atom = NO_ATOM;
    bond.type = INCHI_StereoType_DoubleBond;
    bond.parity = static_cast<S_CHAR>(d.Config == TCTab::DoubleBondCis ? INCHI_PARITY_ODD
                                                                       : INCHI_PARITY_EVEN);
    Stereo.push_back(bond);
  }
}

} // namespace

bool MakeTableInput(const TCTab& Tab, TableInput& Input, std::string& Why) {
  const int32_t n = Tab.NAtoms();
  if (n == 0) {
    Why = "the table has no atoms";
    return false;
  }
  for (int32_t i = 1; i <= n; ++i)
    if (Tab.GetAtNum(i) == 0) {
      Why = "atom " + std::to_string(i) + " has no element";
      return false;
    }
  for (int32_t i = 1; i <= n; ++i) {
    const CTElem atom = Tab.GetAtomEntries(i);
    const int32_t nominal = IntAtWeight(atom.AtNum);
    if (IsLabelled(atom) && std::abs(atom.AtWeight - nominal) > ISOTOPIC_SHIFT_MAX) {
      Why = "atom " + std::to_string(i) + ": mass number " + std::to_string(atom.AtWeight) +
            " is more than " + std::to_string(ISOTOPIC_SHIFT_MAX) + " from " +
            CElemSymb(atom.AtNum) + "'s " + std::to_string(nominal) +
            " (the identifier holds no more)";
      return false;
    }
  }
  const std::vector<TBond> stored = Tab.Bonds();
  for (const TBond& b : stored)
    if (b.Type < 1 || b.Type > kAromaticBond) {
      Why = "the bond " + std::to_string(b.At1) + "-" + std::to_string(b.At2) + " has type " +
            std::to_string(b.Type) + " (bond types are 1 to 4)";
      return false;
    }

  const ImplicitHydrogenCounts hydrogens = ImplicitHydrogens(Tab);
  double xyz[3] = {0, 0, 0};
  Input.FromDrawing = Tab.GetCoordsPresent() && Tab.GetFileCoords(1, xyz);
  Input.Atoms.assign(static_cast<size_t>(n), inchi_Atom{});
  for (int32_t i = 1; i <= n; ++i) {
    const CTElem atom = Tab.GetAtomEntries(i);
    inchi_Atom& out = Input.Atoms[static_cast<size_t>(i - 1)];
    const std::string symbol = CElemSymb(atom.AtNum);
    std::strncpy(out.elname, symbol.c_str(), ATOM_EL_LEN - 1);
    out.charge = atom.Charge;
    out.radical = static_cast<S_CHAR>(Tab.GetRadical(i));
    out.isotopic_mass = IsLabelled(atom) ? atom.AtWeight : 0;
    out.num_iso_H[0] = static_cast<S_CHAR>(hydrogens[static_cast<size_t>(i)]);
    if (Input.FromDrawing && Tab.GetFileCoords(i, xyz)) {
      out.x = xyz[0];
      out.y = xyz[1];
      out.z = xyz[2];
    }
  }

  std::vector<std::vector<AT_NUM>> neighbours(static_cast<size_t>(n) + 1);
  for (const TBond& b : KekuleBonds(Tab, hydrogens)) {
    inchi_Atom& from = Input.Atoms[static_cast<size_t>(b.At1 - 1)];
    const AT_NUM k = from.num_bonds++;
    from.neighbor[k] = static_cast<AT_NUM>(b.At2 - 1);
    from.bond_type[k] = static_cast<S_CHAR>(b.Type); // 1 to 3, or 4 alternating
    if (Input.FromDrawing) {
      if (const uint8_t ahead = Tab.GetBondStereo(b.At1, b.At2); ahead != 0)
        from.bond_stereo[k] = BondMark(ahead, true);
      else if (const uint8_t back = Tab.GetBondStereo(b.At2, b.At1); back != 0)
        from.bond_stereo[k] = BondMark(back, false);
    }
    neighbours[static_cast<size_t>(b.At1)].push_back(static_cast<AT_NUM>(b.At2 - 1));
    neighbours[static_cast<size_t>(b.At2)].push_back(static_cast<AT_NUM>(b.At1 - 1));
  }
  for (std::vector<AT_NUM>& around : neighbours)
    std::sort(around.begin(), around.end());

  Input.Stereo.clear();
  AddCentres(Tab, neighbours, Input.Stereo);
  AddDoubleBonds(Tab, Input.Stereo);
  return true;
}

} // namespace vormi::inchi

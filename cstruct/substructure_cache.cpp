// The aromatic bond cache of the substructure search: a table's perceived
// aromatic bonds beside the atoms and bonds they were perceived from.
#include <cstring>

#include "cstruct/Vormi_cstruct.h"
#include "cstruct/kekule.h"

namespace vormi {

bool TAromaticBondCache::Update(const TCTab& Tab) {
  static_assert(sizeof(AtomKey) == 3 + 2 * sizeof(BondListType), "keys compare as bytes");
  const int32_t count = Tab.NAtoms();
  std::array<AtomKey, MaxAtoms> keys;
  for (int32_t i = 1; i <= count; ++i) {
    const CTElem& atom = Tab.Atom(i);
    keys[static_cast<size_t>(i - 1)] = {atom.AtNum, atom.Charge, Tab.GetValence(i), atom.ConnTo,
                                        atom.TypConn};
  }
  const size_t bytes = static_cast<size_t>(count) * sizeof(AtomKey);
  if (FPerceived && FPerceivedFrom.size() == static_cast<size_t>(count) &&
      (bytes == 0 || std::memcmp(FPerceivedFrom.data(), keys.data(), bytes) == 0))
    return false;
  FSlots = kekule::Perceive(Tab).Slots;
  FPerceivedFrom.assign(keys.begin(), keys.begin() + count);
  FPerceived = true;
  return true;
}

} // namespace vormi

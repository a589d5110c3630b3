// What an MDL or SD record held that the table itself does not, kept beside it
// so that the MDL writers give it back: the counts line's chiral flag and
// atom-list count, the atom and bond fields the table has no place for (the
// symbol as written where it names no element, atom maps, query fields), the
// properties-block lines the reader does not interpret (aliases, S-groups,
// atom lists, R-groups, ...) and a name line too long for the writers' cut.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "cstruct/Vormi_cstruct.h"

namespace vormi {

/// The fields of an atom line after the charge code, the valence field left
/// out (the table holds it): stereo parity, hydrogen count, stereo care, H0
/// designator, two unused fields, atom-atom map, inversion/retention, exact
/// change.
constexpr int32_t kKeptAtomFields = 9;
/// Index of the atom-atom map among them.
constexpr int32_t kAtomMapField = 6;

/// Plain data without initialisers: the reader's fixed record storage holds
/// one per atom line and must cost nothing until it is written.
struct KeptAtom {
  std::array<char, 3> Symbol; ///< as written, for an atom whose symbol names no element
  uint8_t SymbolLength;
  bool HasFields; ///< some field below is not 0
  std::array<int16_t, kKeptAtomFields> Fields;
};

/// A bond line as the file gave it, by the file's atom numbers.
struct KeptBond {
  int16_t At1 = 0, At2 = 0;
  uint8_t Type = 0;     ///< the type as written (a query type 5 to 8 included)
  int16_t Topology = 0; ///< ring or chain (query)
  int16_t ReactingCentre = 0;
};

struct KeptFileLines {
  /// Something is kept: the writers look at nothing else when this is false.
  bool Active = false;
  int32_t AtomLists = 0, Chiral = 0; ///< counts-line fields
  int32_t FileAtoms = 0;             ///< atom lines of the record
  /// Per table slot: the atom's number in the file, 0 for an atom added since.
  std::array<int16_t, MaxAtoms + 1> FileNumber{};
  std::array<KeptAtom, MaxAtoms + 1> Atoms{};
  /// Every bond line in file order, held when the lines below name bonds or a
  /// bond line has a field the table does not hold.
  std::vector<KeptBond> Bonds;
  /// Properties-block lines not interpreted, in order, each ended by "\n".
  std::string Lines;
  /// The name line as read, when it is longer than the writers' 80 bytes.
  std::string Title;

  void Clear() {
    Active = false;
    AtomLists = Chiral = FileAtoms = 0;
    FileNumber.fill(0);
    Atoms.fill({});
    Bonds.clear();
    Lines.clear();
    Title.clear();
  }
};

namespace io {

/// The kept properties-block lines as they are written for the table now:
/// unchanged while the table's atoms and bonds are those of the file in the
/// file's order, else with atom and bond numbers renumbered (`AtomTo`, `BondTo`:
/// file number to the number written, 0 for one no longer there). Entries of
/// lists naming a removed atom or bond are left out; a line that cannot be
/// renumbered (a single atom no longer there, a kind whose numbers are not
/// known) is not written and is described in `Lost` ("S-group line", "alias").
std::string KeptLinesWritten(const KeptFileLines& Kept, const std::vector<int16_t>& AtomTo,
                             const std::vector<int16_t>& BondTo, bool Renumber,
                             std::vector<std::string>* Lost);

/// What a kept line is, for people ("S-group line", "alias", "atom list",
/// "R-group line", "\"M  XXX\" line").
std::string KeptLineKind(std::string_view Line);

} // namespace io
} // namespace vormi

// Internal: the InChI library's (libinchi's) side of `TCTab::InChI` and
// `TCTab::InChIKey`. A table becomes the library's input (inchi_input.cpp),
// kept apart from the calls into the library (inchi_writer.cpp), so that each
// can be checked on its own.
#pragma once

#include <inchi_api.h>

#include <string>
#include <vector>

#include "cstruct/Vormi_cstruct.h"

namespace vormi::inchi {

/// The library's input for one table, owning its arrays.
struct TableInput {
  std::vector<inchi_Atom> Atoms;      ///< atom i of the table at index i - 1
  std::vector<inchi_Stereo0D> Stereo; ///< parities and double-bond geometries
  bool FromDrawing = false;           ///< coordinates and bond marks given
};

/// Fills `Input` from `Tab` as `TCTab::InChI` describes: atoms with their
/// element, charge, radical, mass number (labelled atoms only) and implicit
/// hydrogens; every bond once, from the atom whose list gives it (type 4 bonds
/// kekulized on a copy, alternating where that fails); the drawing when the
/// table keeps the coordinates of its file, else all coordinates 0; the kept
/// parities and double-bond geometries as 0-D stereo. False, with `Why` for
/// people and `Input` unspecified, for an empty table, an atom of no element, a
/// mass number more than 100 from the element's nominal weight (the most the
/// identifier holds) or a bond type outside 1 to 4.
bool MakeTableInput(const TCTab& Tab, TableInput& Input, std::string& Why);

/// The library's standard InChI of `Input`, or "" when it makes none. `Info`
/// gets the outcome (`icOK`, `icWarning`, `icFailed`) and the library's message;
/// `StereoFromDrawing` is left as it is. Takes the library's lock.
std::string StandardInChI(const TableInput& Input, TInChIInfo& Info);

/// The library's standard InChIKey of `InChI`, or "" (with `Info` set to
/// `icFailed` and a message naming the library's code) when it makes none.
/// Takes the library's lock.
std::string StandardInChIKey(const std::string& InChI, TInChIInfo& Info);

} // namespace vormi::inchi

// Internal helpers on an atom's bond list, shared by the editing operations.
#pragma once

#include "cstruct/Vormi_cstruct.h"

namespace vormi::bond_lists {

/// Moves the non-empty slots of a bond list up to close gaps, keeping their order
/// and types; the freed slots at the end become (0, 0).
inline void PackBonds(CTElem& Atom) {
  int32_t to = 1;
  for (int32_t from = 1; from <= MaxBonds; ++from) {
    if (Atom.ConnTo[from] == 0) continue;
    Atom.ConnTo[to] = Atom.ConnTo[from];
    Atom.TypConn[to] = Atom.TypConn[from];
    ++to;
  }
  for (; to <= MaxBonds; ++to)
    Atom.ConnTo[to] = Atom.TypConn[to] = 0;
}

} // namespace vormi::bond_lists

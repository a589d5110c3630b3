// Internal: double-bond geometry between a table's kept entries and its drawing.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "cstruct/Vormi_cstruct.h"

namespace vormi::stereo_drawing {

/// True when the atoms do not all lie in one plane of constant Z: a structure in space.
bool HasDepth(const TCTab& Tab);

/// The parity (1 or 2, as `TCTab::GetAtomParity`) that the atom's neighbours show in space:
/// from their X, Y and Z coordinates, an implicit hydrogen or lone pair opposite the others.
/// 0 when the atom has other than 3 or 4 neighbours or they lie in one plane with it (every
/// flat drawing). For tables that hold a 3-D structure, as many SD files do.
uint8_t SpatialParity(const TCTab& Tab, int32_t AtIx);

/// True when the bond `A`-`B` lies in a ring (`B` is reached from `A` without it).
bool InRing(const TCTab& Tab, int32_t A, int32_t B);

/// The mark that shows the parity of `Centre` (1 or 2) in its drawing: a wedge or hash
/// (`Mark` 1 or 6) from `Centre` on its single bond to `Partner`, a bond that carries no mark
/// yet. The bond goes preferably out of rings, to a neighbour that is no centre itself, with
/// the fewest neighbours, a hydrogen first. False when the centre has no parity or no bond
/// can show it (its neighbours on one line).
bool ChooseWedge(const TCTab& Tab, int32_t Centre, int32_t& Partner, uint8_t& Mark);

/// Gives every double bond that can have a geometry and keeps none yet the one its
/// coordinates show (in the plane or in space: the sign of the dihedral angle)
/// (`SetDoubleBondStereo`, over the lowest-numbered other neighbour of each end): a double bond in
/// no ring whose ends each have one or two other neighbours, without the either mark (3), and not
/// drawn with a neighbour on the bond's line.
void KeepDrawnDoubleBonds(TCTab& Tab);

/// The double bonds (their atoms) that may have a geometry (as for `KeepDrawnDoubleBonds`,
/// and no end with two neighbours of one element and degree) but keep none and carry no
/// stereo mark: a drawing made from the bonds shows them one way or the other, so the MDL
/// writers mark them "either" (3), as RDKit does.
std::vector<std::pair<int32_t, int32_t>> OpenDoubleBonds(const TCTab& Tab);

} // namespace vormi::stereo_drawing

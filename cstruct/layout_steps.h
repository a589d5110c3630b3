// The steps of the 2-D layout, between the graph (layout_graph.h) and the public
// call (layout_2d.h).
#pragma once

#include <vector>

#include "cstruct/layout_graph.h"

namespace vormi::layout {

/// Places the atoms of the ring system made of the rings `ringIds` (indices into
/// `G.rings`, sharing atoms with each other) around the origin, marking them in
/// `placed`; atoms outside the system are not touched.
void LayoutRingSystem(const Graph& G, const std::vector<int>& ringIds, std::vector<Point>& pos,
                      std::vector<char>& placed, double bond);

/// Removes overlaps among the atoms `in` by mirroring or turning the smaller side
/// of bonds in no ring, keeping each change that lowers `OverlapScore`.
void RemoveOverlaps(const Graph& G, std::vector<Point>& pos, const std::vector<char>& in,
                    double bond);

} // namespace vormi::layout

// The MDL field rules and the coordinate normalisation shared by the molfile
// and SD readers, and the bond-list check of the clear-text readers.
#include "cstruct/io/ctab_access.h"

#include <algorithm>
#include <cmath>

#include "cdata/Vormi_cdata.h"
#include "cstruct/bond_lists.h"
#include "platform/SysUtils.h"

namespace vormi::io {

namespace {

constexpr double kScaleX = 800.0;       // x extent after normalisation
constexpr double kScaleY = 600.0;       // y extent after normalisation
constexpr double kCoordLimit = 32767.0; // largest normalised coordinate
constexpr double kMinRange = 1e-6;      // a smaller extent does not set the scale

} // namespace

int32_t CodeFromCharge(int32_t Charge) {
  return Charge >= -3 && Charge <= 3 && Charge != 0 ? 4 - Charge : 0;
}

void NormaliseCoordinates(TCTab& Tab, const RawCoords& Coords) {
  const int32_t n = Tab.NAtoms();
  if (n < 1) return;
  // The true extents (the first atom starts them), so that a drawing far from
  // the origin is moved to it like any other.
  std::array<double, 3> lo = Coords[1], hi = Coords[1];
  for (int32_t i = 2; i <= n; ++i)
    for (int d = 0; d < 3; ++d) {
      lo[d] = std::min(lo[d], Coords[i][d]);
      hi[d] = std::max(hi[d], Coords[i][d]);
    }
  double scale = 0.0;
  if (hi[0] - lo[0] > kMinRange) scale = kScaleX / (hi[0] - lo[0]);
  if (hi[1] - lo[1] > kMinRange && kScaleY / (hi[1] - lo[1]) > scale)
    scale = kScaleY / (hi[1] - lo[1]);
  // The largest offset of each axis is its extent: when the extents stay within
  // the limit, every offset does, and the scale stands.
  const bool withinLimit = (hi[0] - lo[0]) * scale <= kCoordLimit &&
                           (hi[1] - lo[1]) * scale <= kCoordLimit &&
                           (hi[2] - lo[2]) * scale <= kCoordLimit;
  for (int32_t i = 1; i <= n && !withinLimit; ++i)
    for (int d = 0; d < 3; ++d) {
      const double offset = Coords[i][d] - lo[d];
      if (offset * scale > kCoordLimit) scale = kCoordLimit / offset;
    }
  for (int32_t i = 1; i <= n; ++i) {
    CTElem& atom = CTabFileAccess::Atom(Tab, i);
    for (int d = 0; d < 3; ++d)
      atom.Coords[d + 1] = static_cast<float>(Round((Coords[i][d] - lo[d]) * scale));
  }
  CTabFileAccess::KeepFileFrame(Tab, scale, lo, Coords);
}

bool DropBondsOutsideTable(TCTab& Tab) {
  const int32_t n = Tab.NAtoms();
  bool dropped = false;
  for (int32_t i = 1; i <= n; ++i) {
    CTElem& atom = CTabFileAccess::Atom(Tab, i);
    for (int32_t k = 1; k <= MaxBonds; ++k)
      if (const uint8_t p = atom.ConnTo[k]; p > n || p == i) {
        atom.ConnTo[k] = 0;
        dropped = true;
      }
    bond_lists::PackBonds(atom);
  }
  return dropped;
}

} // namespace vormi::io

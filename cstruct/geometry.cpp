// Geometry of a connection table: whether coordinates are present, centre and
// drawing extents, the atom in a box or nearest to a point, the rotation of a
// drawing onto its principal axes, and its mirror image top to bottom. Non-finite coordinates never
// make a result undefined: they fail comparisons, and the rotation refuses them.
#include <algorithm>
#include <cfloat>
#include <cmath>

#include "cstruct/Vormi_cstruct.h"
#include "cstruct/bond_lists.h"
#include "platform/FloatRange.h"
#include "platform/SysUtils.h"
#include "sibling/Vormi_math2.h"
#include "sibling/Vormi_matrix.h"
#include "sibling/Vormi_univconst.h"

namespace vormi {

namespace {

// The frame given to a table too small to have extents of its own, and the
// start values of the extents of a larger one.
constexpr double kFrameMinX = 1;
constexpr double kFrameMaxX = 10000;
constexpr double kFrameMinY = 1;
constexpr double kFrameMaxY = 7000;
constexpr double kFrameCentX = 5000;
constexpr double kFrameCentY = 3500;
constexpr double kExtentStartMinX = 10000;
constexpr double kExtentStartMaxX = 0;
constexpr double kExtentStartMinY = 7000;
constexpr double kExtentStartMaxY = 0;

/// The whole number nearest to `Value` (halves to the even neighbour) as a float:
/// values beyond the float range become the largest float of their sign.
float WholeFloat(double Value) {
  constexpr double kAlreadyWhole = 4503599627370496.0; // 2^52: every double beyond is whole
  const double whole = std::fabs(Value) < kAlreadyWhole ? static_cast<double>(Round(Value)) : Value;
  return HeldInFloatRange(whole);
}

} // namespace

bool TCTab::GetCoordsPresent() const {
  for (int32_t i = 1; i <= NAtoms(); ++i)
    for (const float c : Atom(i).Coords)
      if (c != 0.0f) return true;
  return false;
}

void TCTab::SetCoordsPresent(bool Value) {
  if (Value) return;
  for (int32_t i = 1; i <= NAtoms(); ++i)
    Atom(i).Coords.Fill(0.0f);
  Changed();
}

void TCTab::CalcMolCenter(double& spx, double& spy, double& spz) const {
  spx = spy = spz = 0;
  if (NAtoms() == 0) return;
  for (int32_t i = 1; i <= NAtoms(); ++i) {
    spx += Atom(i).Coords[1];
    spy += Atom(i).Coords[2];
    spz += Atom(i).Coords[3];
  }
  spx /= NAtoms();
  spy /= NAtoms();
  spz /= NAtoms();
}

double TCTab::CalcMolExtents(double& MinX, double& MinY, double& MaxX, double& MAxY, double& CentX,
                             double& CentY) const {
  if (NAtoms() <= 1) {
    MinX = kFrameMinX;
    MaxX = kFrameMaxX;
    MinY = kFrameMinY;
    MAxY = kFrameMaxY;
    CentX = kFrameCentX;
    CentY = kFrameCentY;
    return 0;
  }
  // The start values take part in the comparisons, so every frame reaches from
  // at most (10000, 7000) to at least (0, 0).
  MinX = kExtentStartMinX;
  MaxX = kExtentStartMaxX;
  MinY = kExtentStartMinY;
  MAxY = kExtentStartMaxY;
  // The coordinate sums are kept in single precision, like the coordinates.
  float sumX = 0, sumY = 0;
  double sumBonds = 0;
  int32_t nBonds = 0;
  for (int32_t i = 1; i <= NAtoms(); ++i) {
    const float x = Atom(i).Coords[1];
    const float y = Atom(i).Coords[2];
    sumX += x;
    sumY += y;
    if (x < MinX) MinX = x;
    if (x > MaxX) MaxX = x;
    if (y < MinY) MinY = y;
    if (y > MAxY) MAxY = y;
    bond_lists::ForEachCountedSlot(Atom(i), [&](int32_t p, uint8_t) {
      if (p == 0) return; // a free slot in an unpacked list is no bond
      // A partner beyond the table reads as an atom at the origin.
      const double dx = static_cast<double>(x) - GetCoords(p, 1);
      const double dy = static_cast<double>(y) - GetCoords(p, 2);
      sumBonds += std::sqrt(dx * dx + dy * dy);
      ++nBonds;
    });
  }
  CentX = static_cast<double>(sumX) / NAtoms();
  CentY = static_cast<double>(sumY) / NAtoms();
  return nBonds > 0 ? sumBonds / nBonds : 0;
}

int32_t TCTab::FindAtomInBox(double x, double y, double z, double XRange, double YRange,
                             double ZRange) const {
  int32_t found = -1;
  for (int32_t i = 1; i <= NAtoms(); ++i) {
    const Array1<float, 3>& c = Atom(i).Coords;
    if (std::fabs(c[1] - x) <= XRange && std::fabs(c[2] - y) <= YRange &&
        std::fabs(c[3] - z) <= ZRange)
      found = i;
  }
  return found;
}

void TCTab::FindClosestAtom(double x, double y, double z, int32_t& ClosestAtom,
                            double& Dist) const {
  Dist = uc_MaxDouble;
  ClosestAtom = 0;
  for (int32_t i = 1; i <= NAtoms(); ++i) {
    const Array1<float, 3>& c = Atom(i).Coords;
    const double dx = x - c[1], dy = y - c[2], dz = z - c[3];
    const double d = std::sqrt(dx * dx + dy * dy + dz * dz);
    if (d < Dist) {
      Dist = d;
      ClosestAtom = i;
    }
  }
}

void TCTab::RotateWithPCA() {
  // Variables (X, Y, Z) are the columns, atoms the rows. Z enters as 0 for every
  // atom, so the analysis sees only the X-Y drawing.
  TMatrix data(nullptr);
  data.Resize(3, NAtoms());
  for (int32_t i = 1; i <= NAtoms(); ++i) {
    for (int32_t j = 1; j <= 3; ++j)
      data.SetVal(j, i, Atom(i).Coords[j]);
    data.SetVal(3, i, 0);
  }
  // Refused (too few atoms, non-finite coordinates): the drawing stays as it is.
  if (!CalcPrincComp(data, 1, 3, 1, NAtoms(), 1)) return;

  // Every new coordinate is computed from the old ones, which the matrix keeps.
  for (int32_t k = 1; k <= 3; ++k)
    for (int32_t i = 1; i <= NAtoms(); ++i) {
      double s = 0;
      for (int32_t j = 1; j <= 3; ++j)
        s += data.GetVal(j, i) * GetEigenResult(data, k, j);
      Atom(i).Coords[k] = WholeFloat(s);
    }
}

void TCTab::MirrorY() {
  double lowest = DBL_MAX, highest = -DBL_MAX;
  for (int32_t i = 1; i <= NAtoms(); ++i) {
    const double y = Atom(i).Coords[2];
    if (!std::isfinite(y)) continue;
    lowest = std::min(lowest, y);
    highest = std::max(highest, y);
  }
  if (lowest > highest) return; // no finite Y at all
  for (int32_t i = 1; i <= NAtoms(); ++i) {
    float& y = Atom(i).Coords[2];
    if (std::isfinite(y)) y = static_cast<float>(lowest + highest - y);
  }
}

} // namespace vormi

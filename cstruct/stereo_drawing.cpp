// Tetrahedral stereo between a table's kept parities and its drawing: the parity a
// drawing's wedge and hash marks show, and marks that show the kept parities.
//
// A centre's neighbours, by atom index with an implicit hydrogen or lone pair last, become
// points around it: their X-Y directions (unit length), lifted toward the viewer (a wedge
// from the centre) or away from it (a hash); the implicit neighbour opposite the sum of the
// others. The sign of the volume of the tetrahedron of the four points gives the parity: with
// the last neighbour pointing away, the first three run anticlockwise (parity 2) exactly when
// det(b - a, c - a, d - a) is negative.
#include <algorithm>
#include <array>
#include <cmath>

#include "cstruct/Vormi_cstruct.h"
#include "cstruct/bond_lists.h"

namespace vormi {

namespace {

constexpr uint8_t kWedge = 1;
constexpr uint8_t kHash = 6;
/// Volumes closer to 0 than this leave the arrangement open (unit-length directions).
constexpr double kFlatVolume = 1e-3;

struct Vec3 {
  double x = 0, y = 0, z = 0;
};

Vec3 operator-(Vec3 a, Vec3 b) {
  return {a.x - b.x, a.y - b.y, a.z - b.z};
}

double Det(Vec3 a, Vec3 b, Vec3 c) {
  return a.x * (b.y * c.z - b.z * c.y) - a.y * (b.x * c.z - b.z * c.x) +
         a.z * (b.x * c.y - b.y * c.x);
}

} // namespace

uint8_t TCTab::DrawnParity(int32_t AtIx) const {
  if (!ValidAtom(AtIx)) return 0;
  std::array<int32_t, 4> neighbours{};
  int32_t count = 0;
  bool tooMany = false;
  bond_lists::ForEachPartner(Atom(AtIx), [&](uint8_t Partner, uint8_t) {
    if (Partner > FNumValidAtoms || Partner == AtIx) return;
    if (count == 4) {
      tooMany = true;
      return;
    }
    neighbours[static_cast<size_t>(count++)] = Partner;
  });
  if (tooMany || count < 3) return 0;
  // Most atoms carry no mark: they cost no geometry.
  std::array<uint8_t, 4> marks{};
  bool marked = false;
  for (int32_t i = 0; i < count; ++i) {
    marks[static_cast<size_t>(i)] = GetBondStereo(AtIx, neighbours[static_cast<size_t>(i)]);
    marked =
        marked || marks[static_cast<size_t>(i)] == kWedge || marks[static_cast<size_t>(i)] == kHash;
  }
  if (!marked) return 0;
  // By atom index; the marks go along.
  for (int32_t i = 1; i < count; ++i)
    for (int32_t j = i;
         j > 0 && neighbours[static_cast<size_t>(j - 1)] > neighbours[static_cast<size_t>(j)];
         --j) {
      std::swap(neighbours[static_cast<size_t>(j - 1)], neighbours[static_cast<size_t>(j)]);
      std::swap(marks[static_cast<size_t>(j - 1)], marks[static_cast<size_t>(j)]);
    }
  const double cx = GetCoords(AtIx, 1), cy = GetCoords(AtIx, 2);
  std::array<Vec3, 4> points{};
  for (int32_t i = 0; i < count; ++i) {
    const int32_t n = neighbours[static_cast<size_t>(i)];
    const double dx = GetCoords(n, 1) - cx, dy = GetCoords(n, 2) - cy;
    const double length = std::hypot(dx, dy);
    if (!(length > 0) || !std::isfinite(length)) return 0;
    const uint8_t mark = marks[static_cast<size_t>(i)];
    points[static_cast<size_t>(i)] = {dx / length, dy / length,
                                      mark == kWedge  ? 1.0
                                      : mark == kHash ? -1.0
                                                      : 0.0};
  }
  if (count == 3)
    points[3] = {-(points[0].x + points[1].x + points[2].x),
                 -(points[0].y + points[1].y + points[2].y),
                 -(points[0].z + points[1].z + points[2].z)};
  const double volume = Det(points[1] - points[0], points[2] - points[0], points[3] - points[0]);
  if (std::abs(volume) < kFlatVolume) return 0;
  return volume < 0 ? 2 : 1;
}

void TCTab::WedgeParities() {
  const int32_t n = NAtoms();
  for (int32_t a = 1; a <= n; ++a)
    bond_lists::ForEachPartner(Atom(a), [&](uint8_t Partner, uint8_t) {
      const uint8_t mark = GetBondStereo(a, Partner);
      if (mark == kWedge || mark == kHash) SetBondStereo(a, Partner, 0);
    });
  for (int32_t centre = 1; centre <= n; ++centre) {
    const uint8_t parity = GetAtomParity(centre);
    if (parity != 1 && parity != 2) continue;
    // Candidates: single bonds without a mark from either side, best first.
    std::array<int32_t, MaxBonds> candidates{};
    int32_t count = 0;
    bond_lists::ForEachPartner(Atom(centre), [&](uint8_t Partner, uint8_t Type) {
      if (Partner > n || Partner == centre || Type != 1 || count == MaxBonds) return;
      if (GetBondStereo(Partner, centre) != 0 || GetBondStereo(centre, Partner) != 0) return;
      candidates[static_cast<size_t>(count++)] = Partner;
    });
    const auto cost = [&](int32_t Neighbour) {
      const bool centreToo = GetAtomParity(Neighbour) == 1 || GetAtomParity(Neighbour) == 2;
      return (centreToo ? 100 : 0) + GetNBonds(Neighbour);
    };
    std::stable_sort(candidates.begin(), candidates.begin() + count,
                     [&](int32_t a, int32_t b) { return cost(a) < cost(b); });
    for (int32_t i = 0; i < count; ++i) {
      const int32_t partner = candidates[static_cast<size_t>(i)];
      SetBondStereo(centre, partner, kWedge);
      const uint8_t shown = DrawnParity(centre);
      if (shown == parity) break;
      if (shown != 0) {
        SetBondStereo(centre, partner, kHash);
        break;
      }
      SetBondStereo(centre, partner, 0);
    }
  }
}

} // namespace vormi

// Stereo between what a table keeps and its drawing: the parity a drawing's wedge and hash
// marks show, marks that show the kept parities, and the geometry a drawing shows for its
// double bonds.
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
#include <vector>

#include "cstruct/stereo_drawing.h"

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

/// Puts a centre's first `Count` neighbours into rising atom order, their marks (when given)
/// along. (An insertion sort: std::sort over four items trips GCC's bounds warning.)
void SortNeighbours(std::array<int32_t, 4>& Neighbours, int32_t Count,
                    std::array<uint8_t, 4>* Marks = nullptr) {
  for (size_t i = 1; i < static_cast<size_t>(Count); ++i)
    for (size_t j = i; j > 0 && Neighbours[j - 1] > Neighbours[j]; --j) {
      std::swap(Neighbours[j - 1], Neighbours[j]);
      if (Marks != nullptr) std::swap((*Marks)[j - 1], (*Marks)[j]);
    }
}

double Det(Vec3 a, Vec3 b, Vec3 c) {
  return a.x * (b.y * c.z - b.z * c.y) - a.y * (b.x * c.z - b.z * c.x) +
         a.z * (b.x * c.y - b.y * c.x);
}

} // namespace

namespace {

/// The parity the drawing shows for `Centre` with the wedge and hash marks of its bonds, or,
/// when `OnlyPartner` is not 0, with the one mark `OnlyMark` on the bond to `OnlyPartner` and
/// no other (a mark being chosen). 0 as `TCTab::DrawnParity` says.
uint8_t ShownParity(const TCTab& Tab, int32_t Centre, int32_t OnlyPartner, uint8_t OnlyMark) {
  const int32_t n = Tab.NAtoms();
  if (Centre < 1 || Centre > n) return 0;
  std::array<int32_t, 4> neighbours{};
  std::array<uint8_t, 4> marks{};
  int32_t count = 0;
  bool marked = false;
  for (int32_t k = 1; k <= MaxBonds; ++k) {
    const int32_t p = Tab.GetConnTo(Centre, k);
    if (p < 1 || p > n || p == Centre) continue;
    if (std::find(neighbours.begin(), neighbours.begin() + count, p) != neighbours.begin() + count)
      continue;
    if (count == 4) return 0;
    const uint8_t mark =
        OnlyPartner != 0 ? (p == OnlyPartner ? OnlyMark : 0) : Tab.GetBondStereo(Centre, p);
    marked = marked || mark == kWedge || mark == kHash;
    marks[static_cast<size_t>(count)] = mark;
    neighbours[static_cast<size_t>(count++)] = p;
  }
  // Most atoms carry no mark: they cost no geometry.
  if (count < 3 || !marked) return 0;
  SortNeighbours(neighbours, count, &marks);
  const double cx = Tab.GetCoords(Centre, 1), cy = Tab.GetCoords(Centre, 2);
  std::array<Vec3, 4> points{};
  for (int32_t i = 0; i < count; ++i) {
    const int32_t p = neighbours[static_cast<size_t>(i)];
    const double dx = Tab.GetCoords(p, 1) - cx, dy = Tab.GetCoords(p, 2) - cy;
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

} // namespace

uint8_t TCTab::DrawnParity(int32_t AtIx) const {
  return ShownParity(*this, AtIx, 0, 0);
}

void TCTab::WedgeParities() {
  const int32_t n = NAtoms();
  for (int32_t a = 1; a <= n; ++a)
    bond_lists::ForEachPartner(Atom(a), [&](uint8_t Partner, uint8_t) {
      const uint8_t mark = GetBondStereo(a, Partner);
      if (mark == kWedge || mark == kHash) SetBondStereo(a, Partner, 0);
    });
  for (int32_t centre = 1; centre <= n; ++centre) {
    int32_t partner = 0;
    uint8_t mark = 0;
    if (stereo_drawing::ChooseWedge(*this, centre, partner, mark))
      SetBondStereo(centre, partner, mark);
  }
}

namespace stereo_drawing {

namespace {

Vec3 At(const TCTab& Tab, int32_t AtIx) {
  return {Tab.GetCoords(AtIx, 1), Tab.GetCoords(AtIx, 2), Tab.GetCoords(AtIx, 3)};
}

Vec3 Cross(Vec3 a, Vec3 b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

double Dot(Vec3 a, Vec3 b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}

double Length(Vec3 a) {
  return std::sqrt(Dot(a, a));
}

/// The double bond `A`=`B` seen from `RefA` and `RefB`: +1 when they lie on one side (the
/// dihedral angle below 90 degrees), -1 on opposite sides, 0 when either lies on the bond's
/// line or the angle is right.
int SameSide(const TCTab& Tab, int32_t A, int32_t B, int32_t RefA, int32_t RefB) {
  const Vec3 axis = At(Tab, B) - At(Tab, A);
  const Vec3 na = Cross(axis, At(Tab, RefA) - At(Tab, A));
  const Vec3 nb = Cross(axis, At(Tab, RefB) - At(Tab, B));
  const double scale = Length(na) * Length(nb);
  const double dot = Dot(na, nb);
  if (!(scale > 0) || !std::isfinite(dot) || std::abs(dot) < 1e-3 * scale) return 0;
  return dot > 0 ? 1 : -1;
}

} // namespace

bool HasDepth(const TCTab& Tab) {
  for (int32_t i = 2; i <= Tab.NAtoms(); ++i)
    if (std::abs(Tab.GetCoords(i, 3) - Tab.GetCoords(1, 3)) > 1e-3f) return true;
  return false;
}

uint8_t SpatialParity(const TCTab& Tab, int32_t AtIx) {
  if (AtIx < 1 || AtIx > Tab.NAtoms()) return 0;
  std::array<int32_t, 4> neighbours{};
  int32_t count = 0;
  for (int32_t k = 1; k <= MaxBonds; ++k) {
    const int32_t p = Tab.GetConnTo(AtIx, k);
    if (p < 1 || p > Tab.NAtoms() || p == AtIx) continue;
    if (std::find(neighbours.begin(), neighbours.begin() + count, p) != neighbours.begin() + count)
      continue;
    if (count == 4) return 0;
    neighbours[static_cast<size_t>(count++)] = p;
  }
  SortNeighbours(neighbours, count);
  const Vec3 centre = At(Tab, AtIx);
  std::array<Vec3, 4> points{};
  for (int32_t i = 0; i < count; ++i) {
    const Vec3 v = At(Tab, neighbours[static_cast<size_t>(i)]) - centre;
    const double length = Length(v);
    if (!(length > 0) || !std::isfinite(length)) return 0;
    points[static_cast<size_t>(i)] = {v.x / length, v.y / length, v.z / length};
  }
  if (count == 3)
    points[3] = {-(points[0].x + points[1].x + points[2].x),
                 -(points[0].y + points[1].y + points[2].y),
                 -(points[0].z + points[1].z + points[2].z)};
  const double volume = Det(points[1] - points[0], points[2] - points[0], points[3] - points[0]);
  if (std::abs(volume) < 0.05) return 0; // flat: no tetrahedron
  return volume < 0 ? 2 : 1;
}

bool InRing(const TCTab& Tab, int32_t A, int32_t B) {
  const int32_t n = Tab.NAtoms();
  std::array<bool, MaxAtoms + 1> seen{};
  std::array<int32_t, MaxAtoms> queue{};
  int32_t head = 0, tail = 0;
  queue[static_cast<size_t>(tail++)] = A;
  seen[static_cast<size_t>(A)] = true;
  while (head < tail) {
    const int32_t at = queue[static_cast<size_t>(head++)];
    for (int32_t k = 1; k <= MaxBonds; ++k) {
      const int32_t p = Tab.GetConnTo(at, k);
      if (p < 1 || p > n || seen[static_cast<size_t>(p)]) continue;
      if (at == A && p == B) continue; // the bond itself
      if (p == B) return true;
      seen[static_cast<size_t>(p)] = true;
      queue[static_cast<size_t>(tail++)] = p;
    }
  }
  return false;
}

bool ChooseWedge(const TCTab& Tab, int32_t Centre, int32_t& Partner, uint8_t& Mark) {
  const uint8_t parity = Tab.GetAtomParity(Centre);
  if (parity != 1 && parity != 2) return false;
  const int32_t n = Tab.NAtoms();
  // Candidates: single bonds without a mark from either side, best first.
  std::array<int32_t, MaxBonds> candidates{};
  std::array<int, MaxBonds> costs{};
  int32_t count = 0;
  for (int32_t k = 1; k <= MaxBonds; ++k) {
    const int32_t p = Tab.GetConnTo(Centre, k);
    if (p < 1 || p > n || p == Centre || Tab.GetTypConn(Centre, k) != 1) continue;
    if (Tab.GetBondStereo(p, Centre) != 0 || Tab.GetBondStereo(Centre, p) != 0) continue;
    const bool centreToo = Tab.GetAtomParity(p) == 1 || Tab.GetAtomParity(p) == 2;
    costs[static_cast<size_t>(count)] = (InRing(Tab, Centre, p) ? 8 : 0) + (centreToo ? 4 : 0) +
                                        Tab.GetNBonds(p) + (Tab.GetAtNum(p) == 1 ? -2 : 0);
    candidates[static_cast<size_t>(count++)] = p;
  }
  // The cheapest that shows the centre, in slot order among equals.
  int32_t best = -1;
  for (int32_t i = 0; i < count; ++i) {
    const int32_t p = candidates[static_cast<size_t>(i)];
    if (best >= 0 && costs[static_cast<size_t>(i)] >= costs[static_cast<size_t>(best)]) continue;
    if (ShownParity(Tab, Centre, p, kWedge) != 0) best = i;
  }
  if (best < 0) return false; // the neighbours lie on one line
  Partner = candidates[static_cast<size_t>(best)];
  Mark = ShownParity(Tab, Centre, Partner, kWedge) == parity ? kWedge : kHash;
  return true;
}

namespace {

/// The double bonds that may have a geometry: in no ring, each end with one or two other
/// neighbours (`Refs`: the lowest-numbered of them), calling `Visit(A, B, RefA, RefB, Others)`.
template <class Visitor>
void ForEachGeometricBond(const TCTab& Tab, Visitor&& Visit) {
  for (const TBond& bond : Tab.Bonds()) {
    if (bond.Type != 2) continue;
    const int32_t a = bond.At1, b = bond.At2;
    std::array<int32_t, 2> refs{}, others{};
    std::array<std::array<int32_t, 2>, 2> all{};
    for (size_t end = 0; end < 2; ++end) {
      const int32_t atom = end == 0 ? a : b, partner = end == 0 ? b : a;
      for (int32_t k = 1; k <= MaxBonds; ++k) {
        const int32_t p = Tab.GetConnTo(atom, k);
        if (p < 1 || p > Tab.NAtoms() || p == partner) continue;
        if (others[end] < 2) all[end][static_cast<size_t>(others[end])] = p;
        ++others[end];
        if (refs[end] == 0 || p < refs[end]) refs[end] = p;
      }
    }
    if (others[0] < 1 || others[0] > 2 || others[1] < 1 || others[1] > 2) continue;
    if (InRing(Tab, a, b)) continue;
    Visit(a, b, refs, others, all);
  }
}

} // namespace

std::vector<std::pair<int32_t, int32_t>> OpenDoubleBonds(const TCTab& Tab) {
  std::vector<std::pair<int32_t, int32_t>> open;
  const std::vector<TCTab::DoubleBondStereo> kept = Tab.DoubleBondStereos();
  ForEachGeometricBond(Tab, [&](int32_t a, int32_t b, const std::array<int32_t, 2>&,
                                const std::array<int32_t, 2>& others,
                                const std::array<std::array<int32_t, 2>, 2>& all) {
    for (const TCTab::DoubleBondStereo& d : kept)
      if ((d.At1 == a && d.At2 == b) || (d.At1 == b && d.At2 == a)) return;
    if (Tab.GetBondStereo(a, b) != 0 || Tab.GetBondStereo(b, a) != 0) return;
    // An end with two neighbours of one element and degree (a CMe2 end) makes no geometry.
    for (size_t end = 0; end < 2; ++end)
      if (others[end] == 2 && Tab.GetAtNum(all[end][0]) == Tab.GetAtNum(all[end][1]) &&
          Tab.GetNBonds(all[end][0]) == Tab.GetNBonds(all[end][1]))
        return;
    open.emplace_back(a, b);
  });
  return open;
}

void KeepDrawnDoubleBonds(TCTab& Tab) {
  const std::vector<TCTab::DoubleBondStereo> kept = Tab.DoubleBondStereos();
  const auto isKept = [&](int32_t a, int32_t b) {
    return std::any_of(kept.begin(), kept.end(), [&](const TCTab::DoubleBondStereo& d) {
      return (d.At1 == a && d.At2 == b) || (d.At1 == b && d.At2 == a);
    });
  };
  ForEachGeometricBond(Tab, [&](int32_t a, int32_t b, const std::array<int32_t, 2>& refs,
                                const std::array<int32_t, 2>&,
                                const std::array<std::array<int32_t, 2>, 2>&) {
    if (Tab.GetBondStereo(a, b) == 3 || Tab.GetBondStereo(b, a) == 3 || isKept(a, b)) return;
    const int side = SameSide(Tab, a, b, refs[0], refs[1]);
    if (side == 0) return;
    Tab.SetDoubleBondStereo(a, b, refs[0], refs[1],
                            side > 0 ? TCTab::DoubleBondCis : TCTab::DoubleBondTrans);
  });
}

} // namespace stereo_drawing

} // namespace vormi

// Wedge and hash marks of folded hydrogen atoms moved to other bonds of their
// centres. A mark belongs to its narrow end: a hydrogen drawn above or below
// the page from a centre fixes the centre's configuration, and folding it
// would lose that. The configuration is the sign of the volume spanned by the
// centre's neighbours in the order of their atom numbers, lifted above or
// below the page by their marks, the hydrogen last; once it is folded, its
// place is opposite the other three. The mark moves to the single bond, and
// takes the kind, that gives the same sign most clearly.
#include <array>
#include <cmath>
#include <vector>

#include "cstruct/io/mdl_record.h"

namespace vormi::io {

namespace {

constexpr uint8_t kWedge = 1, kHash = 6;
constexpr double kClearVolume = 0.05; // of the cubed bond length: below it, no sign
using Point = std::array<double, 3>;

Point Minus(const Point& A, const Point& B) {
  return {A[0] - B[0], A[1] - B[1], A[2] - B[2]};
}

double Volume(const Point& A, const Point& B, const Point& C, const Point& D) {
  const Point b = Minus(B, A), c = Minus(C, A), d = Minus(D, A);
  return b[0] * (c[1] * d[2] - c[2] * d[1]) - b[1] * (c[0] * d[2] - c[2] * d[0]) +
         b[2] * (c[0] * d[1] - c[1] * d[0]);
}

/// A neighbour of the centre in the file: its atom number, where it is drawn
/// (lifted by the mark the centre's bond to it carries) and that bond's line.
struct Neighbour {
  int32_t Atom;
  Point At;
  int32_t Bond;
};

/// The place of a hydrogen left implicit: opposite the three neighbours.
Point ImplicitHydrogen(const Point& Centre, const std::array<Point, 3>& Others, double Length) {
  Point sum{};
  for (const Point& p : Others) {
    const Point v = Minus(p, Centre);
    const double norm = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    if (norm > 0)
      for (int d = 0; d < 3; ++d)
        sum[d] += v[d] / norm;
  }
  return {Centre[0] - sum[0] * Length, Centre[1] - sum[1] * Length, Centre[2] - sum[2] * Length};
}

} // namespace

void MoveFoldedStereo(TCTab& Tab, const MDLRecord& Record,
                      const std::array<int16_t, kMaxCountsValue + 1>& NewIndex,
                      TMDLRecordInfo* Info) {
  const auto valid = [&](const RecordBond& b) {
    return b.At1 >= 1 && b.At1 <= Record.NAtoms && b.At2 >= 1 && b.At2 <= Record.NAtoms &&
           b.At1 != b.At2;
  };
  for (int32_t m = 0; m < Record.BondsRead; ++m) {
    const RecordBond& marked = Record.Bonds[static_cast<size_t>(m)];
    if (!valid(marked) || (marked.Stereo != kWedge && marked.Stereo != kHash)) continue;
    const int32_t centre = marked.At1, hydrogen = marked.At2;
    const int32_t slot = NewIndex[static_cast<size_t>(centre)];
    if (slot == 0 || NewIndex[static_cast<size_t>(hydrogen)] != 0) continue;

    // The centre's neighbours as drawn, each lifted by the mark it carries.
    const Point c = Record.Atoms[static_cast<size_t>(centre)].XYZ;
    std::vector<Neighbour> kept;
    Point folded{};
    int32_t foldedCount = 0;
    double length = 0.0;
    for (int32_t b = 0; b < Record.BondsRead; ++b) {
      const RecordBond& bond = Record.Bonds[static_cast<size_t>(b)];
      if (!valid(bond) || (bond.At1 != centre && bond.At2 != centre)) continue;
      const int32_t other = bond.At1 == centre ? bond.At2 : bond.At1;
      Point p = Record.Atoms[static_cast<size_t>(other)].XYZ;
      const Point v = Minus(p, c);
      length += std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
      if (NewIndex[static_cast<size_t>(other)] == 0) {
        ++foldedCount;
        folded = p;
      } else {
        kept.push_back({other, p, b});
      }
    }
    // Only a centre with one hydrogen among four neighbours is a stereocentre
    // the mark can be moved on.
    if (foldedCount != 1 || kept.size() != 3) continue;
    length /= 4.0;
    const auto lift = [&](Point p, const RecordBond& bond) {
      if (bond.At1 == centre && bond.Stereo == kWedge) p[2] += length;
      if (bond.At1 == centre && bond.Stereo == kHash) p[2] -= length;
      return p;
    };
    for (Neighbour& n : kept)
      n.At = lift(n.At, Record.Bonds[static_cast<size_t>(n.Bond)]);
    const double before = Volume(kept[0].At, kept[1].At, kept[2].At, lift(folded, marked));
    const double cube = length * length * length;
    if (cube <= 0.0 || std::fabs(before) < kClearVolume * cube) continue; // no configuration drawn

    const auto after = [&](size_t Lifted, double Dz) {
      std::array<Point, 3> p{kept[0].At, kept[1].At, kept[2].At};
      if (Lifted < 3) p[Lifted][2] += Dz;
      return Volume(p[0], p[1], p[2], ImplicitHydrogen(c, p, length));
    };
    // The marks already on the other bonds may keep it.
    if (after(3, 0.0) * before > 0 && std::fabs(after(3, 0.0)) >= kClearVolume * cube) continue;
    double best = 0.0;
    size_t bestBond = 3;
    uint8_t bestMark = 0;
    for (size_t k = 0; k < 3; ++k) {
      const RecordBond& bond = Record.Bonds[static_cast<size_t>(kept[k].Bond)];
      const int32_t to = NewIndex[static_cast<size_t>(kept[k].Atom)];
      // A mark can go only on an unmarked single bond.
      if (bond.Type != 1 || bond.Stereo != 0 || Tab.GetBondStereo(slot, to) != 0 ||
          Tab.GetBondStereo(to, slot) != 0)
        continue;
      for (const uint8_t mark : {kWedge, kHash}) {
        const double v = after(k, mark == kWedge ? length : -length);
        if (v * before > 0 && std::fabs(v) > best) {
          best = std::fabs(v);
          bestBond = k;
          bestMark = mark;
        }
      }
    }
    if (bestBond < 3 && best >= kClearVolume * cube) {
      Tab.SetBondStereo(slot, NewIndex[static_cast<size_t>(kept[bestBond].Atom)], bestMark);
    } else if (Info) {
      Info->StereoCentresLost.push_back(centre);
    }
  }
}

} // namespace vormi::io

// Pointer hit testing: the atom under the pointer, mapped back through the
// transform of the last drawing, and the ring and the unbranched chain nearest to
// a point given in structure units.
#include <algorithm>
#include <array>
#include <cmath>
#include <span>

#include "chemgrph/Vormi_ChemGrph.h"
#include "sibling/Vormi_math1.h"
#include "sibling/Vormi_univconst.h"

namespace vormi {

namespace {

/// Number of nearest atoms whose rings compete in `FindRingNextToCursor`.
constexpr size_t kNearAtoms = 6;

double Sq(double v) {
  return v * v;
}

/// Appends a ring unless the list is full; false when it was full.
bool AppendRing(RingListType& List, const RingType& Ring) {
  if (List.NrOfRings < 0 || List.NrOfRings >= MaxRings) return false;
  List.RList[++List.NrOfRings] = Ring;
  return true;
}

} // namespace

void TChemGraph::MoveOverStruct(int32_t ClosestAtom, double Dist, TShiftState Shift,
                                double rMousePosX, double rMousePosY) {
  if (FOnMMvInChart) FOnMMvInChart(this, ClosestAtom, Dist, Shift, rMousePosX, rMousePosY);
}

void TChemGraph::PointerMove(uint32_t Keys, int16_t XPos, int16_t YPos) {
  TGraphicControl::PointerMove(Keys, XPos, YPos);

  int32_t closest = 0;
  double dist = uc_MaxDouble;
  double x = 0, y = 0;
  // A collapsed drawing (scale 0) maps every structure point onto one pixel, so
  // no pixel maps back: report "no atom" rather than divide by 0.
  const TTransForm& t = FTransForm;
  if (t.Scale != 0 && std::isfinite(t.Scale)) {
    const double mx = (XPos - t.XOffs) / t.Scale;
    const double my = (YPos - t.YOffs) / t.Scale;
    if (std::isfinite(mx) && std::isfinite(my)) {
      x = mx;
      y = my;
      Structure->FindClosestAtom(x, y, 0.0, closest, dist);
      for (size_t i = 0; i < FLabelBoxes.size() && i < static_cast<size_t>(Structure->NAtoms());
           ++i) {
        const TRect& box = FLabelBoxes[i];
        if (XPos >= box.Left && XPos < box.Right && YPos >= box.Top && YPos < box.Bottom) {
          closest = static_cast<int32_t>(i) + 1;
          dist = std::hypot(Structure->GetCoords(closest, 1) - x,
                            Structure->GetCoords(closest, 2) - y);
          break;
        }
      }
    }
  }
  MoveOverStruct(closest, dist, KeysToShiftState(Keys), x, y);
}

void TChemGraph::FindRingNextToCursor(float x, float y, RingType& Ring) {
  TCTab& tab = *Structure;

  // The six nearest atoms by squared 2-D distance, nearest first. Every atom
  // competes: the kept distances start above any distance of float coordinates.
  std::array<double, kNearAtoms> nearDist;
  nearDist.fill(uc_MaxDouble);
  std::array<int32_t, kNearAtoms> nearAtom{};
  for (int32_t i = 1; i <= tab.NAtoms(); ++i) {
    const double d = Sq(static_cast<double>(tab.GetCoords(i, 1)) - x) +
                     Sq(static_cast<double>(tab.GetCoords(i, 2)) - y);
    const int32_t pos = SortIntoArray(nearDist, d, true, true);
    if (pos >= 0) InsertIntoArray(nearAtom, i, pos);
  }

  RingListType rings;
  const int32_t n = tab.FindShortestRings(static_cast<uint16_t>(nearAtom[0]), rings);
  if (n <= 1) {
    if (rings.NrOfRings <= 0)
      Ring.RingSize = 0;
    else
      Ring = rings.RList[1];
    return;
  }

  // Two or more smallest rings through the nearest atom (a fusion or spiro atom):
  // the smallest rings of all six nearest atoms compete; at most 100 are kept.
  RingListType collected;
  collected.NrOfRings = 0;
  for (const int32_t atom : nearAtom) {
    if (atom == 0) continue;
    tab.FindShortestRings(static_cast<uint16_t>(atom), rings);
    for (int32_t r = 1; r <= rings.NrOfRings; ++r) {
      if (RingInRingList(rings.RList[r], collected)) continue;
      if (!AppendRing(collected, rings.RList[r])) break;
    }
  }

  // The ring with the smallest city-block distance sum wins; the first collected
  // wins a tie, and also when no sum compares (non-finite coordinates).
  const auto score = [&](const RingType& ring) {
    double sum = 0;
    for (int32_t a = 1; a <= ring.RingSize; ++a) {
      const int32_t atom = ring.AtList[a];
      sum += std::fabs(static_cast<double>(tab.GetCoords(atom, 1)) - x) +
             std::fabs(static_cast<double>(tab.GetCoords(atom, 2)) - y);
    }
    return sum;
  };
  int32_t best = 1;
  double bestScore = score(collected.RList[1]);
  for (int32_t r = 2; r <= collected.NrOfRings; ++r) {
    const double s = score(collected.RList[r]);
    if (s < bestScore) {
      bestScore = s;
      best = r;
    }
  }
  Ring = collected.RList[best];
}

int32_t TChemGraph::FindChainNexttoCursor(float x, float y, AtListType& ChainAtoms) {
  const TCTab& tab = *Structure;
  constexpr int32_t kLast = 63; // the list's last position

  // The start atom: the nearest atom with at most two bonds.
  int32_t start = 0;
  double best = uc_MaxDouble;
  for (int32_t i = 1; i <= tab.NAtoms(); ++i) {
    if (tab.GetNBonds(i) > 2) continue;
    const double d = Sq(static_cast<double>(tab.GetCoords(i, 1)) - x) +
                     Sq(static_cast<double>(tab.GetCoords(i, 2)) - y);
    if (d < best) {
      best = d;
      start = i;
    }
  }
  const int32_t sideA = tab.GetConnTo(start, 1);
  const int32_t sideB = tab.GetConnTo(start, 2);

  // Walks from `atom`, coming from `from`, through atoms of exactly two bonds,
  // writing each at `pos` and stepping `pos` by `step`; ends with, and includes, the
  // first atom of another bond count. A walk that comes back to the start atom has
  // gone round a closed ring: it writes the start atom once more and stops. It also
  // stops when the list is full. Returns true when the ring closed.
  auto& list = ChainAtoms.AtList;
  const auto followChain = [&](int32_t atom, int32_t from, int32_t& pos, int32_t step) {
    while (atom != 0 && pos >= 1 && pos <= kLast) {
      list[pos] = atom;
      pos += step;
      if (atom == start) return true;
      if (tab.GetNBonds(atom) != 2) return false;
      int32_t next = tab.GetConnTo(atom, 1);
      if (next == from) next = tab.GetConnTo(atom, 2);
      from = atom;
      atom = next;
    }
    return false;
  };

  list[kLast] = start;
  int32_t pos = kLast - 1;
  bool closed = false;
  if (sideA != 0) closed = followChain(sideA, start, pos, -1);

  // Move side A and the start atom to the front: the list reads from the A end to the start.
  const int32_t first = pos + 1;
  const int32_t count = kLast - first + 1;
  std::copy(list.begin() + (first - 1), list.end(), list.begin());
  pos = count + 1;
  // A closed ring is complete once around; side B would walk it again.
  if (sideB != 0 && !closed) followChain(sideB, start, pos, +1);
  const int32_t total = pos - 1;

  // From the end with the smaller x to the end with the larger x.
  const float endA = tab.GetCoords(list[1], 1);
  const float endB = tab.GetCoords(list[total], 1);
  if (endB < endA) std::reverse(list.begin(), list.begin() + total);

  ChainAtoms.NrAtoms = total;
  return total;
}

} // namespace vormi

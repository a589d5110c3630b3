// Ring systems of the 2-D layout: the first ring as a regular polygon, every
// further ring built onto the atoms already placed, as a regular polygon on a
// shared bond or atom, or as an arc between the ends of a bridge.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "cstruct/layout_steps.h"

namespace vormi::layout {

namespace {

constexpr double kPi = std::numbers::pi;

/// Radius of the regular polygon of `n` sides of length `bond`.
double PolygonRadius(int n, double bond) {
  return bond / (2 * std::sin(kPi / n));
}

/// Centroid of the placed atoms of `atoms` (the origin when none is placed).
Point PlacedCentroid(const std::vector<int>& atoms, const std::vector<Point>& pos,
                     const std::vector<char>& placed) {
  Point sum;
  int count = 0;
  for (const int a : atoms)
    if (placed[a]) {
      sum = sum + pos[a];
      ++count;
    }
  return count > 0 ? sum * (1.0 / count) : sum;
}

/// How badly the new points `fresh` of atoms `freshAtoms` clash with the placed
/// atoms of the system: near contacts and bonds that cross.
double ClashOf(const Graph& G, const std::vector<int>& systemAtoms,
               const std::vector<int>& freshAtoms, const std::vector<Point>& fresh,
               std::vector<Point>& pos, std::vector<char>& placed, double bond) {
  std::vector<char> in(G.n, 0);
  for (const int a : systemAtoms)
    in[a] = placed[a];
  const std::vector<Point> saved = pos;
  for (size_t i = 0; i < freshAtoms.size(); ++i) {
    pos[freshAtoms[i]] = fresh[i];
    in[freshAtoms[i]] = 1;
  }
  const double score = OverlapScore(G, pos, in, bond);
  pos = saved;
  return score;
}

/// Places the ring `ring` as a regular polygon through the placed atom `p`, on
/// the side of `p` away from its placed neighbours.
std::vector<Point> SpiroPolygon(const Graph& G, const std::vector<int>& ring, int at,
                                const std::vector<Point>& pos, const std::vector<char>& placed,
                                const std::vector<int>& systemAtoms, double bond, bool turn) {
  const int n = static_cast<int>(ring.size());
  const int p = ring[at];
  Point away;
  for (const int q : G.adj[p])
    if (placed[q]) away = away + (pos[p] - pos[q]);
  if (Length(away) < 1e-9) away = pos[p] - PlacedCentroid(systemAtoms, pos, placed);
  if (Length(away) < 1e-9) away = {1, 0};
  const double r = PolygonRadius(n, bond);
  const Point centre = pos[p] + away * (r / Length(away));
  const double start = Angle(pos[p] - centre);
  const double step = (turn ? 1 : -1) * 2 * kPi / n;
  std::vector<Point> out;
  for (int k = 1; k < n; ++k)
    out.push_back(centre + FromAngle(start + step * k, r));
  return out;
}

/// The `count` points of a path from `a` to `b` that bulge to the side `side`
/// (+1 or -1) of the line a-b: on a regular polygon when a-b is about one bond
/// long, otherwise on a circular arc whose steps are about one bond, or on the
/// straight line when the ends are too far apart for that.
std::vector<Point> PathBetween(Point a, Point b, int count, int side, double bond) {
  std::vector<Point> out;
  const double d = Length(b - a);
  const int steps = count + 1;
  if (d < 1e-9) return std::vector<Point>(count, a);
  if (d >= steps * bond * 0.98) {
    for (int k = 1; k <= count; ++k)
      out.push_back(a + (b - a) * (static_cast<double>(k) / steps));
    return out;
  }
  // The arc of `steps` equal chords of length `bond` whose ends are d apart: the
  // central angle per chord is found by bisection on the chord length.
  auto chordOf = [&](double perStep) {
    const double radius = bond / (2 * std::sin(perStep / 2));
    return 2 * radius * std::sin(steps * perStep / 2);
  };
  double lo = 1e-6, hi = 2 * kPi / steps; // hi closes the arc into a full polygon
  for (int it = 0; it < 60; ++it) {
    const double mid = (lo + hi) / 2;
    (chordOf(mid) > d ? lo : hi) = mid;
  }
  const double perStep = (lo + hi) / 2;
  const double radius = bond / (2 * std::sin(perStep / 2));
  const double total = steps * perStep;
  const Point mid = (a + b) * 0.5;
  const Point dir = (b - a) * (1.0 / d);
  const Point normal{-dir.y * side, dir.x * side};
  // Centre on the side opposite the bulge when the arc is less than half a circle.
  const double off = radius * std::cos(total / 2);
  const Point centre = mid - normal * off;
  const double start = Angle(a - centre);
  const double turnSign = (Angle(b - centre) - start);
  // Walk from a toward b along the arc that passes the bulge side.
  double sweep = std::remainder(turnSign, 2 * kPi);
  const Point probe = centre + FromAngle(start + sweep / 2, radius);
  const double probeSide = (probe - mid).x * normal.x + (probe - mid).y * normal.y;
  if (probeSide < 0) sweep = sweep > 0 ? sweep - 2 * kPi : sweep + 2 * kPi;
  for (int k = 1; k <= count; ++k)
    out.push_back(centre + FromAngle(start + sweep * k / steps, radius));
  return out;
}

/// Places the unplaced atoms of `ring`, run by run between placed atoms.
void PlaceRing(const Graph& G, const std::vector<int>& ring, const std::vector<int>& systemAtoms,
               std::vector<Point>& pos, std::vector<char>& placed, double bond) {
  const int n = static_cast<int>(ring.size());
  int placedCount = 0;
  for (const int a : ring)
    placedCount += placed[a] ? 1 : 0;
  if (placedCount == 1) {
    const int at = static_cast<int>(
        std::find_if(ring.begin(), ring.end(), [&](int a) { return placed[a] != 0; }) -
        ring.begin());
    std::vector<int> fresh;
    for (int k = 1; k < n; ++k)
      fresh.push_back(ring[(at + k) % n]);
    const auto one = SpiroPolygon(G, ring, at, pos, placed, systemAtoms, bond, true);
    const auto other = SpiroPolygon(G, ring, at, pos, placed, systemAtoms, bond, false);
    const bool useOther = ClashOf(G, systemAtoms, fresh, other, pos, placed, bond) <
                          ClashOf(G, systemAtoms, fresh, one, pos, placed, bond);
    const auto& chosen = useOther ? other : one;
    for (size_t i = 0; i < fresh.size(); ++i) {
      pos[fresh[i]] = chosen[i];
      placed[fresh[i]] = 1;
    }
    return;
  }
  // Runs of unplaced atoms, each between a placed atom before and after it.
  for (int start = 0; start < n; ++start) {
    if (!placed[ring[start]] || placed[ring[(start + 1) % n]]) continue;
    std::vector<int> run;
    int k = (start + 1) % n;
    while (!placed[ring[k]]) {
      run.push_back(ring[k]);
      k = (k + 1) % n;
    }
    const Point a = pos[ring[start]], b = pos[ring[k]];
    const int count = static_cast<int>(run.size());
    // A run that closes a ring on one shared bond is a regular polygon when the
    // shared bond has its full length; the side is chosen by the clashes, then
    // away from the atoms already there.
    std::vector<Point> sides[2];
    double clash[2];
    const Point centroid = PlacedCentroid(systemAtoms, pos, placed);
    for (int s = 0; s < 2; ++s) {
      sides[s] = PathBetween(a, b, count, s == 0 ? 1 : -1, bond);
      clash[s] = ClashOf(G, systemAtoms, run, sides[s], pos, placed, bond);
    }
    auto awayness = [&](const std::vector<Point>& pts) {
      Point sum;
      for (const Point& p : pts)
        sum = sum + p;
      return Length(sum * (1.0 / std::max<size_t>(pts.size(), 1)) - centroid);
    };
    int best = 0;
    if (clash[1] < clash[0] - 1e-9)
      best = 1;
    else if (std::fabs(clash[1] - clash[0]) <= 1e-9 && awayness(sides[1]) > awayness(sides[0]))
      best = 1;
    for (int i = 0; i < count; ++i) {
      pos[run[i]] = sides[best][i];
      placed[run[i]] = 1;
    }
  }
}

} // namespace

void LayoutRingSystem(const Graph& G, const std::vector<int>& ringIds, std::vector<Point>& pos,
                      std::vector<char>& placed, double bond) {
  std::vector<int> systemAtoms;
  for (const int r : ringIds)
    for (const int a : G.rings[r])
      if (std::find(systemAtoms.begin(), systemAtoms.end(), a) == systemAtoms.end())
        systemAtoms.push_back(a);
  // The first ring: the one that shares atoms with the most other rings, then the
  // largest, then the first found.
  auto shares = [&](int r, int s) {
    for (const int a : G.rings[r])
      if (std::find(G.rings[s].begin(), G.rings[s].end(), a) != G.rings[s].end()) return true;
    return false;
  };
  int first = ringIds.front();
  int firstNeighbours = -1;
  for (const int r : ringIds) {
    int neighbours = 0;
    for (const int s : ringIds)
      neighbours += (s != r && shares(r, s)) ? 1 : 0;
    if (neighbours > firstNeighbours ||
        (neighbours == firstNeighbours && G.rings[r].size() > G.rings[first].size())) {
      first = r;
      firstNeighbours = neighbours;
    }
  }
  const auto& ring0 = G.rings[first];
  const int n0 = static_cast<int>(ring0.size());
  const double r0 = PolygonRadius(n0, bond);
  for (int k = 0; k < n0; ++k) {
    pos[ring0[k]] = FromAngle(kPi / 2 + 2 * kPi * k / n0, r0);
    placed[ring0[k]] = 1;
  }
  // Each next ring: the one with the most atoms placed (a fused ring before a
  // spiro ring), the first found on a tie.
  std::vector<char> done(G.rings.size(), 0);
  done[first] = 1;
  for (;;) {
    int next = -1, nextPlaced = 0;
    for (const int r : ringIds) {
      if (done[r]) continue;
      int count = 0;
      for (const int a : G.rings[r])
        count += placed[a] ? 1 : 0;
      if (count == static_cast<int>(G.rings[r].size())) {
        done[r] = 1;
        continue;
      }
      if (count > nextPlaced) {
        next = r;
        nextPlaced = count;
      }
    }
    if (next < 0) break;
    done[next] = 1;
    PlaceRing(G, G.rings[next], systemAtoms, pos, placed, bond);
  }
}

} // namespace vormi::layout

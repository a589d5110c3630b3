// The 2-D layout from the bonds: ring systems laid out on their own, then each
// component grown from its largest ring system (or from one end of its longest
// chain) atom by atom, substituents spread over the free side of their atom and
// chains in zig-zag; overlaps removed; components set side by side.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <numeric>

#include "cstruct/Vormi_cstruct.h"

#include "cstruct/layout_steps.h"
#include "cstruct/stereo_drawing.h"

namespace vormi {

using layout::Graph;
using layout::Point;

namespace {

constexpr double kPi = std::numbers::pi;

/// The ring systems of `G`: groups of rings that share atoms, each by ring index.
std::vector<std::vector<int>> RingSystems(const Graph& G) {
  const int count = static_cast<int>(G.rings.size());
  std::vector<int> group(count);
  std::iota(group.begin(), group.end(), 0);
  auto root = [&](int r) {
    while (group[r] != r)
      r = group[r] = group[group[r]];
    return r;
  };
  for (int r = 0; r < count; ++r)
    for (int s = r + 1; s < count; ++s)
      for (const int a : G.rings[r])
        if (std::find(G.rings[s].begin(), G.rings[s].end(), a) != G.rings[s].end()) {
          group[root(s)] = root(r);
          break;
        }
  std::vector<std::vector<int>> systems;
  std::vector<int> index(count, -1);
  for (int r = 0; r < count; ++r) {
    const int g = root(r);
    if (index[g] < 0) {
      index[g] = static_cast<int>(systems.size());
      systems.emplace_back();
    }
    systems[index[g]].push_back(r);
  }
  return systems;
}

/// Grows the layout of one component.
class ComponentLayout {
public:
  ComponentLayout(const Graph& G, const std::vector<int>& atoms, const std::vector<int>& systemOf,
                  const std::vector<Point>& local, std::vector<Point>& pos,
                  std::vector<char>& placed)
      : G(G), atoms(atoms), systemOf(systemOf), local(local), pos(pos), placed(placed),
        turn(G.n, 1) {}

  void Run() {
    // The start: the largest ring system, or one end of the longest chain.
    int start = -1;
    int startSize = 0;
    for (const int a : atoms)
      if (systemOf[a] >= 0) {
        const int size = SystemSize(systemOf[a]);
        if (size > startSize) {
          start = a;
          startSize = size;
        }
      }
    if (start >= 0) {
      for (const int a : atoms)
        if (systemOf[a] == systemOf[start]) Put(a, local[a]);
    } else {
      start = Farthest(Farthest(atoms.front()));
      Put(start, {0, 0});
    }
    for (size_t i = 0; i < queue.size(); ++i)
      Expand(queue[i]);
  }

private:
  int SystemSize(int system) const {
    return static_cast<int>(std::count(systemOf.begin(), systemOf.end(), system));
  }

  void Put(int a, Point p) {
    pos[a] = p;
    placed[a] = 1;
    queue.push_back(a);
  }

  /// The atom farthest in bonds from `from` (the lowest on a tie).
  int Farthest(int from) const {
    std::vector<int> dist(G.n, -1);
    std::vector<int> order{from};
    dist[from] = 0;
    for (size_t i = 0; i < order.size(); ++i)
      for (const int q : G.adj[order[i]])
        if (dist[q] < 0) {
          dist[q] = dist[order[i]] + 1;
          order.push_back(q);
        }
    int best = from;
    for (const int a : order)
      if (dist[a] > dist[best] || (dist[a] == dist[best] && a < best)) best = a;
    return best;
  }

  /// Atoms not yet placed that are reached from `c` without passing `a`.
  int BranchSize(int a, int c) const {
    std::vector<char> seen(G.n, 0);
    seen[a] = seen[c] = 1;
    std::vector<int> order{c};
    for (size_t i = 0; i < order.size(); ++i)
      for (const int q : G.adj[order[i]])
        if (!seen[q] && !placed[q]) {
          seen[q] = 1;
          order.push_back(q);
        }
    return static_cast<int>(order.size());
  }

  /// True when the atom's two bonds should run in one straight line: a triple
  /// bond, or two double bonds (allene, ketene, cumulene).
  bool Linear(int a) const {
    if (G.adj[a].size() != 2) return false;
    const uint8_t t1 = G.type[a][0], t2 = G.type[a][1];
    return t1 == 3 || t2 == 3 || (t1 == 2 && t2 == 2);
  }

  /// Directions for `count` new bonds of atom `a`, best first.
  std::vector<double> Slots(int a, int count) const {
    std::vector<double> taken;
    for (const int q : G.adj[a])
      if (placed[q]) taken.push_back(layout::Angle(pos[q] - pos[a]));
    const int degree = static_cast<int>(G.adj[a].size());
    const double t = turn[a];
    std::vector<double> slots;
    if (taken.empty()) {
      for (int i = 0; i < count; ++i)
        slots.push_back(-kPi / 6 + 2 * kPi * i / count);
    } else if (taken.size() == 1) {
      const double back = taken[0];
      if (degree == 2)
        slots = {Linear(a) ? back + kPi : back + t * 2 * kPi / 3};
      else if (degree == 3)
        slots = {back + t * 2 * kPi / 3, back - t * 2 * kPi / 3};
      else if (degree == 4)
        slots = {back + kPi, back + t * kPi / 2, back - t * kPi / 2};
      else
        for (int i = 1; i < degree; ++i)
          slots.push_back(back + 2 * kPi * i / degree);
    } else {
      // The widest free angle between the bonds already there, shared evenly, the
      // middle directions first.
      std::sort(taken.begin(), taken.end());
      double gapStart = taken.back(), gap = taken.front() + 2 * kPi - taken.back();
      for (size_t i = 1; i < taken.size(); ++i)
        if (taken[i] - taken[i - 1] > gap + 1e-9) {
          gap = taken[i] - taken[i - 1];
          gapStart = taken[i - 1];
        }
      for (int i = 0; i < count; ++i)
        slots.push_back(gapStart + gap * (i + 1) / (count + 1));
      const double middle = gapStart + gap / 2;
      std::stable_sort(slots.begin(), slots.end(), [&](double x, double y) {
        return std::fabs(x - middle) < std::fabs(y - middle) - 1e-9;
      });
    }
    while (static_cast<int>(slots.size()) < count) // more partners than the degree allows for
      slots.push_back(slots.empty() ? 0 : slots.back() + kPi / 7);
    return slots;
  }

  void Expand(int a) {
    std::vector<int> fresh;
    for (const int q : G.adj[a])
      if (!placed[q]) fresh.push_back(q);
    if (fresh.empty()) return;
    std::vector<int> size(G.n, 0);
    for (const int c : fresh)
      size[c] = BranchSize(a, c);
    std::stable_sort(fresh.begin(), fresh.end(), [&](int x, int y) { return size[x] > size[y]; });
    const std::vector<double> slots = Slots(a, static_cast<int>(fresh.size()));
    for (size_t i = 0; i < fresh.size(); ++i) {
      const int c = fresh[i];
      if (placed[c]) continue; // reached through an earlier ring system
      const Point target = pos[a] + layout::FromAngle(slots[i], LayoutBondLength);
      turn[c] = -turn[a];
      if (systemOf[c] >= 0)
        PlaceSystem(c, a, target, slots[i]);
      else
        Put(c, target);
    }
  }

  /// Places the ring system of `c` with `c` at `target`, turned so that the bond
  /// from `a` leaves the system on the outside of `c`; of the system and its
  /// mirror image the one that clashes less with the atoms already placed.
  void PlaceSystem(int c, int a, Point target, double direction) {
    const int system = systemOf[c];
    std::vector<int> members;
    for (const int m : atoms)
      if (systemOf[m] == system) members.push_back(m);
    std::vector<Point> best;
    double bestScore = 0;
    for (int mirror = 0; mirror < 2; ++mirror) {
      auto at = [&](int m) { return mirror ? Point{local[m].x, -local[m].y} : local[m]; };
      Point out;
      for (const int q : G.adj[c])
        if (systemOf[q] == system) out = out + (at(c) - at(q));
      if (layout::Length(out) < 1e-9) out = at(c);
      if (layout::Length(out) < 1e-9) out = {1, 0};
      const double spin = direction + kPi - layout::Angle(out);
      std::vector<Point> trial;
      for (const int m : members)
        trial.push_back(layout::Rotated(at(m), at(c), spin) - at(c) + target);
      std::vector<char> in = placed;
      std::vector<Point> probe = pos;
      for (size_t i = 0; i < members.size(); ++i) {
        probe[members[i]] = trial[i];
        in[members[i]] = 1;
      }
      const double score = layout::OverlapScore(G, probe, in, LayoutBondLength);
      if (mirror == 0 || score < bestScore - 1e-9) {
        best = trial;
        bestScore = score;
      }
    }
    Put(c, best[std::find(members.begin(), members.end(), c) - members.begin()]);
    for (size_t i = 0; i < members.size(); ++i)
      if (members[i] != c) Put(members[i], best[i]);
    (void)a;
  }

  const Graph& G;
  const std::vector<int>& atoms;
  const std::vector<int>& systemOf;
  const std::vector<Point>& local;
  std::vector<Point>& pos;
  std::vector<char>& placed;
  std::vector<int> turn;
  std::vector<int> queue;
};

/// Turns the atoms `atoms` so that the longer axis of their spread runs along X.
void TurnLengthwise(const std::vector<int>& atoms, std::vector<Point>& pos) {
  if (atoms.size() < 3) return;
  Point mean;
  for (const int a : atoms)
    mean = mean + pos[a];
  mean = mean * (1.0 / atoms.size());
  double sxx = 0, syy = 0, sxy = 0;
  for (const int a : atoms) {
    const Point d = pos[a] - mean;
    sxx += d.x * d.x;
    syy += d.y * d.y;
    sxy += d.x * d.y;
  }
  // Only a clearly longer axis is turned onto X: a round molecule keeps its rings
  // upright as they were laid out.
  const double spread = std::hypot(sxx - syy, 2 * sxy);
  if (spread < 0.15 * (sxx + syy)) return;
  const double axis = 0.5 * std::atan2(2 * sxy, sxx - syy);
  for (const int a : atoms)
    pos[a] = layout::Rotated(pos[a], mean, -axis);
}

} // namespace

namespace {

/// Twice the signed area of the triangle `A`, `B`, `P`: which side of the line A-B P is on.
double Cross(Point A, Point B, Point P) {
  return (B.x - A.x) * (P.y - A.y) - (B.y - A.y) * (P.x - A.x);
}

/// Gives each kept double-bond geometry of the component `In` its drawing: where the layout
/// drew the other one, the smaller side of the bond (in no ring) is mirrored across the
/// bond's line. A mirror keeps every other double bond of the mirrored side as it was.
void DrawKeptDoubleBonds(const std::vector<TCTab::DoubleBondStereo>& Kept, const Graph& G,
                         std::vector<Point>& Pos, const std::vector<char>& In) {
  for (const TCTab::DoubleBondStereo& d : Kept) {
    const int a = d.At1 - 1, b = d.At2 - 1, r1 = d.Ref1 - 1, r2 = d.Ref2 - 1;
    if (a < 0 || a >= G.n || !In[a]) continue;
    const double s1 = Cross(Pos[a], Pos[b], Pos[r1]), s2 = Cross(Pos[a], Pos[b], Pos[r2]);
    if (s1 == 0 || s2 == 0) continue;
    const bool drawnCis = (s1 > 0) == (s2 > 0);
    if (drawnCis == (d.Config == TCTab::DoubleBondCis)) continue;
    // Each end's side: what it reaches without the double bond.
    std::vector<int> sides[2];
    bool ring = false;
    for (int end = 0; end < 2 && !ring; ++end) {
      const int from = end == 0 ? a : b, other = end == 0 ? b : a;
      std::vector<char> seen(static_cast<size_t>(G.n), 0);
      std::vector<int>& side = sides[end];
      side.push_back(from);
      seen[static_cast<size_t>(from)] = 1;
      for (size_t i = 0; i < side.size() && !ring; ++i)
        for (const int q : G.adj[static_cast<size_t>(side[i])]) {
          if (side[i] == from && q == other) continue;
          if (q == other) ring = true;
          if (seen[static_cast<size_t>(q)]) continue;
          seen[static_cast<size_t>(q)] = 1;
          side.push_back(q);
        }
    }
    if (ring) continue;
    const std::vector<int>& mirrored = sides[0].size() <= sides[1].size() ? sides[0] : sides[1];
    const Point p0 = Pos[a], dir = Pos[b] - Pos[a];
    const double length2 = dir.x * dir.x + dir.y * dir.y;
    if (!(length2 > 0)) continue;
    for (const int atom : mirrored) {
      const Point v = Pos[atom] - p0;
      const double t = (v.x * dir.x + v.y * dir.y) / length2;
      const Point foot{p0.x + t * dir.x, p0.y + t * dir.y};
      Pos[atom] = {2 * foot.x - Pos[atom].x, 2 * foot.y - Pos[atom].y};
    }
  }
}

} // namespace

void TCTab::Compute2DCoords() {
  const int32_t n = NAtoms();
  if (n <= 0) return;
  // The old drawing's configurations are kept as parities, and a file's drawing of its
  // double bonds as their geometry, before its coordinates go.
  for (int32_t a = 1; a <= n; ++a)
    if (GetAtomParity(a) == 0)
      if (const uint8_t drawn = DrawnParity(a); drawn != 0) SetAtomParity(a, drawn);
  double fileXyz[3];
  if (GetFileCoords(1, fileXyz)) stereo_drawing::KeepDrawnDoubleBonds(*this);
  const std::vector<DoubleBondStereo> keptDoubleBonds = DoubleBondStereos();
  std::vector<uint8_t> tags(n);
  for (int32_t i = 0; i < n; ++i)
    tags[i] = Atom(i + 1).AtFlag;
  const Graph G = layout::BuildGraph(*this);
  for (int32_t i = 0; i < n; ++i) // the ring search tags atoms; the caller's tags come back
    Atom(i + 1).AtFlag = tags[i];
  const auto systems = RingSystems(G);
  std::vector<int> systemOf(n, -1);
  std::vector<Point> local(n);
  {
    std::vector<char> placed(n, 0);
    for (size_t s = 0; s < systems.size(); ++s) {
      layout::LayoutRingSystem(G, systems[s], local, placed, LayoutBondLength);
      for (const int r : systems[s])
        for (const int a : G.rings[r])
          systemOf[a] = static_cast<int>(s);
    }
  }
  std::vector<Point> pos(n);
  std::vector<char> placed(n, 0);
  double nextLeft = 0;
  for (int first = 0; first < n; ++first) {
    if (placed[first]) continue;
    std::vector<int> atoms{first};
    std::vector<char> in(n, 0);
    in[first] = 1;
    for (size_t i = 0; i < atoms.size(); ++i)
      for (const int q : G.adj[atoms[i]])
        if (!in[q]) {
          in[q] = 1;
          atoms.push_back(q);
        }
    std::sort(atoms.begin(), atoms.end());
    ComponentLayout(G, atoms, systemOf, local, pos, placed).Run();
    DrawKeptDoubleBonds(keptDoubleBonds, G, pos, in);
    layout::RemoveOverlaps(G, pos, in, LayoutBondLength);
    TurnLengthwise(atoms, pos);
    // Side by side: this component starts a gap to the right of the last one and
    // is centred on the X axis.
    double minX = pos[atoms[0]].x, maxX = minX, minY = pos[atoms[0]].y, maxY = minY;
    for (const int a : atoms) {
      minX = std::min(minX, pos[a].x);
      maxX = std::max(maxX, pos[a].x);
      minY = std::min(minY, pos[a].y);
      maxY = std::max(maxY, pos[a].y);
    }
    const Point shift{nextLeft - minX, -(minY + maxY) / 2};
    for (const int a : atoms)
      pos[a] = pos[a] + shift;
    nextLeft += (maxX - minX) + 1.5 * LayoutBondLength;
  }
  for (int a = 0; a < n; ++a) {
    Atom(a + 1).Coords[1] = static_cast<float>(pos[a].x);
    Atom(a + 1).Coords[2] = static_cast<float>(pos[a].y);
    Atom(a + 1).Coords[3] = 0.0f;
  }
  FFrame.Valid = false;
  WedgeParities();
  Changed();
}

bool TCTab::NeedsLayout() const {
  const int32_t n = NAtoms();
  if (n < 2) return false;
  for (int32_t i = 1; i <= n; ++i)
    for (int32_t d = 1; d <= 2; ++d)
      if (!std::isfinite(GetCoords(i, d))) return true;
  for (int32_t i = 1; i <= n; ++i)
    for (int32_t j = i + 1; j <= n; ++j)
      if (GetCoords(i, 1) == GetCoords(j, 1) && GetCoords(i, 2) == GetCoords(j, 2)) return true;
  return false;
}

} // namespace vormi

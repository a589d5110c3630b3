// The bond graph, the overlap score and the segment test of the 2-D layout.
#include "cstruct/layout_graph.h"

#include <algorithm>

namespace vormi::layout {

Point Reflected(Point p, Point a, Point b) {
  const Point d = b - a;
  const double len2 = d.x * d.x + d.y * d.y;
  if (len2 <= 0) return p;
  const Point v = p - a;
  const double t = (v.x * d.x + v.y * d.y) / len2;
  const Point foot = a + d * t;
  return foot * 2 - p;
}

bool Graph::Bonded(int a, int b) const {
  return std::find(adj[a].begin(), adj[a].end(), b) != adj[a].end();
}

uint8_t Graph::BondType(int a, int b) const {
  for (size_t k = 0; k < adj[a].size(); ++k)
    if (adj[a][k] == b) return type[a][k];
  return 0;
}

Graph BuildGraph(TCTab& Table) {
  Graph g;
  g.n = Table.NAtoms();
  g.adj.assign(g.n, {});
  g.type.assign(g.n, {});
  for (const TBond& bond : Table.Bonds()) {
    const int a = bond.At1 - 1, b = bond.At2 - 1;
    if (a < 0 || b < 0 || a >= g.n || b >= g.n || a == b || g.Bonded(a, b)) continue;
    g.adj[a].push_back(b);
    g.type[a].push_back(bond.Type);
    g.adj[b].push_back(a);
    g.type[b].push_back(bond.Type);
    g.bonds.emplace_back(std::min(a, b), std::max(a, b));
  }
  RingListType rings;
  const int32_t count = Table.FindSSSR(rings);
  for (int32_t r = 1; r <= count; ++r) {
    const RingType& ring = rings.RList[r];
    std::vector<int> atoms;
    for (int32_t i = 1; i <= ring.RingSize; ++i)
      atoms.push_back(ring.AtList[i] - 1);
    bool closed = atoms.size() >= 3;
    for (size_t i = 0; closed && i < atoms.size(); ++i) {
      const int a = atoms[i], b = atoms[(i + 1) % atoms.size()];
      closed = a >= 0 && a < g.n && b >= 0 && b < g.n && g.Bonded(a, b);
    }
    if (closed) g.rings.push_back(std::move(atoms));
  }
  return g;
}

bool SegmentsCross(Point a, Point b, Point c, Point d) {
  auto cross = [](Point o, Point p, Point q) {
    return (p.x - o.x) * (q.y - o.y) - (p.y - o.y) * (q.x - o.x);
  };
  const double d1 = cross(c, d, a), d2 = cross(c, d, b);
  const double d3 = cross(a, b, c), d4 = cross(a, b, d);
  return ((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0));
}

namespace {

/// The penalty of two atoms that are not bonded at distance `d`.
double PairTerm(double d, double bond) {
  const double near = 0.8 * bond;
  if (d >= near) return 0;
  const double f = (near - d) / near;
  return 10 * f * f + (d < 0.45 * bond ? 20 : 0);
}

constexpr double kCrossingTerm = 40;

/// The score over the atom pairs and bond pairs that `counts` accepts.
template <typename AtomPairs, typename BondPairs>
double Score(const Graph& G, const std::vector<Point>& pos, const std::vector<char>& in,
             double bond, AtomPairs countsAtoms, BondPairs countsBonds) {
  double score = 0;
  for (int i = 0; i < G.n; ++i) {
    if (!in[i]) continue;
    for (int j = i + 1; j < G.n; ++j)
      if (in[j] && countsAtoms(i, j) && !G.Bonded(i, j))
        score += PairTerm(Length(pos[i] - pos[j]), bond);
  }
  for (size_t p = 0; p < G.bonds.size(); ++p) {
    const auto [a, b] = G.bonds[p];
    if (!in[a] || !in[b]) continue;
    for (size_t q = p + 1; q < G.bonds.size(); ++q) {
      const auto [c, d] = G.bonds[q];
      if (!in[c] || !in[d] || c == a || c == b || d == a || d == b || !countsBonds(p, q)) continue;
      if (SegmentsCross(pos[a], pos[b], pos[c], pos[d])) score += kCrossingTerm;
    }
  }
  return score;
}

} // namespace

double OverlapScore(const Graph& G, const std::vector<Point>& pos, const std::vector<char>& in,
                    double bond) {
  return Score(
      G, pos, in, bond, [](int, int) { return true; }, [](size_t, size_t) { return true; });
}

double OverlapScoreAcross(const Graph& G, const std::vector<Point>& pos,
                          const std::vector<char>& in, const std::vector<char>& side, double bond) {
  // A bond lies wholly on the side (1), wholly off it (0), or across (2).
  std::vector<int> where(G.bonds.size());
  for (size_t p = 0; p < G.bonds.size(); ++p)
    where[p] = side[G.bonds[p].first] + side[G.bonds[p].second] == 2   ? 1
               : side[G.bonds[p].first] + side[G.bonds[p].second] == 0 ? 0
                                                                       : 2;
  return Score(
      G, pos, in, bond, [&](int i, int j) { return side[i] != side[j]; },
      [&](size_t p, size_t q) { return where[p] == 2 || where[q] == 2 || where[p] != where[q]; });
}

} // namespace vormi::layout

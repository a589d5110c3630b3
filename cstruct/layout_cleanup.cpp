// The last step of the 2-D layout: overlaps left by the placement are removed by
// mirroring the smaller side of a bond in no ring across that bond, or by turning
// it about the bond's atom, whenever that lowers the overlap score.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "cstruct/layout_steps.h"

namespace vormi::layout {

namespace {

/// One bond in no ring and the atoms on its smaller side, `moving` the atom of
/// that side on the bond and `pivot` the other.
struct Hinge {
  int pivot;
  int moving;
  std::vector<int> side;
};

std::vector<Hinge> FindHinges(const Graph& G, const std::vector<char>& in) {
  std::vector<char> ringBond(G.bonds.size(), 0);
  auto bondIndex = [&](int a, int b) {
    const std::pair<int, int> key(std::min(a, b), std::max(a, b));
    return static_cast<size_t>(std::find(G.bonds.begin(), G.bonds.end(), key) - G.bonds.begin());
  };
  for (const auto& ring : G.rings)
    for (size_t i = 0; i < ring.size(); ++i) {
      const size_t k = bondIndex(ring[i], ring[(i + 1) % ring.size()]);
      if (k < ringBond.size()) ringBond[k] = 1;
    }
  int inCount = 0;
  for (int i = 0; i < G.n; ++i)
    inCount += in[i] ? 1 : 0;
  std::vector<Hinge> hinges;
  for (size_t k = 0; k < G.bonds.size(); ++k) {
    const auto [a, b] = G.bonds[k];
    if (ringBond[k] || !in[a] || !in[b]) continue;
    // The atoms reached from b without crossing the bond a-b.
    std::vector<char> seen(G.n, 0);
    std::vector<int> side{b};
    seen[b] = seen[a] = 1;
    for (size_t i = 0; i < side.size(); ++i)
      for (const int q : G.adj[side[i]])
        if (!seen[q]) {
          seen[q] = 1;
          side.push_back(q);
        }
    if (static_cast<int>(side.size()) * 2 <= inCount) {
      hinges.push_back({a, b, side});
    } else {
      std::vector<int> other;
      for (int i = 0; i < G.n; ++i)
        if (in[i] && !seen[i]) other.push_back(i);
      other.insert(other.begin(), a);
      hinges.push_back({b, a, other});
    }
  }
  // The smallest sides first: turning a terminal group disturbs the least.
  std::stable_sort(hinges.begin(), hinges.end(),
                   [](const Hinge& x, const Hinge& y) { return x.side.size() < y.side.size(); });
  return hinges;
}

} // namespace

void RemoveOverlaps(const Graph& G, std::vector<Point>& pos, const std::vector<char>& in,
                    double bond) {
  double score = OverlapScore(G, pos, in, bond);
  if (score <= 0) return;
  const std::vector<Hinge> hinges = FindHinges(G, in);
  constexpr double kPi = std::numbers::pi;
  // Mirror images first (they keep every angle), then turns of growing size.
  const double turns[] = {0, kPi / 3, -kPi / 3, 2 * kPi / 3, -2 * kPi / 3, kPi / 6, -kPi / 6, kPi};
  std::vector<Point> trial;
  std::vector<char> side(G.n, 0);
  for (int round = 0; round < 2 && score > 0; ++round) {
    const int firstTurn = round == 0 ? 0 : 1;
    const int lastTurn = round == 0 ? 1 : static_cast<int>(std::size(turns));
    for (int pass = 0; pass < 6 && score > 0; ++pass) {
      bool improved = false;
      for (const Hinge& h : hinges) {
        if (h.side.size() < 2 && round == 0) continue; // mirroring one atom moves nothing
        // A rigid move of the side changes only the terms across it.
        std::fill(side.begin(), side.end(), 0);
        for (const int a : h.side)
          side[a] = 1;
        double across = OverlapScoreAcross(G, pos, in, side, bond);
        for (int t = firstTurn; t < lastTurn && across > 0; ++t) {
          trial = pos;
          for (const int a : h.side)
            trial[a] = t == 0 ? Reflected(pos[a], pos[h.pivot], pos[h.moving])
                              : Rotated(pos[a], pos[h.pivot], turns[t]);
          const double after = OverlapScoreAcross(G, trial, in, side, bond);
          if (after < across - 1e-9) {
            pos.swap(trial);
            score += after - across;
            across = after;
            improved = true;
          }
        }
      }
      if (!improved) break;
      score = OverlapScore(G, pos, in, bond); // no drift from the sums of differences
    }
  }
}

} // namespace vormi::layout

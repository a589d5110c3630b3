// Kekulé assignment and aromatic ring perception on a small graph copied from a
// table: atoms as bit positions of 64-bit masks, so ring and matching searches
// work on masks and allocate nothing.
#include "cstruct/kekule.h"

#include <algorithm>
#include <bit>
#include <initializer_list>

#include "cdata/Vormi_cdata.h"
#include "cdata/element_numbers.h"

namespace vormi::kekule {

namespace {

using namespace elements;

constexpr uint8_t kAromatic = 4;
constexpr int32_t kZeroValence = 15; // the valence field's "valence 0"
/// Arrangements the double-bond assignment may try before it gives up.
constexpr int64_t kMatchingSteps = 1'000'000;

constexpr uint64_t Bit(int32_t AtIx) {
  return uint64_t{1} << (AtIx - 1);
}

/// The atoms and bond lists of a table, as the searches here read them.
struct Graph {
  int32_t Count = 0;
  std::array<uint8_t, MaxAtoms + 1> AtNum{};
  std::array<int8_t, MaxAtoms + 1> Charge{};
  std::array<uint8_t, MaxAtoms + 1> ValenceField{};
  std::array<std::array<uint8_t, MaxBonds + 1>, MaxAtoms + 1> Partner{}, Type{};

  explicit Graph(const TCTab& Tab) : Count(Tab.NAtoms()) {
    for (int32_t i = 1; i <= Count; ++i) {
      const CTElem atom = Tab.GetAtomEntries(i);
      AtNum[i] = atom.AtNum;
      Charge[i] = atom.Charge;
      ValenceField[i] = Tab.GetValence(i);
      for (int32_t k = 1; k <= MaxBonds; ++k) {
        const uint8_t p = atom.ConnTo[k];
        if (p >= 1 && p <= Count && p != i) {
          Partner[i][k] = p;
          Type[i][k] = atom.TypConn[k];
        }
      }
    }
  }

  template <class Visit>
  void ForEachBond(int32_t AtIx, Visit&& visit) const {
    for (int32_t k = 1; k <= MaxBonds; ++k)
      if (Partner[AtIx][k] != 0) visit(k, static_cast<int32_t>(Partner[AtIx][k]), Type[AtIx][k]);
  }
  void SetType(int32_t A, int32_t B, uint8_t T) {
    for (int32_t k = 1; k <= MaxBonds; ++k) {
      if (Partner[A][k] == B) Type[A][k] = T;
      if (Partner[B][k] == A) Type[B][k] = T;
    }
  }
};

/// The usual valences of the elements that SMILES writes without brackets
/// and of their heavier kin; charges shift them (see `LowestValence`).
struct ValenceList {
  uint8_t AtNum;
  std::array<uint8_t, 4> Valences; ///< rising, 0 after the last
};
constexpr std::array<ValenceList, 16> kValences{{
    {kBoron, {3}},
    {kCarbon, {4}},
    {kNitrogen, {3, 5}},
    {kOxygen, {2}},
    {kFluorine, {1}},
    {kSilicon, {4}},
    {kPhosphorus, {3, 5}},
    {kSulfur, {2, 4, 6}},
    {kChlorine, {1}},
    {kGermanium, {4}},
    {kArsenic, {3, 5}},
    {kSelenium, {2, 4, 6}},
    {kBromine, {1}},
    {kTellurium, {2, 4, 6}},
    {kIodine, {1}},
    {kHydrogen, {1}},
}};

/// How a charge moves an element's valence.
int32_t ChargeShift(uint8_t AtNum, int8_t Charge) {
  switch (AtNum) {
  case kBoron:
    return Charge; // B- is isoelectronic with carbon
  case kCarbon:
  case kSilicon:
  case kGermanium:
    return -std::abs(Charge); // C+ and C- both have three bonds
  default:
    return Charge; // N+ 4, O- 1: electrons gained or given up
  }
}

/// Electrons an atom gives to a ring it is in; -1 when it cannot be in an aromatic ring.
struct AtomFacts {
  int32_t Sigma = 0;   ///< bond orders with aromatic bonds counted 1, hydrogens included
  bool Double = false; ///< a double or triple bond of its own (not aromatic)
  int32_t Aromatic = 0;
};

AtomFacts Facts(const Graph& G, int32_t AtIx) {
  AtomFacts f;
  G.ForEachBond(AtIx, [&](int32_t, int32_t, uint8_t t) {
    if (t == kAromatic) {
      ++f.Aromatic;
      f.Sigma += 1;
    } else {
      f.Sigma += t;
      f.Double = f.Double || t == 2 || t == 3;
    }
  });
  return f;
}

/// Pairs the atoms of `Need` along the edges `Adjacent` so that every atom gets
/// one partner; depth first, the atom with fewest choices first.
bool Match(const std::array<uint64_t, MaxAtoms + 1>& Adjacent, uint64_t Need,
           std::array<uint8_t, MaxAtoms + 1>& Mate, int64_t& Steps) {
  if (Need == 0) return true;
  if (--Steps < 0) return false;
  int32_t best = 0, fewest = 99;
  for (uint64_t m = Need; m != 0; m &= m - 1) {
    const int32_t i = std::countr_zero(m) + 1;
    const int32_t choices = std::popcount(Adjacent[i] & Need);
    if (choices < fewest) {
      fewest = choices;
      best = i;
      if (choices <= 1) break;
    }
  }
  if (fewest == 0) return false;
  for (uint64_t m = Adjacent[best] & Need; m != 0; m &= m - 1) {
    const int32_t j = std::countr_zero(m) + 1;
    Mate[best] = static_cast<uint8_t>(j);
    Mate[j] = static_cast<uint8_t>(best);
    if (Match(Adjacent, Need & ~Bit(best) & ~Bit(j), Mate, Steps)) return true;
  }
  Mate[best] = 0;
  return false;
}

/// Kekulizes `G` in place; false with the reason when it cannot.
bool KekulizeGraph(Graph& G, const FixedHydrogens* Hydrogens, std::string& Why) {
  uint64_t need = 0, aromatic = 0;
  for (int32_t i = 1; i <= G.Count; ++i) {
    const AtomFacts f = Facts(G, i);
    if (f.Aromatic == 0) continue;
    aromatic |= Bit(i);
    if (f.Double) continue;
    int32_t free = 0;
    const int32_t fixedH = Hydrogens ? (*Hydrogens)[i] : -1;
    if (fixedH >= 0) {
      const int32_t used = f.Sigma + fixedH;
      free = LowestValence(G.AtNum[i], G.Charge[i], used) - used;
    } else if (G.ValenceField[i] != 0) {
      free = (G.ValenceField[i] == kZeroValence ? 0 : G.ValenceField[i]) - f.Sigma;
    } else {
      free = LowestValence(G.AtNum[i], G.Charge[i], f.Sigma) - f.Sigma;
    }
    if (free >= 1) need |= Bit(i);
  }
  if (aromatic == 0) return true;
  std::array<uint64_t, MaxAtoms + 1> adjacent{};
  for (uint64_t m = need; m != 0; m &= m - 1) {
    const int32_t i = std::countr_zero(m) + 1;
    G.ForEachBond(i, [&](int32_t, int32_t p, uint8_t t) {
      if (t == kAromatic && (need & Bit(p)) != 0) adjacent[i] |= Bit(p);
    });
  }
  std::array<uint8_t, MaxAtoms + 1> mate{};
  int64_t steps = kMatchingSteps;
  if (!Match(adjacent, need, mate, steps)) {
    // Name the atoms of the piece that failed: those left when every atom
    // that can be paired on its own is.
    std::string atoms;
    int32_t listed = 0;
    for (uint64_t m = need; m != 0 && listed < 8; m &= m - 1, ++listed)
      atoms += (atoms.empty() ? "" : " ") + std::to_string(std::countr_zero(m) + 1);
    Why = steps < 0 ? "the aromatic system is too large to assign double bonds to"
                    : "no alternating single and double bonds give each aromatic atom that "
                      "needs one a double bond (atoms " +
                          atoms + (std::popcount(need) > 8 ? " ..." : "") + ")";
    return false;
  }
  for (int32_t i = 1; i <= G.Count; ++i) {
    if ((aromatic & Bit(i)) == 0) continue;
    G.ForEachBond(i, [&](int32_t, int32_t p, uint8_t t) {
      if (t == kAromatic && p > i) G.SetType(i, p, mate[i] == p ? 2 : 1);
    });
  }
  return true;
}

/// Bonds that lie on some cycle (not bridges), as partner masks per atom.
std::array<uint64_t, MaxAtoms + 1> RingBonds(const Graph& G) {
  std::array<uint64_t, MaxAtoms + 1> ring{};
  std::array<int32_t, MaxAtoms + 1> order{}, low{}, parent{};
  int32_t counter = 0;
  // Iterative depth-first search with low-link values.
  std::array<int32_t, MaxAtoms + 1> slot{};
  std::array<int32_t, MaxAtoms + 1> stack{};
  for (int32_t root = 1; root <= G.Count; ++root) {
    if (order[root] != 0) continue;
    int32_t depth = 0;
    stack[depth] = root;
    order[root] = low[root] = ++counter;
    parent[root] = 0;
    slot[root] = 1;
    while (depth >= 0) {
      const int32_t v = stack[depth];
      if (slot[v] > MaxBonds) {
        --depth;
        if (depth >= 0) {
          const int32_t u = stack[depth];
          low[u] = std::min(low[u], low[v]);
          if (low[v] <= order[u]) {
            ring[u] |= Bit(v);
            ring[v] |= Bit(u);
          }
        }
        continue;
      }
      const int32_t w = G.Partner[v][slot[v]++];
      if (w == 0 || w == parent[v]) continue;
      if (order[w] == 0) {
        order[w] = low[w] = ++counter;
        parent[w] = v;
        slot[w] = 1;
        stack[++depth] = w;
      } else if (order[w] < order[v]) {
        low[v] = std::min(low[v], order[w]);
        ring[v] |= Bit(w);
        ring[w] |= Bit(v);
      }
    }
  }
  // A back edge marks its own bond; tree edges on a cycle were marked on the
  // way up. Tree edges whose child reaches no higher stay bridges.
  return ring;
}

/// Pi electrons an atom gives to an aromatic ring, or -1.
int32_t PiElectrons(const Graph& G, int32_t AtIx, uint64_t RingPartners) {
  const uint8_t z = G.AtNum[AtIx];
  switch (z) {
  case kBoron:
  case kCarbon:
  case kNitrogen:
  case kOxygen:
  case kPhosphorus:
  case kSulfur:
  case kArsenic:
  case kSelenium:
    break;
  default:
    return -1;
  }
  int32_t electrons = -2; // undecided
  int32_t sigma = 0, partners = 0;
  bool bad = false;
  G.ForEachBond(AtIx, [&](int32_t, int32_t p, uint8_t t) {
    ++partners;
    sigma += t == kAromatic ? 1 : t;
    if (t == kAromatic) {
      electrons = std::max(electrons, 1);
    } else if (t == 2) {
      if ((RingPartners & Bit(p)) != 0) {
        electrons = std::max(electrons, 1);
      } else {
        const uint8_t pz = G.AtNum[p];
        if (pz == kOxygen || pz == kSulfur || pz == kNitrogen || pz == kSelenium)
          electrons = std::max(electrons, 0);
        else
          bad = true;
      }
    } else if (t == 3) {
      bad = true;
    }
  });
  if (bad) return -1;
  if (electrons != -2) return electrons;
  // Only single bonds: a lone pair or an empty orbital, judged by the charge
  // and the hydrogens the valence rules give (the atom's remaining valence).
  const int8_t q = G.Charge[AtIx];
  if (std::popcount(RingPartners) < 2) return -1;
  switch (z) {
  case kCarbon:
    return q == -1 ? 2 : q == 1 ? 0 : -1;
  case kBoron:
    return q == 0 && partners <= 3 ? 0 : -1;
  case kNitrogen:
  case kPhosphorus:
  case kArsenic:
    return q == 0 ? 2 : q == -1 ? 2 : -1;
  default:
    return q == 0 ? 2 : -1; // O, S, Se
  }
}

} // namespace

int32_t LowestValence(uint8_t AtNum, int8_t Charge, int32_t Used) {
  const auto row = std::find_if(kValences.begin(), kValences.end(),
                                [&](const ValenceList& r) { return r.AtNum == AtNum; });
  if (row == kValences.end()) return 0;
  const int32_t shift = ChargeShift(AtNum, Charge);
  int32_t last = 0;
  for (const uint8_t v : row->Valences) {
    if (v == 0) break;
    last = std::max(0, v + shift);
    if (last >= Used) return last;
  }
  return last;
}

bool PairAtoms(const std::array<uint64_t, MaxAtoms + 1>& Adjacent, uint64_t Need,
               std::array<uint8_t, MaxAtoms + 1>& Mate) {
  int64_t steps = kMatchingSteps;
  return Match(Adjacent, Need, Mate, steps);
}

bool Kekulize(TCTab& Tab, const FixedHydrogens& Hydrogens, std::string& Why) {
  Graph g(Tab);
  if (!KekulizeGraph(g, &Hydrogens, Why)) return false;
  for (int32_t i = 1; i <= g.Count; ++i)
    for (int32_t k = 1; k <= MaxBonds; ++k)
      if (g.Partner[i][k] != 0 && Tab.GetTypConn(i, k) == kAromatic)
        Tab.SetTypConn(i, k, g.Type[i][k]);
  return true;
}

AromaticBonds Perceive(const TCTab& Tab, BondTypes* Kekule) {
  AromaticBonds result;
  Graph g(Tab);
  bool anyPi = false, anyAromatic = false;
  for (int32_t i = 1; i <= g.Count; ++i)
    g.ForEachBond(i, [&](int32_t, int32_t, uint8_t t) {
      anyPi = anyPi || t == 2 || t == 4;
      anyAromatic = anyAromatic || t == 4;
    });
  std::string ignored;
  if (anyAromatic) KekulizeGraph(g, nullptr, ignored); // what it cannot resolve stays aromatic
  if (Kekule) *Kekule = g.Type;
  if (!anyPi) return result;
  const std::array<uint64_t, MaxAtoms + 1> ringBonds = RingBonds(g);

  std::array<int8_t, MaxAtoms + 1> pi{};
  uint64_t candidates = 0;
  for (int32_t i = 1; i <= g.Count; ++i) {
    pi[i] = static_cast<int8_t>(ringBonds[i] == 0 ? -1 : PiElectrons(g, i, ringBonds[i]));
    if (pi[i] >= 0) candidates |= Bit(i);
  }
  // Edges between candidates on cycles; each gives its smallest ring.
  std::array<uint64_t, MaxAtoms + 1> adjacent{};
  for (uint64_t m = candidates; m != 0; m &= m - 1) {
    const int32_t i = std::countr_zero(m) + 1;
    adjacent[i] = ringBonds[i] & candidates;
  }
  std::array<uint64_t, 2 * MaxAtoms> rings{};
  int32_t ringCount = 0;
  for (int32_t u = 1; u <= g.Count; ++u) {
    for (uint64_t m = adjacent[u]; m != 0; m &= m - 1) {
      const int32_t v = std::countr_zero(m) + 1;
      if (v < u) continue;
      // Breadth-first from u to v without the edge u-v.
      std::array<uint8_t, MaxAtoms + 1> from{};
      uint64_t seen = Bit(u), frontier = Bit(u);
      bool reached = false;
      while (frontier != 0 && !reached) {
        uint64_t next = 0;
        for (uint64_t f = frontier; f != 0 && !reached; f &= f - 1) {
          const int32_t a = std::countr_zero(f) + 1;
          for (uint64_t n = adjacent[a] & ~seen; n != 0; n &= n - 1) {
            const int32_t b = std::countr_zero(n) + 1;
            if (a == u && b == v) continue;
            from[b] = static_cast<uint8_t>(a);
            seen |= Bit(b);
            next |= Bit(b);
            if (b == v) {
              reached = true;
              break;
            }
          }
        }
        frontier = next;
      }
      if (!reached) continue;
      uint64_t ring = 0;
      for (int32_t a = v; a != u; a = from[a])
        ring |= Bit(a);
      ring |= Bit(u);
      if (std::find(rings.begin(), rings.begin() + ringCount, ring) == rings.begin() + ringCount &&
          ringCount < static_cast<int32_t>(rings.size()))
        rings[static_cast<size_t>(ringCount++)] = ring;
    }
  }
  const auto electrons = [&](uint64_t atoms) {
    int32_t sum = 0;
    for (uint64_t m = atoms; m != 0; m &= m - 1)
      sum += pi[std::countr_zero(m) + 1];
    return sum;
  };
  const auto huckel = [](int32_t e) { return e >= 2 && (e - 2) % 4 == 0; };
  // The bonds of a ring are the edges between its atoms that the ring's own
  // path uses: for a smallest ring, every candidate edge inside its atom set
  // except chords, which a smallest ring has none of.
  const auto markRing = [&](uint64_t atoms) {
    result.Atoms |= atoms;
    for (uint64_t m = atoms; m != 0; m &= m - 1) {
      const int32_t i = std::countr_zero(m) + 1;
      for (int32_t k = 1; k <= MaxBonds; ++k) {
        const int32_t p = g.Partner[i][k];
        if (p != 0 && (adjacent[i] & atoms & Bit(p)) != 0)
          result.Slots[i] |= uint16_t(1u << (k - 1));
      }
    }
  };
  std::array<bool, 2 * MaxAtoms> aromatic{};
  for (int32_t r = 0; r < ringCount; ++r)
    if (huckel(electrons(rings[static_cast<size_t>(r)]))) {
      aromatic[static_cast<size_t>(r)] = true;
      markRing(rings[static_cast<size_t>(r)]);
    }
  // Two rings fused on a bond count as one ring of their outer atoms (azulene).
  for (int32_t r = 0; r < ringCount; ++r)
    for (int32_t s = r + 1; s < ringCount; ++s) {
      const uint64_t a = rings[static_cast<size_t>(r)], b = rings[static_cast<size_t>(s)];
      if (aromatic[static_cast<size_t>(r)] && aromatic[static_cast<size_t>(s)]) continue;
      if (std::popcount(a & b) != 2) continue;
      if (huckel(electrons(a | b))) {
        markRing(a);
        markRing(b);
      }
    }
  return result;
}

} // namespace vormi::kekule

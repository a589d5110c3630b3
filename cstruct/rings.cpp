// Ring perception: the smallest rings through an atom, the ring list of a whole
// structure, the ring counts from atom, bond and component counts, and the
// per-atom topology bits in `Attrib`.
//
// Everything works on fixed arrays on the stack; the ring lists are plain records
// that hold at most `MaxRings` rings, and rings found after the list is full are
// not listed.
#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>

#include "cstruct/Vormi_cstruct.h"
#include "cstruct/atom_sets.h"

namespace vormi {

namespace {

/// The bits that say an atom already belongs to a ring.
constexpr uint8_t kAnyRingBits = AttribOtherRing | AttribRing5 | AttribRing6 | AttribInRing;

/// The code a ring of `size` atoms leaves on each of its atoms.
constexpr uint8_t RingCode(int32_t size) {
  switch (size) {
  case 5:
    return AttribInRing | AttribRing5;
  case 6:
    return AttribInRing | AttribRing6;
  default:
    return AttribInRing | AttribOtherRing;
  }
}

/// A ring record's size as far as its atom list reaches.
int32_t UsableSize(const RingType& Ring) {
  return std::min<int32_t>(Ring.RingSize, static_cast<int32_t>(RingType{}.AtList.size()));
}

/// Appends a ring unless the list is full; false when it was full.
bool AppendRing(RingListType& List, const RingType& Ring) {
  if (List.NrOfRings < 0 || List.NrOfRings >= MaxRings) return false;
  List.RList[++List.NrOfRings] = Ring;
  return true;
}

using atom_sets::AtomSet;

/// The bonds as the ring enumeration walks them: each atom's list up to its
/// first free slot, without self-bonds and partners beyond the table.
struct BondGraph {
  const CTElem* Atoms; ///< Atoms[0] is atom 1
  int32_t NAtoms;
  std::array<AtomSet, MaxAtoms + 1> Bonded; ///< partners in either direction
  bool Symmetric;                           ///< every listed bond is listed back

  const CTElem& AtomAt(int32_t AtIx) const { return Atoms[AtIx - 1]; }
  /// Partner `b` of atom `a` that a path may step to.
  bool Steppable(int32_t a, int32_t b) const { return b != 0 && b != a && b <= NAtoms; }

  BondGraph(const CTElem* First, int32_t Count) : Atoms(First), NAtoms(Count), Bonded{} {
    std::array<AtomSet, MaxAtoms + 1> listed{};
    for (int32_t a = 1; a <= NAtoms; ++a)
      for (int32_t k = 1; k <= MaxBonds; ++k) {
        const int32_t b = AtomAt(a).ConnTo[k];
        if (b == 0) break; // a list is read up to its first free slot
        if (!Steppable(a, b)) continue;
        listed[a] |= AtomSet{1} << b;
        Bonded[a] |= AtomSet{1} << b;
        Bonded[b] |= AtomSet{1} << a;
      }
    Symmetric = listed == Bonded;
    std::array<uint8_t, MaxAtoms + 1> found{}, low{};
    uint8_t time = 0;
    for (int32_t a = 1; a <= NAtoms; ++a)
      if (found[a] == 0) MarkCycles(a, 0, found, low, time);
  }

  /// Atoms that lie on some cycle, that is atoms with a bond that is no bridge.
  AtomSet OnCycle = 0;

private:
  /// Depth-first numbering (`found`) and the lowest number reachable over one
  /// back bond (`low`): a tree bond a-b is a bridge exactly when low[b] > found[a].
  void MarkCycles(int32_t a, int32_t Parent, std::array<uint8_t, MaxAtoms + 1>& found,
                  std::array<uint8_t, MaxAtoms + 1>& low, uint8_t& time) {
    found[a] = low[a] = ++time;
    for (AtomSet rest = Bonded[a]; rest != 0; rest &= rest - 1) {
      const int32_t b = std::countr_zero(rest);
      if (b == Parent) continue;
      if (found[b] == 0) {
        MarkCycles(b, a, found, low, time);
        low[a] = std::min(low[a], low[b]);
        if (low[b] > found[a]) continue; // a bridge
      } else {
        low[a] = std::min(low[a], found[b]);
      }
      OnCycle |= AtomSet{1} << a | AtomSet{1} << b;
    }
  }
};

/// Depth-first enumeration of simple paths from one start atom; records every
/// path that returns to the start, keeping only the shortest ones.
///
/// The enumeration is exhaustive, so it is steered by distances that cannot
/// change what it finds: a breadth-first pass over the bonds (taken in both
/// directions) gives each atom's distance to the start and the smallest cycle
/// through the start. A path is extended to an atom only when the shortest ring
/// it could still close is not longer than the bound; a start atom on no cycle
/// has no ring at all; and when every bond is listed on both sides the smallest
/// cycle is the smallest ring, so it is the bound from the outset. The rings
/// found, and their order, are those of the plain enumeration.
class ShortestRingSearch {
public:
  ShortestRingSearch(const BondGraph& Graph, int32_t Start, RingListType& Rings)
      : FGraph(Graph), FStart(Start), FRings(Rings) {}

  void Run() {
    if ((FGraph.OnCycle >> FStart & 1) == 0) return; // no ring can pass the start
    const int32_t smallestCycle = MeasureFromStart();
    if (smallestCycle == 0) return; // the start atom is on no cycle
    if (FGraph.Symmetric) FBound = smallestCycle;
    Visit(0, FStart);
  }

private:
  /// Fills `FDistance` (bonds from the start, either direction); returns the
  /// number of atoms of the smallest cycle through the start, or 0.
  int32_t MeasureFromStart() {
    // Breadth first, remembering through which neighbour of the start each
    // atom was reached: a bond between two such branches closes a cycle.
    std::array<uint8_t, MaxAtoms + 1> branch{};
    std::array<uint8_t, MaxAtoms> queue{};
    int32_t head = 0, tail = 0;
    FDistance.fill(kUnreached);
    FDistance[FStart] = 0;
    queue[tail++] = static_cast<uint8_t>(FStart);
    int32_t smallest = 0;
    while (head < tail) {
      const int32_t a = queue[head++];
      for (AtomSet rest = FGraph.Bonded[a] & ~(AtomSet{1} << FStart); rest != 0; rest &= rest - 1) {
        const int32_t b = std::countr_zero(rest);
        if (FDistance[b] == kUnreached) {
          FDistance[b] = static_cast<uint8_t>(FDistance[a] + 1);
          branch[b] = a == FStart ? static_cast<uint8_t>(b) : branch[a];
          queue[tail++] = static_cast<uint8_t>(b);
        } else if (a != FStart && branch[b] != branch[a]) {
          const int32_t cycle = FDistance[a] + FDistance[b] + 1;
          if (smallest == 0 || cycle < smallest) smallest = cycle;
        }
      }
    }
    return smallest;
  }

  void Visit(int32_t Pred, int32_t Current) {
    FPath[FPathLen++] = static_cast<uint8_t>(Current);
    FOnPath[Current] = 1;

    const CTElem& atom = FGraph.AtomAt(Current);
    bool closed = false;
    for (int32_t k = 1; k <= MaxBonds; ++k) {
      const int32_t b = atom.ConnTo[k];
      if (b == 0) break;                           // the first free slot ends the neighbour list
      if (!FGraph.Steppable(Current, b)) continue; // a self-bond or a broken entry is no path
      // Through b, the ring holds at least the path, b, and the atoms that
      // still separate b from the start.
      if (b != Pred && FOnPath[b] == 0 && FPathLen + FDistance[b] <= FBound) Visit(Current, b);
      if (b == FStart && b != Pred) {
        closed = true; // the ring closes here; later slots are not looked at
        break;
      }
    }

    if (closed) RecordRing();

    FOnPath[Current] = 0;
    --FPathLen;
  }

  void RecordRing() {
    if (FPathLen > FBound) return;
    RingType ring{};
    ring.RingSize = static_cast<uint8_t>(FPathLen);
    for (int32_t i = 1; i <= FPathLen; ++i)
      ring.AtList[i] = FPath[i - 1];
    if (FPathLen < FBound) {
      FRings.NrOfRings = 0;
      AppendRing(FRings, ring);
      FBound = FPathLen;
    } else if (!RingInRingList(ring, FRings)) {
      AppendRing(FRings, ring);
    }
  }

  static constexpr uint8_t kUnreached = 0xFF;

  const BondGraph& FGraph;
  int32_t FStart;
  RingListType& FRings;
  int32_t FBound = MaxAtoms + 1;
  int32_t FPathLen = 0;
  std::array<uint8_t, MaxAtoms> FPath{};
  std::array<uint8_t, MaxAtoms + 1> FOnPath{};
  std::array<uint8_t, MaxAtoms + 1> FDistance{};
};

} // namespace

bool RingInRingList(const RingType& Ring, const RingListType& RingList) {
  const int32_t rings = std::clamp(RingList.NrOfRings, 0, MaxRings);
  const int32_t size = UsableSize(Ring);
  // Atom indices are bytes: one flag per possible value keeps any record in bounds.
  std::array<uint8_t, 256> inListRing;
  for (int32_t r = 1; r <= rings; ++r) {
    const RingType& listRing = RingList.RList[r];
    inListRing.fill(0);
    const int32_t listSize = UsableSize(listRing);
    for (int32_t i = 1; i <= listSize; ++i)
      inListRing[listRing.AtList[i]] = 1;
    bool all = true;
    for (int32_t i = 1; i <= size && all; ++i)
      all = inListRing[Ring.AtList[i]] != 0;
    if (all) return true;
  }
  return false;
}

int32_t TCTab::RingsInMolecule() const {
  int32_t partners = 0;
  for (int32_t i = 1; i <= FNumValidAtoms; ++i)
    partners += GetNBonds(i);
  return partners / 2 - FNumValidAtoms + 1;
}

int32_t TCTab::ComponentCount() const {
  return atom_sets::CountPieces(atom_sets::ReadBonds(&Atom(1), FNumValidAtoms).Partners,
                                FNumValidAtoms);
}

int32_t TCTab::RingsInComponents() const {
  return atom_sets::RingCount(atom_sets::ReadBonds(&Atom(1), FNumValidAtoms), FNumValidAtoms);
}

int32_t TCTab::FindShortestRings(uint16_t AtomIx, RingListType& RingList) {
  RingList.NrOfRings = 0;
  if (AtomIx == 0 || AtomIx > FNumValidAtoms) return 0;
  for (int32_t i = 1; i <= FNumValidAtoms; ++i)
    Atom(i).AtFlag = 0;
  ShortestRingSearch(BondGraph(&Atom(1), FNumValidAtoms), AtomIx, RingList).Run();
  return RingList.NrOfRings;
}

int32_t TCTab::FindSSSR(RingListType& RingList) {
  RingList.NrOfRings = 0;
  std::array<bool, MaxAtoms + 1> done{};
  RingListType local;
  // The tags are reset as each shortest-ring search would reset them; the bonds
  // do not change between start atoms, so they are read once.
  for (int32_t i = 1; i <= FNumValidAtoms; ++i)
    Atom(i).AtFlag = 0;
  const BondGraph graph(&Atom(1), FNumValidAtoms);
  for (int32_t a = 1; a <= FNumValidAtoms; ++a) {
    if (done[a]) continue;
    local.NrOfRings = 0;
    ShortestRingSearch(graph, a, local).Run();
    for (int32_t r = 1; r <= local.NrOfRings; ++r) {
      const RingType& ring = local.RList[r];
      if (RingInRingList(ring, RingList)) continue;
      if (!AppendRing(RingList, ring)) return RingList.NrOfRings; // list full
      // Atoms with at most two neighbours lie in no other smallest ring that a
      // later start atom would find; branch and fusion atoms stay start atoms.
      for (int32_t i = 1; i <= ring.RingSize; ++i)
        if (GetNBonds(ring.AtList[i]) <= 2) done[ring.AtList[i]] = true;
    }
  }
  return RingList.NrOfRings;
}

int32_t TCTab::CalcAttributes() {
  for (auto& atom : FAtomEntries)
    atom.Attrib = 0;
  RingListType rings;
  const int32_t count = FindSSSR(rings);
  for (int32_t r = 1; r <= count; ++r) {
    const RingType& ring = rings.RList[r];
    const uint8_t code = RingCode(ring.RingSize);
    for (int32_t i = 1; i <= ring.RingSize; ++i) {
      uint8_t& attrib = Atom(ring.AtList[i]).Attrib;
      attrib |= (attrib & kAnyRingBits) != 0 ? code | AttribMultiRing : code;
    }
  }
  for (int32_t i = 1; i <= FNumValidAtoms; ++i) {
    const int32_t partners = GetNBonds(i);
    uint8_t& attrib = Atom(i).Attrib;
    if (attrib == 0) attrib = partners == 1 ? AttribChain | AttribTerminal : AttribChain;
    if (partners > 2) attrib |= AttribBranch;
  }
  return count;
}

} // namespace vormi

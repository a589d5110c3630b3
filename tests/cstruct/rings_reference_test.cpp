// The shortest-ring search prunes paths by distances to the start atom; these
// tests hold it to the plain exhaustive walk on many random structures: the same
// rings, in the same order, with the same atoms.
#include <gtest/gtest.h>
#include <random>

#include "cstruct/Vormi_cstruct.h"

namespace vormi {
namespace {

/// The plain walk: every simple path from the start atom in bond-slot order,
/// bounded only by the smallest ring found so far.
class PlainShortestRings {
public:
  PlainShortestRings(const TCTab& Tab, int Start, RingListType& Rings)
      : FTab(Tab), FStart(Start), FRings(Rings) {}

  void Run() {
    FRings.NrOfRings = 0;
    Visit(0, FStart);
  }

private:
  void Visit(int Pred, int Current) {
    FPath[FLen++] = Current;
    bool closed = false;
    for (int k = 1; k <= MaxBonds; ++k) {
      const int b = FTab.GetConnTo(Current, k);
      // Entries the table cannot walk (itself, or beyond the atom count) are skipped.
      const bool walkable = b != 0 && b != Current && b <= FTab.NAtoms();
      if (walkable && b != Pred && !FFlag[b] && FLen <= FBound) {
        FFlag[Current] = true;
        Visit(Current, b);
      }
      if (b == 0) break;
      if (walkable && b == FStart && b != Pred) {
        closed = true;
        break;
      }
    }
    if (closed) {
      RingType ring{};
      ring.RingSize = static_cast<uint8_t>(FLen);
      for (int i = 0; i < FLen; ++i)
        ring.AtList[i + 1] = static_cast<uint8_t>(FPath[i]);
      if (FLen < FBound) {
        FRings.NrOfRings = 1;
        FRings.RList[1] = ring;
        FBound = FLen;
      } else if (FLen == FBound && !RingInRingList(ring, FRings) && FRings.NrOfRings < MaxRings) {
        FRings.RList[++FRings.NrOfRings] = ring;
      }
    }
    --FLen;
    FFlag[Current] = false;
  }

  const TCTab& FTab;
  int FStart;
  RingListType& FRings;
  int FBound = 64;
  int FLen = 0;
  int FPath[64] = {};
  bool FFlag[64] = {};
};

std::string Describe(const RingListType& list) {
  std::string s;
  for (int r = 1; r <= list.NrOfRings; ++r) {
    s += "[";
    for (int i = 1; i <= list.RList[r].RingSize; ++i)
      s += std::to_string(list.RList[r].AtList[i]) + " ";
    s += "]";
  }
  return s;
}

void RandomStructure(TCTab& t, std::mt19937& rng, bool oneSided) {
  t.Clear();
  const int n = std::uniform_int_distribution<int>(3, 16)(rng);
  CTElem atom;
  ClearCTElem(atom);
  atom.AtNum = 6;
  for (int i = 0; i < n; ++i)
    t.AddAtom(atom);
  // A ring or chain backbone plus a few random cross bonds keeps the walks short.
  std::uniform_int_distribution<int> pick(1, n);
  for (int i = 2; i <= n; ++i)
    t.MakeConnection(i, std::uniform_int_distribution<int>(1, i - 1)(rng), 1);
  const int extra = std::uniform_int_distribution<int>(0, n / 2 + 1)(rng);
  for (int e = 0; e < extra; ++e) {
    const int a = pick(rng), b = pick(rng);
    if (a == b) continue;
    if (oneSided && rng() % 3 == 0)
      t.EnterConn(a, b, 1);
    else
      t.MakeConnection(a, b, 1);
  }
}

TEST(RingsReferenceTest, PrunedSearchMatchesThePlainWalk) {
  std::mt19937 rng(20261212);
  int compared = 0, withRings = 0;
  for (int trial = 0; trial < 1500; ++trial) {
    TCTab t;
    RandomStructure(t, rng, trial % 4 == 0);
    for (int start = 1; start <= t.NAtoms(); ++start) {
      RingListType expected, got;
      PlainShortestRings(t, start, expected).Run();
      t.FindShortestRings(static_cast<uint16_t>(start), got);
      ASSERT_EQ(Describe(got), Describe(expected)) << "trial " << trial << " start " << start;
      ++compared;
      if (expected.NrOfRings > 0) ++withRings;
    }
  }
  EXPECT_GT(withRings, compared / 3); // the structures do have rings
}

} // namespace
} // namespace vormi

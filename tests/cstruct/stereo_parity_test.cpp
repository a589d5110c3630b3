#include <gtest/gtest.h>

#include "cstruct/Vormi_cstruct.h"
#include "molecules.h"

namespace vormi {
namespace {

using testing::Build;

/// Bromochlorofluoromethane with an explicit hydrogen: C1 bonded to F2, Cl3, Br4, H5.
void Halomethane(TCTab& t) {
  Build(t, "C F Cl Br H", {{1, 2, 1}, {1, 3, 1}, {1, 4, 1}, {1, 5, 1}});
}

TEST(StereoParityTest, ParityIsKeptCopiedAndCleared) {
  TCTab t;
  Halomethane(t);
  t.SetAtomParity(1, 2);
  t.SetAtomParity(1, 4); // out of range: ignored
  t.SetAtomParity(9, 1); // no such atom
  EXPECT_EQ(t.GetAtomParity(1), 2);
  EXPECT_EQ(t.GetAtomParity(9), 0);
  TCTab copy;
  copy.CopyFrom(t);
  EXPECT_EQ(copy.GetAtomParity(1), 2);
  t.Clear();
  Halomethane(t);
  EXPECT_EQ(t.GetAtomParity(1), 0);
}

TEST(StereoParityTest, RenumberingByDeleteAtomKeepsTheGeometry) {
  // Neighbours of C1 by index: F2 Cl3 Br4 H5. Deleting F2 (a neighbour) drops the
  // parity; deleting an unrelated atom that moves a neighbour re-derives it.
  struct Case {
    const char* what;
    int deleted;
    int parityAfter; // parity of the centre (index after the deletion)
    int centreAfter;
  };
  const Case cases[] = {
      // H5 is a lone hydrogen: it becomes the implicit one (last). Order F Cl Br H
      // stays F Cl Br (implicit): same parity.
      {"explicit hydrogen becomes implicit", 5, 2, 1},
      // F2 goes: C1 loses a heavy neighbour, the parity is dropped.
      {"heavy neighbour deleted", 2, 0, 1},
  };
  for (const Case& c : cases) {
    TCTab t;
    Halomethane(t);
    t.SetAtomParity(1, 2);
    t.DeleteAtom(c.deleted);
    EXPECT_EQ(t.GetAtomParity(c.centreAfter), c.parityAfter) << c.what;
  }
  // O6 added after the hydrogen: C1 neighbours F2 Cl3 Br4 H5 (and O6 unbonded).
  // Deleting Cl3 is no neighbour change for... it is: use an unbonded atom instead.
  TCTab t;
  Build(t, "C F O Cl Br", {{1, 2, 1}, {1, 4, 1}, {1, 5, 1}});
  // C1: F2 Cl4 Br5 and an implicit hydrogen. Deleting O3 moves Br5 to index 3:
  // order F2 Cl4 Br5 becomes F2 Br3 Cl4, one swap: the parity flips.
  t.SetAtomParity(1, 1);
  t.DeleteAtom(3);
  EXPECT_EQ(t.GetAtNum(3), 35);
  EXPECT_EQ(t.GetAtomParity(1), 2);
  // The centre itself moving keeps its parity.
  Build(t, "O C F Cl Br", {{2, 3, 1}, {2, 4, 1}, {2, 5, 1}});
  t.SetAtomParity(2, 1);
  t.DeleteAtom(1); // Br5 moves to 1, C2 keeps index 2: F3 Cl4 Br1 -> Br1 F3 Cl4, two swaps
  EXPECT_EQ(t.GetAtomParity(2), 1);
}

TEST(StereoParityTest, BreakingABondDropsTheStereoOnIt) {
  TCTab t;
  Halomethane(t);
  t.SetAtomParity(1, 1);
  t.MakeConnection(1, 4, 0);
  EXPECT_EQ(t.GetAtomParity(1), 0);
}

TEST(StereoParityTest, DoubleBondGeometryIsReadFromEitherReference) {
  // 2-butene with a chlorine on C2: C1-C2(Cl5)=C3-C4.
  TCTab t;
  Build(t, "C C C C Cl", {{1, 2, 1}, {2, 3, 2}, {3, 4, 1}, {2, 5, 1}});
  t.SetDoubleBondStereo(2, 3, 1, 4, TCTab::DoubleBondTrans);
  EXPECT_EQ(t.GetDoubleBondStereo(2, 3, 1, 4), TCTab::DoubleBondTrans);
  EXPECT_EQ(t.GetDoubleBondStereo(3, 2, 4, 1), TCTab::DoubleBondTrans);
  EXPECT_EQ(t.GetDoubleBondStereo(2, 3, 5, 4), TCTab::DoubleBondCis);
  EXPECT_EQ(t.GetDoubleBondStereo(2, 3, 3, 4), 0); // the partner is no reference
  EXPECT_EQ(t.GetDoubleBondStereo(1, 2, 5, 3), 0); // no geometry kept there
  ASSERT_EQ(t.DoubleBondStereos().size(), 1u);
  // Not a neighbour: refused.
  t.SetDoubleBondStereo(2, 3, 4, 1, TCTab::DoubleBondCis);
  EXPECT_EQ(t.GetDoubleBondStereo(2, 3, 1, 4), TCTab::DoubleBondTrans);
  // Renumbering: deleting Cl5 (last) keeps it; deleting C1 drops it.
  TCTab copy;
  copy.CopyFrom(t);
  copy.DeleteAtom(5);
  EXPECT_EQ(copy.GetDoubleBondStereo(2, 3, 1, 4), TCTab::DoubleBondTrans);
  t.DeleteAtom(1); // Cl5 moves to 1
  EXPECT_TRUE(t.DoubleBondStereos().empty());
  // Breaking the double bond drops it.
  copy.MakeConnection(2, 3, 0);
  EXPECT_TRUE(copy.DoubleBondStereos().empty());
}

} // namespace
} // namespace vormi

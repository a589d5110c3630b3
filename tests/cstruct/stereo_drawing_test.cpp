// Stereocentres between kept parities and a drawing: the marks a layout draws show the
// parities they were drawn from, a hand-drawn centre reads as chemists read it, and a
// new layout keeps what the old drawing showed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cstruct/Vormi_cstruct.h"

namespace vormi {
namespace {

std::vector<uint8_t> Parities(const TCTab& T) {
  std::vector<uint8_t> p;
  for (int32_t i = 1; i <= T.NAtoms(); ++i)
    p.push_back(T.GetAtomParity(i));
  return p;
}

TEST(StereoDrawing, LaidOutMarksShowTheParitiesTheyWereDrawnFrom) {
  // Centres with an implicit hydrogen, with four atoms, in rings, next to each other,
  // and one whose only free bonds lead to other centres.
  const char* const cases[] = {
      "C[C@H](N)C(=O)O",
      "C[C@@H](N)C(=O)O",
      "F[C@](Cl)(Br)I",
      "O[C@H]1CC[C@@H](C)CC1",
      "C[C@H]1CCCC[C@@H]1C",
      "N[C@@H](CC1=CC=CC=C1)C(=O)O",
      "C[C@@H](O)[C@H](N)C(=O)O",
      "CC(C)CCC[C@@H](C)[C@H]1CC[C@H]2[C@@H]3CC=C4C[C@H](CC[C@]4(C)[C@H]3CC[C@]12C)O",
  };
  for (const char* smiles : cases) {
    SCOPED_TRACE(smiles);
    TCTab t;
    ASSERT_TRUE(t.ReadFromSmiles(smiles));
    const std::vector<uint8_t> kept = Parities(t);
    t.Compute2DCoords();
    EXPECT_EQ(Parities(t), kept);
    for (int32_t i = 1; i <= t.NAtoms(); ++i)
      if (kept[static_cast<size_t>(i - 1)] != 0) {
        EXPECT_EQ(t.DrawnParity(i), kept[static_cast<size_t>(i - 1)]) << "atom " << i;
      }
    // The SMILES written from the drawing alone is the one written from the parities.
    const std::string fromParities = t.SmilesString();
    for (int32_t i = 1; i <= t.NAtoms(); ++i)
      t.SetAtomParity(i, 0);
    EXPECT_EQ(t.SmilesString(), fromParities);
    // A second layout keeps the configurations the first drawing showed.
    t.Compute2DCoords();
    EXPECT_EQ(Parities(t), kept);
  }
}

/// Bromochlorofluoromethane drawn by hand: C at the origin, F up, Cl lower left, Br lower
/// right, the hydrogen (atom 5) on a wedge or a hash bond.
void DrawCentre(TCTab& t, uint8_t HydrogenMark) {
  t.SetNAtoms(5);
  const int32_t z[] = {6, 9, 17, 35, 1};
  const float xy[][2] = {{0, 0}, {0, 1.5f}, {-1.3f, -0.75f}, {1.3f, -0.75f}, {0.4f, -0.3f}};
  for (int32_t i = 1; i <= 5; ++i) {
    t.SetAtNum(i, static_cast<uint8_t>(z[i - 1]));
    t.SetCoords(i, 1, xy[i - 1][0]);
    t.SetCoords(i, 2, xy[i - 1][1]);
  }
  for (int32_t i = 2; i <= 5; ++i)
    t.MakeConnection(1, i, 1);
  t.SetBondStereo(1, 5, HydrogenMark);
}

TEST(StereoDrawing, AHandDrawnCentreReadsAsChemistsReadIt) {
  // Hydrogen toward the viewer: F, Cl, Br run anticlockwise as drawn, so clockwise seen
  // with the hydrogen away (parity 1). RDKit reads the two drawings as F[C@@H](Cl)Br (S)
  // and F[C@H](Cl)Br (R).
  TCTab wedge, hash, plain, wrongEnd;
  DrawCentre(wedge, 1);
  DrawCentre(hash, 6);
  DrawCentre(plain, 0);
  DrawCentre(wrongEnd, 0);
  wrongEnd.SetBondStereo(5, 1, 1); // a wedge drawn from the hydrogen belongs to it
  EXPECT_EQ(wedge.DrawnParity(1), 1);
  EXPECT_EQ(hash.DrawnParity(1), 2);
  // The drawn hydrogen atom is written as such; RDKit reads these as the two above.
  EXPECT_EQ(wedge.SmilesString(), "[H][C@](F)(Cl)Br");
  EXPECT_EQ(hash.SmilesString(), "[H][C@@](F)(Cl)Br");
  EXPECT_EQ(plain.DrawnParity(1), 0) << "no mark, no configuration";
  EXPECT_EQ(wrongEnd.DrawnParity(1), 0);
  EXPECT_EQ(wedge.DrawnParity(99), 0);
}

} // namespace
} // namespace vormi

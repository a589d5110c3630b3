// Stereocentres between kept parities and a drawing: the marks a layout draws show the
// parities they were drawn from, a hand-drawn centre reads as chemists read it, and a
// new layout keeps what the old drawing showed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cstruct/Vormi_cstruct.h"
#include "platform/TextFile.h"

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

/// The SMILES of `T` after a trip through a molfile, where only the drawing holds its stereo.
std::string SmilesThroughMolfile(const TCTab& T) {
  TextFile out = TextFile::InMemory();
  T.WriteToMDLMolFile(out, "", "test", 0, "");
  TextFile in = TextFile::FromString(out.Text());
  TCTab back;
  EXPECT_TRUE(back.ReadFromMDLMolFile(in));
  return back.SmilesString();
}

TEST(StereoDrawing, LayoutsDrawAndMolfilesGiveBackDoubleBondGeometry) {
  const char* const cases[] = {
      "F/C=C/F",         "F/C=C\\F",        "C/C=C/C=C\\C",       "CC(=O)/C=C/Cl",
      "Cl/C(F)=C(/Br)I", "C[C@H](/C=C/C)O", "OC(=O)/C=C\\C(=O)O",
  };
  for (const char* smiles : cases) {
    SCOPED_TRACE(smiles);
    TCTab t;
    ASSERT_TRUE(t.ReadFromSmiles(smiles));
    const std::string written = t.SmilesString();
    t.Compute2DCoords();
    EXPECT_EQ(SmilesThroughMolfile(t), written);
  }
  // A double bond whose geometry was never given gets none from the layout's drawing: the
  // molfile marks it "either" (3), as RDKit does; one end of two methyls has no geometry.
  struct Open {
    const char* Smiles;
    const char* DoubleBondLine; // the double bond's line as written, its stereo field last
  };
  for (const Open& c : {Open{"CC=CC", "  2  3  2  3"}, Open{"CC(C)=CC", "  2  4  2  0"}}) {
    SCOPED_TRACE(c.Smiles);
    TCTab open;
    ASSERT_TRUE(open.ReadFromSmiles(c.Smiles));
    const std::string written = open.SmilesString();
    open.Compute2DCoords();
    TextFile out = TextFile::InMemory();
    open.WriteToMDLMolFile(out, "", "test", 0, "");
    EXPECT_NE(out.Text().find(c.DoubleBondLine), std::string::npos) << out.Text();
    EXPECT_EQ(SmilesThroughMolfile(open), written);
  }
}

TEST(StereoDrawing, AStructureInSpaceShowsItsConfigurations) {
  // (S)-bromochlorofluoromethane in space, hydrogen explicit; mirrored through the XY
  // plane it is the (R) form. No wedge marks anywhere.
  for (const float mirror : {1.0f, -1.0f}) {
    TCTab t;
    t.SetNAtoms(5);
    const int32_t z[] = {6, 9, 17, 35, 1};
    const float xyz[][3] = {{0, 0, 0},
                            {0, 1.0f, -0.35f},
                            {-0.87f, -0.5f, -0.35f},
                            {0.87f, -0.5f, -0.35f},
                            {0, 0, 1.0f}};
    for (int32_t i = 1; i <= 5; ++i) {
      t.SetAtNum(i, static_cast<uint8_t>(z[i - 1]));
      t.SetCoords(i, 1, xyz[i - 1][0]);
      t.SetCoords(i, 2, xyz[i - 1][1]);
      t.SetCoords(i, 3, mirror * xyz[i - 1][2]);
    }
    for (int32_t i = 2; i <= 5; ++i)
      t.MakeConnection(1, i, 1);
    EXPECT_EQ(t.SmilesString(), mirror > 0 ? "[H][C@](F)(Cl)Br" : "[H][C@@](F)(Cl)Br");
    EXPECT_EQ(t.DrawnParity(1), 0) << "no marks: the drawing itself shows nothing";
  }
}

} // namespace
} // namespace vormi

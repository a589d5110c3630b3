// The picture-file drawing, read back pixel by pixel from a bitmap.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "chemgrph/Vormi_ChemGrph.h"
#include "molecules.h"
#include "platform/CairoCanvas.h"

namespace vormi {
namespace {

bool Dark(TColor c) {
  const TRGB rgb = ColorToRGB(c);
  return rgb.R + rgb.G + rgb.B < 3 * 128;
}

/// A drawing of the view's structure on a white 300 x 200 bitmap.
class PictureTest : public ::testing::Test {
protected:
  void Draw() {
    bitmap.SetSize(300, 200);
    view.DrawPicture(bitmap.Canvas(), 0, 0, 300, 200);
  }
  /// The screen point of atom `a` under the drawing's transform.
  void Screen(int32_t a, double& x, double& y) const {
    const TTransForm& t = view.TransForm();
    x = view.Structure->GetCoords(a, 1) * t.Scale + t.XOffs;
    y = view.Structure->GetCoords(a, 2) * t.Scale + t.YOffs;
  }
  /// Dark pixels across the bond from `a` to `b` at the fraction `f` of its length:
  /// the run along the perpendicular through that point.
  int WidthAcross(int32_t a, int32_t b, double f) const {
    double x1, y1, x2, y2;
    Screen(a, x1, y1);
    Screen(b, x2, y2);
    const double len = std::hypot(x2 - x1, y2 - y1);
    const double nx = -(y2 - y1) / len, ny = (x2 - x1) / len;
    const double cx = x1 + (x2 - x1) * f, cy = y1 + (y2 - y1) * f;
    int dark = 0;
    for (double s = -25; s <= 25; s += 0.5)
      dark += Dark(bitmap.Pixel(static_cast<int32_t>(std::lround(cx + nx * s)),
                                static_cast<int32_t>(std::lround(cy + ny * s))))
                  ? 1
                  : 0;
    return dark; // in half pixels
  }
  /// Changes between dark and light along the bond from `a` to `b`, between the
  /// fractions 0.2 and 0.8 of its length.
  int ChangesAlong(int32_t a, int32_t b) const {
    double x1, y1, x2, y2;
    Screen(a, x1, y1);
    Screen(b, x2, y2);
    int changes = 0;
    bool last = true;
    for (double f = 0.2; f <= 0.8; f += 0.005) {
      const bool d = Dark(bitmap.Pixel(static_cast<int32_t>(std::lround(x1 + (x2 - x1) * f)),
                                       static_cast<int32_t>(std::lround(y1 + (y2 - y1) * f))));
      if (f > 0.2 && d != last) ++changes;
      last = d;
    }
    return changes;
  }
  TChemGraph view{nullptr};
  TBitmap bitmap;
};

/// Alanine drawn from its centre C1: C1-C2 (the acid carbon), C1-N3 hashed,
/// C1-C4 (the methyl) wedged, both marks drawn from C1.
void Alanine(TCTab& t) {
  testing::Build(t, "C C N C O O", {{1, 2, 1}, {1, 3, 1}, {1, 4, 1}, {2, 5, 1}, {2, 6, 2}});
  testing::Place(t,
                 {{0, 0}, {1.3f, -0.75f}, {-1.3f, -0.75f}, {0, 1.5f}, {2.6f, 0}, {1.3f, -2.25f}});
  t.SetBondStereo(1, 3, 6);
  t.SetBondStereo(1, 4, 1);
}

TEST_F(PictureTest, WedgeIsAFilledTriangleWideningAwayFromTheStereocentre) {
  Alanine(*view.Structure);
  Draw();
  const int narrow = WidthAcross(1, 4, 0.2), wide = WidthAcross(1, 4, 0.8);
  EXPECT_GT(wide, narrow + 4) << narrow << " vs " << wide;
  EXPECT_GE(wide, 2 * 6) << "at least six pixels of solid ink near the broad end";
  EXPECT_EQ(ChangesAlong(1, 4), 0) << "filled: no gaps along the wedge";
  // The same mark kept from the other atom's side turns the wedge round.
  view.Structure->SetBondStereo(1, 4, 0);
  view.Structure->SetBondStereo(4, 1, 1);
  Draw();
  EXPECT_LT(WidthAcross(1, 4, 0.8) + 4, WidthAcross(1, 4, 0.2));
}

TEST_F(PictureTest, ParitiesWithoutMarksAreDrawnAsOneWedgeOrHashEach) {
  // Alanine without stereo marks: parity 1 and parity 2 must draw differently on
  // the one bond chosen (to N3, a terminal neighbour), one as a wedge, one as a hash;
  // widths are taken short of the H2N label the bond ends at.
  int hashes = 0, wedges = 0;
  for (const uint8_t parity : {1, 2}) {
    Alanine(*view.Structure);
    view.Structure->SetBondStereo(1, 3, 0);
    view.Structure->SetBondStereo(1, 4, 0);
    view.Structure->SetAtomParity(1, parity);
    Draw();
    if (ChangesAlong(1, 3) >= 6)
      ++hashes;
    else if (WidthAcross(1, 3, 0.5) > WidthAcross(1, 3, 0.15) + 2)
      ++wedges;
    EXPECT_EQ(ChangesAlong(1, 4), 0) << "one mark per centre";
  }
  EXPECT_EQ(hashes, 1);
  EXPECT_EQ(wedges, 1);
}

TEST_F(PictureTest, HashHasLinesAcrossThatWiden) {
  Alanine(*view.Structure);
  Draw();
  EXPECT_GE(ChangesAlong(1, 3), 6) << "dark strokes with gaps between them";
  auto widest = [&](double f) { // over a stretch, so strokes and not gaps are measured
    int w = 0;
    for (double g = f - 0.06; g <= f + 0.06; g += 0.01)
      w = std::max(w, WidthAcross(1, 3, g));
    return w;
  };
  EXPECT_GT(widest(0.75), widest(0.3) + 2);
  EXPECT_EQ(ChangesAlong(1, 2), 0) << "a plain bond is one solid line";
}

TEST_F(PictureTest, LabelBoxesNeverOverlapAndHydrogensGoToTheFreeSide) {
  // cis-[PtCl2(NH3)2]: the two ammines on the left, the chlorides on the right.
  TCTab& t = *view.Structure;
  testing::Build(t, "Pt N N Cl Cl", {{1, 2, 1}, {1, 3, 1}, {1, 4, 1}, {1, 5, 1}});
  testing::Place(t, {{0, 0}, {-1.5f, -1.5f}, {-1.5f, 1.5f}, {1.5f, -1.5f}, {1.5f, 1.5f}});
  for (const bool tight : {false, true}) {
    if (tight)
      testing::Place(t, {{0, 0}, {-0.6f, -0.3f}, {-0.6f, 0.3f}, {0.6f, -0.3f}, {0.6f, 0.3f}});
    Draw();
    const auto& boxes = view.LabelBoxes();
    ASSERT_EQ(boxes.size(), 5u);
    for (size_t i = 0; i < boxes.size(); ++i) {
      EXPECT_GT(boxes[i].Width(), 0) << "every atom here is labelled";
      for (size_t j = i + 1; j < boxes.size(); ++j)
        EXPECT_FALSE(boxes[i].Left < boxes[j].Right && boxes[j].Left < boxes[i].Right &&
                     boxes[i].Top < boxes[j].Bottom && boxes[j].Top < boxes[i].Bottom)
            << "labels of atoms " << i + 1 << " and " << j + 1 << (tight ? " (tight)" : "");
    }
  }
  // Spread out, each NH3 reads H3N: its box reaches further left of the
  // nitrogen than right of it.
  testing::Place(t, {{0, 0}, {-1.5f, -1.5f}, {-1.5f, 1.5f}, {1.5f, -1.5f}, {1.5f, 1.5f}});
  Draw();
  double x, y;
  Screen(2, x, y);
  const TRect& n = view.LabelBoxes()[1];
  EXPECT_GT(x - n.Left, 1.5 * (n.Right - x));
}

TEST_F(PictureTest, IsotopesAndCumuleneCentresGetLabelsAndCarbonsOtherwiseNone) {
  TCTab& t = *view.Structure;
  // Allene C1=C2=C3 with a 13C at C3 and a deuterium on C1.
  testing::Build(t, "C C C H", {{1, 2, 2}, {2, 3, 2}, {1, 4, 1}});
  testing::Place(t, {{0, 0}, {1.5f, 0}, {3, 0}, {-0.75f, 1.3f}});
  t.SetAtWeight(3, 13);
  t.SetAtWeight(4, 2);
  Draw();
  const auto& boxes = view.LabelBoxes();
  EXPECT_EQ(boxes[0].Width(), 0) << "a plain carbon has no label";
  EXPECT_GT(boxes[1].Width(), 0) << "the allene's central carbon is shown";
  EXPECT_GT(boxes[2].Width(), 0) << "13C";
  EXPECT_GT(boxes[3].Width(), 0) << "2H";
  double x, y;
  Screen(3, x, y);
  EXPECT_GT(x - boxes[2].Left, (boxes[1].Right - boxes[1].Left) / 2 + 4)
      << "the mass number stands before the C, beyond a bare C's half width";
}

TEST_F(PictureTest, AnAtomOfItsElementsNominalWeightShowsNoMassNumber) {
  // Fermium's nominal weight, 257, does not fit the mass number's byte: a table
  // keeps its low byte, 1, for the element's own isotope, which is no label.
  TCTab& t = *view.Structure;
  testing::Build(t, "Fm Fm", {});
  testing::Place(t, {{0, 0}, {3, 0}});
  ASSERT_EQ(t.GetAtWeight(1), 1);
  t.SetAtWeight(2, 0);
  Draw();
  const auto& boxes = view.LabelBoxes();
  EXPECT_EQ(boxes[0].Width(), boxes[1].Width());
}

TEST_F(PictureTest, BondsScaleWithThePictureAndLabelsAreAtLeastHalfABond) {
  TCTab& t = *view.Structure;
  testing::Ethanol(t);
  t.Compute2DCoords();
  Draw();
  double x1, y1, x2, y2;
  Screen(1, x1, y1);
  Screen(2, x2, y2);
  const double bond = std::hypot(x2 - x1, y2 - y1);
  EXPECT_GT(bond, 60) << "ethanol fills a 300 x 200 picture";
  EXPECT_GE(view.LabelBoxes()[2].Height(), bond / 2);
}

} // namespace
} // namespace vormi

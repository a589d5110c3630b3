#include <cmath>
#include <gtest/gtest.h>
#include <limits>

#include "chemgraph_probe.h"
#include "molecules.h"

namespace vormi {
namespace {

using testing::ChemGraphProbe;
using testing::Lines;
using testing::Texts;
using Segs = std::vector<std::vector<int32_t>>;
using Strs = std::vector<std::string>;

constexpr TColor kMaroon = 0x000080;

// Drawings at scale 1 with no offsets, so coordinates are pixels, on a recording
// canvas with a 10-point font: labels are 7 pixels a character and 15 high, and
// the label box of a character has half width and half height 10 / 2 + 1 = 6.
class RenderTest : public ::testing::Test {
protected:
  void SetUp() override { canvas.Font().SetSize(10); }
  void Draw(TCGDispMode mode, bool clip = false) {
    canvas.ClearCalls();
    view.DrawMolRaw(mode, 1.0, 0.0, 0.0, clip, canvas);
  }
  ChemGraphProbe view;
  TCTab& tab = *view.Structure;
  TRecordingCanvas canvas;
};

TEST_F(RenderTest, EthanolInEveryMode) {
  // C1 (100, 100) - C2 (140, 100) - O3 (170, 140).
  testing::Ethanol(tab);
  testing::Place(tab, {{100, 100}, {140, 100}, {170, 140}});
  struct Case {
    TCGDispMode mode;
    Segs lines;
    Strs texts;
  };
  const Case cases[] = {
      {TCGDispMode::dmSkeleton, {{100, 100, 140, 100}, {140, 100, 170, 140}}, {}},
      // Only O3 is labelled ("OH": box half width 12, half height 6); C2-O3 ends at its
      // box bottom edge y = 134, x = 165.5 rounded to even.
      {TCGDispMode::dmHeteroOnly, {{100, 100, 140, 100}, {140, 100, 166, 134}}, {"OH@163,133"}},
      // Every bond is shortened at both ends; carbon labels carry no hydrogens.
      {TCGDispMode::dmAllAtoms,
       {{106, 100, 134, 100}, {144, 106, 165, 134}},
       {"C@97,93", "C@137,93", "OH@163,133"}},
      // Index labels: one-character boxes at every end.
      {TCGDispMode::dmNumbers,
       {{106, 100, 134, 100}, {144, 106, 165, 134}},
       {"1@97,93", "2@137,93", "3@167,133"}},
      {static_cast<TCGDispMode>(7), {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    Draw(c.mode);
    EXPECT_EQ(Lines(canvas), c.lines);
    EXPECT_EQ(Texts(canvas), c.texts);
    for (const auto& call : canvas.CallsOf("LineTo"))
      EXPECT_EQ(call.PenColor, kMaroon);
    for (const auto& call : canvas.CallsOf("TextOut")) {
      EXPECT_EQ(call.FontColor, kMaroon);
      EXPECT_EQ(call.BrushStyle, TBrushStyle::bsClear);
    }
    EXPECT_EQ(view.TransForm().Scale, 1.0);
  }
}

TEST_F(RenderTest, ChargedAtomsInSkeletonMode) {
  struct Case {
    const char* name;
    const char* atoms;
    std::initializer_list<testing::Bond> bonds;
    std::initializer_list<std::pair<float, float>> xy;
    int chargedAtom;
    int charge;
    Segs lines;
    Strs texts;
  };
  const Case cases[] = {
      // A quaternary nitrogen: "N+" and all four bonds end at its box (half width 12, height 6).
      {"N+ with four bonds",
       "N C C C C",
       {{1, 2, 1}, {1, 3, 1}, {1, 4, 1}, {1, 5, 1}},
       {{100, 100}, {140, 100}, {60, 100}, {100, 60}, {100, 140}},
       1,
       1,
       {{112, 100, 140, 100}, {88, 100, 60, 100}, {100, 94, 100, 60}, {100, 106, 100, 140}},
       {"N+@93,93"}},
      // The bond follows its lower-numbered atom: a charged atom 1 takes the hetero-atom
      // rule, so the bond also ends at the unlabelled oxygen's box.
      {"charged lower atom",
       "C O",
       {{1, 2, 1}},
       {{100, 100}, {140, 100}},
       1,
       -1,
       {{112, 100, 128, 100}},
       {"C-@93,93"}},
      // An uncharged lower atom: the bond is shortened only at the charged end.
      {"charged higher atom",
       "O C",
       {{1, 2, 1}},
       {{100, 100}, {140, 100}},
       2,
       -1,
       {{100, 100, 128, 100}},
       {"C-@133,93"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testing::Build(tab, c.atoms, c.bonds);
    testing::Place(tab, c.xy);
    tab.SetCharge(c.chargedAtom, static_cast<int8_t>(c.charge));
    Draw(TCGDispMode::dmSkeleton);
    EXPECT_EQ(Lines(canvas), c.lines);
    EXPECT_EQ(Texts(canvas), c.texts);
  }
}

TEST_F(RenderTest, AtomWithoutBondsIsLabelledInEveryMode) {
  testing::Build(tab, "C C C", {{1, 2, 1}});
  testing::Place(tab, {{10, 10}, {50, 10}, {100, 100}});
  const std::pair<TCGDispMode, const char*> cases[] = {{TCGDispMode::dmSkeleton, "C@97,93"},
                                                       {TCGDispMode::dmHeteroOnly, "C@97,93"},
                                                       {TCGDispMode::dmAllAtoms, "C@97,93"},
                                                       {TCGDispMode::dmNumbers, "3@97,93"}};
  for (const auto& [mode, label] : cases) {
    SCOPED_TRACE(static_cast<int>(mode));
    Draw(mode);
    const auto texts = Texts(canvas);
    EXPECT_NE(std::find(texts.begin(), texts.end(), label), texts.end());
  }
}

TEST_F(RenderTest, BondKinds) {
  struct Case {
    const char* name;
    int type;
    std::pair<float, float> to;
    Segs lines;
  };
  const Case cases[] = {
      {"single", 1, {140, 100}, {{100, 100, 140, 100}}},
      // Two lines 4 pixels apart, none in the middle.
      {"double", 2, {140, 100}, {{100, 98, 140, 98}, {100, 102, 140, 102}}},
      // The middle line first, then two lines 3 pixels away.
      {"triple", 3, {140, 100}, {{100, 100, 140, 100}, {100, 97, 140, 97}, {100, 103, 140, 103}}},
      {"diagonal double", 2, {140, 140}, {{101, 99, 141, 139}, {99, 101, 139, 141}}},
      {"vertical triple",
       3,
       {100, 140},
       {{100, 100, 100, 140}, {103, 100, 103, 140}, {97, 100, 97, 140}}},
      {"zero-length double", 2, {100, 100}, {{100, 100, 100, 100}, {100, 100, 100, 100}}},
      {"type 5", 5, {140, 100}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testing::Build(tab, "C C", {{1, 2, c.type}});
    testing::Place(tab, {{100, 100}, c.to});
    Draw(TCGDispMode::dmSkeleton);
    EXPECT_EQ(Lines(canvas), c.lines);
  }
  // A slot whose type is 0 draws nothing either.
  testing::Build(tab, "C C", {{1, 2, 1}});
  testing::Place(tab, {{100, 100}, {140, 100}});
  tab.SetTypConn(1, 1, 0);
  Draw(TCGDispMode::dmSkeleton);
  EXPECT_TRUE(Lines(canvas).empty());
}

TEST_F(RenderTest, AromaticBondIsDashedAndLeavesAThinSolidPen) {
  testing::Build(tab, "C C C", {{1, 2, 4}, {2, 3, 1}});
  testing::Place(tab, {{100, 100}, {140, 100}, {180, 100}});
  canvas.Pen().SetWidth(3);
  Draw(TCGDispMode::dmSkeleton);
  const auto lines = canvas.CallsOf("LineTo");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].PenStyle, TPenStyle::psDash);
  EXPECT_EQ(lines[0].PenWidth, 1);
  EXPECT_EQ(lines[1].PenStyle, TPenStyle::psSolid);
  EXPECT_EQ(lines[1].PenWidth, 1);
  EXPECT_EQ(canvas.Pen().Style(), TPenStyle::psSolid);
  EXPECT_EQ(canvas.Pen().Width(), 1);
}

TEST_F(RenderTest, EachBondIsDrawnOnceFromItsLowerNumberedAtom) {
  testing::Build(tab, "C C", {});
  testing::Place(tab, {{100, 100}, {140, 100}});
  tab.EnterConn(2, 1, 1); // only in the higher atom's list
  Draw(TCGDispMode::dmSkeleton);
  EXPECT_TRUE(Lines(canvas).empty());
  tab.EnterConn(1, 2, 2); // now in both lists, with different types: atom 1's wins
  Draw(TCGDispMode::dmSkeleton);
  EXPECT_EQ(Lines(canvas), (Segs{{100, 98, 140, 98}, {100, 102, 140, 102}}));
}

TEST_F(RenderTest, PartnerOutsideTheTableIsNotDrawn) {
  testing::Build(tab, "C C", {{1, 2, 1}});
  testing::Place(tab, {{100, 100}, {140, 100}});
  tab.SetConnTo(1, 2, 5); // atom 5 does not exist; its coordinates would read (0, 0)
  tab.SetTypConn(1, 2, 1);
  Draw(TCGDispMode::dmAllAtoms);
  EXPECT_EQ(Lines(canvas), (Segs{{106, 100, 134, 100}}));
}

TEST_F(RenderTest, ClippingHoldsBondEndsAndDropsLabelsNearTheBorder) {
  struct Case {
    const char* name;
    std::pair<float, float> a, b;
    std::array<int32_t, 4> clip;
    TCGDispMode mode;
    Segs lines;
    Strs texts;
  };
  const Case cases[] = {
      // A label at x = 30 is not more than 40 inside the left border: not drawn.
      {"label near the left border",
       {30, 300},
       {200, 300},
       {0, 0, 800, 600},
       TCGDispMode::dmAllAtoms,
       {{36, 300, 194, 300}},
       {"C@197,293"}},
      // A bond to x = -50 is drawn to x = 4; the line is not cut, its end is held.
      {"bond off the left",
       {-50, 300},
       {200, 300},
       {0, 0, 800, 600},
       TCGDispMode::dmSkeleton,
       {{4, 300, 200, 300}},
       {}},
      {"bond off the bottom right",
       {900, 700},
       {200, 300},
       {0, 0, 800, 600},
       TCGDispMode::dmSkeleton,
       {{796, 596, 200, 300}},
       {}},
      {"own rectangle",
       {50, 50},
       {350, 250},
       {100, 100, 300, 300},
       TCGDispMode::dmSkeleton,
       {{104, 104, 296, 250}},
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testing::Build(tab, "C C", {{1, 2, 1}});
    testing::Place(tab, {c.a, c.b});
    for (int side = 0; side < 4; ++side)
      view.SetClipBoundary(static_cast<TDirection>(side), c.clip[side]);
    Draw(c.mode, true);
    EXPECT_EQ(Lines(canvas), c.lines);
    EXPECT_EQ(Texts(canvas), c.texts);
    Draw(c.mode, false); // the same drawing unclipped reaches the atoms
    EXPECT_EQ(Lines(canvas).size(), c.lines.size());
  }
}

TEST_F(RenderTest, LabelColoursAndStyles) {
  testing::Build(tab, "C N O S", {});
  testing::Place(tab, {{50, 50}, {100, 50}, {150, 50}, {200, 50}});
  view.SetAtColor(2, 0x00AA00);
  view.SetVisAttrib(2, 2); // inverse
  view.SetVisAttrib(3, 5); // bold and italic, structure colour
  view.SetAtColor(4, 0xFF0000);
  view.SetColorBakG(0x00FFFF);
  canvas.Pen().SetColor(0x111111);
  canvas.Brush().SetColor(0x222222);
  canvas.Brush().SetStyle(TBrushStyle::bsSolid);
  canvas.Font().SetColor(0x333333);
  Draw(TCGDispMode::dmAllAtoms);

  const auto texts = canvas.CallsOf("TextOut");
  ASSERT_EQ(texts.size(), 4u);
  struct Expect {
    const char* text;
    TColor font;
    TFontStyles style;
    TBrushStyle brush;
  };
  const auto bold = static_cast<TFontStyles>(TFontStyle::fsBold);
  const auto italic = static_cast<TFontStyles>(TFontStyle::fsItalic);
  const Expect expected[] = {
      {"C", kMaroon, 0, TBrushStyle::bsClear},
      {"NH3", 0x00FFFF, 0, TBrushStyle::bsSolid}, // background colour on a box of the atom's
      {"O", kMaroon, static_cast<TFontStyles>(bold | italic), TBrushStyle::bsClear},
      {"S", 0xFF0000, 0, TBrushStyle::bsClear},
  };
  for (size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i + 1);
    EXPECT_EQ(texts[i].Text, expected[i].text);
    EXPECT_EQ(texts[i].FontColor, expected[i].font);
    EXPECT_EQ(texts[i].FontStyle, expected[i].style);
    EXPECT_EQ(texts[i].BrushStyle, expected[i].brush);
  }
  EXPECT_EQ(texts[1].BrushColor, 0x00AA00u);

  // Brush style and colour, pen colour and mode and font colour come back; the font
  // style of the last label stays.
  EXPECT_EQ(canvas.Pen().Color(), 0x111111u);
  EXPECT_EQ(canvas.Brush().Color(), 0x222222u);
  EXPECT_EQ(canvas.Brush().Style(), TBrushStyle::bsSolid);
  EXPECT_EQ(canvas.Font().Color(), 0x333333u);
  EXPECT_EQ(canvas.Pen().Mode(), TPenMode::pmCopy);
}

TEST_F(RenderTest, ShowMoleculeInABox) {
  testing::Build(tab, "C C", {{1, 2, 1}});
  testing::Place(tab, {{0, 0}, {1.5f, 0}});
  struct Case {
    const char* name;
    std::array<int32_t, 5> box; // llx lly urx ury MaxBondLeng
    TTransForm transform;
    Segs lines;
    int32_t fontSize;
  };
  const Case cases[] = {
      // min(200 / 1.5, 100) = 100: a 150-pixel bond centred in the box.
      {"edge to edge", {0, 0, 200, 100, 0}, {100, 25, 50}, {{25, 50, 175, 50}}, 20},
      {"bond limit", {0, 0, 200, 100, 30}, {20, 85, 50}, {{85, 50, 115, 50}}, 10},
      {"box elsewhere", {100, 300, 300, 400, 0}, {100, 125, 350}, {{125, 350, 275, 350}}, 20},
      // A reversed box turns the picture by half a circle.
      {"reversed box", {200, 100, 0, 0, 0}, {-200.0 / 1.5, 200, 50}, {{200, 50, 0, 50}}, 8},
      // An empty box collapses the picture: nothing is drawn.
      {"empty box", {50, 0, 50, 100, 0}, {0, 50, 50}, {}, 8},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    canvas.ClearCalls();
    view.ShowMoleculeInABox(canvas, TCGDispMode::dmSkeleton, c.box[0], c.box[1], c.box[2], c.box[3],
                            c.box[4]);
    EXPECT_NEAR(view.TransForm().Scale, c.transform.Scale, 1e-9);
    EXPECT_NEAR(view.TransForm().XOffs, c.transform.XOffs, 1e-9);
    EXPECT_NEAR(view.TransForm().YOffs, c.transform.YOffs, 1e-9);
    EXPECT_EQ(Lines(canvas), c.lines);
    EXPECT_EQ(canvas.Font().Name(), "Courier New");
    EXPECT_EQ(canvas.Font().Size(), c.fontSize);
    EXPECT_TRUE(canvas.CallsOf("Rectangle").empty()); // no background, no frame
  }
}

TEST(ClipLineAtLabelsTest, EndsMoveToTheirBoxBorders) {
  struct Case {
    const char* name;
    std::array<int32_t, 4> line;
    std::array<int32_t, 4> boxes; // W1 H1 W2 H2
    std::array<int32_t, 4> expected;
  };
  const Case cases[] = {
      {"no boxes", {10, 20, 70, 90}, {0, 0, 0, 0}, {10, 20, 70, 90}},
      {"horizontal", {100, 100, 140, 100}, {6, 6, 12, 6}, {106, 100, 128, 100}},
      {"horizontal leftward", {140, 100, 100, 100}, {6, 6, 6, 6}, {134, 100, 106, 100}},
      {"vertical upward", {100, 100, 100, 60}, {12, 6, 0, 0}, {100, 94, 100, 60}},
      {"through top and bottom", {140, 100, 170, 140}, {6, 6, 12, 6}, {144, 106, 165, 134}},
      {"through a side", {0, 0, 100, 10}, {6, 6, 6, 6}, {6, 1, 94, 9}},
      {"steep", {0, 0, 10, 100}, {6, 6, 6, 6}, {1, 6, 9, 94}},
      {"one box only", {140, 100, 170, 140}, {0, 0, 12, 6}, {140, 100, 166, 134}},
      // Boxes wider than the gap: the ends cross.
      {"overlapping boxes", {100, 100, 110, 100}, {12, 6, 12, 6}, {112, 100, 98, 100}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    int32_t x1 = c.line[0], y1 = c.line[1], x2 = c.line[2], y2 = c.line[3];
    ClipLineAtLabels(x1, y1, x2, y2, c.boxes[0], c.boxes[1], c.boxes[2], c.boxes[3]);
    EXPECT_EQ((std::array<int32_t, 4>{x1, y1, x2, y2}), c.expected);
  }
}

TEST(ClipLineAtLabelsTest, ExtremeValuesStayInRange) {
  constexpr int32_t lo = std::numeric_limits<int32_t>::min();
  constexpr int32_t hi = std::numeric_limits<int32_t>::max();
  const std::array<int32_t, 8> cases[] = {
      {lo, lo, hi, hi, hi, hi, hi, hi},
      {hi, lo, lo, hi, lo, lo, lo, lo},
      {0, 0, 1, hi, hi, 1, hi, 1},
      {0, 0, hi, 1, 1, hi, 1, hi},
  };
  for (const auto& c : cases) {
    int32_t x1 = c[0], y1 = c[1], x2 = c[2], y2 = c[3];
    ClipLineAtLabels(x1, y1, x2, y2, c[4], c[5], c[6], c[7]); // must not overflow
    SUCCEED();
  }
}

TEST_F(RenderTest, UnreasonableCoordinatesAndFontsDoNotBreakTheDrawing) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  testing::Build(tab, "N C O C", {{1, 2, 2}, {2, 3, 3}, {3, 4, 1}});
  testing::Place(tab, {{1e30f, -1e30f}, {inf, 5}, {nan, nan}, {-inf, inf}});
  for (const int32_t fontSize : {10, -7, std::numeric_limits<int32_t>::max()}) {
    canvas.Font().SetSize(fontSize);
    for (int mode = 0; mode < 4; ++mode) {
      Draw(static_cast<TCGDispMode>(mode));
      for (const auto& line : Lines(canvas))
        for (const int32_t v : line)
          EXPECT_LE(std::abs(int64_t{v}), int64_t{1} << 25);
    }
  }
  // The whole control paints such a table too.
  view.PaintOffScreen(canvas, 300, 200);
}

} // namespace
} // namespace vormi

#include <gtest/gtest.h>

#include "chemgraph_probe.h"
#include "molecules.h"
#include "platform/CairoCanvas.h"

namespace vormi {
namespace {

using testing::ChemGraphProbe;
using testing::Lines;
using testing::Paints;
using testing::Texts;

constexpr TColor kMaroon = 0x000080, kGray = 0x808080, kWhite = 0xFFFFFF, kBlack = 0;
constexpr TColor kShadow = 0xFF000010, kHighlight = 0xFF000014;

/// Two carbons 1.5 apart on the x axis, bonded.
void TwoAtoms(TCTab& t) {
  testing::Build(t, "C C", {{1, 2, 1}});
  testing::Place(t, {{0, 0}, {1.5f, 0}});
}

TEST(ChemGraphTest, NewControlDefaults) {
  ChemGraphProbe view;
  EXPECT_EQ(view.Width(), 300);
  EXPECT_EQ(view.Height(), 200);
  EXPECT_EQ(view.DisplayMode(), TCGDispMode::dmSkeleton);
  EXPECT_EQ(view.MaxBondLeng(), 30);
  EXPECT_EQ(static_cast<int>(view.FrameStyle()), 3);
  EXPECT_EQ(static_cast<int>(view.ColorScheme()), 0);
  EXPECT_EQ(view.ColorBkg(), clBtnFace);
  EXPECT_EQ(view.ColorStructure(), kMaroon);
  EXPECT_FALSE(view.DrawUnscaled());
  EXPECT_FALSE(view.SuppressPaint());
  EXPECT_FALSE(view.OnMoveOverStruct());
  ASSERT_NE(view.Structure, nullptr);
  EXPECT_EQ(view.Structure->NAtoms(), 0);
  EXPECT_EQ(view.Structure->Owner(), nullptr);
  EXPECT_EQ(view.TransForm().Scale, 1.0);
  EXPECT_EQ(view.TransForm().XOffs, 0.0);
  EXPECT_EQ(view.TransForm().YOffs, 0.0);
  const int32_t clip[] = {0, 0, 800, 600};
  for (int side = 0; side < 4; ++side)
    EXPECT_EQ(view.GetClipBoundary(static_cast<TDirection>(side)), clip[side]) << side;
}

TEST(ChemGraphTest, OwnerFreesTheControlAndTheControlItsTable) {
  // Leak and use-after-free checks of the sanitizer build cover both.
  auto* owner = new TComponent(nullptr);
  auto* view = new TChemGraph(owner);
  testing::Ethanol(*view->Structure);
  EXPECT_EQ(owner->ComponentCount(), 1);
  delete owner;
}

// --- repaint rules ------------------------------------------------------------------

class RepaintTest : public ::testing::Test {
protected:
  void SetUp() override { view.SetCanvas(&host); }
  ChemGraphProbe view;
  TRecordingCanvas host;
};

TEST_F(RepaintTest, EveryNewValuePaintsOnceAndAnEqualValueNever) {
  struct Case {
    const char* name;
    std::function<void()> setNew, setSame;
  };
  const Case cases[] = {
      {"ColorBkg", [&] { view.SetColorBakG(0x00FF00); }, [&] { view.SetColorBakG(0x00FF00); }},
      {"ColorStructure", [&] { view.SetMolColor(0xFF0000); }, [&] { view.SetMolColor(0xFF0000); }},
      {"ColorScheme", [&] { view.SetColorScheme(TColorScheme::csSystem); },
       [&] { view.SetColorScheme(TColorScheme::csSystem); }},
      {"DisplayMode", [&] { view.SetDispMode(TCGDispMode::dmNumbers); },
       [&] { view.SetDispMode(TCGDispMode::dmNumbers); }},
      {"FrameStyle", [&] { view.SetFrameStyle(TFrameStyle::fsLowered); },
       [&] { view.SetFrameStyle(TFrameStyle::fsLowered); }},
      {"MaxBondLeng", [&] { view.SetMaxbondleng(12); }, [&] { view.SetMaxbondleng(12); }},
      {"DrawUnscaled", [&] { view.SetDrawAsIs(true); }, [&] { view.SetDrawAsIs(true); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    host.ClearCalls();
    c.setNew();
    EXPECT_EQ(Paints(host), 1u);
    c.setSame();
    EXPECT_EQ(Paints(host), 1u);
  }
  // Clip boundaries never repaint.
  host.ClearCalls();
  view.SetClipBoundary(TDirection::diRight, 500);
  EXPECT_EQ(view.GetClipBoundary(TDirection::diRight), 500);
  EXPECT_EQ(Paints(host), 0u);
}

TEST_F(RepaintTest, SuppressPaintSilencesEverythingAndPaintsOnceWhenCleared) {
  view.SetSuppressPaint(true);
  view.SetColorBakG(0x123456);
  view.SetMolColor(0x654321);
  testing::Ethanol(*view.Structure);
  view.Structure->Changed();
  view.Paint();
  EXPECT_EQ(Paints(host), 0u);
  view.SetSuppressPaint(false);
  EXPECT_EQ(Paints(host), 1u);
  view.SetSuppressPaint(false); // unchanged: nothing
  EXPECT_EQ(Paints(host), 1u);
}

TEST_F(RepaintTest, TableNotificationsRepaintSilentEditsDoNot) {
  testing::Ethanol(*view.Structure); // Clear notifies once; AddAtom and MakeConnection do not
  EXPECT_EQ(Paints(host), 1u);
  view.Structure->SetCoords(1, 1, 2.0f);
  EXPECT_EQ(Paints(host), 2u);
  view.Structure->MakeConnection(1, 3, 1);
  EXPECT_EQ(Paints(host), 2u);
  view.Structure->Changed();
  EXPECT_EQ(Paints(host), 3u);
}

TEST_F(RepaintTest, HiddenControlPaintsOnlyInTheDesigner) {
  view.SetVisible(false);
  view.Paint();
  EXPECT_EQ(Paints(host), 0u);
  view.SetDesigning(true);
  view.Paint();
  EXPECT_EQ(Paints(host), 1u);
  const auto copy = host.CallsOf("CopyRect").front();
  EXPECT_EQ(copy.Args, (std::vector<int32_t>{0, 0, 300, 200, 0, 0, 300, 200}));
}

// Without a canvas the view draws nothing (a drawing would replace the transform): a window
// host hears of each request, a control nobody shows remembers it.
TEST(ChemGraphTest, WithoutCanvasPaintsBecomeRequests) {
  for (bool window : {false, true}) {
    SCOPED_TRACE(window ? "window host" : "no host");
    ChemGraphProbe view;
    int requests = 0;
    if (window) view.SetOnInvalidate([&](TGraphicControl*) { ++requests; });
    view.ClearPaintPending();
    testing::Ethanol(*view.Structure);
    view.SetDispMode(TCGDispMode::dmAllAtoms);
    view.Paint();
    EXPECT_EQ(view.TransForm().Scale, 1.0);
    EXPECT_EQ(view.TransForm().XOffs, 0.0);
    EXPECT_EQ(requests, window ? 3 : 0);
    EXPECT_EQ(view.PaintPending(), !window);

    TRecordingCanvas host;
    view.SetCanvas(&host);
    view.Paint();
    view.SetCanvas(nullptr);
    EXPECT_EQ(Paints(host), 1u);
    EXPECT_NE(view.TransForm().XOffs, 0.0);
    EXPECT_FALSE(view.PaintPending());
  }
}

// --- per-atom attributes --------------------------------------------------------------

TEST_F(RepaintTest, AtomColourKeepsStyleAndDropsSystemBits) {
  testing::Ethanol(*view.Structure);
  host.ClearCalls();
  view.SetAtColor(4, 0x0000FF); // only three atoms: nothing
  EXPECT_EQ(Paints(host), 0u);
  EXPECT_EQ(view.GetAtColor(4), 0u);

  view.SetVisAttrib(3, 4);
  host.ClearCalls();
  view.SetAtColor(3, 0x0000FF);
  // Once through the table's notification, once directly.
  EXPECT_EQ(Paints(host), 2u);
  EXPECT_EQ(view.GetAtColor(3), 0x0000FFu);
  EXPECT_EQ(static_cast<uint32_t>(view.Structure->GetAtomEntries(3).AtDispAtb), 0x400000FFu);
  EXPECT_EQ(view.GetVisAttrib(3), 4);

  view.SetAtColor(3, clBtnFace);
  EXPECT_EQ(view.GetAtColor(3), 0x0300000Fu);
  EXPECT_EQ(static_cast<uint32_t>(view.Structure->GetAtomEntries(3).AtDispAtb), 0x4300000Fu);
  // The colour reads back also for an atom drawn in the structure colour.
  EXPECT_EQ(view.GetAtColor(1), 0u);
  EXPECT_EQ(view.GetAtColor(0), 0u);
}

TEST_F(RepaintTest, VisualAttributesShiftIntoTheStyleBits) {
  testing::Ethanol(*view.Structure);
  view.SetAtColor(1, 0x00FF00);
  struct Case {
    uint8_t value;
    uint8_t readBack;
    uint32_t word;
  };
  const Case cases[] = {
      {5, 5, 0x5000FF00}, // bold and italic; colour and bit 31 unchanged
      {2, 2, 0x2000FF00},
      {9, 1, 0x9000FF00}, // bit 31 too: the atom falls back to the structure colour
      {0, 0, 0x8000FF00}, // bit 31 stays once set
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.value));
    host.ClearCalls();
    view.SetVisAttrib(1, c.value);
    EXPECT_EQ(Paints(host), 2u);
    EXPECT_EQ(view.GetVisAttrib(1), c.readBack);
    EXPECT_EQ(static_cast<uint32_t>(view.Structure->GetAtomEntries(1).AtDispAtb), c.word);
  }
  host.ClearCalls();
  view.SetVisAttrib(0, 1);
  view.SetVisAttrib(4, 1);
  EXPECT_EQ(Paints(host), 0u);
  EXPECT_EQ(view.GetVisAttrib(4), 0);
}

TEST(ChemGraphTest, ClipBoundaryOutsideTheFourSidesIsIgnored) {
  ChemGraphProbe view;
  view.SetClipBoundary(static_cast<TDirection>(7), 99);
  EXPECT_EQ(view.GetClipBoundary(static_cast<TDirection>(7)), 0);
  for (int side = 0; side < 4; ++side)
    EXPECT_NE(view.GetClipBoundary(static_cast<TDirection>(side)), 99);
}

// --- the off-screen picture -------------------------------------------------------------

/// Frame polylines: inner top-left from (1, H-3) over (1, 1) to (W-2, 1), outer
/// bottom-right from (1, H-1) over (W-1, H-1) to (W-1, 0).
TEST(PaintTest, FrameByStyleAndScheme) {
  constexpr int32_t W = 300, H = 200;
  const std::vector<int32_t> inner1{1, H - 3, 1, 1}, inner2{1, 1, W - 2, 1};
  const std::vector<int32_t> outer1{1, H - 1, W - 1, H - 1}, outer2{W - 1, H - 1, W - 1, 0};
  struct Case {
    int style, scheme;
    std::vector<int32_t> rect;
    TColor rectPen;
    bool lines;
    TColor topLeft, bottomRight;
  };
  const Case cases[] = {
      {0, 0, {0, 0, W, H}, clBtnFace, false, 0, 0},
      {1, 0, {0, 0, W, H}, kGray, false, 0, 0},
      {2, 0, {0, 0, W - 1, H - 1}, kGray, true, kBlack, kWhite},
      {3, 0, {0, 0, W - 1, H - 1}, kGray, true, kWhite, kBlack},
      {4, 0, {0, 0, W - 1, H - 1}, kWhite, true, kGray, kGray},
      {5, 0, {0, 0, W - 1, H - 1}, kGray, true, kWhite, kWhite},
      {6, 0, {0, 0, W - 1, H - 1}, kGray, false, 0, 0},
      {9, 0, {0, 0, W - 1, H - 1}, kGray, false, 0, 0},
      {2, 1, {0, 0, W - 1, H - 1}, kShadow, true, kBlack, kHighlight},
      {3, 1, {0, 0, W - 1, H - 1}, kShadow, true, kHighlight, kBlack},
      {4, 1, {0, 0, W - 1, H - 1}, kHighlight, true, kShadow, kShadow},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("style " + std::to_string(c.style) + " scheme " + std::to_string(c.scheme));
    ChemGraphProbe view;
    view.SetFrameStyle(static_cast<TFrameStyle>(c.style));
    view.SetColorScheme(static_cast<TColorScheme>(c.scheme));
    TRecordingCanvas canvas;
    view.PaintOffScreen(canvas, W, H);
    const auto rects = canvas.CallsOf("Rectangle");
    ASSERT_EQ(rects.size(), 2u);
    // The background fill, then the frame's rectangle refilled in the background colour.
    EXPECT_EQ(rects[0].Args, (std::vector<int32_t>{0, 0, W, H}));
    EXPECT_EQ(rects[0].PenColor, clBtnFace);
    EXPECT_EQ(rects[0].BrushColor, clBtnFace);
    EXPECT_EQ(rects[1].Args, c.rect);
    EXPECT_EQ(rects[1].PenColor, c.rectPen);
    EXPECT_EQ(rects[1].BrushColor, clBtnFace);
    const auto lines = canvas.CallsOf("LineTo");
    if (!c.lines) {
      EXPECT_TRUE(lines.empty());
      continue;
    }
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].Args, inner1);
    EXPECT_EQ(lines[1].Args, inner2);
    EXPECT_EQ(lines[2].Args, outer1);
    EXPECT_EQ(lines[3].Args, outer2);
    EXPECT_EQ(lines[0].PenColor, c.topLeft);
    EXPECT_EQ(lines[1].PenColor, c.topLeft);
    EXPECT_EQ(lines[2].PenColor, c.bottomRight);
    EXPECT_EQ(lines[3].PenColor, c.bottomRight);
  }
}

TEST(PaintTest, EmptyStructureShowsTheMessageTwoPixelsRightOfCentre) {
  ChemGraphProbe view;
  TRecordingCanvas canvas;
  view.PaintOffScreen(canvas, 300, 200);
  // Recording metrics at the control's 8-point font: 6 pixels a character, 12 a line.
  EXPECT_EQ(Texts(canvas), (std::vector<std::string>{"no structure loaded@95,94"}));
  const auto text = canvas.CallsOf("TextOut").front();
  EXPECT_EQ(text.FontColor, kMaroon);
  EXPECT_EQ(text.BrushColor, clBtnFace);
  EXPECT_EQ(text.BrushStyle, TBrushStyle::bsSolid);
  EXPECT_EQ(text.FontSize, 8);
}

TEST(PaintTest, FittingIntoTheArea) {
  struct Case {
    const char* name;
    int32_t maxBond;
    double scale, xOffs, yOffs;
    int32_t fontSize;
    std::vector<int32_t> bond;
  };
  const Case cases[] = {
      // Limit 30 / 1.5 = 20 beats 284 / 1.5 and 184: a 30-pixel bond, centred.
      {"bond limit", 30, 20, 135, 100, 10, {135, 100, 165, 100}},
      // No limit: ScaleY 184 (equal y) is the smaller; font 59 lowered to 20.
      {"no limit", 0, 184, 12, 100, 20, {12, 100, 288, 100}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ChemGraphProbe view;
    view.SetMaxbondleng(c.maxBond);
    TwoAtoms(*view.Structure);
    TRecordingCanvas canvas;
    view.PaintOffScreen(canvas, 300, 200);
    EXPECT_DOUBLE_EQ(view.TransForm().Scale, c.scale);
    EXPECT_DOUBLE_EQ(view.TransForm().XOffs, c.xOffs);
    EXPECT_DOUBLE_EQ(view.TransForm().YOffs, c.yOffs);
    EXPECT_EQ(canvas.Font().Size(), c.fontSize);
    const auto lines = canvas.CallsOf("LineTo");
    ASSERT_EQ(lines.size(), 5u); // four frame lines, then the bond
    EXPECT_EQ(lines[4].Args, c.bond);
    EXPECT_EQ(lines[4].PenColor, kMaroon);
  }
}

TEST(PaintTest, SingleAtomUsesTheDefaultFrameAndLandsTopLeft) {
  ChemGraphProbe view;
  testing::Build(*view.Structure, "C", {});
  TRecordingCanvas canvas;
  view.PaintOffScreen(canvas, 300, 200);
  const TTransForm& t = view.TransForm();
  EXPECT_DOUBLE_EQ(t.Scale, 184.0 / 6999);
  EXPECT_EQ(Round(0 * t.Scale + t.XOffs), 19);
  EXPECT_EQ(Round(0 * t.Scale + t.YOffs), 8);
  // An atom without bonds is labelled even in skeleton mode; font 8: 6 x 12 pixels a character.
  EXPECT_EQ(canvas.Font().Size(), 8);
  EXPECT_EQ(Texts(canvas), (std::vector<std::string>{"C@16,2"}));
}

TEST(PaintTest, WithoutBondsTheScaleIsAtMostTheBondLimit) {
  ChemGraphProbe view;
  testing::Build(*view.Structure, "C O", {});
  testing::Place(*view.Structure, {{0, 0}, {3, 0}});
  TRecordingCanvas canvas;
  view.PaintOffScreen(canvas, 300, 200);
  EXPECT_DOUBLE_EQ(view.TransForm().Scale, 30);
  EXPECT_EQ(canvas.Font().Size(), 8);
}

TEST(PaintTest, UnscaledDrawingTakesCoordinatesAsPixels) {
  for (const auto& [w, h] : {std::pair{300, 200}, std::pair{50, 40}}) {
    SCOPED_TRACE(w);
    ChemGraphProbe view;
    view.SetBounds(0, 0, w, h);
    view.Font().SetSize(10);
    testing::Build(*view.Structure, "N", {});
    testing::Place(*view.Structure, {{10, 20}});
    view.SetDrawAsIs(true);
    TRecordingCanvas canvas;
    view.PaintOffScreen(canvas, w, h);
    EXPECT_EQ(view.TransForm().Scale, 1.0);
    EXPECT_EQ(view.TransForm().XOffs, 0.0);
    // "NH3" in the control's own 10-point font: 21 x 15 pixels, centred on (10, 20).
    EXPECT_EQ(Texts(canvas), (std::vector<std::string>{"NH3@0,13"}));
    EXPECT_EQ(canvas.Font().Size(), 10);
  }
}

TEST(PaintTest, SixteenPixelControlDrawsNoStructureAndRecordsTheCollapse) {
  for (const auto& [w, h] : {std::pair{16, 200}, std::pair{300, 16}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    ChemGraphProbe view;
    view.SetBounds(0, 0, w, h);
    view.SetFrameStyle(static_cast<TFrameStyle>(0)); // no frame lines
    testing::Ethanol(*view.Structure);
    testing::Place(*view.Structure, {{0, 0}, {1.5f, 0}, {2.25f, 1.3f}});
    view.SetDispMode(TCGDispMode::dmAllAtoms);
    TRecordingCanvas canvas;
    view.PaintOffScreen(canvas, w, h);
    EXPECT_TRUE(canvas.CallsOf("LineTo").empty());
    EXPECT_TRUE(canvas.CallsOf("TextOut").empty());
    EXPECT_EQ(canvas.CallsOf("Rectangle").size(), 2u); // background and frame still drawn
    EXPECT_EQ(view.TransForm().Scale, 0.0);
    EXPECT_EQ(view.TransForm().XOffs, w / 2);
    EXPECT_EQ(view.TransForm().YOffs, h / 2);
  }
}

// --- real pixels ---------------------------------------------------------------------------

TEST(PaintPixelTest, BondInStructureColourOnTheBackgroundInsideTheFrame) {
  TBitmap screen;
  screen.SetSize(300, 200);
  ChemGraphProbe view;
  view.SetCanvas(&screen.Canvas());
  TwoAtoms(*view.Structure); // paints through the table's notification
  const TColor face = RGBToColor(240, 240, 240);
  EXPECT_EQ(screen.Pixel(150, 100), kMaroon); // middle of the bond 135..165
  EXPECT_EQ(screen.Pixel(135, 100), kMaroon);
  EXPECT_EQ(screen.Pixel(150, 99), face);
  EXPECT_EQ(screen.Pixel(120, 100), face);
  EXPECT_EQ(screen.Pixel(50, 50), face);
  // Raised frame: gray rectangle, white inside top-left, black outside bottom-right.
  EXPECT_EQ(screen.Pixel(0, 100), kGray);
  EXPECT_EQ(screen.Pixel(1, 100), kWhite);
  EXPECT_EQ(screen.Pixel(150, 1), kWhite);
  EXPECT_EQ(screen.Pixel(299, 100), kBlack);
  EXPECT_EQ(screen.Pixel(150, 199), kBlack);
  EXPECT_EQ(screen.Pixel(298, 100), kGray);

  view.SetMolColor(0xFF0000);
  view.SetColorBakG(0x00FFFF);
  EXPECT_EQ(screen.Pixel(150, 100), 0xFF0000u);
  EXPECT_EQ(screen.Pixel(50, 50), 0x00FFFFu);
}

TEST(PaintPixelTest, EmptyStructureMessageInkSitsAroundTheCentre) {
  TBitmap screen;
  screen.SetSize(300, 200);
  ChemGraphProbe view;
  view.SetCanvas(&screen.Canvas());
  view.Paint();
  const TColor face = RGBToColor(240, 240, 240);
  int inkLeft = 300, inkRight = -1;
  for (int y = 80; y < 120; ++y)
    for (int x = 5; x < 295; ++x)
      if (screen.Pixel(x, y) != face) {
        inkLeft = std::min(inkLeft, x);
        inkRight = std::max(inkRight, x);
      }
  ASSERT_GE(inkRight, 0) << "no text drawn";
  EXPECT_NEAR((inkLeft + inkRight) / 2.0, 152, 6);
}

} // namespace
} // namespace vormi

// TMolForm's drawing: the texts and their places under fixed text metrics (recording canvases
// stand in for the off-screen pictures and the screen), and real pixels for transparency,
// background and the parts of long formulas that stay visible.
#include "cform/Vormi_cform.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "molform_probe.h"
#include "platform/CairoCanvas.h"
#include "platform/RecordingCanvas.h"

namespace vormi {
namespace {

using testing::ProbeMolForm;

/// A control whose off-screen pictures are recording canvases, painting onto a recording host.
/// Fixed metrics: a character is Round(size x 0.6) + 1 pixels wide (6 at size 8, 5 at size 7),
/// a line Round(size x 1.5) high (10 at size 7, so the default control is 20 high).
class RecordingMolForm : public ProbeMolForm {
public:
  struct Surface {
    int32_t Width;
    int32_t Height;
    std::shared_ptr<TRecordingCanvas> Canvas;
  };

  RecordingMolForm() { SetCanvas(&Host); }

  /// Paints once, keeping only this paint's recordings.
  void PaintFresh() {
    Surfaces.clear();
    Host.ClearCalls();
    Paint();
  }
  // The pictures in the order Paint asks for them.
  const Surface& Back() const { return Surfaces.at(0); }
  const Surface& Text() const { return Surfaces.at(1); }
  const Surface& Mask() const { return Surfaces.at(2); }

  TRecordingCanvas Host;
  std::vector<Surface> Surfaces;

protected:
  std::unique_ptr<TPaintSurface> CreatePaintSurface(int32_t Width, int32_t Height) override {
    class Recorded : public TPaintSurface {
    public:
      explicit Recorded(std::shared_ptr<TRecordingCanvas> Canvas) : FCanvas(std::move(Canvas)) {}
      TCanvas& Canvas() override { return *FCanvas; }

    private:
      std::shared_ptr<TRecordingCanvas> FCanvas;
    };
    Surfaces.push_back({Width, Height, std::make_shared<TRecordingCanvas>()});
    return std::make_unique<Recorded>(Surfaces.back().Canvas);
  }
};

/// One text as drawn: where, and in which font size.
struct Drawn {
  std::string Text;
  int32_t X;
  int32_t Y;
  int32_t Size;
  friend bool operator==(const Drawn&, const Drawn&) = default;
};

std::ostream& operator<<(std::ostream& os, const Drawn& d) {
  return os << "\"" << d.Text << "\" at (" << d.X << ", " << d.Y << ") size " << d.Size;
}

std::vector<Drawn> TextsOn(const TRecordingCanvas& Canvas) {
  std::vector<Drawn> out;
  for (const auto& c : Canvas.CallsOf("TextOut"))
    out.push_back({c.Text, c.Args[0], c.Args[1], c.FontSize});
  return out;
}

/// The texts of the last paint; they are drawn alike on the text picture and on the mask.
std::vector<Drawn> TextsOf(const RecordingMolForm& f) {
  const auto texts = TextsOn(*f.Text().Canvas);
  EXPECT_EQ(TextsOn(*f.Mask().Canvas), texts) << "the mask gets the same texts";
  return texts;
}

/// The rectangles of a CopyRect call: destination, then source.
std::vector<int32_t> CopyOnto(const TRecordingCanvas& Canvas, size_t Index = 0) {
  const auto copies = Canvas.CallsOf("CopyRect");
  if (Index >= copies.size()) return {};
  return copies[Index].Args;
}

TEST(FormulaDrawing, NewControlShowsWaterCentredBlackOnButtonFace) {
  RecordingMolForm f;
  f.ResetCounts();
  f.PaintFresh();
  EXPECT_EQ(f.Height(), 20) << "twice the height of M in the small size 7";
  EXPECT_EQ(f.Invalidates, 0) << "sizing itself while painting asks for no other paint";

  ASSERT_EQ(f.Surfaces.size(), 3u);
  EXPECT_EQ(f.Back().Width, 120);
  EXPECT_EQ(f.Back().Height, 20);
  EXPECT_EQ(f.Text().Width, 240);
  EXPECT_EQ(f.Mask().Width, 240);
  EXPECT_EQ(f.Text().Height, 20);

  EXPECT_EQ(TextsOf(f), (std::vector<Drawn>{{"H", 1, 4, 8}, {"2", 7, 12, 7}, {"O", 12, 4, 8}}));
  for (const auto& c : f.Text().Canvas->CallsOf("TextOut"))
    EXPECT_EQ(c.FontColor, clBlack);
  for (const auto& c : f.Mask().Canvas->CallsOf("TextOut"))
    EXPECT_EQ(c.FontColor, clBlack);

  // Backgrounds: the picture and the text picture in the button face, the mask white.
  struct Fill {
    const char* Name;
    const TRecordingCanvas* Canvas;
    std::vector<int32_t> Rect;
    TColor Color;
  };
  const Fill fills[] = {{"picture", f.Back().Canvas.get(), {0, 0, 120, 20}, clBtnFace},
                        {"text", f.Text().Canvas.get(), {0, 0, 240, 20}, clBtnFace},
                        {"mask", f.Mask().Canvas.get(), {0, 0, 240, 20}, clWhite}};
  for (const auto& fill : fills) {
    SCOPED_TRACE(fill.Name);
    const auto rects = fill.Canvas->CallsOf("Rectangle");
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_EQ(rects[0].Args, fill.Rect);
    EXPECT_EQ(rects[0].BrushColor, fill.Color);
    EXPECT_EQ(rects[0].PenColor, fill.Color);
  }

  // The text spans 1 to 18; centred in 120 it goes to 51..69, one pixel wider than its source.
  EXPECT_EQ(CopyOnto(*f.Back().Canvas), (std::vector<int32_t>{51, 1, 69, 20, 1, 1, 18, 20}));
  const auto screen = f.Host.CallsOf("CopyRect");
  ASSERT_EQ(screen.size(), 1u);
  EXPECT_EQ(screen[0].Args, (std::vector<int32_t>{0, 0, 120, 20, 0, 0, 120, 20}));
  EXPECT_EQ(screen[0].CopyMode, cmSrcCopy);
  EXPECT_EQ(f.Host.CopyMode(), cmSrcCopy);
  EXPECT_EQ(f.Host.Font().Size(), 8) << "the screen keeps the control's font";
}

TEST(FormulaDrawing, FitHeightMeasuresTheRealFontWithoutHostCanvas) {
  ProbeMolForm f;
  f.ResetCounts();
  f.FitHeight();
  TBitmap measure;
  measure.SetSize(1, 1);
  measure.Canvas().Font().SetSize(7);
  const int32_t lineHeight = measure.Canvas().TextHeight("M");
  ASSERT_GT(lineHeight, 0);
  EXPECT_EQ(f.Height(), 2 * lineHeight);
  EXPECT_EQ(f.Paints + f.Invalidates, 0);
  EXPECT_FALSE(f.PaintPending());
}

// A control nobody shows does no drawing work, however often it is asked to paint; the
// requests are remembered, and the first paint on a canvas draws and sizes the control.
TEST(FormulaDrawing, UnhostedControlDrawsNothingThroughAWholeSearch) {
  RecordingMolForm f;
  f.SetCanvas(nullptr);
  f.SetBounds(0, 0, 120, 28);
  f.ClearPaintPending();
  // The bounds and mass of the search benchmark: 43,627 formulas, each one a paint.
  f.InitFindFormula(
      500.2, 0.05,
      testing::MakeRec(
          {{6, 12, 0}, {1, 1, 0}, {7, 14, 0}, {8, 16, 0}, {16, 32, 0}, {15, 31, 0}, {17, 35, 0}}),
      testing::MakeRec({{6, 12, 100},
                        {1, 1, 200},
                        {7, 14, 20},
                        {8, 16, 30},
                        {16, 32, 10},
                        {15, 31, 5},
                        {17, 35, 5}}));
  int found = 0;
  while (f.FindFormulaExactMass(false))
    ++found;
  EXPECT_EQ(found, 43627);
  EXPECT_EQ(f.Paints, found + 1) << "every find call ends in the repaint step";
  EXPECT_TRUE(f.Surfaces.empty()) << "no off-screen picture was made";
  EXPECT_TRUE(f.Host.Calls().empty());
  EXPECT_EQ(f.Height(), 28) << "the height waits for the first paint";
  EXPECT_TRUE(f.PaintPending());

  f.SetCanvas(&f.Host);
  f.PaintFresh();
  EXPECT_EQ(f.Surfaces.size(), 3u);
  EXPECT_EQ(f.Host.CallsOf("CopyRect").size(), 1u);
  EXPECT_EQ(f.Height(), 20);
  EXPECT_FALSE(f.PaintPending()) << "the paint served the remembered request";
}

// A window host registers for requests: a paint without its canvas becomes a request to it,
// and the paint in its draw callback, with the toolkit's canvas, draws.
TEST(FormulaDrawing, WindowHostGetsRequestsAndPaintsInItsDrawCallback) {
  RecordingMolForm f;
  f.SetCanvas(nullptr);
  int requests = 0;
  f.SetOnInvalidate([&](TGraphicControl* sender) {
    EXPECT_EQ(sender, &f);
    ++requests;
  });
  f.SetMolFormula("C2 H6 O");
  f.SetColorTxt(0x0000FF);
  EXPECT_GE(requests, 2);
  EXPECT_TRUE(f.Surfaces.empty());
  EXPECT_FALSE(f.PaintPending()) << "the handler took the requests";

  requests = 0;
  f.SetCanvas(&f.Host); // the draw callback
  f.PaintFresh();
  f.SetCanvas(nullptr);
  EXPECT_EQ(requests, 0) << "a paint on a canvas asks for no other paint";
  EXPECT_EQ(
      TextsOf(f),
      (std::vector<Drawn>{
          {"C", 1, 4, 8}, {"2", 7, 12, 7}, {"H", 12, 4, 8}, {"6", 18, 12, 7}, {"O", 23, 4, 8}}));
}

TEST(FormulaDrawing, MassNumbersFollowIsotopeVis) {
  struct Case {
    TIsotVisib Visibility;
    std::vector<Drawn> Texts;
  };
  // Entries (6, 13, 1) and (1, 1, 4): 13 differs from carbon's nominal weight, 1 does not.
  const Case cases[] = {
      {TIsotVisib::ivSpecial,
       {{"13", 1, 0, 7}, {"C", 11, 4, 8}, {"H", 17, 4, 8}, {"4", 23, 12, 7}}},
      {TIsotVisib::ivAlways,
       {{"13", 1, 0, 7}, {"C", 11, 4, 8}, {"1", 17, 0, 7}, {"H", 22, 4, 8}, {"4", 28, 12, 7}}},
      {TIsotVisib::ivNone, {{"C", 1, 4, 8}, {"H", 7, 4, 8}, {"4", 13, 12, 7}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.Visibility));
    RecordingMolForm f;
    f.SetMolFormula("13C H4");
    f.SetIsotVis(c.Visibility);
    f.SetColorTxt(0x0000FF);
    f.PaintFresh();
    EXPECT_EQ(TextsOf(f), c.Texts);
    for (const auto& call : f.Text().Canvas->CallsOf("TextOut"))
      EXPECT_EQ(call.FontColor, 0x0000FFu) << "text picture in ColorTxt";
    for (const auto& call : f.Mask().Canvas->CallsOf("TextOut"))
      EXPECT_EQ(call.FontColor, clBlack) << "mask in black";
  }
}

TEST(FormulaDrawing, DeuteriumIsDWithoutMassNumberOrHydrogenOfMassTwo) {
  struct Case {
    bool UseDeuterium;
    TIsotVisib Visibility;
    std::vector<Drawn> Texts;
  };
  const Case cases[] = {
      {true, TIsotVisib::ivSpecial, {{"D", 1, 4, 8}, {"2", 7, 12, 7}, {"O", 12, 4, 8}}},
      // No mass number for D even when every other entry gets one.
      {true,
       TIsotVisib::ivAlways,
       {{"D", 1, 4, 8}, {"2", 7, 12, 7}, {"16", 12, 0, 7}, {"O", 22, 4, 8}}},
      {false,
       TIsotVisib::ivSpecial,
       {{"2", 1, 0, 7}, {"H", 6, 4, 8}, {"2", 12, 12, 7}, {"O", 17, 4, 8}}},
      {false, TIsotVisib::ivNone, {{"H", 1, 4, 8}, {"2", 7, 12, 7}, {"O", 12, 4, 8}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.UseDeuterium ? "D " : "H ") +
                 std::to_string(static_cast<int>(c.Visibility)));
    RecordingMolForm f;
    f.SetMolFormula("D2 O");
    f.SetUseDeuter(c.UseDeuterium);
    f.SetIsotVis(c.Visibility);
    f.PaintFresh();
    EXPECT_EQ(TextsOf(f), c.Texts);
  }
}

TEST(FormulaDrawing, CountsOfOneAndZeroAndBadElements) {
  struct Case {
    const char* Name;
    void (*Set)(TMolForm&);
    std::vector<Drawn> Texts;
  };
  const Case cases[] = {
      {"count 1 has no subscript",
       [](TMolForm& f) { f.SetMolFormula("C1 H4"); },
       {{"C", 1, 4, 8}, {"H", 7, 4, 8}, {"4", 13, 12, 7}}},
      {"count 0 draws nothing",
       [](TMolForm& f) {
         f.SetMolFormula("C1 H4");
         f.SetAtCnt(1, 0);
       },
       {{"H", 1, 4, 8}, {"4", 7, 12, 7}}},
      {"all counts 0",
       [](TMolForm& f) {
         f.SetMolFormula("C1 H4");
         f.SetAtCnt(1, 0);
         f.SetAtCnt(2, 0);
       },
       {}},
      // An entry without an element: no symbol, but its mass number and count.
      {"atomic number 0",
       [](TMolForm& f) {
         f.Clear();
         f.SetNumAtoms(1);
         f.SetAtWgt(1, 5);
         f.SetAtCnt(1, 3);
       },
       {{"5", 1, 0, 7}, {"3", 6, 12, 7}}},
      {"count 255",
       [](TMolForm& f) { f.SetMolFormula("C255"); },
       {{"C", 1, 4, 8}, {"255", 7, 12, 7}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    RecordingMolForm f;
    c.Set(f);
    f.PaintFresh();
    EXPECT_EQ(TextsOf(f), c.Texts);
    ASSERT_EQ(f.Surfaces.size(), 3u);
  }
}

TEST(FormulaDrawing, ShowAsTextDrawsTheTextAsGiven) {
  struct Case {
    const char* Text;
    int32_t Entries;
  };
  // "CH4" reads no entry at all and is still shown.
  const Case cases[] = {{"C H4", 2}, {"CH4", 0}, {"(C H3)2 O", 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Text);
    RecordingMolForm f;
    f.SetMolFormula(c.Text);
    EXPECT_EQ(f.NumAtoms(), c.Entries);
    f.SetShowAsText(true);
    f.PaintFresh();
    EXPECT_EQ(TextsOf(f), (std::vector<Drawn>{{c.Text, 1, 4, 8}}));
  }
  RecordingMolForm f;
  f.SetMolFormula("CH4");
  f.PaintFresh();
  EXPECT_EQ(TextsOf(f), std::vector<Drawn>{}) << "as a formula it has nothing to draw";
  EXPECT_EQ(f.Host.CallsOf("CopyRect").size(), 1u) << "the background is still painted";
}

TEST(FormulaDrawing, SmallSizeAndHeightFollowTheFont) {
  struct Case {
    int32_t Normal;
    int32_t Small;
    int32_t Height; // 2 x Round(Small x 1.5) under the fixed metrics
  };
  const Case cases[] = {{10, 9, 28}, {8, 7, 20}, {12, 11, 32}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Normal);
    RecordingMolForm f;
    f.Font().SetSize(c.Normal);
    f.SetMolFormula("13C2");
    f.PaintFresh();
    EXPECT_EQ(f.Height(), c.Height);
    const auto texts = TextsOf(f);
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0].Size, c.Small);
    EXPECT_EQ(texts[0].Y, 0);
    EXPECT_EQ(texts[1].Size, c.Normal);
    EXPECT_EQ(texts[1].Y, c.Height / 5);
    EXPECT_EQ(texts[2].Size, c.Small);
    EXPECT_EQ(texts[2].Y, c.Height / 4 + c.Small) << "the point size is added as pixels";
    EXPECT_EQ(f.Host.Font().Size(), c.Normal);
  }
}

TEST(FormulaAlignment, PlacesCutsAndKeepsTheRightPart) {
  // "C6 H12 O6" spans 1 to 39 under the fixed metrics.
  struct Case {
    const char* Name;
    int32_t Width;
    TAlignment Alignment;
    std::vector<int32_t> Copy; // destination, then source
    int32_t TextWidth;
  };
  const Case cases[] = {
      {"left fits", 120, TAlignment::taLeftJustify, {1, 1, 39, 20, 1, 1, 39, 20}, 240},
      {"right fits", 120, TAlignment::taRightJustify, {81, 1, 120, 20, 1, 1, 39, 20}, 240},
      {"centred fits", 120, TAlignment::taCenter, {40, 1, 79, 20, 1, 1, 39, 20}, 240},
      {"left cut at the right edge",
       20,
       TAlignment::taLeftJustify,
       {1, 1, 39, 20, 1, 1, 39, 20},
       40},
      {"right keeps its right end",
       20,
       TAlignment::taRightJustify,
       {0, 1, 20, 20, 19, 1, 39, 20},
       40},
      {"centred keeps its middle", 20, TAlignment::taCenter, {0, 1, 20, 20, 9, 1, 29, 20}, 40},
      // Wider than twice the control: the text picture grows to hold all of it.
      {"right, text beyond twice the width",
       10,
       TAlignment::taRightJustify,
       {0, 1, 10, 20, 29, 1, 39, 20},
       39},
      {"centred, text beyond twice the width",
       10,
       TAlignment::taCenter,
       {0, 1, 10, 20, 14, 1, 24, 20},
       39},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    RecordingMolForm f;
    f.SetMolFormula("C6 H12 O6");
    f.SetWidth(c.Width);
    f.SetAlignment(c.Alignment);
    f.PaintFresh();
    EXPECT_EQ(CopyOnto(*f.Back().Canvas), c.Copy);
    EXPECT_EQ(f.Text().Width, c.TextWidth);
    EXPECT_EQ(f.Mask().Width, c.TextWidth);
    EXPECT_EQ(CopyOnto(f.Host), (std::vector<int32_t>{0, 0, c.Width, 20, 0, 0, c.Width, 20}));
  }
}

TEST(FormulaAlignment, UnknownAlignmentShowsNoText) {
  for (bool transparent : {false, true}) {
    SCOPED_TRACE(transparent);
    RecordingMolForm f;
    f.SetTransparent(transparent);
    f.SetAlignment(static_cast<TAlignment>(7));
    f.PaintFresh();
    EXPECT_TRUE(f.Back().Canvas->CallsOf("CopyRect").empty());
    // Only the picture reaches the screen, no mask.
    ASSERT_EQ(f.Host.CallsOf("CopyRect").size(), 1u);
    EXPECT_EQ(f.Host.CopyMode(), cmSrcCopy);
  }
}

TEST(FormulaTransparency, MaskIsAndedThenPictureOred) {
  RecordingMolForm f;
  f.SetTransparent(true);
  f.SetColorBkg(0x00FF00);
  f.PaintFresh();
  // Black backgrounds, whatever ColorBkg says, so the OR leaves the screen alone.
  for (const auto* canvas : {f.Back().Canvas.get(), f.Text().Canvas.get()}) {
    const auto rects = canvas->CallsOf("Rectangle");
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_EQ(rects[0].BrushColor, clBlack);
  }
  EXPECT_EQ(f.Mask().Canvas->CallsOf("Rectangle").at(0).BrushColor, clWhite);
  const auto screen = f.Host.CallsOf("CopyRect");
  ASSERT_EQ(screen.size(), 2u);
  EXPECT_EQ(screen[0].Args, (std::vector<int32_t>{51, 1, 69, 20, 1, 1, 18, 20}));
  EXPECT_EQ(screen[0].CopyMode, cmSrcAnd);
  EXPECT_EQ(screen[1].Args, (std::vector<int32_t>{0, 0, 120, 20, 0, 0, 120, 20}));
  EXPECT_EQ(screen[1].CopyMode, cmSrcPaint);
  EXPECT_EQ(f.Host.CopyMode(), cmSrcCopy) << "copy mode restored";
}

TEST(FormulaDrawing, HiddenControlPaintsNothingUnlessDesigning) {
  RecordingMolForm f;
  f.SetVisible(false);
  f.PaintFresh();
  EXPECT_TRUE(f.Surfaces.empty());
  EXPECT_TRUE(f.Host.Calls().empty());
  EXPECT_EQ(f.Height(), 28) << "not even sized";
  f.SetDesigning(true);
  f.PaintFresh();
  EXPECT_EQ(f.Surfaces.size(), 3u);
  EXPECT_EQ(f.Host.CallsOf("CopyRect").size(), 1u);
}

// --- Real pixels ------------------------------------------------------------------------

constexpr TColor kParent = RGBToColor(0, 200, 255);
constexpr TColor kText = RGBToColor(200, 0, 0);
constexpr TColor kBackground = RGBToColor(255, 255, 0);

/// A host picture the parent has painted in `kParent`, larger than the control.
struct Screen {
  Screen() {
    Bitmap.SetSize(120, 40);
    Bitmap.Canvas().Brush().SetColor(kParent);
    Bitmap.Canvas().Pen().SetColor(kParent);
    Bitmap.Canvas().Rectangle(0, 0, 120, 40);
  }
  int CountOf(TColor Color, int32_t Rows) const {
    int n = 0;
    for (int32_t y = 0; y < Rows; ++y)
      for (int32_t x = 0; x < Bitmap.Width(); ++x)
        n += Bitmap.Pixel(x, y) == Color;
    return n;
  }
  TBitmap Bitmap;
};

void PaintOnto(Screen& S, TMolForm& F, bool Transparent) {
  F.SetMolFormula("C6 H12 O6");
  F.SetColorTxt(kText);
  F.SetColorBkg(kBackground);
  F.SetTransparent(Transparent);
  F.Font().SetSize(12);
  F.SetCanvas(&S.Bitmap.Canvas());
  F.Paint();
}

TEST(FormulaPixels, TransparentKeepsTheParentAndDrawsTextInColorTxt) {
  Screen screen;
  TMolForm f(nullptr);
  PaintOnto(screen, f, true);
  const int32_t h = f.Height();
  ASSERT_GT(h, 10);
  ASSERT_LT(h, 40);
  EXPECT_GT(screen.CountOf(kText, h), 20) << "the text's pixels take ColorTxt";
  EXPECT_EQ(screen.CountOf(kBackground, h), 0) << "no background";
  // Outside the text the parent's pixels stay: corners, the first column and all rows below.
  for (int32_t y = 0; y < h; ++y)
    EXPECT_EQ(screen.Bitmap.Pixel(0, y), kParent) << y;
  EXPECT_EQ(screen.Bitmap.Pixel(119, 0), kParent);
  EXPECT_EQ(screen.Bitmap.Pixel(119, h - 1), kParent);
  EXPECT_EQ(screen.CountOf(kParent, 40) - screen.CountOf(kParent, h), 120 * (40 - h));
  EXPECT_GT(screen.CountOf(kParent, h), 120 * h / 2) << "most of the area shows the parent";
  EXPECT_EQ(screen.Bitmap.Canvas().CopyMode(), cmSrcCopy);
}

TEST(FormulaPixels, OpaquePaintsTheBackgroundColour) {
  Screen screen;
  TMolForm f(nullptr);
  PaintOnto(screen, f, false);
  const int32_t h = f.Height();
  EXPECT_GT(screen.CountOf(kText, h), 20);
  EXPECT_EQ(screen.CountOf(kParent, h), 0) << "the control's whole area is painted";
  EXPECT_EQ(screen.Bitmap.Pixel(0, 0), kBackground);
  EXPECT_EQ(screen.Bitmap.Pixel(119, h - 1), kBackground);
  EXPECT_EQ(screen.Bitmap.Pixel(0, h), kParent) << "below the control nothing changes";
  EXPECT_EQ(screen.CountOf(kParent, 40), 120 * (40 - h));
}

TEST(FormulaPixels, HiddenControlLeavesTheScreenAlone) {
  Screen screen;
  TMolForm f(nullptr);
  f.SetVisible(false);
  PaintOnto(screen, f, false);
  EXPECT_EQ(screen.CountOf(kParent, 40), 120 * 40);
}

TEST(FormulaPixels, LongFormulaShowsTheRightPartInANarrowControl) {
  // Far wider than twice the control: every alignment shows some text, at the side it keeps.
  for (TAlignment alignment :
       {TAlignment::taLeftJustify, TAlignment::taRightJustify, TAlignment::taCenter}) {
    SCOPED_TRACE(static_cast<int>(alignment));
    Screen screen;
    TMolForm f(nullptr);
    f.SetWidth(24);
    f.SetAlignment(alignment);
    PaintOnto(screen, f, false);
    f.SetMolFormula("C6 H12 O6 N2 S3 P2 Cl3 Br2 Si4 Ge5");
    f.Paint();
    int textPixels = 0;
    for (int32_t y = 1; y < f.Height(); ++y)
      for (int32_t x = 0; x < 24; ++x)
        textPixels += screen.Bitmap.Pixel(x, y) != kBackground;
    EXPECT_GT(textPixels, 10);
  }
}

TEST(FormulaPixels, OddSizesDrawWithinTheirPictures) {
  struct Case {
    int32_t Width;
    int32_t FontSize;
  };
  const Case cases[] = {{0, 8}, {1, 8}, {120, 0}, {120, -12}, {120, 200}, {40000, 8}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.Width) + " wide, size " + std::to_string(c.FontSize));
    for (bool transparent : {false, true}) {
      Screen screen;
      TMolForm f(nullptr);
      f.SetWidth(c.Width);
      PaintOnto(screen, f, transparent);
      f.Font().SetSize(c.FontSize);
      f.SetMolFormula("13C6 H12 O6 D2 Xe255");
      f.SetIsotVis(TIsotVisib::ivAlways);
      f.Paint();
      EXPECT_GE(f.Height(), 0);
      EXPECT_LE(f.Height(), 32767);
    }
  }
}

} // namespace
} // namespace vormi

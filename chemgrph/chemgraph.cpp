// The structure view control: construction, properties, per-atom display
// attributes, and Paint with its frame, its empty-structure message and the
// fitting of the structure into the area.
#include "chemgrph/Vormi_ChemGrph.h"
#include "platform/CairoCanvas.h"
#include "platform/Graphics.h"
#include "platform/SysUtils.h"

namespace vormi {

namespace {

constexpr TColor kBlackLine = 0x000000;
constexpr TColor kGrayLine = 0x808080;
constexpr TColor kWhiteLine = 0xFFFFFF;
constexpr TColor kShadowLine = 0xFF000010;    // system colour: button shadow
constexpr TColor kHighlightLine = 0xFF000014; // system colour: button highlight
constexpr TColor kMaroon = 0x000080;

/// Margin left free on each side when the structure is fitted into the area.
constexpr int32_t kFitMargin = 8;

constexpr const char* kEmptyMessage = "no structure loaded";

/// The ordinal of a frame style.
int FrameOrdinal(TFrameStyle Style) {
  return static_cast<int>(Style);
}

} // namespace

TChemGraph::TChemGraph(TComponent* AOwner)
    : TGraphicControl(AOwner), FColorBakG(clBtnFace), FMolColor(kMaroon), FColBlackLine(kBlackLine),
      FColGrayLine(kGrayLine), FColWhiteLine(kWhiteLine),
      FColorScheme(static_cast<TColorScheme>(0)), FTransForm{1.0, 0.0, 0.0}, FMaxBondLeng(30),
      FFrameStyle(static_cast<TFrameStyle>(3)), FClipBounds{0, 0, 800, 600},
      FDispMode(TCGDispMode::dmSkeleton), FSuppressPaint(true), FDrawAsIs(false) {
  SetBounds(Left(), Top(), 300, 200);
  Structure = new TCTab(nullptr);
  Structure->SetOnChange([this](TObject* Sender) { StructureHasChanged(Sender); });
  FSuppressPaint = false;
}

TChemGraph::~TChemGraph() {
  delete Structure;
  Structure = nullptr;
}

// --- properties --------------------------------------------------------------------

void TChemGraph::SetColorBakG(TColor Value) {
  if (Value == FColorBakG) return;
  FColorBakG = Value;
  Paint();
}

void TChemGraph::SetColorScheme(TColorScheme Value) {
  if (Value == FColorScheme) return;
  FColorScheme = Value;
  const bool fixed = static_cast<int>(Value) == 0;
  FColGrayLine = fixed ? kGrayLine : kShadowLine;
  FColWhiteLine = fixed ? kWhiteLine : kHighlightLine;
  Paint();
}

void TChemGraph::SetMolColor(TColor Value) {
  if (Value == FMolColor) return;
  FMolColor = Value;
  Paint();
}

void TChemGraph::SetDispMode(TCGDispMode Value) {
  if (Value == FDispMode) return;
  FDispMode = Value;
  Paint();
}

void TChemGraph::SetFrameStyle(TFrameStyle Value) {
  if (Value == FFrameStyle) return;
  FFrameStyle = Value;
  Paint();
}

void TChemGraph::SetMaxbondleng(int32_t Value) {
  if (Value == FMaxBondLeng) return;
  FMaxBondLeng = Value;
  Paint();
}

void TChemGraph::SetDrawAsIs(bool Value) {
  if (Value == FDrawAsIs) return;
  FDrawAsIs = Value;
  Paint();
}

void TChemGraph::SetSuppressPaint(bool Value) {
  if (Value == FSuppressPaint) return;
  FSuppressPaint = Value;
  if (!Value) Paint();
}

TColor TChemGraph::GetAtColor(int32_t AtIx) const {
  if (AtIx < 1 || AtIx > Structure->NAtoms()) return 0;
  return static_cast<uint32_t>(Structure->GetAtomEntries(AtIx).AtDispAtb) & AtDispColorMask;
}

void TChemGraph::SetAtColor(int32_t AtIx, TColor Value) {
  if (AtIx < 1 || AtIx > Structure->NAtoms()) return;
  CTElem atom = Structure->GetAtomEntries(AtIx);
  const uint32_t word =
      (static_cast<uint32_t>(atom.AtDispAtb) & AtDispStyleMask) + (Value & AtDispColorMask);
  atom.AtDispAtb = static_cast<int32_t>(word);
  Structure->SetAtomEntries(AtIx, atom);
  Paint();
}

uint8_t TChemGraph::GetVisAttrib(int32_t AtIx) const {
  if (AtIx < 1 || AtIx > Structure->NAtoms()) return 0;
  const uint32_t word = static_cast<uint32_t>(Structure->GetAtomEntries(AtIx).AtDispAtb);
  return static_cast<uint8_t>((word & AtDispStyleMask) >> AtDispStyleShift);
}

void TChemGraph::SetVisAttrib(int32_t AtIx, uint8_t Value) {
  if (AtIx < 1 || AtIx > Structure->NAtoms()) return;
  CTElem atom = Structure->GetAtomEntries(AtIx);
  const uint32_t word = (static_cast<uint32_t>(atom.AtDispAtb) & ~AtDispStyleMask) |
                        (static_cast<uint32_t>(Value) << AtDispStyleShift);
  atom.AtDispAtb = static_cast<int32_t>(word);
  Structure->SetAtomEntries(AtIx, atom);
  Paint();
}

int32_t TChemGraph::GetClipBoundary(TDirection ix) const {
  const auto side = static_cast<size_t>(ix);
  return side < FClipBounds.size() ? FClipBounds[side] : 0;
}

void TChemGraph::SetClipBoundary(TDirection ix, int32_t ClipVal) {
  const auto side = static_cast<size_t>(ix);
  if (side < FClipBounds.size()) FClipBounds[side] = ClipVal;
}

void TChemGraph::StructureHasChanged(TObject*) {
  Paint();
}

// --- painting ------------------------------------------------------------------------

void TChemGraph::Paint() {
  if (FSuppressPaint) return;
  if (!Visible() && !Designing()) return;
  if (!ReadyToPaint()) return;
  const int32_t W = Width(), H = Height();
  TBitmap bitmap;
  bitmap.SetSize(W, H);
  PaintOffScreen(bitmap.Canvas(), W, H);
  Canvas().Draw(0, 0, bitmap);
}

void TChemGraph::PaintOffScreen(TCanvas& Canvas, int32_t W, int32_t H) {
  Canvas.SetFont(Font());
  Canvas.Brush().SetStyle(TBrushStyle::bsSolid);
  Canvas.Brush().SetColor(FColorBakG);
  Canvas.Pen().SetColor(FColorBakG);
  Canvas.Rectangle(0, 0, W, H);
  Canvas.Brush().SetColor(FColorBakG);
  Canvas.Font().SetColor(FMolColor);

  DrawFrame(Canvas, W, H);

  if (Structure->NAtoms() == 0) {
    const int32_t x = (W - Canvas.TextWidth(kEmptyMessage)) / 2 + 2;
    const int32_t y = (H - Canvas.TextHeight(kEmptyMessage)) / 2;
    Canvas.TextOut(x, y, kEmptyMessage);
    return;
  }
  if (FDrawAsIs) {
    DrawMolRaw(FDispMode, 1.0, 0.0, 0.0, false, Canvas);
    return;
  }

  // Fit into the area less the margin; a control 16 pixels wide or high leaves no
  // room (scale 0): no structure is drawn then, and the transform records the
  // collapse so that the pointer handling maps nothing back.
  int32_t fontSize = 0;
  const TTransForm fit =
      FitIntoBox(static_cast<double>(W) - 2 * kFitMargin, static_cast<double>(H) - 2 * kFitMargin,
                 W / 2, H / 2, FMaxBondLeng, fontSize);
  if (fit.Scale == 0) {
    FTransForm = fit;
    return;
  }
  Canvas.Font().SetSize(fontSize);
  DrawMolRaw(FDispMode, fit.Scale, fit.XOffs, fit.YOffs, false, Canvas);
}

void TChemGraph::DrawFrame(TCanvas& Canvas, int32_t W, int32_t H) {
  const int style = FrameOrdinal(FFrameStyle);
  Canvas.Pen().SetColor(style == 0 ? FColorBakG : style == 4 ? FColWhiteLine : FColGrayLine);
  if (style <= 1) {
    Canvas.Rectangle(0, 0, W, H);
    return;
  }
  Canvas.Rectangle(0, 0, W - 1, H - 1);
  if (style > 5) return;

  // Colours of the inner top-left and the outer bottom-right polylines.
  TColor topLeft = FColWhiteLine, bottomRight = FColWhiteLine;
  switch (style) {
  case 2: // sunken
    topLeft = FColBlackLine;
    bottomRight = FColWhiteLine;
    break;
  case 3: // raised
    topLeft = FColWhiteLine;
    bottomRight = FColBlackLine;
    break;
  case 4:
    topLeft = FColGrayLine;
    bottomRight = FColGrayLine;
    break;
  default: // 5
    break;
  }
  Canvas.Pen().SetColor(topLeft);
  Canvas.MoveTo(1, H - 3);
  Canvas.LineTo(1, 1);
  Canvas.LineTo(W - 2, 1);
  Canvas.Pen().SetColor(bottomRight);
  Canvas.MoveTo(1, H - 1);
  Canvas.LineTo(W - 1, H - 1);
  Canvas.LineTo(W - 1, 0);
}

} // namespace vormi

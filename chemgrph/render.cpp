// Drawing a structure onto a canvas under a world-to-screen transform: bonds as
// lines (single, double, triple, dashed aromatic) ended at the label boxes of
// their atoms, and labels centred on their atoms in the colours and styles stored
// per atom; and the fitting of a structure into a box.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "cdata/element_numbers.h"
#include "chemgrph/Vormi_ChemGrph.h"
#include "platform/Graphics.h"
#include "platform/SysUtils.h"

namespace vormi {

namespace {

/// Screen coordinates are held within this many pixels of the origin: no surface
/// is larger, and the bond arithmetic below stays far from any overflow.
constexpr int64_t kPixelLimit = int64_t{1} << 24;
/// Intermediate values of the label clipping are held within this bound.
constexpr int64_t kWorkLimit = int64_t{1} << 40;

/// Offset factors of the outer lines of double and triple bonds.
constexpr double kDoubleBondSpread = 1.65;
constexpr double kTripleBondSpread = 3.0;

/// Labels are drawn with clipping only this far inside the clip rectangle; bond
/// ends are held this far inside it.
constexpr int64_t kLabelClipInset = 40;
constexpr int64_t kBondClipInset = 4;

constexpr int64_t kMinFontSize = 8;
constexpr int64_t kMaxFontSize = 20;

constexpr const char* kBoxFontName = "Courier New";

int64_t Hold(int64_t Value, int64_t Limit) {
  return std::clamp(Value, -Limit, Limit);
}

int32_t ToPixel(double Value) {
  return static_cast<int32_t>(Hold(Round(Value), kPixelLimit));
}

/// The screen point of an atom under a transform.
TPoint AtomPoint(const TCTab& Tab, int32_t AtIx, double ScaleFact, double XOffs, double YOffs) {
  return {ToPixel(static_cast<double>(Tab.GetCoords(AtIx, 1)) * ScaleFact + XOffs),
          ToPixel(static_cast<double>(Tab.GetCoords(AtIx, 2)) * ScaleFact + YOffs)};
}

bool ValidAtom(const TCTab& Tab, int32_t AtIx) {
  return AtIx >= 1 && AtIx <= Tab.NAtoms();
}

void Line(TCanvas& Canvas, int32_t X1, int32_t Y1, int32_t X2, int32_t Y2) {
  Canvas.MoveTo(X1, Y1);
  Canvas.LineTo(X2, Y2);
}

int32_t ToInt32(int64_t Value) {
  return static_cast<int32_t>(std::clamp<int64_t>(Value, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

/// Moves a bond end (U, V) by `Shift` along the u axis and keeps it on its line,
/// whose direction is (DU, DV) with DU not 0: V follows by the slope DV / DU.
void SlideAlongLine(int64_t& U, int64_t& V, int64_t DU, int64_t DV, int64_t Shift) {
  const double m = static_cast<double>(DV) / static_cast<double>(DU);
  const double b = static_cast<double>(V) - static_cast<double>(U) * m;
  V = Hold(Round(static_cast<double>(U - Shift) * m + b), kWorkLimit);
  U -= Shift;
}

/// Atoms without bonds and charged atoms carry a label in every display mode.
bool AlwaysLabelled(const TCTab& Tab, int32_t AtIx) {
  return Tab.GetNBonds(AtIx) == 0 || Tab.GetCharge(AtIx) != 0;
}

/// Whether the display mode `Mode` puts a label on an atom.
bool Labelled(TCGDispMode Mode, const TCTab& Tab, int32_t AtIx) {
  switch (Mode) {
  case TCGDispMode::dmSkeleton:
    return AlwaysLabelled(Tab, AtIx);
  case TCGDispMode::dmHeteroOnly:
    return Tab.GetAtNum(AtIx) != elements::kCarbon || AlwaysLabelled(Tab, AtIx);
  default:
    return true;
  }
}

/// The mode whose labels the bonds of an atom stop short of: in the skeleton, an
/// atom that always carries a label keeps its bonds off it as hetero atoms do.
TCGDispMode BondEndMode(TCGDispMode Mode, const TCTab& Tab, int32_t AtIx) {
  return Mode == TCGDispMode::dmSkeleton && AlwaysLabelled(Tab, AtIx) ? TCGDispMode::dmHeteroOnly
                                                                      : Mode;
}

} // namespace

void ClipLineAtLabels(int32_t& X1, int32_t& Y1, int32_t& X2, int32_t& Y2, int32_t W1, int32_t H1,
                      int32_t W2, int32_t H2) {
  int64_t x1 = X1, y1 = Y1, x2 = X2, y2 = Y2;
  int64_t w1 = W1, h1 = H1, w2 = W2, h2 = H2;
  // Signs such that subtracting a half size moves an end toward the other end.
  if (x2 - x1 > 0)
    w1 = -w1;
  else
    w2 = -w2;
  if (y2 - y1 > 0)
    h1 = -h1;
  else
    h2 = -h2;

  // Products are compared in floating point: 64-bit integers could overflow.
  const auto leavesThroughSide = [](int64_t dx, int64_t dy, int64_t h, int64_t w) {
    return std::fabs(static_cast<double>(dx) * static_cast<double>(h)) >=
           std::fabs(static_cast<double>(dy) * static_cast<double>(w));
  };

  if (x2 == x1) {
    y1 -= h1;
    y2 -= h2;
  } else if (y1 == y2) {
    x1 -= w1;
    x2 -= w2;
  } else if (w1 != 0 || h1 != 0 || w2 != 0 || h2 != 0) {
    if (leavesThroughSide(x2 - x1, y2 - y1, h1, w1))
      SlideAlongLine(x1, y1, x2 - x1, y2 - y1, w1);
    else
      SlideAlongLine(y1, x1, y2 - y1, x2 - x1, h1);
    // The first end has moved: the second may now lie straight above or beside it.
    if (leavesThroughSide(x2 - x1, y2 - y1, h2, w2)) {
      if (x2 != x1) SlideAlongLine(x2, y2, x2 - x1, y2 - y1, w2);
    } else if (y2 != y1) {
      SlideAlongLine(y2, x2, y2 - y1, x2 - x1, h2);
    }
  }
  X1 = ToInt32(x1);
  Y1 = ToInt32(y1);
  X2 = ToInt32(x2);
  Y2 = ToInt32(y2);
}

TTransForm TChemGraph::FitIntoBox(double BoxW, double BoxH, double MidX, double MidY,
                                  int32_t MaxBond, int32_t& FontSize) const {
  double minX, minY, maxX, maxY, centX, centY;
  const double meanBond = Structure->CalcMolExtents(minX, minY, maxX, maxY, centX, centY);
  // The middle of the extents, not the centroid, lands on the middle of the box.
  centX = (minX + maxX) / 2;
  centY = (minY + maxY) / 2;
  const double scaleX = maxX == minX ? BoxW : BoxW / (maxX - minX);
  const double scaleY = maxY == minY ? BoxH : BoxH / (maxY - minY);
  double scale = std::min(scaleX, scaleY);
  if (MaxBond > 0) {
    // A small molecule is not blown up beyond MaxBond pixels per mean bond.
    const double limit = meanBond > 0 ? MaxBond / meanBond : MaxBond;
    if (limit < scale) scale = limit;
  }
  FontSize =
      static_cast<int32_t>(std::clamp(Round(meanBond / 5 * scale) + 4, kMinFontSize, kMaxFontSize));
  const double xOffs = MidX - scale * centX;
  const double yOffs = MidY - scale * centY;
  if (scale == 0 || !std::isfinite(scale) || !std::isfinite(xOffs) || !std::isfinite(yOffs))
    return {0.0, MidX, MidY};
  return {scale, xOffs, yOffs};
}

void TChemGraph::ShowMoleculeInABox(TCanvas& Canvas, TCGDispMode DispMode, int32_t llx, int32_t lly,
                                    int32_t urx, int32_t ury, int32_t MaxBondLeng) {
  int32_t fontSize = 0;
  const TTransForm fit =
      FitIntoBox(static_cast<double>(urx) - llx, static_cast<double>(ury) - lly,
                 static_cast<double>((int64_t{llx} + urx) / 2),
                 static_cast<double>((int64_t{lly} + ury) / 2), MaxBondLeng, fontSize);
  Canvas.Font().SetName(kBoxFontName);
  Canvas.Font().SetSize(fontSize);
  if (fit.Scale == 0) {
    FTransForm = fit; // collapsed: nothing to draw, nothing maps back
    return;
  }
  DrawMolRaw(DispMode, fit.Scale, fit.XOffs, fit.YOffs, false, Canvas);
}

void TChemGraph::DrawMolRaw(TCGDispMode DispMode, double ScaleFact, double XOffs, double YOffs,
                            bool ClipIt, TCanvas& Canvas) {
  FTransForm = {ScaleFact, XOffs, YOffs};
  FLabelBoxes.clear(); // the classic labels are found by the nearest atom

  const TBrushStyle brushStyle = Canvas.Brush().Style();
  const TColor penColor = Canvas.Pen().Color();
  const TColor brushColor = Canvas.Brush().Color();
  const TColor fontColor = Canvas.Font().Color();
  const TPenMode penMode = Canvas.Pen().Mode();

  Canvas.Pen().SetColor(FMolColor);
  Canvas.Pen().SetMode(TPenMode::pmCopy);
  Canvas.Brush().SetStyle(TBrushStyle::bsClear);
  Canvas.Font().SetColor(FMolColor);

  const TCTab& tab = *Structure;
  const int32_t n = tab.NAtoms();
  const bool knownMode = DispMode == TCGDispMode::dmSkeleton ||
                         DispMode == TCGDispMode::dmHeteroOnly ||
                         DispMode == TCGDispMode::dmAllAtoms || DispMode == TCGDispMode::dmNumbers;
  if (knownMode) { // an unknown mode draws nothing
    // Bonds first, then the labels over their ends: element symbols, or numbers.
    const TCGDispMode labelMode =
        DispMode == TCGDispMode::dmNumbers ? TCGDispMode::dmNumbers : TCGDispMode::dmAllAtoms;
    for (int32_t i = 1; i <= n; ++i)
      DrawConnections(i, true, BondEndMode(DispMode, tab, i), ScaleFact, XOffs, YOffs, ClipIt,
                      Canvas);
    for (int32_t i = 1; i <= n; ++i)
      if (Labelled(DispMode, tab, i))
        DispElemSymb(i, labelMode, ScaleFact, XOffs, YOffs, ClipIt, Canvas);
  }

  Canvas.Brush().SetStyle(brushStyle);
  Canvas.Pen().SetColor(penColor);
  Canvas.Brush().SetColor(brushColor);
  Canvas.Font().SetColor(fontColor);
  Canvas.Pen().SetMode(penMode);
}

void TChemGraph::DrawConnections(int32_t AtIx, bool OnceOnly, TCGDispMode DispMode,
                                 double ScaleFact, double XOffs, double YOffs, bool ClipIt,
                                 TCanvas& Canvas) {
  const TCTab& tab = *Structure;
  if (!ValidAtom(tab, AtIx)) return;
  // Half height of a label, which is also the half width of one label character.
  const int32_t halfHeight = Canvas.Font().Size() / 2 + 1;

  // Length of the label that `DispMode` puts on atom `a` (0: the bond is not shortened there).
  const auto labelLength = [&](int32_t a, int32_t previous) -> int32_t {
    std::string symbol;
    switch (DispMode) {
    case TCGDispMode::dmSkeleton:
      return tab.GetCharge(a) != 0 ? ConstructElemSymb(a, symbol) : 0;
    case TCGDispMode::dmHeteroOnly:
      return tab.GetAtNum(a) != elements::kCarbon || tab.GetCharge(a) != 0
                 ? ConstructElemSymb(a, symbol)
                 : 0;
    case TCGDispMode::dmAllAtoms:
      return ConstructElemSymb(a, symbol);
    case TCGDispMode::dmNumbers:
      return a <= 9 ? 1 : 2;
    default:
      return previous;
    }
  };

  const TPoint from = AtomPoint(tab, AtIx, ScaleFact, XOffs, YOffs);
  int32_t len1 = 0, len2 = 0;
  for (int32_t k = 1; k <= MaxBonds; ++k) {
    const int32_t p = tab.GetConnTo(AtIx, k);
    if (p == 0) continue;
    if (!ValidAtom(tab, p)) continue; // a partner outside the table has no place to draw to
    len1 = labelLength(AtIx, len1);
    len2 = labelLength(p, len2);
    if (OnceOnly && p <= AtIx) continue;
    const TPoint to = AtomPoint(tab, p, ScaleFact, XOffs, YOffs);
    DrawBond(Canvas, halfHeight, from.X, from.Y, to.X, to.Y, tab.GetTypConn(AtIx, k), len1, len2,
             ClipIt);
  }
}

void TChemGraph::DrawBond(TCanvas& Canvas, int32_t HalfHeight, int32_t X1, int32_t Y1, int32_t X2,
                          int32_t Y2, int32_t BondType, int32_t LabelLen1, int32_t LabelLen2,
                          bool ClipIt) {
  if (X1 != X2 || Y1 != Y2) {
    const int32_t w1 = ToInt32(int64_t{HalfHeight} * LabelLen1);
    const int32_t w2 = ToInt32(int64_t{HalfHeight} * LabelLen2);
    ClipLineAtLabels(X1, Y1, X2, Y2, w1, LabelLen1 != 0 ? HalfHeight : 0, w2,
                     LabelLen2 != 0 ? HalfHeight : 0);
    // Huge label boxes (an absurd font size) may push the ends far out.
    X1 = static_cast<int32_t>(Hold(X1, kPixelLimit));
    Y1 = static_cast<int32_t>(Hold(Y1, kPixelLimit));
    X2 = static_cast<int32_t>(Hold(X2, kPixelLimit));
    Y2 = static_cast<int32_t>(Hold(Y2, kPixelLimit));
  }
  if (ClipIt) {
    // Each coordinate is held inside the clip rectangle on its own; the line is not cut.
    const int64_t left = GetClipBoundary(TDirection::diLeft) + kBondClipInset;
    const int64_t top = GetClipBoundary(TDirection::diTop) + kBondClipInset;
    const int64_t right = GetClipBoundary(TDirection::diRight) - kBondClipInset;
    const int64_t bottom = GetClipBoundary(TDirection::diBottom) - kBondClipInset;
    const auto atMost = [](int32_t& v, int64_t bound) {
      if (v > bound) v = static_cast<int32_t>(bound);
    };
    const auto atLeast = [](int32_t& v, int64_t bound) {
      if (v < bound) v = static_cast<int32_t>(bound);
    };
    atMost(X1, right);
    atMost(X2, right);
    atMost(Y1, bottom);
    atMost(Y2, bottom);
    atLeast(X1, left);
    atLeast(X2, left);
    atLeast(Y1, top);
    atLeast(Y2, top);
  }

  // The offset of the outer lines: perpendicular to the bond, `Spread` pixels long.
  const auto offset = [&](double Spread, int32_t& OX, int32_t& OY) {
    int64_t dx = int64_t{X2} - X1, dy = int64_t{Y2} - Y1;
    if (dx * dy < 0)
      dy = -dy;
    else
      dx = -dx;
    const float len =
        static_cast<float>(std::sqrt(static_cast<double>(dx) * dx + static_cast<double>(dy) * dy));
    OX = OY = 0;
    if (len == 0) return;
    OX = static_cast<int32_t>(Round(static_cast<double>(dy) * Spread / len));
    OY = static_cast<int32_t>(Round(static_cast<double>(dx) * Spread / len));
  };

  int32_t ox = 0, oy = 0;
  switch (BondType) {
  case 1:
    Line(Canvas, X1, Y1, X2, Y2);
    break;
  case 2:
    offset(kDoubleBondSpread, ox, oy);
    Line(Canvas, X1 + ox, Y1 + oy, X2 + ox, Y2 + oy);
    Line(Canvas, X1 - ox, Y1 - oy, X2 - ox, Y2 - oy);
    break;
  case 3:
    Line(Canvas, X1, Y1, X2, Y2);
    offset(kTripleBondSpread, ox, oy);
    Line(Canvas, X1 + ox, Y1 + oy, X2 + ox, Y2 + oy);
    Line(Canvas, X1 - ox, Y1 - oy, X2 - ox, Y2 - oy);
    break;
  case 4:
    Canvas.Pen().SetWidth(1);
    Canvas.Pen().SetStyle(TPenStyle::psDash);
    Line(Canvas, X1, Y1, X2, Y2);
    Canvas.Pen().SetStyle(TPenStyle::psSolid);
    Canvas.Pen().SetWidth(1);
    break;
  default: // no such bond type
    break;
  }
}

void TChemGraph::DispElemSymb(int32_t AtIx, TCGDispMode DispMode, double ScaleFact, double XOffs,
                              double YOffs, bool ClipIt, TCanvas& Canvas) {
  const TCTab& tab = *Structure;
  if (!ValidAtom(tab, AtIx)) return;
  const TPoint at = AtomPoint(tab, AtIx, ScaleFact, XOffs, YOffs);
  if (ClipIt) {
    const int64_t left = GetClipBoundary(TDirection::diLeft) + kLabelClipInset;
    const int64_t top = GetClipBoundary(TDirection::diTop) + kLabelClipInset;
    const int64_t right = GetClipBoundary(TDirection::diRight) - kLabelClipInset;
    const int64_t bottom = GetClipBoundary(TDirection::diBottom) - kLabelClipInset;
    if (!(left < at.X && at.X < right && top < at.Y && at.Y < bottom)) return;
  }

  std::string label;
  ConstructElemSymb(AtIx, label);
  if (DispMode == TCGDispMode::dmNumbers) label = std::to_string(AtIx);
  // Measured in the canvas font as it stands, before this atom's style is applied.
  const int32_t halfHeight = Canvas.TextHeight(label) / 2;
  const int32_t halfWidth = Canvas.TextWidth(label) / 2;

  const uint32_t word = static_cast<uint32_t>(tab.GetAtomEntries(AtIx).AtDispAtb);
  const TColor color =
      (word & static_cast<uint32_t>(AtDispNoOwnColor)) != 0 ? FMolColor : (word & AtDispColorMask);
  Canvas.Font().SetColor(color);
  TFontStyles style = (word & AtDispBold) != 0 ? static_cast<TFontStyles>(TFontStyle::fsBold) : 0;
  if ((word & AtDispItalic) != 0) style |= static_cast<TFontStyles>(TFontStyle::fsItalic);
  Canvas.Font().SetStyle(style);
  if ((word & AtDispInverse) != 0) {
    Canvas.Brush().SetColor(color);
    Canvas.Font().SetColor(FColorBakG);
    Canvas.Brush().SetStyle(TBrushStyle::bsSolid);
  } else {
    Canvas.Brush().SetStyle(TBrushStyle::bsClear);
  }

  const bool shown =
      DispMode == TCGDispMode::dmAllAtoms || DispMode == TCGDispMode::dmNumbers ||
      (DispMode == TCGDispMode::dmHeteroOnly && tab.GetAtNum(AtIx) != elements::kCarbon);
  if (shown) Canvas.TextOut(at.X - halfWidth, at.Y - halfHeight, label);
}

} // namespace vormi

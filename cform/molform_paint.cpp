// TMolForm::Paint: the formula as chemists write it, symbols in the font's size, counts as
// subscripts and mass numbers as superscripts in a smaller size. The texts go onto an
// off-screen text picture and a black-on-white mask of it; the placed part of the text is
// copied onto a background picture of the control's size, which reaches the control's canvas
// in one copy. A transparent control first ANDs the mask onto the canvas (the text's pixels
// turn black, the rest stays) and then ORs the picture over it, whose black background leaves
// the parent's pixels alone.
#include <algorithm>
#include <string>
#include <vector>

#include "cdata/Vormi_cdata.h"
#include "cform/Vormi_cform.h"
#include "platform/CairoCanvas.h"
#include "platform/SysUtils.h"

namespace vormi {

namespace {

/// Largest side of an off-screen picture (the limit of the image surfaces behind `TBitmap`).
constexpr int64_t kMaxPictureSide = 32767;
/// Largest pen position or text offset the drawing computes; far beyond any picture.
constexpr int64_t kMaxOffset = int64_t{1} << 24;

/// Background of the pictures of a transparent control: black, which an OR leaves unchanged.
constexpr TColor kTransparentBack = 0x000000;
/// The mask: white where the screen stays, black where the text goes.
constexpr TColor kMaskBack = 0xFFFFFF;
constexpr TColor kMaskText = 0x000000;

/// Where the first text starts.
constexpr int32_t kFirstPen = 1;

int32_t PictureSide(int64_t Pixels) {
  return static_cast<int32_t>(std::clamp<int64_t>(Pixels, 0, kMaxPictureSide));
}

int32_t Offset(int64_t Pixels) {
  return static_cast<int32_t>(std::clamp<int64_t>(Pixels, -kMaxOffset, kMaxOffset));
}

/// The size of counts and mass numbers for a font of `Normal` points.
int32_t SmallSize(int32_t Normal) {
  return static_cast<int32_t>(Round(Normal * 0.8) + 1);
}

/// One text of the drawing, with its top-left corner and font size.
struct Piece {
  std::string Text;
  int32_t X;
  int32_t Y;
  int32_t Size;
};

/// The texts in drawing order, and the pen position after the last one (the right end of the
/// drawn text).
struct Layout {
  std::vector<Piece> Pieces;
  int32_t Right = kFirstPen;
};

/// Where each text of the formula (or of `ShownText` when the control shows text) goes, with
/// widths measured on `Measure` in the font it has; restores that font's size to `Normal`.
/// Empty texts (the symbol of a bad atomic number) are left out: they draw nothing.
Layout LayOutTexts(const TMolForm& Form, const std::string& ShownText, TCanvas& Measure,
                   int32_t Normal, int32_t Small, int32_t Height) {
  Layout out;
  int64_t pen = kFirstPen;
  const auto add = [&](std::string text, int64_t y, int32_t size) {
    if (text.empty()) return;
    Measure.Font().SetSize(size);
    const int32_t width = Measure.TextWidth(text);
    out.Pieces.push_back({std::move(text), Offset(pen), Offset(y), size});
    pen = std::clamp<int64_t>(pen + width, -kMaxOffset, kMaxOffset);
  };
  const int64_t symbolTop = Height / 5;
  const int64_t countTop = Height / 4 + int64_t{Small}; // the point size added as pixels

  if (Form.ShowAsText()) {
    add(ShownText, symbolTop, Normal);
  } else {
    for (int32_t i = 1; i <= Form.NumAtoms(); ++i) {
      const int32_t count = Form.GetAtCnt(i);
      if (count == 0) continue;
      const int32_t atNum = Form.GetAtNum(i);
      const int32_t mass = Form.GetAtWgt(i);
      const bool deuterium = Form.UseDeuterium() && mass == 2 && atNum == 1;
      const bool showMass =
          !deuterium &&
          (Form.IsotopeVis() == TIsotVisib::ivAlways ||
           (Form.IsotopeVis() == TIsotVisib::ivSpecial && IntAtWeight(atNum) != mass));
      if (showMass) add(std::to_string(mass), 0, Small);
      add(deuterium ? "D" : CElemSymb(atNum), symbolTop, Normal);
      if (count > 1) add(std::to_string(count), countTop, Small);
    }
  }
  Measure.Font().SetSize(Normal);
  out.Right = Offset(pen);
  return out;
}

/// A new picture filled with `Back` (brush and pen), drawing in `Font`.
void Prepare(TCanvas& Canvas, const TFont& Font, TColor Back, int32_t Width, int32_t Height) {
  Canvas.SetFont(Font);
  Canvas.Brush().SetColor(Back);
  Canvas.Pen().SetColor(Back);
  Canvas.Rectangle(0, 0, Width, Height);
}

} // namespace

std::unique_ptr<TMolForm::TPaintSurface> TMolForm::CreatePaintSurface(int32_t Width,
                                                                      int32_t Height) {
  class BitmapSurface : public TPaintSurface {
  public:
    BitmapSurface(int32_t Width, int32_t Height) { FBitmap.SetSize(Width, Height); }
    TCanvas& Canvas() override { return FBitmap.Canvas(); }

  private:
    TBitmap FBitmap;
  };
  return std::make_unique<BitmapSurface>(Width, Height);
}

void TMolForm::FitHeight() {
  TCanvas& measure = Canvas();
  measure.SetFont(Font());
  const int32_t normal = measure.Font().Size();
  measure.Font().SetSize(SmallSize(normal));
  SetHeightWhilePainting(PictureSide(2 * int64_t{measure.TextHeight("M")}));
  measure.Font().SetSize(normal);
}

void TMolForm::Paint() {
  if (!Visible() && !Designing()) return;
  if (!ReadyToPaint()) return;

  // The sizes; the control takes the height of two lines of the small font.
  FitHeight();
  TCanvas& screen = Canvas();
  const int32_t normal = screen.Font().Size();
  const int32_t small = SmallSize(normal);
  const int32_t width = PictureSide(Width());
  const int32_t height = Height();

  const TColor back = FTransparent ? kTransparentBack : FColorBkg;
  const auto picture = CreatePaintSurface(width, height);
  TCanvas& b = picture->Canvas();
  Prepare(b, Font(), back, width, height);

  // The text picture is twice the control's width, or as wide as the text when that is
  // wider, so a right-justified or centred formula keeps its right end or middle however
  // long it is.
  const Layout layout = LayOutTexts(*this, FFormulStr, b, normal, small, height);
  const int32_t textWidth = PictureSide(std::max(2 * int64_t{width}, int64_t{layout.Right}));
  const auto text = CreatePaintSurface(textWidth, height);
  const auto mask = CreatePaintSurface(textWidth, height);
  TCanvas& t = text->Canvas();
  TCanvas& k = mask->Canvas();
  Prepare(t, Font(), back, textWidth, height);
  t.Font().SetColor(FColorTxt);
  Prepare(k, Font(), kMaskBack, textWidth, height);
  k.Font().SetColor(kMaskText);
  for (const Piece& piece : layout.Pieces) {
    for (TCanvas* canvas : {&t, &k}) {
      canvas->Font().SetSize(piece.Size);
      canvas->TextOut(piece.X, piece.Y, piece.Text);
      canvas->Font().SetSize(normal);
    }
  }

  // Which part of the text goes where; the top pixel row is not copied. When the text fits,
  // a right-justified or centred destination is one pixel wider than its source.
  int32_t right = layout.Right;
  TRect src{kFirstPen, 1, right, height};
  TRect dst = src;
  bool placed = true;
  switch (FAlignment) {
  case TAlignment::taLeftJustify:
    break;
  case TAlignment::taRightJustify:
    if (right > width) {
      src.Left = right - width;
      src.Right = right;
      right = width;
    }
    dst = {width - right, 1, width, height};
    break;
  case TAlignment::taCenter:
    if (right > width) {
      src.Left = (right - width) / 2;
      src.Right = src.Left + width;
      right = width;
    }
    dst = {(width - right) / 2, 1, (width - right) / 2 + right, height};
    break;
  default:
    placed = false; // an alignment outside the three shows no text
    break;
  }
  if (placed) b.CopyRect(dst, t, src);

  // Onto the control's canvas: the whole picture at (0, 0), as `Draw` copies a bitmap.
  const TRect whole{0, 0, width, height};
  if (FTransparent) {
    if (placed) {
      screen.SetCopyMode(cmSrcAnd);
      screen.CopyRect(dst, k, src);
    }
    screen.SetCopyMode(cmSrcPaint);
    screen.CopyRect(whole, b, whole);
  } else {
    screen.SetCopyMode(cmSrcCopy);
    screen.CopyRect(whole, b, whole);
  }
  screen.SetCopyMode(cmSrcCopy);
}

} // namespace vormi

#include "platform/CairoCanvas.h"

#include <algorithm>
#include <cairo-pdf.h>
#include <cairo-svg.h>
#include <cairo.h>
#include <cmath>

#include "platform/PngWriter.h"

namespace vormi {

namespace {

constexpr double kPointsToPixels = 96.0 / 72.0;

/// Creates a context on a surface, checking both; raises EInOutError on failure.
cairo_t* ContextOn(cairo_surface_t* surface, const std::string& what) {
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    const std::string message = cairo_status_to_string(cairo_surface_status(surface));
    cairo_surface_destroy(surface);
    throw EInOutError("Cannot create " + what + ": " + message, 2);
  }
  cairo_t* cr = cairo_create(surface);
  cairo_surface_destroy(surface); // the context holds its own reference
  return cr;
}

bool IsImage(cairo_t* cr) {
  return cairo_surface_get_type(cairo_get_target(cr)) == CAIRO_SURFACE_TYPE_IMAGE;
}

uint32_t CombineRop(TCopyMode mode, uint32_t dst, uint32_t src) {
  switch (mode) {
  case cmSrcAnd:
    return dst & src;
  case cmSrcPaint:
    return dst | src;
  default:
    return src;
  }
}

} // namespace

// --- colours and small types ---------------------------------------------------

TRGB ColorToRGB(TColor Color) {
  if ((Color >> 24) == 0xFF) {
    switch (Color & 0xFF) {
    case 5:
      return {255, 255, 255}; // window
    case 8:
      return {0, 0, 0}; // window text
    case 15:
      return {240, 240, 240}; // button face
    case 16:
      return {160, 160, 160}; // button shadow
    case 20:
      return {255, 255, 255}; // button highlight
    default:
      return {192, 192, 192};
    }
  }
  return {static_cast<uint8_t>(Color & 0xFF), static_cast<uint8_t>((Color >> 8) & 0xFF),
          static_cast<uint8_t>((Color >> 16) & 0xFF)};
}

TShiftState KeysToShiftState(uint32_t Keys) {
  TShiftState s = 0;
  if (Keys & 0x01) s |= ssLeft;
  if (Keys & 0x02) s |= ssRight;
  if (Keys & 0x04) s |= ssShift;
  if (Keys & 0x08) s |= ssCtrl;
  if (Keys & 0x10) s |= ssMiddle;
  return s;
}

void TPen::Assign(const TPersistent* Source) {
  if (const auto* pen = dynamic_cast<const TPen*>(Source)) {
    FColor = pen->FColor;
    FMode = pen->FMode;
    FWidth = pen->FWidth;
    FStyle = pen->FStyle;
    return;
  }
  TPersistent::Assign(Source);
}

void TBrush::Assign(const TPersistent* Source) {
  if (const auto* brush = dynamic_cast<const TBrush*>(Source)) {
    FColor = brush->FColor;
    FStyle = brush->FStyle;
    return;
  }
  TPersistent::Assign(Source);
}

void TCanvas::Draw(int32_t X, int32_t Y, TBitmap& Bitmap) {
  const TRect r{0, 0, Bitmap.Width(), Bitmap.Height()};
  CopyRect({X, Y, X + r.Right, Y + r.Bottom}, Bitmap.Canvas(), r);
}

// --- TCairoCanvas ----------------------------------------------------------------

TCairoCanvas::TCairoCanvas(_cairo* Context) : FContext(cairo_reference(Context)) {}

TCairoCanvas::TCairoCanvas(_cairo* Context, bool, std::string Path)
    : FContext(Context), FPath(std::move(Path)) {}

TCairoCanvas::~TCairoCanvas() {
  if (!FPath.empty() && !FFinished) {
    try {
      Finish();
    } catch (const EInOutError&) {
    }
  }
  cairo_destroy(FContext);
}

std::unique_ptr<TCairoCanvas> TCairoCanvas::CreateSvg(const std::string& Path, int32_t Width,
                                                      int32_t Height) {
  cairo_surface_t* s =
      cairo_svg_surface_create(Path.c_str(), std::max(Width, 1), std::max(Height, 1));
  return std::unique_ptr<TCairoCanvas>(
      new TCairoCanvas(ContextOn(s, "\"" + Path + "\""), true, Path));
}

std::unique_ptr<TCairoCanvas> TCairoCanvas::CreatePdf(const std::string& Path, int32_t Width,
                                                      int32_t Height) {
  cairo_surface_t* s =
      cairo_pdf_surface_create(Path.c_str(), std::max(Width, 1), std::max(Height, 1));
  return std::unique_ptr<TCairoCanvas>(
      new TCairoCanvas(ContextOn(s, "\"" + Path + "\""), true, Path));
}

void TCairoCanvas::Finish() {
  if (FFinished) return;
  FFinished = true;
  cairo_surface_t* target = cairo_get_target(FContext);
  cairo_show_page(FContext);
  cairo_surface_finish(target);
  if (cairo_surface_status(target) != CAIRO_STATUS_SUCCESS)
    throw EInOutError("Cannot write \"" + FPath +
                          "\": " + cairo_status_to_string(cairo_surface_status(target)),
                      101);
}

void TCairoCanvas::SetSourceColor(TColor Color) {
  const TRGB c = ColorToRGB(Color);
  cairo_set_source_rgb(FContext, c.R / 255.0, c.G / 255.0, c.B / 255.0);
}

void TCairoCanvas::LineTo(int32_t X, int32_t Y) {
  const TPoint from = FPenPos;
  FPenPos = {X, Y};
  if (FFinished || Pen().Style() == TPenStyle::psClear) return;
  cairo_save(FContext);
  cairo_set_antialias(FContext, CAIRO_ANTIALIAS_NONE);
  cairo_set_line_width(FContext, Pen().Width());
  cairo_set_line_cap(FContext, CAIRO_LINE_CAP_SQUARE);
  if (Pen().Style() == TPenStyle::psDash) {
    const double dash[] = {6.0, 3.0};
    cairo_set_dash(FContext, dash, 2, 0);
    cairo_set_line_cap(FContext, CAIRO_LINE_CAP_BUTT);
  } else if (Pen().Style() == TPenStyle::psDot) {
    const double dot[] = {1.0, 2.0};
    cairo_set_dash(FContext, dot, 2, 0);
    cairo_set_line_cap(FContext, CAIRO_LINE_CAP_BUTT);
  }
  SetSourceColor(Pen().Color());
  if (from == FPenPos) {
    // A line of zero length marks its pixel.
    cairo_rectangle(FContext, X, Y, 1, 1);
    cairo_fill(FContext);
  } else {
    // Through pixel centres, so a one-pixel line covers whole pixels.
    cairo_move_to(FContext, from.X + 0.5, from.Y + 0.5);
    cairo_line_to(FContext, X + 0.5, Y + 0.5);
    cairo_stroke(FContext);
  }
  cairo_restore(FContext);
}

void TCairoCanvas::Rectangle(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2) {
  if (FFinished) return;
  if (X2 < X1) std::swap(X1, X2);
  if (Y2 < Y1) std::swap(Y1, Y2);
  if (X2 == X1 || Y2 == Y1) return;
  cairo_save(FContext);
  cairo_set_antialias(FContext, CAIRO_ANTIALIAS_NONE);
  if (Brush().Style() == TBrushStyle::bsSolid) {
    SetSourceColor(Brush().Color());
    cairo_rectangle(FContext, X1, Y1, X2 - X1, Y2 - Y1);
    cairo_fill(FContext);
  }
  if (Pen().Style() != TPenStyle::psClear) {
    SetSourceColor(Pen().Color());
    cairo_set_line_width(FContext, 1.0);
    cairo_rectangle(FContext, X1 + 0.5, Y1 + 0.5, X2 - X1 - 1, Y2 - Y1 - 1);
    cairo_stroke(FContext);
  }
  cairo_restore(FContext);
}

void TCairoCanvas::UseFont() {
  const TFontStyles style = Font().Style();
  cairo_select_font_face(
      FContext, Font().Name().c_str(),
      (style & uint8_t(TFontStyle::fsItalic)) ? CAIRO_FONT_SLANT_ITALIC : CAIRO_FONT_SLANT_NORMAL,
      (style & uint8_t(TFontStyle::fsBold)) ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  const int32_t size = std::clamp(Font().Size(), 1, 1000);
  cairo_set_font_size(FContext, size * kPointsToPixels);
}

int32_t TCairoCanvas::TextWidth(std::string_view Text) {
  cairo_save(FContext);
  UseFont();
  const std::string text(Text);
  cairo_text_extents_t ext;
  cairo_text_extents(FContext, text.c_str(), &ext);
  cairo_restore(FContext);
  return static_cast<int32_t>(std::lround(ext.x_advance));
}

int32_t TCairoCanvas::TextHeight(std::string_view) {
  cairo_save(FContext);
  UseFont();
  cairo_font_extents_t ext;
  cairo_font_extents(FContext, &ext);
  cairo_restore(FContext);
  return static_cast<int32_t>(std::ceil(ext.ascent + ext.descent));
}

void TCairoCanvas::TextOut(int32_t X, int32_t Y, std::string_view Text) {
  if (FFinished) return;
  const int32_t width = TextWidth(Text);
  const int32_t height = TextHeight(Text);
  cairo_save(FContext);
  if (Brush().Style() == TBrushStyle::bsSolid) {
    cairo_set_antialias(FContext, CAIRO_ANTIALIAS_NONE);
    SetSourceColor(Brush().Color());
    cairo_rectangle(FContext, X, Y, width, height);
    cairo_fill(FContext);
  }
  UseFont();
  cairo_font_extents_t ext;
  cairo_font_extents(FContext, &ext);
  SetSourceColor(Font().Color());
  cairo_move_to(FContext, X, Y + ext.ascent);
  const std::string text(Text);
  cairo_show_text(FContext, text.c_str());
  cairo_restore(FContext);
  FPenPos = {X + width, Y};
}

void TCairoCanvas::CopyRect(const TRect& Dest, TCanvas& Source, const TRect& Src) {
  if (FFinished || Dest.Width() == 0 || Dest.Height() == 0 || Src.Width() == 0 || Src.Height() == 0)
    return;
  auto* source = dynamic_cast<TCairoCanvas*>(&Source);
  if (source == nullptr) return; // a canvas without pixels has nothing to copy
  cairo_surface_t* srcSurface = cairo_get_target(source->FContext);

  if (IsImage(FContext) && IsImage(source->FContext)) {
    // Combine real pixels, stretching by the nearest source pixel.
    cairo_surface_t* dstSurface = cairo_get_target(FContext);
    cairo_surface_flush(dstSurface);
    cairo_surface_flush(srcSurface);
    const int dw = cairo_image_surface_get_width(dstSurface);
    const int dh = cairo_image_surface_get_height(dstSurface);
    const int sw = cairo_image_surface_get_width(srcSurface);
    const int sh = cairo_image_surface_get_height(srcSurface);
    const int dstride = cairo_image_surface_get_stride(dstSurface);
    const int sstride = cairo_image_surface_get_stride(srcSurface);
    unsigned char* dData = cairo_image_surface_get_data(dstSurface);
    unsigned char* sData = cairo_image_surface_get_data(srcSurface);
    if (dData == nullptr || sData == nullptr) return;
    // Copy the source rows first: source and destination may be one surface.
    const int w = Dest.Width(), h = Dest.Height();
    for (int y = 0; y < std::abs(h); ++y) {
      const int dy = h > 0 ? Dest.Top + y : Dest.Top - 1 - y;
      if (dy < 0 || dy >= dh) continue;
      const int sy = Src.Top + static_cast<int>((static_cast<int64_t>(y) * Src.Height()) / h);
      if (sy < 0 || sy >= sh) continue;
      auto* drow = reinterpret_cast<uint32_t*>(dData + static_cast<ptrdiff_t>(dy) * dstride);
      const auto* srow =
          reinterpret_cast<const uint32_t*>(sData + static_cast<ptrdiff_t>(sy) * sstride);
      for (int x = 0; x < std::abs(w); ++x) {
        const int dx = w > 0 ? Dest.Left + x : Dest.Left - 1 - x;
        if (dx < 0 || dx >= dw) continue;
        const int sx = Src.Left + static_cast<int>((static_cast<int64_t>(x) * Src.Width()) / w);
        if (sx < 0 || sx >= sw) continue;
        drow[dx] = CombineRop(CopyMode(), drow[dx], srow[sx]) | 0xFF000000u;
      }
    }
    cairo_surface_mark_dirty(dstSurface);
    return;
  }

  cairo_save(FContext);
  cairo_rectangle(FContext, Dest.Left, Dest.Top, Dest.Width(), Dest.Height());
  cairo_clip(FContext);
  cairo_translate(FContext, Dest.Left, Dest.Top);
  cairo_scale(FContext, static_cast<double>(Dest.Width()) / Src.Width(),
              static_cast<double>(Dest.Height()) / Src.Height());
  cairo_set_source_surface(FContext, srcSurface, -Src.Left, -Src.Top);
  cairo_pattern_set_filter(cairo_get_source(FContext), CAIRO_FILTER_NEAREST);
  cairo_paint(FContext);
  cairo_restore(FContext);
}

// --- TBitmap -------------------------------------------------------------------------

TBitmap::TBitmap() {
  SetSize(0, 0);
}

TBitmap::~TBitmap() {
  FCanvas.reset();
  if (FSurface != nullptr) cairo_surface_destroy(FSurface);
}

void TBitmap::SetSize(int32_t Width, int32_t Height) {
  Width = std::max(Width, 0);
  Height = std::max(Height, 0);
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, Width, Height);
  cairo_t* cr = cairo_create(surface);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);

  auto canvas = std::make_unique<TCairoCanvas>(cr);
  cairo_destroy(cr); // the canvas keeps its own reference
  if (FCanvas) {
    canvas->Pen().Assign(&FCanvas->Pen());
    canvas->Brush().Assign(&FCanvas->Brush());
    canvas->SetFont(FCanvas->Font());
    canvas->SetCopyMode(FCanvas->CopyMode());
  }
  FCanvas = std::move(canvas);
  if (FSurface != nullptr) cairo_surface_destroy(FSurface);
  FSurface = surface;
  FWidth = Width;
  FHeight = Height;
}

TCanvas& TBitmap::Canvas() {
  return *FCanvas;
}

TColor TBitmap::Pixel(int32_t X, int32_t Y) const {
  if (X < 0 || Y < 0 || X >= FWidth || Y >= FHeight) return 0;
  cairo_surface_flush(FSurface);
  const unsigned char* data = cairo_image_surface_get_data(FSurface);
  const int stride = cairo_image_surface_get_stride(FSurface);
  const uint32_t px =
      reinterpret_cast<const uint32_t*>(data + static_cast<ptrdiff_t>(Y) * stride)[X];
  return RGBToColor(static_cast<uint8_t>(px >> 16), static_cast<uint8_t>(px >> 8),
                    static_cast<uint8_t>(px));
}

void TBitmap::SaveToPNG(const std::string& Path) const {
  cairo_surface_flush(FSurface); // a bitmap's surface is always RGB24
  WritePngRgb24(Path, cairo_image_surface_get_data(FSurface), FWidth, FHeight,
                cairo_image_surface_get_stride(FSurface));
}

} // namespace vormi

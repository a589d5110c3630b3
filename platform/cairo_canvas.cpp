#include "platform/CairoCanvas.h"

#include <algorithm>
#include <cairo-pdf.h>
#include <cairo-svg.h>
#include <cairo.h>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/PngWriter.h"
#include "platform/whole_file.h"

namespace vormi {

namespace {

constexpr double kPointsToPixels = 96.0 / 72.0;

/// True when user space is device space: pixel (x, y) of the canvas is pixel (x, y) of the
/// context's target.
bool DrawsUnmoved(cairo_t* cr) {
  cairo_matrix_t m;
  cairo_get_matrix(cr, &m);
  cairo_surface_t* target = cairo_get_target(cr);
  double offsetX = 0, offsetY = 0, scaleX = 1, scaleY = 1;
  cairo_surface_get_device_offset(target, &offsetX, &offsetY);
  cairo_surface_get_device_scale(target, &scaleX, &scaleY);
  return m.xx == 1 && m.yy == 1 && m.xy == 0 && m.yx == 0 && m.x0 == 0 && m.y0 == 0 &&
         offsetX == 0 && offsetY == 0 && scaleX == 1 && scaleY == 1;
}

/// True when the context draws straight onto the pixels of an image (a bitmap's own canvas).
/// A host's context on an image (a window's back buffer) may be moved or scaled and does
/// not count.
bool IsPlainImage(cairo_t* cr) {
  return cairo_surface_get_type(cairo_get_target(cr)) == CAIRO_SURFACE_TYPE_IMAGE &&
         DrawsUnmoved(cr);
}

/// True for the recording behind a page canvas.
bool IsPlainRecording(cairo_t* cr) {
  return cairo_surface_get_type(cairo_get_target(cr)) == CAIRO_SURFACE_TYPE_RECORDING &&
         DrawsUnmoved(cr);
}

/// x * y / 255, rounded: 0 and 255 act as they do in a bitwise AND.
constexpr uint32_t MultiplyChannel(uint32_t x, uint32_t y) {
  const uint32_t t = x * y + 128;
  return (t + (t >> 8)) >> 8;
}

/// One pixel (0x00RRGGBB) of a copy in `mode`, channel by channel: AND multiplies, OR adds
/// up to 255, copy takes the source.
uint32_t CombinePixel(TCopyMode mode, uint32_t dst, uint32_t src) {
  if (mode != cmSrcAnd && mode != cmSrcPaint) return src;
  uint32_t out = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    const uint32_t d = (dst >> shift) & 0xFF, s = (src >> shift) & 0xFF;
    const uint32_t c = mode == cmSrcAnd ? MultiplyChannel(d, s) : std::min(d + s, 255u);
    out |= c << shift;
  }
  return out;
}

/// Combines rectangle `Src` of the image `Source` into rectangle `Dest` (a negative width or
/// height mirrors) of the image `Target`, whose top-left pixel stands at `Origin` in the
/// coordinates of `Dest`, stretching by the nearest source pixel. Pixels outside either
/// image are left out.
void CombineImages(cairo_surface_t* Target, TPoint Origin, const TRect& Dest,
                   cairo_surface_t* Source, const TRect& Src, TCopyMode Mode) {
  cairo_surface_flush(Target);
  cairo_surface_flush(Source);
  unsigned char* dData = cairo_image_surface_get_data(Target);
  const unsigned char* sData = cairo_image_surface_get_data(Source);
  if (dData == nullptr || sData == nullptr) return;
  const int dw = cairo_image_surface_get_width(Target);
  const int dh = cairo_image_surface_get_height(Target);
  const int sw = cairo_image_surface_get_width(Source);
  const int sh = cairo_image_surface_get_height(Source);
  const int dstride = cairo_image_surface_get_stride(Target);
  const int sstride = cairo_image_surface_get_stride(Source);
  // Row by row, each destination pixel read before it is written: source and destination
  // may be one surface.
  const int w = Dest.Width(), h = Dest.Height();
  for (int y = 0; y < std::abs(h); ++y) {
    const int dy = (h > 0 ? Dest.Top + y : Dest.Top - 1 - y) - Origin.Y;
    if (dy < 0 || dy >= dh) continue;
    const int sy = Src.Top + static_cast<int>((static_cast<int64_t>(y) * Src.Height()) / h);
    if (sy < 0 || sy >= sh) continue;
    auto* drow = reinterpret_cast<uint32_t*>(dData + static_cast<ptrdiff_t>(dy) * dstride);
    const auto* srow =
        reinterpret_cast<const uint32_t*>(sData + static_cast<ptrdiff_t>(sy) * sstride);
    for (int x = 0; x < std::abs(w); ++x) {
      const int dx = (w > 0 ? Dest.Left + x : Dest.Left - 1 - x) - Origin.X;
      if (dx < 0 || dx >= dw) continue;
      const int sx = Src.Left + static_cast<int>((static_cast<int64_t>(x) * Src.Width()) / w);
      if (sx < 0 || sx >= sw) continue;
      drow[dx] = CombinePixel(Mode, drow[dx], srow[sx]) | 0xFF000000u;
    }
  }
  cairo_surface_mark_dirty(Target);
}

/// The Cairo operator that does what `mode` does to opaque pixels.
cairo_operator_t OperatorOf(TCopyMode mode) {
  switch (mode) {
  case cmSrcAnd:
    return CAIRO_OPERATOR_MULTIPLY;
  case cmSrcPaint:
    return CAIRO_OPERATOR_ADD;
  default:
    return CAIRO_OPERATOR_OVER; // the source is opaque: it replaces what is there
  }
}

/// Cairo's write function for a page on a `TStream`. Nothing may be thrown through Cairo's C
/// code, so a stream that raises counts as one that refused the bytes.
cairo_status_t WriteToStream(void* Stream, const unsigned char* Data, unsigned int Length) {
  try {
    return static_cast<TStream*>(Stream)->Write(Data, Length) == Length ? CAIRO_STATUS_SUCCESS
                                                                        : CAIRO_STATUS_WRITE_ERROR;
  } catch (...) {
    return CAIRO_STATUS_WRITE_ERROR;
  }
}

cairo_status_t AppendToString(void* Bytes, const unsigned char* Data, unsigned int Length) {
  try {
    static_cast<std::string*>(Bytes)->append(reinterpret_cast<const char*>(Data), Length);
    return CAIRO_STATUS_SUCCESS;
  } catch (...) {
    return CAIRO_STATUS_NO_MEMORY;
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

TCairoCanvas::TCairoCanvas(_cairo* Context, _cairo_surface* Page, std::string Target)
    : FContext(Context), FPage(Page), FTarget(std::move(Target)) {}

TCairoCanvas::~TCairoCanvas() {
  if (FPage != nullptr && !FFinished) {
    try {
      Finish();
    } catch (const EInOutError&) {
    }
  }
  cairo_destroy(FContext);
  if (FPage != nullptr) cairo_surface_destroy(FPage);
}

// A page is drawn onto a recording first, so that the copy modes can read back what the page
// shows (see CopyRect); `Finish` plays the recording onto the page, as vector drawing.
std::unique_ptr<TCairoCanvas> TCairoCanvas::CreatePage(_cairo_surface* Page,
                                                       const std::string& Target, int32_t Width,
                                                       int32_t Height) {
  if (cairo_surface_status(Page) != CAIRO_STATUS_SUCCESS) {
    const std::string message = cairo_status_to_string(cairo_surface_status(Page));
    cairo_surface_destroy(Page);
    throw EInOutError("Cannot create " + Target + ": " + message, 2);
  }
  const cairo_rectangle_t extents{0, 0, static_cast<double>(Width), static_cast<double>(Height)};
  cairo_surface_t* recording = cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, &extents);
  cairo_t* context = cairo_create(recording);
  cairo_surface_destroy(recording); // the context holds its own reference
  return std::unique_ptr<TCairoCanvas>(new TCairoCanvas(context, Page, Target));
}

// Cairo's own file output leaves a close that fails unreported (a small document still in the
// C library's buffer when the disk is full), so a file page collects its document in memory
// and writes it in one checked step. The file is created at once, so that a path that cannot
// be written is refused before anything is drawn.
std::unique_ptr<TCairoCanvas> TCairoCanvas::CreateFilePage(bool Pdf, const std::string& Path,
                                                           int32_t Width, int32_t Height) {
  Width = std::max(Width, 1);
  Height = std::max(Height, 1);
  const std::string target = "\"" + Path + "\"";
  if (std::FILE* probe = std::fopen(Path.c_str(), "wb"))
    std::fclose(probe);
  else
    throw EInOutError("Cannot create " + target + ": " + std::strerror(errno), 2);
  auto bytes = std::make_unique<std::string>();
  cairo_surface_t* page =
      Pdf ? cairo_pdf_surface_create_for_stream(&AppendToString, bytes.get(), Width, Height)
          : cairo_svg_surface_create_for_stream(&AppendToString, bytes.get(), Width, Height);
  auto canvas = CreatePage(page, target, Width, Height);
  canvas->FFileBytes = std::move(bytes);
  canvas->FFilePath = Path;
  return canvas;
}

std::unique_ptr<TCairoCanvas> TCairoCanvas::CreateSvg(const std::string& Path, int32_t Width,
                                                      int32_t Height) {
  return CreateFilePage(false, Path, Width, Height);
}

std::unique_ptr<TCairoCanvas> TCairoCanvas::CreatePdf(const std::string& Path, int32_t Width,
                                                      int32_t Height) {
  return CreateFilePage(true, Path, Width, Height);
}

std::unique_ptr<TCairoCanvas> TCairoCanvas::CreateSvg(TStream& Output, int32_t Width,
                                                      int32_t Height) {
  Width = std::max(Width, 1);
  Height = std::max(Height, 1);
  return CreatePage(cairo_svg_surface_create_for_stream(&WriteToStream, &Output, Width, Height),
                    "an SVG page on a stream", Width, Height);
}

std::unique_ptr<TCairoCanvas> TCairoCanvas::CreatePdf(TStream& Output, int32_t Width,
                                                      int32_t Height) {
  Width = std::max(Width, 1);
  Height = std::max(Height, 1);
  return CreatePage(cairo_pdf_surface_create_for_stream(&WriteToStream, &Output, Width, Height),
                    "a PDF page on a stream", Width, Height);
}

void TCairoCanvas::Finish() {
  if (FFinished || FPage == nullptr) return;
  FFinished = true;
  cairo_t* page = cairo_create(FPage);
  cairo_set_source_surface(page, cairo_get_target(FContext), 0, 0);
  cairo_paint(page);
  cairo_show_page(page);
  cairo_destroy(page);
  cairo_surface_finish(FPage);
  // Cairo's SVG surface attaches a snapshot to the recording it played; finishing the
  // recording frees it.
  cairo_surface_finish(cairo_get_target(FContext));
  if (cairo_surface_status(FPage) != CAIRO_STATUS_SUCCESS)
    throw EInOutError("Cannot write " + FTarget + ": " +
                          cairo_status_to_string(cairo_surface_status(FPage)),
                      101);
  if (FFileBytes) {
    const std::unique_ptr<std::string> bytes = std::move(FFileBytes);
    WriteWholeFile(FFilePath, *bytes);
  }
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

void TCairoCanvas::CombineOnPage(const TRect& Dest, _cairo_surface* Source, const TRect& Src) {
  // The part of the page under the destination, as the page shows it so far (paper white
  // where nothing is drawn), at one pixel a unit.
  TRect area{std::min(Dest.Left, Dest.Right), std::min(Dest.Top, Dest.Bottom),
             std::max(Dest.Left, Dest.Right), std::max(Dest.Top, Dest.Bottom)};
  cairo_surface_t* page = cairo_get_target(FContext);
  cairo_rectangle_t extents;
  if (cairo_recording_surface_get_extents(page, &extents)) {
    area.Left = std::max(area.Left, static_cast<int32_t>(extents.x));
    area.Top = std::max(area.Top, static_cast<int32_t>(extents.y));
    area.Right = std::min(area.Right, static_cast<int32_t>(extents.x + extents.width));
    area.Bottom = std::min(area.Bottom, static_cast<int32_t>(extents.y + extents.height));
  }
  if (area.Width() <= 0 || area.Height() <= 0) return;
  cairo_surface_t* under =
      cairo_image_surface_create(CAIRO_FORMAT_RGB24, area.Width(), area.Height());
  cairo_t* cr = cairo_create(under);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  cairo_set_source_surface(cr, page, -area.Left, -area.Top);
  cairo_paint(cr);
  cairo_destroy(cr);

  // Combined as between bitmaps, then put back on the page as an image of that area.
  CombineImages(under, {area.Left, area.Top}, Dest, Source, Src, CopyMode());
  cairo_save(FContext);
  cairo_set_operator(FContext, CAIRO_OPERATOR_OVER);
  cairo_set_source_surface(FContext, under, area.Left, area.Top);
  cairo_pattern_set_filter(cairo_get_source(FContext), CAIRO_FILTER_NEAREST);
  cairo_rectangle(FContext, area.Left, area.Top, area.Width(), area.Height());
  cairo_fill(FContext);
  cairo_restore(FContext);
  cairo_surface_destroy(under);
}

void TCairoCanvas::CopyRect(const TRect& Dest, TCanvas& Source, const TRect& Src) {
  if (FFinished || Dest.Width() == 0 || Dest.Height() == 0 || Src.Width() == 0 || Src.Height() == 0)
    return;
  auto* source = dynamic_cast<TCairoCanvas*>(&Source);
  if (source == nullptr) return; // a canvas without pixels has nothing to copy
  cairo_surface_t* srcSurface = cairo_get_target(source->FContext);

  if (IsPlainImage(source->FContext)) {
    if (IsPlainImage(FContext)) {
      CombineImages(cairo_get_target(FContext), {0, 0}, Dest, srcSurface, Src, CopyMode());
      return;
    }
    if (CopyMode() != cmSrcCopy && IsPlainRecording(FContext)) {
      CombineOnPage(Dest, srcSurface, Src);
      return;
    }
  }

  // Any other target combines through Cairo's operators, which do to opaque pixels what the
  // copy modes do: a window's surface combines its own pixels, and a vector surface a host
  // hands over gets the area as an image that Cairo renders from it.
  cairo_save(FContext);
  cairo_set_operator(FContext, OperatorOf(CopyMode()));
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

void TBitmap::SaveToPNG(TStream& Stream) const {
  cairo_surface_flush(FSurface);
  const std::string png = EncodePngRgb24(cairo_image_surface_get_data(FSurface), FWidth, FHeight,
                                         cairo_image_surface_get_stride(FSurface));
  const auto length = static_cast<int64_t>(png.size());
  if (Stream.Write(png.data(), length) != length)
    throw EInOutError("Cannot write the PNG picture: the stream took only part of it", 101);
}

} // namespace vormi

// Canvases that draw real pixels and vector pages through Cairo, and bitmaps.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/Canvas.h"
#include "platform/Export.h"
#include "platform/Streams.h"

struct _cairo;         // cairo_t
struct _cairo_surface; // cairo_surface_t

namespace vormi {

/// A canvas drawing through a Cairo context: onto an image (real pixels, PNG),
/// an SVG or PDF page, or a host's window context. Lines are crisp: one pixel
/// wide on pixel centres, without antialiasing; text is antialiased. The raster
/// copy modes AND and OR combine pixels on every target: between bitmaps
/// directly, on a window through the window's surface, and on an SVG or PDF page
/// through an image of the combined area (the text of a transparent formula
/// control on a page becomes such an image).
class VORMI_API TCairoCanvas : public TCanvas {
public:
  /// Draws through a context the host owns (for a window, the window's context).
  explicit TCairoCanvas(_cairo* Context);
  ~TCairoCanvas() override;

  /// A canvas on a new SVG or PDF page of `Width` x `Height` units, written to
  /// `Path` by `Finish` (or the destructor). Raises `EInOutError` when the file
  /// cannot be created.
  static std::unique_ptr<TCairoCanvas> CreateSvg(const std::string& Path, int32_t Width,
                                                 int32_t Height);
  static std::unique_ptr<TCairoCanvas> CreatePdf(const std::string& Path, int32_t Width,
                                                 int32_t Height);
  /// The same pages written to `Output` by `Finish` (or the destructor), for a host that
  /// keeps them in memory (a `TStringStream`) or sends them on. `Output` outlives the canvas;
  /// a write it refuses makes `Finish` raise `EInOutError`.
  static std::unique_ptr<TCairoCanvas> CreateSvg(TStream& Output, int32_t Width, int32_t Height);
  static std::unique_ptr<TCairoCanvas> CreatePdf(TStream& Output, int32_t Width, int32_t Height);
  /// Completes a page document and writes it; raises `EInOutError` on failure.
  /// Drawing afterwards does nothing.
  void Finish();

  void LineTo(int32_t X, int32_t Y) override;
  void Rectangle(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2) override;
  void TextOut(int32_t X, int32_t Y, std::string_view Text) override;
  int32_t TextWidth(std::string_view Text) override;
  int32_t TextHeight(std::string_view Text) override;
  void CopyRect(const TRect& Dest, TCanvas& Source, const TRect& Src) override;

  /// The Cairo context (for hosts that mix their own drawing in).
  _cairo* Context() const { return FContext; }
  std::string ClassName() const override { return "TCairoCanvas"; }

private:
  /// A page canvas: draws onto a recording of the page, which `Finish` writes onto `Page`.
  /// `Target` names the page's file or stream in failures.
  TCairoCanvas(_cairo* Context, _cairo_surface* Page, std::string Target);
  static std::unique_ptr<TCairoCanvas> CreatePage(_cairo_surface* Page, const std::string& Target,
                                                  int32_t Width, int32_t Height);
  /// A page whose document collects in memory and goes to the file `Path` in one checked
  /// write when it is finished.
  static std::unique_ptr<TCairoCanvas> CreateFilePage(bool Pdf, const std::string& Path,
                                                      int32_t Width, int32_t Height);
  void UseFont();
  /// `CopyRect` in AND or OR mode from a bitmap onto a page: the page has no pixels, so
  /// the area it shows under `Dest` is played onto an image, combined there, and put back
  /// on the page as that image.
  void CombineOnPage(const TRect& Dest, _cairo_surface* Source, const TRect& Src);
  void SetSourceColor(TColor Color);

  _cairo* FContext;
  _cairo_surface* FPage = nullptr; // the SVG or PDF surface of a page canvas
  bool FFinished = false;
  std::string FTarget;
  std::unique_ptr<std::string> FFileBytes; // a file page's document, written by `Finish`
  std::string FFilePath;
};

/// An off-screen image with its own canvas. A new or resized bitmap is white.
class VORMI_API TBitmap : public TPersistent {
public:
  TBitmap();
  ~TBitmap() override;

  int32_t Width() const { return FWidth; }
  int32_t Height() const { return FHeight; }
  /// Resizes to `Width` x `Height` pixels (negative sizes count as 0); the
  /// content is cleared to white, the canvas keeps its pen, brush and font.
  void SetSize(int32_t Width, int32_t Height);
  void SetWidth(int32_t Value) { SetSize(Value, FHeight); }
  void SetHeight(int32_t Value) { SetSize(FWidth, Value); }

  TCanvas& Canvas();
  /// The colour of one pixel; 0 outside the bitmap.
  TColor Pixel(int32_t X, int32_t Y) const;
  /// Writes the bitmap as a PNG file that decodes to exactly its pixels (a
  /// palette image when it has at most 256 colours; see `WritePngRgb24`).
  /// Raises `EInOutError` on failure, and for a bitmap without pixels.
  void SaveToPNG(const std::string& Path) const;
  /// Writes the same PNG file to `Stream`, from its position (a `TStringStream` keeps it in
  /// memory). Raises `EInOutError` for a bitmap without pixels and when the stream takes
  /// fewer bytes than written.
  void SaveToPNG(TStream& Stream) const;

  /// The underlying Cairo image surface.
  _cairo_surface* Surface() const { return FSurface; }
  std::string ClassName() const override { return "TBitmap"; }

private:
  int32_t FWidth = 0;
  int32_t FHeight = 0;
  _cairo_surface* FSurface = nullptr;
  std::unique_ptr<TCairoCanvas> FCanvas;
};

} // namespace vormi

#include <cairo.h>

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

#include "platform/CairoCanvas.h"
#include "platform/Controls.h"
#include "platform/RecordingCanvas.h"
#include "platform/Streams.h"
#include "temp_dir.h"

namespace vormi {
namespace {

constexpr TColor kRed = 0x0000FF, kBlue = 0xFF0000, kGreen = 0x00FF00;

TEST(ColorTest, RgbLayoutAndSystemColours) {
  EXPECT_EQ(ColorToRGB(0x000080), (TRGB{0x80, 0, 0})); // maroon: red in the low byte
  EXPECT_EQ(ColorToRGB(kBlue), (TRGB{0, 0, 255}));
  EXPECT_EQ(ColorToRGB(clBtnFace), (TRGB{240, 240, 240}));
  EXPECT_EQ(ColorToRGB(0xFF000010), (TRGB{160, 160, 160}));
  EXPECT_EQ(ColorToRGB(0xFF000014), (TRGB{255, 255, 255}));
  EXPECT_EQ(ColorToRGB(0x0300000F),
            (TRGB{0x0F, 0, 0})); // bits above 23 of a plain colour are ignored
  EXPECT_EQ(RGBToColor(1, 2, 3), 0x030201u);
}

TEST(ShiftStateTest, KeyFlags) {
  EXPECT_EQ(KeysToShiftState(0), 0);
  EXPECT_EQ(KeysToShiftState(0x01 | 0x04), ssLeft | ssShift);
  EXPECT_EQ(KeysToShiftState(0x02 | 0x08 | 0x10), ssRight | ssCtrl | ssMiddle);
}

TEST(BitmapCanvasTest, LinesLandOnWholePixels) {
  TBitmap b;
  b.SetSize(20, 10);
  EXPECT_EQ(b.Pixel(5, 5), clWhite);
  auto& c = b.Canvas();
  c.Pen().SetColor(kRed);
  c.MoveTo(2, 4);
  c.LineTo(12, 4);
  for (int x = 2; x <= 12; ++x)
    EXPECT_EQ(b.Pixel(x, 4), kRed) << x;
  EXPECT_EQ(b.Pixel(7, 3), clWhite); // no blurred neighbour rows
  EXPECT_EQ(b.Pixel(7, 5), clWhite);
  EXPECT_EQ(b.Pixel(13, 4), clWhite);
  c.MoveTo(15, 1);
  c.LineTo(15, 8);
  for (int y = 1; y <= 8; ++y)
    EXPECT_EQ(b.Pixel(15, y), kRed) << y;
  EXPECT_EQ(b.Pixel(14, 5), clWhite);
  EXPECT_EQ(c.PenPos(), (TPoint{15, 8}));
}

TEST(BitmapCanvasTest, RectangleOutlineAndFill) {
  TBitmap b;
  b.SetSize(10, 10);
  auto& c = b.Canvas();
  c.Pen().SetColor(kBlue);
  c.Brush().SetColor(kGreen);
  c.Rectangle(1, 1, 6, 6); // covers 1..5
  EXPECT_EQ(b.Pixel(1, 1), kBlue);
  EXPECT_EQ(b.Pixel(5, 5), kBlue);
  EXPECT_EQ(b.Pixel(3, 3), kGreen);
  EXPECT_EQ(b.Pixel(6, 6), clWhite);
  c.Brush().SetStyle(TBrushStyle::bsClear);
  c.Pen().SetColor(kRed);
  c.Rectangle(0, 0, 10, 10);
  EXPECT_EQ(b.Pixel(0, 0), kRed);
  EXPECT_EQ(b.Pixel(9, 9), kRed);
  EXPECT_EQ(b.Pixel(3, 3), kGreen); // a clear brush keeps the inside
}

/// Makes `Bitmap` one row of the given colours, left to right.
void SetRow(TBitmap& Bitmap, std::initializer_list<TColor> Colours) {
  Bitmap.SetSize(static_cast<int32_t>(Colours.size()), 1);
  int32_t x = 0;
  for (TColor colour : Colours) {
    Bitmap.Canvas().Pen().SetColor(colour);
    Bitmap.Canvas().MoveTo(x, 0);
    Bitmap.Canvas().LineTo(x, 0);
    ++x;
  }
}

TEST(BitmapCanvasTest, CopyModesCombineRealPixels) {
  // The screen shows blue; the mask is black where text is (pixel 1), white elsewhere;
  // the picture is the text colour red on black.
  TBitmap screen, mask, picture;
  SetRow(screen, {kBlue, kBlue, kBlue, kBlue});
  SetRow(mask, {clWhite, clBlack, clWhite, clWhite});
  SetRow(picture, {clBlack, kRed, clBlack, clBlack});
  screen.Canvas().SetCopyMode(cmSrcAnd);
  screen.Canvas().Draw(0, 0, mask);
  EXPECT_EQ(screen.Pixel(1, 0), clBlack);
  EXPECT_EQ(screen.Pixel(0, 0), kBlue);
  screen.Canvas().SetCopyMode(cmSrcPaint);
  screen.Canvas().Draw(0, 0, picture);
  EXPECT_EQ(screen.Pixel(1, 0), kRed);  // the text pixel takes the text colour
  EXPECT_EQ(screen.Pixel(2, 0), kBlue); // everything else stays
}

// Channel by channel, AND multiplies and OR adds up to 255: the bitwise results wherever a side
// is 0 or 255, and a coverage blend on the grey edges of antialiased text.
TEST(BitmapCanvasTest, CopyModesBlendGreyEdgesWithoutColourFringes) {
  struct Case {
    const char* Name;
    TCopyMode Mode;
    TColor Screen, Source, Result;
  };
  const TColor parent = RGBToColor(0x33, 0x66, 0xCC);
  const Case cases[] = {
      {"AND white keeps", cmSrcAnd, parent, clWhite, parent},
      {"AND black clears", cmSrcAnd, parent, clBlack, clBlack},
      {"AND half grey halves", cmSrcAnd, parent, RGBToColor(128, 128, 128),
       RGBToColor(26, 51, 102)}, // bitwise it would be (0, 0, 128)
      {"AND colour by colour", cmSrcAnd, RGBToColor(255, 128, 0), RGBToColor(64, 255, 255),
       RGBToColor(64, 128, 0)},
      {"OR black keeps", cmSrcPaint, parent, clBlack, parent},
      {"OR white fills", cmSrcPaint, parent, clWhite, clWhite},
      {"OR adds up to 255", cmSrcPaint, RGBToColor(26, 51, 240), RGBToColor(100, 0, 40),
       RGBToColor(126, 51, 255)},
      {"copy", cmSrcCopy, parent, RGBToColor(1, 2, 3), RGBToColor(1, 2, 3)},
      {"an unknown mode copies", 0x12345678, parent, RGBToColor(1, 2, 3), RGBToColor(1, 2, 3)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TBitmap screen, source;
    SetRow(screen, {c.Screen});
    SetRow(source, {c.Source});
    screen.Canvas().SetCopyMode(c.Mode);
    screen.Canvas().Draw(0, 0, source);
    EXPECT_EQ(screen.Pixel(0, 0), c.Result);
  }
}

/// A blue image surface of 12 x 4 pixels behind a host's context that is moved by (5, 1),
/// as a window's context is moved to the control; or a recording surface, which has no
/// pixels of its own, as an SVG or PDF page has none.
struct HostSurface {
  explicit HostSurface(bool Recording) {
    image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 12, 4);
    Fill(image);
    target = Recording ? cairo_recording_surface_create(CAIRO_CONTENT_COLOR, nullptr)
                       : cairo_surface_reference(image);
    if (Recording) Fill(target);
    context = cairo_create(target);
    cairo_translate(context, 5, 1);
  }
  ~HostSurface() {
    cairo_destroy(context);
    cairo_surface_destroy(target);
    cairo_surface_destroy(image);
  }
  static void Fill(cairo_surface_t* surface) {
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 0, 0, 1);
    cairo_rectangle(cr, 0, 0, 12, 4);
    cairo_fill(cr);
    cairo_destroy(cr);
  }
  /// The colour of a pixel of what the host shows (a recording is played onto the image).
  TColor Pixel(int X, int Y) {
    if (target != image) {
      cairo_t* cr = cairo_create(image);
      cairo_set_source_surface(cr, target, 0, 0);
      cairo_paint(cr);
      cairo_destroy(cr);
    }
    cairo_surface_flush(image);
    const auto* row = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(image) +
                                                        Y * cairo_image_surface_get_stride(image));
    const uint32_t px = row[X];
    return RGBToColor(static_cast<uint8_t>(px >> 16), static_cast<uint8_t>(px >> 8),
                      static_cast<uint8_t>(px));
  }
  cairo_surface_t* image;
  cairo_surface_t* target;
  cairo_t* context;
};

TEST(HostCanvasTest, CopyModesCombineOnEveryTarget) {
  for (bool recording : {false, true}) {
    SCOPED_TRACE(recording ? "a target without pixels" : "a moved context on an image");
    HostSurface host(recording);
    TCairoCanvas canvas(host.context);
    // The mask is black at x = 1, white elsewhere; the picture red at x = 1, black elsewhere.
    TBitmap mask, picture;
    SetRow(mask, {clWhite, clBlack, clWhite});
    SetRow(picture, {clBlack, kRed, clBlack});
    canvas.SetCopyMode(cmSrcAnd);
    canvas.Draw(0, 0, mask);
    EXPECT_EQ(host.Pixel(6, 1), clBlack) << "the mask's black pixel, moved with the context";
    EXPECT_EQ(host.Pixel(5, 1), kBlue);
    EXPECT_EQ(host.Pixel(1, 0), kBlue) << "nothing at the surface's own origin";
    canvas.SetCopyMode(cmSrcPaint);
    canvas.Draw(0, 0, picture);
    EXPECT_EQ(host.Pixel(6, 1), kRed);
    EXPECT_EQ(host.Pixel(5, 1), kBlue);
    EXPECT_EQ(host.Pixel(7, 1), kBlue);
    canvas.SetCopyMode(cmSrcCopy);
    canvas.Draw(0, 0, picture);
    EXPECT_EQ(host.Pixel(5, 1), clBlack);
  }
}

TEST(BitmapCanvasTest, CopyRectStretchesByTheNearestPixel) {
  TBitmap src, dst;
  src.SetSize(2, 1);
  dst.SetSize(4, 1);
  src.Canvas().Pen().SetColor(kRed);
  src.Canvas().MoveTo(1, 0);
  src.Canvas().LineTo(1, 0);
  dst.Canvas().CopyRect({0, 0, 4, 1}, src.Canvas(), {0, 0, 2, 1});
  EXPECT_EQ(dst.Pixel(0, 0), clWhite);
  EXPECT_EQ(dst.Pixel(1, 0), clWhite);
  EXPECT_EQ(dst.Pixel(2, 0), kRed);
  EXPECT_EQ(dst.Pixel(3, 0), kRed);
  dst.Canvas().CopyRect({-5, -5, 100, 100}, src.Canvas(), {0, 0, 2, 1}); // clipped, no overrun
}

TEST(BitmapCanvasTest, TextUsesTheRealFont) {
  TBitmap b;
  b.SetSize(200, 40);
  auto& c = b.Canvas();
  c.Font().SetSize(10);
  const int w1 = c.TextWidth("M");
  const int w3 = c.TextWidth("MMM");
  const int h10 = c.TextHeight("M");
  EXPECT_GT(w1, 3);
  EXPECT_NEAR(w3, 3 * w1, 2);
  c.Font().SetSize(20);
  EXPECT_GT(c.TextHeight("M"), h10 * 3 / 2);
  c.Font().SetColor(kRed);
  c.Brush().SetStyle(TBrushStyle::bsClear);
  c.TextOut(2, 2, "HHH");
  int reddish = 0;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 200; ++x) {
      const TRGB p = ColorToRGB(b.Pixel(x, y));
      if (p.R > 200 && p.G < 80 && p.B < 80) ++reddish;
    }
  EXPECT_GT(reddish, 20);
}

TEST(BitmapCanvasTest, SavesPng) {
  vormi::testing::TempDir dir;
  TBitmap b;
  b.SetSize(8, 8);
  b.SaveToPNG(dir.File("x.png"));
  std::ifstream in(dir.File("x.png"), std::ios::binary);
  char sig[4] = {};
  in.read(sig, 4);
  EXPECT_EQ(std::string(sig + 1, 3), "PNG");
  EXPECT_THROW(b.SaveToPNG(dir.File("no/such/dir/x.png")), EInOutError);
}

TEST(VectorCanvasTest, WritesSvgAndPdf) {
  vormi::testing::TempDir dir;
  for (bool svg : {true, false}) {
    const std::string path = dir.File(svg ? "page.svg" : "page.pdf");
    auto c =
        svg ? TCairoCanvas::CreateSvg(path, 200, 100) : TCairoCanvas::CreatePdf(path, 200, 100);
    c->MoveTo(10, 10);
    c->LineTo(190, 90);
    c->TextOut(20, 20, "OH");
    c->Finish();
    c->LineTo(0, 0); // after Finish: nothing
    EXPECT_GT(std::filesystem::file_size(path), 100u);
  }
}

TEST(VectorCanvasTest, WritesSvgAndPdfPagesToAStream) {
  /// A stream that takes no bytes, as a full disk or a closed pipe does.
  class RefusingStream : public TMemoryStream {
  public:
    int64_t Write(const void*, int64_t) override { return 0; }
  };
  for (bool svg : {true, false}) {
    SCOPED_TRACE(svg ? "SVG" : "PDF");
    TStringStream out;
    auto c = svg ? TCairoCanvas::CreateSvg(out, 200, 100) : TCairoCanvas::CreatePdf(out, 200, 100);
    c->MoveTo(10, 10);
    c->LineTo(190, 90);
    c->TextOut(20, 20, "OH");
    EXPECT_EQ(out.DataString().find("<svg"), std::string::npos); // written when finished
    c->Finish();
    const std::string page = out.DataString();
    if (svg) {
      EXPECT_NE(page.find("<svg"), std::string::npos);
      EXPECT_NE(page.find("width=\"200\""), std::string::npos);
      EXPECT_NE(page.find("</svg>"), std::string::npos);
    } else {
      EXPECT_EQ(page.rfind("%PDF-", 0), 0u);
      EXPECT_NE(page.find("%%EOF"), std::string::npos);
    }

    RefusingStream full;
    auto refused =
        svg ? TCairoCanvas::CreateSvg(full, 20, 10) : TCairoCanvas::CreatePdf(full, 20, 10);
    refused->LineTo(5, 5);
    try {
      refused->Finish();
      ADD_FAILURE() << "a page on a stream that took nothing was reported as written";
    } catch (const EInOutError& e) {
      EXPECT_NE(std::string(e.what()).find("stream"), std::string::npos) << e.what();
    }
  }
}

TEST(RecordingCanvasTest, RecordsCallsWithTheirState) {
  TRecordingCanvas c;
  c.Pen().SetColor(kRed);
  c.Pen().SetStyle(TPenStyle::psDash);
  c.MoveTo(1, 2);
  c.LineTo(3, 4);
  c.Font().SetSize(10);
  c.Font().SetStyle(uint8_t(TFontStyle::fsBold));
  c.TextOut(5, 6, "NH");
  ASSERT_EQ(c.Calls().size(), 2u);
  EXPECT_EQ(c.Calls()[0].ToString(), "LineTo(1,2,3,4)");
  EXPECT_EQ(c.Calls()[0].PenColor, kRed);
  EXPECT_EQ(c.Calls()[0].PenStyle, TPenStyle::psDash);
  EXPECT_EQ(c.Calls()[1].Text, "NH");
  EXPECT_EQ(c.Calls()[1].FontSize, 10);
  EXPECT_EQ(c.Calls()[1].FontStyle, uint8_t(TFontStyle::fsBold));
  // Fixed metrics: Round(10 x 0.6) + 1 = 7 pixels a character, Round(15) high.
  EXPECT_EQ(c.TextWidth("NH"), 14);
  EXPECT_EQ(c.TextHeight("NH"), 15);
  EXPECT_EQ(c.CallsOf("TextOut").size(), 1u);
}

TEST(GraphicControlCanvasTest, OwnCanvasUntilTheHostGivesOne) {
  TGraphicControl control(nullptr);
  TCanvas& own = control.Canvas();
  own.Font().SetSize(12);
  EXPECT_GT(own.TextWidth("abc"), 0); // measures without a host
  own.TextOut(0, 0, "invisible");     // and draws nowhere
  TRecordingCanvas host;
  control.SetCanvas(&host);
  EXPECT_EQ(&control.Canvas(), &host);
  int moves = 0;
  TShiftState seen = 0;
  control.SetOnMouseMove([&](TObject*, TShiftState s, int32_t x, int32_t y) {
    ++moves;
    seen = s;
    EXPECT_EQ(x, -3);
    EXPECT_EQ(y, 7);
  });
  control.PointerMove(0x05, -3, 7);
  EXPECT_EQ(moves, 1);
  EXPECT_EQ(seen, ssLeft | ssShift);
}

} // namespace
} // namespace vormi

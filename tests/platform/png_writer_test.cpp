// PNG pictures decode to exactly the bitmap's pixels, palette or RGB; failures
// raise the input/output error and leave no file behind.
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <set>
#include <vector>

#include "platform/CairoCanvas.h"
#include "platform/PngWriter.h"
#include "platform/Streams.h"
#include "png_pixels.h"
#include "temp_dir.h"

namespace vormi {
namespace {

// The header colour-type values the cases expect: 3 when the writer chose a palette, 2 when it
// wrote RGB.
constexpr int kPaletteColourType = 3, kRgbColourType = 2;

/// The colour type of the file's header (byte 25: 2 RGB, 3 palette).
int ColourType(const std::string& Path) {
  std::ifstream in(Path, std::ios::binary);
  // Offset 25 comes after the 8 signature bytes, the IHDR length and type (4 + 4), the width and
  // height (4 + 4) and the bit depth byte.
  in.seekg(25);
  return in.get();
}

// Counts the distinct pixel values, so each case can be checked to sit on the intended side of the
// 256-colour palette limit before it is saved.
std::set<TColor> ColoursOf(const TBitmap& Bitmap) {
  std::set<TColor> colours;
  for (int32_t y = 0; y < Bitmap.Height(); ++y)
    for (int32_t x = 0; x < Bitmap.Width(); ++x)
      colours.insert(Bitmap.Pixel(x, y));
  return colours;
}

/// Crisp lines, filled shapes and antialiased text in several colours on the
/// button face: what a structure picture is made of.
void DrawLineDrawing(TBitmap& Bitmap) {
  Bitmap.SetSize(300, 200);
  TCanvas& c = Bitmap.Canvas();
  c.Brush().SetColor(clBtnFace);
  c.Pen().SetColor(clBtnFace);
  // The pen gets the face colour too, so the rectangle's outline adds no extra colour.
  c.Rectangle(0, 0, 300, 200);
  c.Pen().SetColor(0x000080);
  for (int32_t i = 0; i < 12; ++i) {
    // The endpoints vary with i % 3 and i % 4, which gives many slopes: i = 5 runs from (120, 110)
    // to (140, 125).
    c.MoveTo(20 + 20 * i, 30 + (i % 3) * 40);
    c.LineTo(40 + 20 * i, 150 - (i % 4) * 25);
  }
  // With a clear brush the text has no background box, so only glyph pixels and their antialiased
  // shades differ from the face.
  c.Brush().SetStyle(TBrushStyle::bsClear);
  const TColor labels[] = {0x0000FF, 0xFF0000, 0x008000, 0x000080};
  for (int32_t i = 0; i < 4; ++i) {
    c.Font().SetColor(labels[i]);
    c.Font().SetSize(8 + 3 * i);
    c.TextOut(15 + 70 * i, 160, i % 2 ? "NH2" : "OH");
  }
}

/// `Columns` vertical lines of different colours over white, one row left white.
void DrawColumns(TBitmap& Bitmap, int32_t Columns) {
  Bitmap.SetSize(Columns, 4);
  for (int32_t x = 0; x < Columns; ++x) {
    // The red byte wraps at 256 and the blue byte counts those wraps, so the columns get distinct
    // colours and none is white: x = 300 gives (44, 42, 1).
    Bitmap.Canvas().Pen().SetColor(RGBToColor(static_cast<uint8_t>(x), static_cast<uint8_t>(x / 7),
                                              static_cast<uint8_t>(x >> 8)));
    Bitmap.Canvas().MoveTo(x, 0);
    Bitmap.Canvas().LineTo(x, 2);
  }
}

TEST(PngWriterTest, DecodesToTheBitmapsPixels) {
  struct Case {
    const char* Name;
    void (*Draw)(TBitmap&);
    size_t Colours; // 0: not checked
    int Type;
  };
  // The 255- and 256-column cases bracket the palette limit: 256 distinct colours, counting the
  // white, still take a palette, while 257 force RGB.
  const Case cases[] = {
      {"line drawing with antialiased labels", DrawLineDrawing, 0, kPaletteColourType},
      {"one colour", [](TBitmap& b) { b.SetSize(7, 3); }, 1, kPaletteColourType},
      {"one pixel", [](TBitmap& b) { b.SetSize(1, 1); }, 1, kPaletteColourType},
      {"256 colours: the fullest palette", [](TBitmap& b) { DrawColumns(b, 255); }, 256,
       kPaletteColourType},
      {"257 colours: RGB", [](TBitmap& b) { DrawColumns(b, 256); }, 257, kRgbColourType},
      {"many colours late in the picture: RGB", [](TBitmap& b) { DrawColumns(b, 600); }, 601,
       kRgbColourType},
  };
  vormi::testing::TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TBitmap bitmap;
    c.Draw(bitmap);
    if (c.Colours != 0) {
      ASSERT_EQ(ColoursOf(bitmap).size(), c.Colours);
    }
    // Every case saves to the same path, overwriting the previous picture.
    const std::string path = dir.File("picture.png");
    bitmap.SaveToPNG(path);
    EXPECT_EQ(ColourType(path), c.Type);
    const testing::PngPixels decoded = testing::ReadPngPixels(path);
    ASSERT_EQ(decoded.Width, bitmap.Width());
    ASSERT_EQ(decoded.Height, bitmap.Height());
    // All mismatching pixels are counted rather than stopping at the first, so a failure reports
    // how many differ.
    int32_t differing = 0;
    for (int32_t y = 0; y < decoded.Height; ++y)
      for (int32_t x = 0; x < decoded.Width; ++x)
        if (decoded.At(x, y) != bitmap.Pixel(x, y)) ++differing;
    EXPECT_EQ(differing, 0);
  }
}

TEST(PngWriterTest, FailuresRaiseAndLeaveNoFile) {
  vormi::testing::TempDir dir;
  // A 0 x 0 bitmap cannot be written; the save must raise and leave no partial file.
  TBitmap empty; // 0 x 0
  const std::string path = dir.File("empty.png");
  EXPECT_THROW(empty.SaveToPNG(path), EInOutError);
  EXPECT_FALSE(std::filesystem::exists(path));

  TBitmap bitmap;
  bitmap.SetSize(4, 4);
  EXPECT_THROW(bitmap.SaveToPNG(dir.File("no/such/folder/x.png")), EInOutError);
  try {
    bitmap.SaveToPNG(dir.Path().string()); // a folder, not a file
    ADD_FAILURE() << "writing onto a folder succeeded";
  } catch (const EInOutError& e) {
    EXPECT_NE(std::string(e.what()).find(dir.Path().string()), std::string::npos);
  }
  // Confirms that the failed write onto the folder neither removed nor replaced it.
  EXPECT_TRUE(std::filesystem::is_directory(dir.Path()));

  const uint32_t pixel = 0;
  EXPECT_THROW(WritePngRgb24(dir.File("x.png"), reinterpret_cast<const uint8_t*>(&pixel), 1, 0, 4),
               EInOutError);
}

/// A stream that takes no bytes, as a full disk or a closed pipe does.
class RefusingStream : public TMemoryStream {
public:
  // Reports 0 bytes taken for every request.
  int64_t Write(const void*, int64_t) override { return 0; }
};

std::string FileBytes(const std::string& Path) {
  std::ifstream in(Path, std::ios::binary);
  // Reads the whole file as raw bytes through stream iterators.
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(PngWriterTest, AStreamGetsTheBytesOfTheFileAfterWhatItHolds) {
  vormi::testing::TempDir dir;
  // 12 columns plus white give 13 colours and a palette; 600 columns force RGB.
  for (const int32_t colours : {12, 600}) { // a palette image and an RGB one
    SCOPED_TRACE(colours);
    TBitmap bitmap;
    DrawColumns(bitmap, colours);
    const std::string path = dir.File("picture.png");
    bitmap.SaveToPNG(path);
    TStringStream stream("held");
    // Seeking to the end makes the PNG follow "held", and the result must match the file's bytes
    // exactly.
    stream.Seek(0, TSeekOrigin::soEnd);
    bitmap.SaveToPNG(stream);
    EXPECT_EQ(stream.DataString(), "held" + FileBytes(path));
  }
}

TEST(PngWriterTest, AStreamThatCannotTakeThePictureIsAnError) {
  TBitmap empty;
  TStringStream untouched("held");
  EXPECT_THROW(empty.SaveToPNG(untouched), EInOutError);
  // The failure is raised before any byte reaches the stream, so its contents stay "held".
  EXPECT_EQ(untouched.DataString(), "held");

  TBitmap bitmap;
  bitmap.SetSize(4, 4);
  RefusingStream full;
  // A stream that takes no bytes must be reported as an error rather than silently cut short.
  EXPECT_THROW(bitmap.SaveToPNG(full), EInOutError);
}

} // namespace
} // namespace vormi

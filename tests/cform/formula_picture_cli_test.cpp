// vormi formula TEXT -o OUT.png|svg|pdf: the picture it writes, its size, and its exit codes.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>

#include "platform/CairoCanvas.h"
#include "png_pixels.h"
#include "temp_dir.h"
#include "vormi_cli.h"

namespace vormi {
namespace {

using Output = testing::VormiOutcome;
using testing::RunVormi;

using testing::PngSize;
using testing::SizeOfPng;

// Twice the height of a line in `Points`: the height the control gives itself.
uint32_t ControlHeight(int32_t Points) {
  TBitmap measure;
  measure.SetSize(1, 1);
  measure.Canvas().Font().SetSize(Points);
  return static_cast<uint32_t>(2 * measure.Canvas().TextHeight("M"));
}

TEST(FormulaPictureCommand, WritesThePictureOfTheControl) {
  struct Case {
    const char* Arguments; // after "formula" and before "-o OUT.png"
    PngSize Size;
    const char* Said;
  };
  const Case cases[] = {
      {"H2O", {120, ControlHeight(7)}, "120 x "},
      {"'C6 H12 O6' --size 200x50 --align left --isotopes always",
       {200, 50},
       "\"12C6 1H12 16O6 \""},
      {"D2O --font-size 16 --size 150 --transparent --parent '#203040' --color FFFF00",
       {150, ControlHeight(14)},
       "150 x "},
      {"'13C H4' --background '#FFFFFF' --no-deuterium --isotopes none --align right",
       {120, ControlHeight(7)},
       "\"13C 1H4 \""},
      {"CH4 --as-text", {120, ControlHeight(7)}, "\"CH4\""}, // no formula, shown as text
  };
  testing::TempDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Arguments);
    const std::string path = dir.File("formula.png");
    std::filesystem::remove(path);
    const Output out = RunVormi(std::string("formula ") + c.Arguments + " -o '" + path + "'");
    EXPECT_EQ(out.code, 0);
    EXPECT_NE(out.out.find(c.Said), std::string::npos) << out.out;
    EXPECT_EQ(out.out.find("entry"), std::string::npos) << "no table with a picture";
    const PngSize size = SizeOfPng(path);
    EXPECT_EQ(size.Width, c.Size.Width);
    EXPECT_EQ(size.Height, c.Size.Height);
  }
}

// A transparent formula over a coloured parent shows its text on every kind of picture: the
// SVG and PDF pages are rasterised by librsvg and poppler's Cairo renderer and read back.
TEST(FormulaPictureCommand, TransparentTextShowsOnPngSvgAndPdf) {
  const TColor parent = RGBToColor(0x33, 0x66, 0xCC), text = RGBToColor(0xFF, 0xFF, 0x00);
  struct Case {
    const char* Name;
    const char* File;
    const char* Rasterise; // "" for a PNG; IN and OUT stand for the files
  };
  const Case cases[] = {
      {"png", "f.png", ""},
      {"svg", "f.svg", "rsvg-convert --width 160 --height 30 IN -o OUT"},
      {"pdf", "f.pdf", "pdftocairo -png -r 72 -singlefile IN OUT"},
  };
  testing::TempDir dir;
  testing::PngPixels pngPicture;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    const std::string path = dir.File(c.File);
    const Output out = RunVormi("formula 'C6 H12 O6' --transparent --parent '#3366CC' --color "
                                "'#FFFF00' --font-size 12 --size 160x30 -o '" +
                                path + "'");
    ASSERT_EQ(out.code, 0) << out.err;
    std::string png = path;
    if (*c.Rasterise != '\0') {
      png = dir.File(std::string(c.Name) + "_raster.png");
      std::string command = c.Rasterise;
      command.replace(command.find("IN"), 2, "'" + path + "'");
      // pdftocairo adds ".png" to the name it is given.
      const std::string outName =
          c.Name == std::string("pdf") ? png.substr(0, png.size() - 4) : png;
      command.replace(command.find("OUT"), 3, "'" + outName + "'");
      ASSERT_EQ(std::system(command.c_str()), 0)
          << command << " (rsvg-convert: librsvg2-bin; pdftocairo: poppler-utils)";
    }
    const testing::PngPixels picture = testing::ReadPngPixels(png);
    ASSERT_EQ(picture.Width, 160);
    ASSERT_EQ(picture.Height, 30);
    const int32_t textPixels = picture.Count([&](TColor p) { return testing::Near(p, text, 40); });
    const int32_t parentPixels =
        picture.Count([&](TColor p) { return testing::Near(p, parent, 8); });
    const int32_t dark = picture.Count([](TColor p) { return testing::Near(p, clBlack, 60); });
    EXPECT_GT(textPixels, 40) << "the text shows in its colour";
    EXPECT_GT(parentPixels, 160 * 30 * 3 / 4) << "the parent shows around it";
    EXPECT_EQ(dark, 0) << "no black box or black text edges";
    if (pngPicture.Pixels.empty()) {
      pngPicture = picture;
      continue;
    }
    // A page shows what the picture shows: its text is an image of the combined pixels.
    int32_t differing = 0;
    for (size_t i = 0; i < picture.Pixels.size(); ++i)
      differing += testing::Near(picture.Pixels[i], pngPicture.Pixels[i], 24) ? 0 : 1;
    EXPECT_LE(differing, 160 * 30 / 100);
  }
}

TEST(FormulaPictureCommand, ExitCodes) {
  struct Case {
    const char* Arguments; // "OUT" stands for a picture in the temporary folder
    int ExitCode;
  };
  const Case cases[] = {
      {"formula Xy4 -o OUT", 1}, // nothing readable and not drawn as text
      {"formula H2O -o MISSING", 1},
      {"formula H2O -o picture.jpg", 2},
      {"formula H2O --align left", 2}, // a picture option without a picture
      {"formula H2O --transparent", 2},
      {"formula H2O -o OUT --json", 2},
      {"formula H2O -o OUT --compare 'H2 O'", 2},
      {"formula H2O -o OUT --isotopes some", 2},
      {"formula H2O -o OUT --align middle", 2},
      {"formula H2O -o OUT --size 0", 2},
      {"formula H2O -o OUT --size 40000", 2},
      {"formula H2O -o OUT --size 10x", 2},
      {"formula H2O -o OUT --font-size 0", 2},
      {"formula H2O -o OUT --color red", 2},
      {"formula H2O -o", 2},
  };
  testing::TempDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Arguments);
    std::string arguments = c.Arguments;
    const std::string path = dir.File("out.png");
    std::filesystem::remove(path);
    for (const auto& [word, file] :
         {std::pair{"OUT", path}, std::pair{"MISSING", dir.File("no/such/folder.png")}})
      if (const auto at = arguments.find(word); at != std::string::npos)
        arguments.replace(at, std::string(word).size(), "'" + file + "'");
    EXPECT_EQ(RunVormi(arguments).code, c.ExitCode);
    EXPECT_FALSE(std::filesystem::exists(path)) << "no picture on failure";
  }
}

} // namespace
} // namespace vormi

// vormi isotopes FORMULA: the pattern as a table and as JSON, the stick spectrum picture, and
// the refusals with their exit codes.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "png_pixels.h"
#include "temp_dir.h"
#include "vormi_cli.h"

namespace vormi {
namespace {

using Json = nlohmann::json;
using testing::RunVormi;
using testing::RunVormiIn;

TEST(IsotopesCommand, PrintsThePatternAsTableAndJson) {
  const auto text = RunVormi("isotopes C6H12O6");
  ASSERT_EQ(text.code, 0) << text.err;
  EXPECT_EQ(text.out.substr(0, text.out.find('\n')),
            "C6H12O6: 6 peaks, peaks from 0.001 of the highest, fine structure");
  EXPECT_NE(text.out.find("180.063388  100.00       9.221192e-01\n"), std::string::npos)
      << text.out;

  // [M+H]+ of glucose merged at 30000: three peaks a nominal mass apart, m/z with the electron.
  const auto json = RunVormi("isotopes 'C6H13O6+' --resolution 30000 --json");
  ASSERT_EQ(json.code, 0) << json.err;
  const Json pattern = Json::parse(json.out);
  EXPECT_EQ(pattern["formula"], "C6H13O6+");
  EXPECT_EQ(pattern["charge"], 1);
  EXPECT_EQ(pattern["resolution"], 30000.0);
  ASSERT_EQ(pattern["peaks"].size(), 3u);
  EXPECT_EQ(pattern["peaks"][0]["mz"], 181.070665);
  EXPECT_EQ(pattern["peaks"][0]["intensity"], 100.0);
  EXPECT_EQ(pattern["peaks"][1]["mz"], 182.074111);

  // The library's own notation on request.
  const auto library = RunVormi("isotopes 'C6 H12 O6' --library-notation --json");
  ASSERT_EQ(library.code, 0) << library.err;
  EXPECT_EQ(Json::parse(library.out)["peaks"],
            Json::parse(RunVormi("isotopes C6H12O6 --json").out)["peaks"]);
}

TEST(IsotopesCommand, DrawsTheStickSpectrum) {
  testing::TempDir dir;
  const auto drawn = RunVormiIn(dir, "isotopes C6H5Cl -o cl.png --size 400x240");
  ASSERT_EQ(drawn.code, 0) << drawn.err;
  EXPECT_EQ(drawn.out, "cl.png: 400 x 240, 5 peaks of C6H5Cl\n");
  const testing::PngPixels png = testing::ReadPngPixels(dir.File("cl.png"));
  ASSERT_EQ(png.Width, 400);
  // Sticks in their colour: the 35Cl and 37Cl peaks at the least.
  int stickColumns = 0;
  for (int32_t x = 0; x < png.Width; ++x) {
    int pixels = 0;
    for (int32_t y = 0; y < 240; ++y)
      pixels += testing::Near(png.At(x, y), RGBToColor(0x11, 0x33, 0x99), 40);
    stickColumns += pixels > 20;
  }
  EXPECT_GE(stickColumns, 2);
  for (const char* page : {"cl.svg", "cl.pdf"})
    EXPECT_EQ(RunVormiIn(dir, std::string("isotopes C6H5Cl -o ") + page).code, 0) << page;
}

TEST(IsotopesCommand, RefusesBadInputWithItsExitCode) {
  const struct {
    const char* Arguments;
    int Code;
    const char* Said;
  } cases[] = {
      {"isotopes", 2, "formula text"},
      {"isotopes CH4 --threshold 0", 2, "--threshold must be"},
      {"isotopes CH4 --threshold 1", 2, "--threshold must be"},
      {"isotopes CH4 --threshold x", 2, "--threshold"},
      {"isotopes CH4 --resolution 0", 2, "--resolution must be"},
      {"isotopes CH4 --resolution -3", 2, "--resolution must be"},
      {"isotopes CH4 --size 300x200", 2, "--size goes with -o"},
      {"isotopes CH4 -o x.gif", 2, ".png"},
      {"isotopes CH4 -o x.png --json", 2, "--json does not go with -o"},
      {"isotopes CO2x", 1, "CO2x"},
      {"isotopes ''", 1, "empty"},
      {"isotopes '[40C]'", 1, "40C"},
  };
  for (const auto& c : cases) {
    const auto o = RunVormi(c.Arguments);
    EXPECT_EQ(o.code, c.Code) << c.Arguments << ": " << o.err;
    EXPECT_NE(o.err.find(c.Said), std::string::npos) << c.Arguments << ": " << o.err;
    EXPECT_TRUE(o.out.empty()) << c.Arguments << ": " << o.out;
  }
}

} // namespace
} // namespace vormi

// vormi sdf --grid and the pictures of vormi demo.
#include <filesystem>
#include <gtest/gtest.h>

#include "temp_dir.h"
#include "vormi_cli.h"

namespace vormi {
namespace {

using testing::PngSize;
using testing::RunVormiIn;
using testing::SamplePath;
using testing::SizeOfPng;
using testing::TempDir;

TEST(SdfGridCommand, DrawsTheFirstRecordsInCells) {
  TempDir dir;
  struct Case {
    const char* name;
    std::string args;
    PngSize size;
    const char* says;
  };
  const Case cases[] = {
      {"all 14 samples, 4 columns of 240 x 200", "--grid g.png", {960, 800}, "14 structures"},
      {"first 5, 2 columns",
       "--grid g.png --grid-count 5 --columns 2 --cell 100x90",
       {200, 270},
       "5 structures"},
      {"one record", "--grid g.png --grid-count 1 --mode numbers", {240, 200}, "1 structure"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto o = RunVormiIn(dir, "sdf " + SamplePath("samples.sdf") + " " + c.args);
    EXPECT_EQ(o.code, 0) << o.err;
    EXPECT_NE(o.out.find(c.says), std::string::npos) << o.out;
    EXPECT_EQ(SizeOfPng(dir.File("g.png")), c.size);
  }
}

TEST(SdfGridCommand, UsageErrors) {
  TempDir dir;
  for (const char* args : {"--columns 3", "--grid g.png --cell 10x10", "--grid g.png --mode bold",
                           "--grid g.png --grid-count 0"}) {
    SCOPED_TRACE(args);
    EXPECT_EQ(RunVormiIn(dir, "sdf " + SamplePath("samples.sdf") + " " + args).code, 2);
  }
}

TEST(DemoCommand, WritesThePicturesOfTheBundledMolecules) {
  TempDir dir;
  const auto o = RunVormiIn(dir, "demo --pictures pics");
  ASSERT_EQ(o.code, 0) << o.err;
  EXPECT_NE(o.out.find(" PNG files in "), std::string::npos) << o.out;
  for (const char* file : {"caffeine_skeleton.png", "caffeine_hetero.png", "caffeine_all.png",
                           "caffeine_numbers.png", "samples_grid.png"})
    EXPECT_EQ(SizeOfPng(dir.File(std::string("pics/") + file)).Width == 0, false) << file;
}

} // namespace
} // namespace vormi

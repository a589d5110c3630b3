// vormi draw: structure pictures as PNG, SVG and PDF files, and its usage errors.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sys/wait.h>

#include "temp_dir.h"
#include "vormi_cli.h"

using vormi::testing::TempDir;

namespace {

using Outcome = vormi::testing::VormiOutcome;
using vormi::testing::Slurp;

Outcome Vormi(const TempDir& dir, const std::string& args) {
  return vormi::testing::RunVormiIn(dir, args);
}

std::string Sample(const std::string& name) {
  return vormi::testing::SamplePath(name);
}

TEST(DrawCommand, PicturesInEveryFormat) {
  TempDir dir;
  struct Case {
    const char* name;
    std::string args, file;
  };
  const Case cases[] = {
      {"png", "draw " + Sample("naphthalene.mol") + " -o n.png --size 320x240", "n.png"},
      {"png, numbers, no frame",
       "draw " + Sample("caffeine.mol") + " -o c.png --mode numbers --frame 0 --color '#0000ff'",
       "c.png"},
      {"svg", "draw " + Sample("caffeine.mol") + " -o c.svg --mode all --size 400x300", "c.svg"},
      {"pdf", "draw " + Sample("aspirin.mol") + " -o a.PDF --mode hetero", "a.PDF"},
      {"first record of an SD file", "draw " + Sample("samples.sdf") + " -o s.png", "s.png"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Outcome o = Vormi(dir, c.args);
    ASSERT_EQ(o.code, 0) << o.err;
    EXPECT_EQ(o.err, "");
    const std::string bytes = Slurp(dir.File(c.file));
    ASSERT_FALSE(bytes.empty());
    const std::string name = c.name;
    if (name.starts_with("png")) {
      const auto [w, h] = vormi::testing::SizeOfPng(dir.File(c.file));
      EXPECT_EQ(w, name == "png" ? 320u : 300u);
      EXPECT_EQ(h, name == "png" ? 240u : 200u);
    } else if (name == "svg") {
      EXPECT_NE(bytes.find("<svg"), std::string::npos);
      EXPECT_NE(bytes.find("viewBox=\"0 0 400 300\""), std::string::npos);
    } else if (name == "pdf") {
      EXPECT_EQ(bytes.compare(0, 5, "%PDF-"), 0);
    }
  }
  EXPECT_EQ(Vormi(dir, "draw " + Sample("naphthalene.mol") + " -o n.png").out,
            "n.png: 300 x 200, 10 atoms\n");
}

TEST(DrawCommand, OptimisedLayoutRepeatsWithItsSeed) {
  TempDir dir;
  const std::string base = "draw " + Sample("cyclohexanol.mol") + " --optimize 40 ";
  ASSERT_EQ(Vormi(dir, base + "--seed 7 -o a.png").code, 0);
  ASSERT_EQ(Vormi(dir, base + "--seed 7 -o b.png").code, 0);
  ASSERT_EQ(Vormi(dir, "draw " + Sample("cyclohexanol.mol") + " -o plain.png").code, 0);
  EXPECT_EQ(Slurp(dir.File("a.png")), Slurp(dir.File("b.png")));
  EXPECT_NE(Slurp(dir.File("a.png")), Slurp(dir.File("plain.png")));
}

TEST(DrawCommand, UsageAndDataErrors) {
  TempDir dir;
  const std::string mol = Sample("ethanol.mol");
  struct Case {
    const char* name;
    std::string args;
    int code;
    const char* message;
  };
  const Case cases[] = {
      {"no output", "draw " + mol, 2, "missing -o"},
      {"unknown picture type", "draw " + mol + " -o e.jpg", 2, ".png, .svg or .pdf"},
      {"bad mode", "draw " + mol + " -o e.png --mode fancy", 2, "--mode"},
      {"bad size", "draw " + mol + " -o e.png --size 0x100", 2, "--size"},
      {"size without x", "draw " + mol + " -o e.png --size 300", 2, "WIDTHxHEIGHT"},
      {"bad colour", "draw " + mol + " -o e.png --color red", 2, "--color"},
      {"negative frame", "draw " + mol + " -o e.png --frame -1", 2, "--frame"},
      {"seed alone", "draw " + mol + " -o e.png --seed 3", 2, "--seed"},
      {"no bond length", "draw " + mol + " -o e.png --optimize 0", 2, "--optimize"},
      {"missing file", "draw nothing-here.mol -o e.png", 1, "nothing-here.mol"},
      {"unwritable output", "draw " + mol + " -o no/such/dir/e.png", 1, "e.png"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Outcome o = Vormi(dir, c.args);
    EXPECT_EQ(o.code, c.code) << o.err;
    EXPECT_NE(o.err.find(c.message), std::string::npos) << o.err;
  }
}

} // namespace

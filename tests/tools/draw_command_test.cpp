// vormi draw: structure pictures as PNG, SVG and PDF files, and its usage errors.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sys/wait.h>

#include "png_pixels.h"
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
      {"a record of an SD file", "draw " + Sample("samples.sdf") + " -o s.png --record 2", "s.png"},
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

// A command that shows one structure says so when the SD file holds more, and shows any
// record asked for; a record that is not there is an error, a record number for a file of one
// structure a usage error.
TEST(DrawCommand, OneRecordOfManyIsNamed) {
  TempDir dir;
  const std::string sd = Sample("samples.sdf"), mol = Sample("ethanol.mol");
  struct Case {
    std::string args;
    int code;
    std::string err; // a part of stderr; empty: stderr is empty
  };
  const Case cases[] = {
      {"draw " + sd + " -o s.png", 0,
       "holds more than one record; record 1 is shown (--record N shows another)"},
      {"info " + sd, 0, "holds more than one record; record 1 is shown"},
      {"draw " + sd + " -o s.png --record 1", 0, ""},
      {"info " + sd + " --record 3", 0, ""},
      {"draw " + sd + " -o s.png --record 99", 1, "holds 14 records; there is no record 99"},
      {"draw " + mol + " -o s.png --record 2", 2, "holds one structure; --record can only be 1"},
      {"draw " + sd + " -o pictures/ --record 2", 2, "--record goes with -o OUT"},
      {"draw " + mol + " -o s.png --record 0", 2, "--record must be 1 to"},
      {"draw " + mol + " -o s.png --frame 6", 2, "--frame must be 0 to 5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    const Outcome o = Vormi(dir, c.args);
    EXPECT_EQ(o.code, c.code) << o.err;
    if (c.err.empty())
      EXPECT_EQ(o.err, "");
    else
      EXPECT_NE(o.err.find(c.err), std::string::npos) << o.err;
  }
  EXPECT_NE(Vormi(dir, "info " + sd + " --record 3").out.find("name"), std::string::npos);
  // One-letter options are listed as they are typed.
  const std::string help = Vormi(dir, "draw --help").out;
  EXPECT_NE(help.find("\n  -o OUT"), std::string::npos) << help;
  EXPECT_EQ(help.find("--o "), std::string::npos) << help;
}

TEST(DrawCommand, PictureFilesLookAsChemistsDrawByDefaultAndClassicOnRequest) {
  TempDir dir;
  using vormi::testing::Near;
  using vormi::testing::ReadPngPixels;
  auto red = [](vormi::TColor c) { return Near(c, 0x1111DD, 40); };    // oxygen labels
  auto blue = [](vormi::TColor c) { return Near(c, 0xCC3322, 40); };   // nitrogen labels
  auto maroon = [](vormi::TColor c) { return Near(c, 0x000080, 30); }; // the classic look
  ASSERT_EQ(Vormi(dir, "draw " + Sample("caffeine.mol") + " -o new.png").code, 0);
  const auto chemist = ReadPngPixels(dir.File("new.png"));
  ASSERT_EQ(chemist.Width, 300);
  EXPECT_EQ(chemist.At(0, 0), 0xFFFFFFu) << "white, no frame";
  EXPECT_GT(chemist.Count(red), 20) << "the oxygens are labelled in red";
  EXPECT_GT(chemist.Count(blue), 20) << "the nitrogens in blue";
  EXPECT_EQ(chemist.Count(maroon), 0);
  ASSERT_EQ(Vormi(dir, "draw " + Sample("caffeine.mol") + " -o old.png --mode skeleton").code, 0);
  const auto classic = ReadPngPixels(dir.File("old.png"));
  EXPECT_NE(classic.At(150, 2), 0xFFFFFFu) << "the button face inside the raised frame";
  EXPECT_GT(classic.Count(maroon), 20);
  EXPECT_EQ(classic.Count(red), 0) << "skeleton mode: no labels on neutral bonded atoms";
}

TEST(DrawCommand, AtomsAtOnePointAreLaidOutFromTheirBonds) {
  TempDir dir;
  // Pyridine with every atom at the origin.
  std::string mol = "pyridine\n  test\n\n  6  6  0  0  0  0  0  0  0  0999 V2000\n";
  for (const char* symbol : {"N", "C", "C", "C", "C", "C"})
    mol += std::string("    0.0000    0.0000    0.0000 ") + symbol +
           "   0  0  0  0  0  0  0  0  0  0  0  0\n";
  for (int i = 1; i <= 6; ++i)
    mol += "  " + std::to_string(i) + "  " + std::to_string(i % 6 + 1) + "  " +
           (i % 2 ? "2" : "1") + "  0\n";
  mol += "M  END\n";
  const std::string path = vormi::testing::WriteFile(dir, "flat.mol", mol);
  for (const char* extra : {"", " --layout"}) {
    SCOPED_TRACE(extra);
    const Outcome o = Vormi(dir, "draw " + path + " -o p.png" + extra);
    ASSERT_EQ(o.code, 0) << o.err;
    const auto pixels = vormi::testing::ReadPngPixels(dir.File("p.png"));
    const int32_t ink = pixels.Count([](vormi::TColor c) { return c != 0xFFFFFFu; });
    EXPECT_GT(ink, 600) << "a ring, not a dot";
  }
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

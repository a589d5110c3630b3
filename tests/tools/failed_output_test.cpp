// Output that cannot be written is an error for every command: standard output
// on a full device, and output files in places that cannot be written.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>

#include "temp_dir.h"
#include "vormi_cli.h"

using vormi::testing::RunVormiIn;
using vormi::testing::SamplePath;
using vormi::testing::TempDir;

namespace {

struct WriteCase {
  const char* Label;
  std::string Args; // the command; its standard output goes to /dev/full
};

} // namespace

TEST(FailedOutput, AFullStandardOutputEndsInExitOneWithAMessage) {
  const std::string samples = SamplePath("samples.sdf");
  const std::string ethanol = SamplePath("ethanol.mol");
  const WriteCase cases[] = {
      {"sdf", "sdf " + samples + " --no-progress"},
      {"findformula, much output", "findformula --mass 500.2 --tol 1 --high 'C100 H200 N20 O30'"},
      {"info", "info " + ethanol},
      {"info json", "info " + ethanol + " --json"},
      {"search", "search " + ethanol + " " + samples},
      {"convert to stdout", "convert " + ethanol + " - --to sdf"},
      {"element", "element Fe"},
      {"element json", "element 26 --json"},
      {"formula", "formula 'C6 H6'"},
      {"formula json", "formula 'C6 H6' --json"},
      {"findformula", "findformula --mass 46.04 --high 'C3 H8 O2'"},
      {"edx", "edx 6.3 6.5"},
      {"cas", "cas 50-00-0"},
      {"name", "name compress ethanol"},
      {"command help", "element --help"},
      {"program help", "--help"},
  };
  for (const auto& c : cases) {
    TempDir dir;
    const auto o = RunVormiIn(dir, c.Args + " >/dev/full");
    EXPECT_EQ(o.code, 1) << c.Label << ": " << o.err;
    EXPECT_NE(o.err.find("cannot write the output: No space left on device\n"), std::string::npos)
        << c.Label << ": " << o.err;
  }
}

TEST(FailedOutput, AnOutputFileThatCannotBeWrittenIsAnError) {
  TempDir dir;
  const std::string ethanol = SamplePath("ethanol.mol");
  const std::string samples = SamplePath("samples.sdf");
  const WriteCase cases[] = {
      {"convert", "convert " + ethanol + " no-such-folder/out.sdf"},
      {"draw", "draw " + ethanol + " -o no-such-folder/out.png"},
      {"formula picture", "formula 'C6 H6' -o no-such-folder/out.png"},
      {"grid", "sdf " + samples + " --grid no-such-folder/out.png"},
  };
  for (const auto& c : cases) {
    const auto o = RunVormiIn(dir, c.Args);
    EXPECT_EQ(o.code, 1) << c.Label << ": " << o.err;
    EXPECT_NE(o.err.find("no-such-folder/out."), std::string::npos) << c.Label << ": " << o.err;
  }
}

// A small picture is still in the C library's buffer when the file is closed, so a full
// disk shows only at the close; every picture format and every command that writes one
// reports it. The files are links to /dev/full, which the failed write leaves alone.
TEST(FailedOutput, APictureOnAFullDiskIsAnError) {
  TempDir dir;
  const std::string ethanol = SamplePath("ethanol.mol");
  const std::string samples = SamplePath("samples.sdf");
  for (const std::string extension : {"png", "svg", "pdf"}) {
    const std::string picture = "full." + extension;
    std::filesystem::create_symlink("/dev/full", dir.File(picture));
    const WriteCase cases[] = {
        {"draw", "draw " + ethanol + " -o " + picture},
        {"formula picture", "formula 'C6 H6' -o " + picture},
        {"grid", "sdf " + samples + " --grid " + picture + " --grid-count 3"},
    };
    for (const auto& c : cases) {
      const auto o = RunVormiIn(dir, c.Args);
      EXPECT_EQ(o.code, 1) << c.Label << " " << extension << ": " << o.err;
      EXPECT_NE(o.err.find(picture), std::string::npos) << c.Label << ": " << o.err;
      EXPECT_NE(o.err.find("No space left on device"), std::string::npos)
          << c.Label << " " << extension << ": " << o.err;
    }
  }
}

TEST(FailedOutput, ATraceThatCannotBeWrittenIsAnError) {
  TempDir dir;
  const std::string ethanol = SamplePath("ethanol.mol");
  std::filesystem::create_directory(dir.File("substrct.txt")); // the trace's name is taken
  const auto o = RunVormiIn(dir, "search --trace " + ethanol + " " + SamplePath("samples.sdf"));
  EXPECT_EQ(o.code, 1) << o.err;
  EXPECT_NE(o.err.find("cannot write 'substrct.txt'"), std::string::npos) << o.err;
  EXPECT_EQ(o.out, "");
}

// A reader that leaves a pipe early: by default SIGPIPE ends the program quietly,
// as it does other tools; with SIGPIPE ignored the failed write is exit 1 with
// its reason. The output (400 kB) is larger than a pipe holds, so the writer
// always meets the closed pipe.
TEST(FailedOutput, AReaderThatLeavesThePipeEarly) {
  TempDir dir;
  const std::string vormi = "'" + std::string(VORMI_EXE) +
                            "' findformula --mass 500.2 --tol 1 --high 'C100 H200 N20 O30'";
  const auto run = [&](const std::string& trap) {
    const std::string command = "cd '" + dir.Path().string() + "' && " + trap + "{ " + vormi +
                                " 2>err; echo $? >code; } | head -c 1 >/dev/null";
    EXPECT_EQ(std::system(command.c_str()), 0);
    return std::make_pair(vormi::testing::Slurp(dir.File("code")),
                          vormi::testing::Slurp(dir.File("err")));
  };
  EXPECT_EQ(run(""), std::make_pair(std::string("141\n"), std::string()));
  EXPECT_EQ(
      run("trap '' PIPE; "),
      std::make_pair(std::string("1\n"),
                     std::string("vormi findformula: cannot write the output: Broken pipe\n")));
}

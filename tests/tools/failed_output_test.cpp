// Output that cannot be written is an error for every command: standard output
// on a full device, and output files in places that cannot be written.
#include <gtest/gtest.h>

#include <string>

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
    EXPECT_NE(o.err.find("cannot write the output"), std::string::npos) << c.Label << ": " << o.err;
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

// Bad input on the command line, command by command: each case with the one
// line it prints and its exit code (1 for input that cannot be used, 2 for a
// wrong command line). Nothing goes to standard output.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "temp_dir.h"
#include "vormi_cli.h"

using vormi::testing::RunVormiIn;
using vormi::testing::SamplePath;
using vormi::testing::TempDir;

namespace {

struct BadInput {
  std::string Args;
  int Code;
  std::string Message; // all of standard error
};

const std::string kMemoryNote =
    " pixels are more than the 64 million a picture may have (8000 x 8000 take about 500 MB of "
    "memory while they are painted)\n";

} // namespace

TEST(BadInput, EachGetsItsMessageAndExitCode) {
  TempDir dir;
  std::filesystem::create_directory(dir.File("folder"));
  const std::string ethanol = SamplePath("ethanol.mol");
  const std::string samples = SamplePath("samples.sdf");
  const std::string twentyOne =
      "C1 H1 N1 O1 S1 P1 F1 Cl1 Br1 I1 B1 Si1 Na1 K1 Ca1 Mg1 Fe1 Cu1 Zn1 Li1 Be1";
  const BadInput cases[] = {
      // Formula text that is not read in full.
      {"formula 'C6 H5 (C O O H)'", 1,
       "vormi formula: cannot read all of 'C6 H5 (C O O H)': not read: '(C O O H)' (write a "
       "bracket right after the part before it: 'C6 H5(C O O H)')\n"},
      {"formula C300", 1,
       "vormi formula: cannot read all of 'C300': not read: 'C300' (counts, times the number "
       "after their bracket, and mass numbers go up to 255)\n"},
      {"formula '(C H3)100 O'", 1,
       "vormi formula: cannot read all of '(C H3)100 O': not read: 'H3)100 O' (counts, times the "
       "number after their bracket, and mass numbers go up to 255)\n"},
      {"formula 300C", 1,
       "vormi formula: cannot read all of '300C': not read: '300C' (counts, times the number "
       "after their bracket, and mass numbers go up to 255)\n"},
      {"formula '" + twentyOne + "'", 1,
       "vormi formula: cannot read all of '" + twentyOne +
           "': not read: 'Be1' (a formula holds at most 20 entries)\n"},
      {"formula 'C H4 Xx'", 1,
       "vormi formula: cannot read all of 'C H4 Xx': not read: 'Xx' ('Xx' is no element symbol; "
       "a symbol needs a count or a blank before the next one: 'C H4', not 'CH4')\n"},
      {"formula CH4", 1,
       "vormi formula: no formula could be read from 'CH4' ('CH' is no element symbol; a symbol "
       "needs a count or a blank before the next one: 'C H4', not 'CH4')\n"},
      {"formula 'C6 H6 -'", 1,
       "vormi formula: cannot read all of 'C6 H6 -': not read: '-' (a part is an optional mass "
       "number, an element symbol and an optional count)\n"},
      {"formula 'C6 H6 ('", 1,
       "vormi formula: cannot read all of 'C6 H6 (': not read: '(' (a part is an optional mass "
       "number, an element symbol and an optional count)\n"},
      {"formula ''", 1, "vormi formula: no formula in ''\n"},
      {"formula 'C H4' --compare 'C H4 Q'", 1,
       "vormi formula: cannot read all of 'C H4 Q': not read: 'Q' ('Q' is no element symbol; a "
       "symbol needs a count or a blank before the next one: 'C H4', not 'CH4')\n"},
      // Texts the name encoding cannot hold.
      {"name compress '(\xC2\xB1)-Menthol \xC3\x9F'", 1,
       "vormi name: cannot compress '(\xC2\xB1)-Menthol \xC3\x9F': the compressed form cannot "
       "hold '\xC2\xB1' and '\xC3\x9F' (its codes for name fragments are the characters U+0080 "
       "to U+00FF)\n"},
      // Reversed ranges.
      {"edx 6.5 6.3", 2,
       "vormi edx: LOW 6.5 is above HIGH 6.3 (the window is LOW HIGH: 'edx 6.3 6.5')\n"},
      {"findformula --mass 16 --low 'C5 H0' --high 'C1 H4'", 2,
       "vormi findformula: entry 1 (12C): --low 5 is above --high 1\n"},
      // Pictures larger than memory allows.
      {"draw " + ethanol + " -o big.png --size 20000x20000", 2,
       "vormi draw: --size: 20000 x 20000" + kMemoryNote},
      {"formula 'C6 H6' -o big.png --size 32767x2000", 2,
       "vormi formula: --size: 32767 x 2000" + kMemoryNote},
      {"sdf " + samples + " --grid big.png --cell 2000x2000 --columns 10", 2,
       "vormi sdf: the grid: 20000 x 4000" + kMemoryNote},
      // Files that cannot be opened name the reason.
      {"info folder", 1, "vormi info: cannot read 'folder': it is a folder\n"},
      {"search " + ethanol + " missing.sdf", 1,
       "vormi search: cannot read 'missing.sdf': no such file\n"},
      {"convert " + ethanol + " folder", 2,
       "vormi convert: cannot tell the output format of 'folder' from its extension (.mol, "
       ".sdf, .ctab, .contab); use --to\n"},
      {"convert " + ethanol + " folder --to sdf", 1,
       "vormi convert: cannot write 'folder': it is a folder\n"},
      {"draw " + ethanol + " -o none/x.png", 1,
       "vormi draw: cannot write 'none/x.png': its folder does not exist\n"},
      {"formula 'C6 H6' -o " + ethanol + "/x.png", 1,
       "vormi formula: cannot write '" + ethanol + "/x.png': a part of its path is not a folder\n"},
  };
  for (const auto& c : cases) {
    const auto o = RunVormiIn(dir, c.Args);
    EXPECT_EQ(o.code, c.Code) << c.Args;
    EXPECT_EQ(o.err, c.Message) << c.Args;
    EXPECT_EQ(o.out, "") << c.Args;
  }
  EXPECT_FALSE(std::filesystem::exists(dir.File("big.png")));
}

TEST(BadInput, MessagesAreValidUtf8) {
  // A Latin-1 byte in a formula text shows as U+FFFD in the message.
  const auto o = vormi::testing::RunVormi("formula \"$(printf 'C6 H6 \\351')\"");
  EXPECT_EQ(o.code, 1);
  EXPECT_EQ(o.err, "vormi formula: cannot read all of 'C6 H6 \xEF\xBF\xBD': not read: "
                   "'\xEF\xBF\xBD' (a part is an optional mass number, an element symbol and an "
                   "optional count)\n");
}

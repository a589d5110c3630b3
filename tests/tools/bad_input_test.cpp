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
  const BadInput cases[] = {
      // Formula text that is not read in full.
      {"formula 'C6H5(COOH'", 1,
       "vormi formula: cannot read 'C6H5(COOH' from character 5, '(COOH': '(' is not closed\n"},
      {"formula 'CH4)'", 1,
       "vormi formula: cannot read 'CH4)' from character 4, ')': ')' closes no bracket\n"},
      {"formula C300000000000", 1,
       "vormi formula: cannot read 'C300000000000' from character 2, '300000000000': the number "
       "is too large\n"},
      {"formula 300C", 1,
       "vormi formula: cannot read '300C' from character 1, '300C': the isotope table has no "
       "300C\n"},
      {"formula 'C H4 Xx'", 1,
       "vormi formula: cannot read 'C H4 Xx' from character 6, 'Xx': 'Xx' is no element "
       "symbol\n"},
      {"formula SO42-", 1,
       "vormi formula: cannot read 'SO42-' from character 3, '42-': ambiguous charge: '42-' may "
       "be a count and a charge or a charge alone; write the charge as '^2-' or '-2' "
       "(\"SO4^2-\", \"SO4-2\")\n"},
      {"formula 'CH4 %'", 1,
       "vormi formula: cannot read 'CH4 %' from character 5, '%': '%' is no part of a formula\n"},
      {"formula 'C6 H6 ('", 1,
       "vormi formula: cannot read 'C6 H6 (' from character 7, '(': '(' is not closed\n"},
      {"formula ''", 1, "vormi formula: cannot read '': the text is empty\n"},
      {"formula CH4 --library-notation", 1,
       "vormi formula: cannot read 'CH4' from character 1, 'CH4': no element symbol here\n"},
      {"formula CH4 --compare 'CH4Q'", 1,
       "vormi formula: cannot read 'CH4Q' from character 4, 'Q': 'Q' is no element symbol\n"},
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
       ".sdf, .ctab, .contab, .smi); use --to\n"},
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
  // A Latin-1 byte in a formula text shows as U+FFFD in the text and as the character it
  // stands for in the reason.
  const auto o = vormi::testing::RunVormi("formula \"$(printf 'C6 H6 \\351')\"");
  EXPECT_EQ(o.code, 1);
  EXPECT_EQ(o.err, "vormi formula: cannot read 'C6 H6 \xEF\xBF\xBD' from character 7, "
                   "'\xEF\xBF\xBD': '\xC3\xA9' is no part of a formula\n");
}

// The structure commands of `vormi` on real files: info, sdf, search, convert
// and the demo's sample table.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sys/wait.h>

#include "platform/TextFile.h"
#include "temp_dir.h"
#include "vormi_cli.h"

using vormi::testing::TempDir;
using vormi::testing::WriteFile;

namespace {

using Outcome = vormi::testing::VormiOutcome;
using vormi::testing::Slurp;

Outcome Vormi(const TempDir& dir, const std::string& args, const std::string& input = "") {
  return vormi::testing::RunVormiIn(dir, args, input);
}

std::string Sample(const std::string& name) {
  return vormi::testing::SamplePath(name);
}

int CountLines(const std::string& text) {
  return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

} // namespace

TEST(StructureCommands, SdfTableOfTheSamples) {
  TempDir dir;
  const Outcome o = Vormi(dir, "sdf " + Sample("samples.sdf"));
  EXPECT_EQ(o.code, 0) << o.err;
  EXPECT_EQ(CountLines(o.out), 15);
  EXPECT_EQ(o.out.substr(0, o.out.find('\n')),
            "record\tname\tatoms\tbonds\tformula\tmw\trings\tcas\tdata");
  EXPECT_NE(o.out.find("3\tBenzene\t6\t6\tC6H6\t78.115\t1\t71-43-2\t"
                       R"({"CAS_RN":"71-43-2","MELTP":"5.5","BOILP":"80.1","DENSI":"0.8765"})"
                       "\n"),
            std::string::npos)
      << o.out;
  EXPECT_EQ(o.err, "");
}

TEST(StructureCommands, SdfReportsRecordsItCannotRead) {
  TempDir dir;
  const std::string good = Slurp(Sample("ethanol.mol")) + "$$$$\n";
  std::string big = "Big\n\n\n 64  0  0  0  0  0  0  0  0  0999 V2000\n";
  for (int i = 0; i < 64; ++i)
    big += "    0.0000    0.0000    0.0000 C   0  0\n";
  big += "M  END\n$$$$\n";
  const std::string v3000 =
      "V3\n\n\n  0  0  0     0  0            999 V3000\nM  V30 BEGIN CTAB\nM  END\n$$$$\n";
  const std::string bad = "Bad\n\n\n  1  0\n    x     0.0000    0.0000 C   0  0\nM  END\n$$$$\n";
  const Outcome o =
      Vormi(dir, "sdf " + WriteFile(dir, "mixed.sdf", good + big + v3000 + bad + good));
  EXPECT_EQ(o.code, 1);
  EXPECT_EQ(CountLines(o.out), 3); // header and the two good records
  EXPECT_NE(o.out.find("\n5\tEthanol\t"), std::string::npos) << o.out;
  // The reason is the library's, with the line of the file it concerns.
  EXPECT_NE(o.err.find("record 2 (line 15): skipped: 64 atoms (a table holds at most 63)"),
            std::string::npos)
      << o.err;
  EXPECT_NE(o.err.find("record 3 (line 85): skipped: V3000"), std::string::npos) << o.err;
  EXPECT_NE(o.err.find("record 4 (line 93): skipped: a value that is not a number"),
            std::string::npos)
      << o.err;
  EXPECT_NE(o.err.find("3 of 5 records could not be read"), std::string::npos) << o.err;
}

TEST(StructureCommands, SdfOnTheNciSample) {
  const std::string path = "/usr/share/RDKit/Data/NCI/first_200.props.sdf";
  if (!std::filesystem::exists(path)) GTEST_SKIP() << path << " absent (Debian package rdkit-data)";
  TempDir dir;
  const Outcome o = Vormi(dir, "sdf " + path);
  // Every record either gives a row or is named on stderr with its reason.
  int skipped = 0;
  for (size_t p = 0; (p = o.err.find("skipped:", p)) != std::string::npos; ++p)
    ++skipped;
  EXPECT_EQ(CountLines(o.out) - 1 + skipped, 200) << o.err;
  EXPECT_EQ(o.code, skipped > 0 ? 1 : 0);
}

TEST(StructureCommands, InfoOnEveryFormat) {
  TempDir dir;
  const std::string caffeine = Sample("caffeine.mol");
  ASSERT_EQ(Vormi(dir, "convert " + caffeine + " " + dir.File("c.contab")).code, 0);
  ASSERT_EQ(Vormi(dir, "convert " + caffeine + " " + dir.File("c.ctab")).code, 0);
  ASSERT_EQ(Vormi(dir, "convert " + caffeine + " " + dir.File("c.sdf")).code, 0);
  const std::string ctabg = WriteFile(dir, "c.ctabg",
                                      "/CTABG 3 2\n Formaldehyde\n"
                                      "6 12 0 0 0 0 2 0 0 0 0 0 0 0 2 0 0 0 0 0 0 0\n"
                                      "8 16 0 0 1 0 1 0 0 0 0 0 0 0 2 0 0 0 0 0 0 0\n");
  struct Case {
    const char* name;
    std::string args, input;
    std::string format, formula;
  };
  const Case cases[] = {
      {"molfile", "info " + caffeine, "", "mol", "C8H10N4O2"},
      {"CONTAB", "info " + dir.File("c.contab"), "", "contab", "C8H10N4O2"},
      {"connection table", "info " + dir.File("c.ctab"), "", "ctab", "C8H10N4O2"},
      {"SD file", "info " + dir.File("c.sdf"), "", "sdf", "C8H10N4O2"},
      {"CTABG", "info " + ctabg, "", "ctabg", "CH2O"},
      {"standard input", "info -", Slurp(caffeine), "mol", "C8H10N4O2"},
      {"forced format", "info --format mol -", Slurp(caffeine), "mol", "C8H10N4O2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Outcome o = Vormi(dir, c.args + " --json", c.input);
    EXPECT_EQ(o.code, 0) << o.err;
    EXPECT_NE(o.out.find("\"format\": \"" + c.format + "\""), std::string::npos) << o.out;
    EXPECT_NE(o.out.find("\"formula\": \"" + c.formula + "\""), std::string::npos) << o.out;
    EXPECT_NE(o.out.find("\"fragment_counts\""), std::string::npos);
  }
  const Outcome text = Vormi(dir, "info " + caffeine);
  EXPECT_NE(text.out.find("ring count  2"), std::string::npos) << text.out;
  EXPECT_NE(text.out.find("NCON      1"), std::string::npos) << text.out;
}

TEST(StructureCommands, InfoRefusals) {
  TempDir dir;
  struct Case {
    const char* name;
    std::string args, input;
    int code;
    std::string message;
  };
  const Case cases[] = {
      {"not a structure", "info -", "hello\n", 1, "cannot tell the format"},
      {"V3000 molfile", "info -", "V3\n\n\n  0  0  0     0  0            999 V3000\nM  END\n", 1,
       "V3000"},
      {"too many atoms", "info --format mol -", "x\n\n\n 99  0\n", 1, "99 atoms"},
      {"missing file", "info " + dir.File("none.mol"), "", 1, "none.mol': no such file"},
      {"unknown format", "info --format png -", "", 2, "unknown format"},
      {"CONTAB without a table", "info --format contab -", "no keyword\n", 1,
       "vormi info: '-': no \"/CONTAB\" keyword\n"},
      {"CONTAB of no lines", "info --format contab -", "/CONTAB 0 0\n", 1,
       "vormi info: '-', line 1: the counts on line 1 give 0 lines (at least 1)\n"},
      {"CTABG ending before its records", "info --format ctabg -", "/CTABG 1 1\n", 1,
       "vormi info: '-', line 1: file ends inside the atom records (0 of 1 read)\n"},
      {"CONTAB read with damage", "info --format contab -",
       "/CONTAB 3 1\n Name\n1 6 12 0 0 0 0 0 1 5 1\n", 0,
       "vormi info: -, line 3: partner 5 of atom 1 on line 3 is no other atom of the table "
       "(removed)\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Outcome o = Vormi(dir, c.args, c.input);
    EXPECT_EQ(o.code, c.code);
    EXPECT_NE(o.err.find(c.message), std::string::npos) << o.err;
  }
}

TEST(StructureCommands, ConvertRoundTrips) {
  TempDir dir;
  const std::string aspirin = Sample("aspirin.mol");
  ASSERT_EQ(Vormi(dir, "convert " + aspirin + " " + dir.File("a.contab")).code, 0);
  ASSERT_EQ(Vormi(dir, "convert " + dir.File("a.contab") + " " + dir.File("a.mol")).code, 0);
  EXPECT_EQ(Slurp(dir.File("a.mol")), Slurp(aspirin));
  const Outcome toStdout = Vormi(dir, "convert " + aspirin + " - --to sdf");
  EXPECT_EQ(toStdout.out, Slurp(aspirin) + "$$$$\n");
  EXPECT_EQ(Vormi(dir, "convert " + aspirin + " " + dir.File("a.png")).code, 2);
  EXPECT_EQ(Vormi(dir, "convert " + aspirin + " - --to ctabg").code, 2);
  // SD to SD keeps every record with its data items.
  ASSERT_EQ(Vormi(dir, "convert " + Sample("samples.sdf") + " " + dir.File("s.sdf")).code, 0);
  EXPECT_EQ(Vormi(dir, "sdf " + dir.File("s.sdf")).out,
            Vormi(dir, "sdf " + Sample("samples.sdf")).out);
}

TEST(StructureCommands, ConvertToContabNamesTheBondStereoMarksItLoses) {
  // Ethanol with its C2-O3 bond line as given: a wedge drawn from either end, or none.
  const auto molfile = [](const std::string& bondLine) {
    return "ethanol\n  test\n\n  3  2  0  0  0  0  0  0  0  0999 V2000\n"
           "    0.0000    0.0000    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0\n"
           "    1.2990    0.7500    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0\n"
           "    2.5981    0.0000    0.0000 O   0  0  0  0  0  0  0  0  0  0  0  0\n"
           "  1  2  1  0  0  0  0\n" +
           bondLine + "\nM  END\n";
  };
  const struct {
    const char* bondLine;
    bool lost;
  } cases[] = {
      {"  2  3  1  1  0  0  0", true},
      {"  3  2  1  6  0  0  0", true},
      {"  2  3  1  0  0  0  0", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bondLine);
    TempDir dir;
    const std::string in = WriteFile(dir, "e.mol", molfile(c.bondLine));
    const Outcome o = Vormi(dir, "convert " + in + " " + dir.File("e.contab"));
    EXPECT_EQ(o.code, 0) << o.err;
    EXPECT_EQ(o.err.find("the bond stereo marks") != std::string::npos, c.lost) << o.err;
  }
}

TEST(StructureCommands, Search) {
  TempDir dir;
  const Outcome o = Vormi(dir, "search " + Sample("benzene.mol") + " " + Sample("samples.sdf"));
  EXPECT_EQ(o.code, 0) << o.err;
  EXPECT_NE(o.out.find("3\tBenzene\t1 2 3 4 5 6\n"), std::string::npos) << o.out;
  EXPECT_NE(o.out.find("6 of 14 records contain the query\n"), std::string::npos) << o.out;
  EXPECT_FALSE(std::filesystem::exists(dir.File("substrct.txt"))); // trace off by default
  const Outcome traced =
      Vormi(dir, "search --trace " + Sample("benzene.mol") + " " + Sample("samples.sdf"));
  EXPECT_TRUE(std::filesystem::exists(dir.File("substrct.txt"))) << traced.out << traced.err;
  const Outcome bonds =
      Vormi(dir, "search --bonds " + Sample("benzene.mol") + " " + Sample("samples.sdf"));
  EXPECT_NE(bonds.out.find("(bond types compared)"), std::string::npos);
  EXPECT_EQ(bonds.out.find("Cyclohexanol"), std::string::npos) << bonds.out;
}

TEST(StructureCommands, DemoShowsTheSampleTable) {
  TempDir dir;
  const Outcome o = Vormi(dir, "demo");
  EXPECT_EQ(o.code, 0) << o.err;
  EXPECT_NE(o.out.find("== Sample molecules"), std::string::npos);
  EXPECT_NE(o.out.find("\tCaffeine\t14\t15\tC8H10N4O2\t"), std::string::npos) << o.out;
}

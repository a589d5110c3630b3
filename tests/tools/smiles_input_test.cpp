// SMILES on the command line: a structure argument that names no file is read as a
// SMILES, and SMILES files (one per line, the name after it) stream through the
// record commands like SD files, plain, gzip or on standard input, with --jobs.
#include <gtest/gtest.h>

#include <string>

#include "gzip_text.h"
#include "temp_dir.h"
#include "vormi_cli.h"

namespace vormi {
namespace {

using testing::RunVormiIn;
using testing::Slurp;
using testing::TempDir;
using testing::WriteFile;

/// Four lines of SMILES, a blank line, and a SMILES the reader refuses (line 4).
const std::string kSmilesFile = "CCO ethanol\n"
                                "c1ccccc1O phenol\n"
                                "\n"
                                "C1CC broken ring\n"
                                "C[C@H](N)C(=O)O L-alanine\n";

TEST(SmilesInput, AnArgumentThatNamesNoFileIsReadAsASmiles) {
  TempDir dir;
  WriteFile(dir, "CCO", "not a structure\n"); // a file of that name wins
  struct Case {
    std::string args;
    int code;
    std::string out, err; // parts of the outputs; "" for an empty stderr
  };
  const Case cases[] = {
      {"info 'c1ccccc1O phenol'", 0, "name        phenol", ""},
      {"info 'c1ccccc1O phenol' --json", 0, "\"formula\": \"C6H6O\"", ""},
      {"info CCO", 1, "", "cannot tell the format of 'CCO'"},
      {"info --format smi CC", 0, "C2H6", ""},
      {"info 'C1CC'", 1, "",
       "cannot read 'C1CC': no such file, and no SMILES (position 2: ring bond not closed)"},
      {"info missing.sdf", 1, "", "cannot read 'missing.sdf': no such file\n"},
      {"info nofile", 1, "", "cannot read 'nofile': no such file, and no SMILES (position 3"},
      {"draw 'Cn1cnc2c1c(=O)n(C)c(=O)n2C caffeine' -o c.png", 0, "c.png: 300 x 200, 14 atoms", ""},
      {"convert 'OC(=O)c1ccccc1OC(C)=O aspirin' a.mol", 0, "", ""},
      {"convert 'C1=CC=CC=C1' - --to smi --aromatic", 0, "c1ccccc1\n", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    const auto o = RunVormiIn(dir, c.args);
    EXPECT_EQ(o.code, c.code) << o.err;
    EXPECT_NE(o.out.find(c.out), std::string::npos) << o.out;
    if (c.err.empty())
      EXPECT_EQ(o.err, "");
    else
      EXPECT_NE(o.err.find(c.err), std::string::npos) << o.err;
  }
  // The molfile made from a SMILES has the name as its title and a drawing from the bonds.
  const std::string mol = Slurp(dir.File("a.mol"));
  EXPECT_EQ(mol.substr(0, mol.find('\n')), "aspirin");
  const auto back = RunVormiIn(dir, "info a.mol --json");
  EXPECT_NE(back.out.find("\"formula\": \"C9H8O4\""), std::string::npos) << back.out;
  EXPECT_EQ(RunVormiIn(dir, "draw a.mol -o b.png").err, "") << "coordinates that need no layout";
}

TEST(SmilesInput, SmilesFilesStreamThroughTheRecordCommands) {
  TempDir dir;
  WriteFile(dir, "four.smi", kSmilesFile);
  WriteFile(dir, "four.smi.gz", testing::GzipOf(kSmilesFile));
  const std::string refused = "four.smi, record 3 (line 4): skipped: SMILES refused at position 2";

  const auto table = RunVormiIn(dir, "sdf four.smi --add smiles --no-progress");
  EXPECT_EQ(table.code, 1);
  EXPECT_EQ(table.out, "record\tname\tatoms\tbonds\tformula\tmw\trings\tcas\tsmiles\tdata\n"
                       "1\tethanol\t3\t2\tC2H6O\t46.07\t0\t\tCCO\t{}\n"
                       "2\tphenol\t7\t7\tC6H6O\t94.114\t1\t\tOC1=CC=CC=C1\t{}\n"
                       "4\tL-alanine\t6\t5\tC3H7NO2\t89.095\t0\t\tC[C@@H](C(=O)O)N\t{}\n");
  EXPECT_NE(table.err.find(refused), std::string::npos) << table.err;
  // Threads, gzip and standard input give the same rows.
  for (const std::string args : {"sdf four.smi --add smiles --no-progress --jobs 3",
                                 "sdf four.smi.gz --add smiles --no-progress",
                                 "sdf - --format smi --add smiles --no-progress"}) {
    SCOPED_TRACE(args);
    const auto o = RunVormiIn(dir, args, kSmilesFile);
    EXPECT_EQ(o.code, 1);
    EXPECT_EQ(o.out, table.out);
  }
  const auto json = RunVormiIn(dir, "sdf four.smi --json --add aromatic_smiles,inchikey");
  EXPECT_NE(json.out.find("\"aromatic_smiles\":\"Oc1ccccc1\""), std::string::npos) << json.out;
  // Phenol's and L-alanine's standard InChIKeys.
  EXPECT_NE(json.out.find("\"inchikey\":\"ISWSIDIOOBJBQZ-UHFFFAOYSA-N\""), std::string::npos)
      << json.out;
  EXPECT_NE(json.out.find("\"inchikey\":\"QNAYBMKLOCPYGJ-REOHCLBHSA-N\""), std::string::npos)
      << json.out;
  EXPECT_NE(json.out.find("\"aromatic_smiles\":null"), std::string::npos) << json.out;

  const auto search = RunVormiIn(dir, "search 'c1ccccc1' four.smi --bonds");
  EXPECT_EQ(search.code, 1) << "a refused record";
  EXPECT_NE(search.out.find("2\tphenol\t1 2 3 4 5 6\n"), std::string::npos) << search.out;
  EXPECT_NE(search.out.find("1 of 4 records contain the query"), std::string::npos) << search.out;

  // SMILES to SD and back: every record that reads, in order, with its name.
  const auto toSd = RunVormiIn(dir, "convert four.smi four.sdf");
  EXPECT_EQ(toSd.code, 1);
  EXPECT_NE(toSd.err.find(refused), std::string::npos) << toSd.err;
  const auto sdTable = RunVormiIn(dir, "sdf four.sdf --add smiles --no-progress");
  EXPECT_EQ(sdTable.code, 0) << sdTable.err;
  EXPECT_NE(sdTable.out.find("3\tL-alanine\t6\t5\tC3H7NO2"), std::string::npos) << sdTable.out;
  const auto toSmiles = RunVormiIn(dir, "convert four.sdf - --to smi");
  EXPECT_EQ(toSmiles.code, 0) << toSmiles.err;
  // The configuration of L-alanine goes into the SD file as a wedge and comes back.
  EXPECT_EQ(toSmiles.out, "CCO ethanol\nOC1=CC=CC=C1 phenol\nC[C@@H](C(=O)O)N L-alanine\n");
  // SMILES to SMILES copies a refused line as it was.
  const auto copy = RunVormiIn(dir, "convert four.smi - --to smi");
  EXPECT_NE(copy.out.find("C1CC broken ring\n"), std::string::npos) << copy.out;

  const auto pictures = RunVormiIn(dir, "draw four.smi -o pictures/");
  EXPECT_EQ(pictures.out, "pictures/: 3 pictures of 300 x 200 (1 record skipped)\n");
  EXPECT_FALSE(Slurp(dir.File("pictures/record-4.png")).empty());
}

TEST(SmilesInput, EmptyAndWrongSmilesInputsAreErrors) {
  TempDir dir;
  WriteFile(dir, "blank.smi", "\n  \n");
  const auto blank = RunVormiIn(dir, "sdf blank.smi");
  EXPECT_EQ(blank.code, 1);
  EXPECT_NE(blank.err.find("'blank.smi' holds no structure"), std::string::npos) << blank.err;
  const auto format = RunVormiIn(dir, "sdf x.smi --format mol");
  EXPECT_EQ(format.code, 2);
  EXPECT_NE(format.err.find("reads records of sdf or smi"), std::string::npos) << format.err;
  const auto aromatic = RunVormiIn(dir, "convert CCO x.sdf --aromatic");
  EXPECT_EQ(aromatic.code, 2);
  const auto unknown = RunVormiIn(dir, "sdf blank.smi --add inchi_key");
  EXPECT_EQ(unknown.code, 2);
  EXPECT_NE(
      unknown.err.find("unknown value 'inchi_key' (smiles, aromatic_smiles, inchi, inchikey)"),
      std::string::npos)
      << unknown.err;
}

} // namespace
} // namespace vormi

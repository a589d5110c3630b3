// What an SD record holds beyond the table (chiral flag, symbols that name no
// element, atom maps, aliases, S-groups, atom lists, R-groups, a value of
// blanks, a long name) comes back from the writers where it stood, renumbered
// after deletions; wedges of folded hydrogen atoms move to other bonds.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "cstruct/Vormi_cstruct.h"
#include "platform/TextFile.h"

using namespace vormi;

namespace {

std::string DataFile(const std::string& Name) {
  std::ifstream in(std::string(VORMI_SOURCE_DIR) + "/tests/io/data/" + Name);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<std::string> SplitLines(const std::string& Text) {
  std::vector<std::string> lines;
  std::istringstream in(Text);
  for (std::string line; std::getline(in, line);)
    lines.push_back(line);
  return lines;
}

bool ReadRecord(const std::string& Text, TCTab& Tab, TMDLRecordInfo& Info,
                const TMDLReadOptions& Options = {}) {
  TextFile f = TextFile::FromString(Text);
  TProps props{};
  return Tab.ReadFromMDLSDFile(f, props, Info, Options);
}

std::string SdText(const TCTab& Tab, const TMDLRecordInfo& Info) {
  TextFile f = TextFile::InMemory();
  Tab.WriteToMDLSDFile(f, Info.DataItems, "vormi", Info.CommentLine);
  return f.Text();
}

} // namespace

TEST(KeptFileLines, EveryLineComesBackAsItWas) {
  const std::string in = DataFile("kept_lines.sdf");
  TCTab t;
  TMDLRecordInfo info;
  ASSERT_TRUE(ReadRecord(in, t, info)) << info.Message;
  const std::vector<std::string> read = SplitLines(in), written = SplitLines(SdText(t, info));
  ASSERT_EQ(read.size(), written.size());
  // The name (100 bytes) whole; line 2 is the writer's own; the counts line
  // keeps the atom-list count and the chiral flag; every other line as read.
  EXPECT_EQ(written[0], read[0]);
  EXPECT_EQ(written[3].substr(0, 15), read[3].substr(0, 15));
  for (size_t i = 4; i < read.size(); ++i)
    EXPECT_EQ(written[i], read[i]) << "line " << i + 1;
  EXPECT_EQ(t.GetAtomMap(1), 1);
  EXPECT_EQ(t.GetAtomMap(3), 3);
  EXPECT_EQ(t.GetAtomMap(4), 0);
  EXPECT_TRUE(t.FileLinesNotWritten().empty());

  // A copy keeps it; a cleared table or one read from a plain record does not.
  TCTab copy;
  copy.CopyFrom(t);
  EXPECT_EQ(SdText(copy, info), SdText(t, info));
  TCTab plain;
  TMDLRecordInfo plainInfo;
  TMDLReadOptions fold;
  fold.FoldHydrogens = true;
  ASSERT_TRUE(ReadRecord(DataFile("cholesterol.sdf"), plain, plainInfo, fold));
  copy.CopyFrom(plain);
  EXPECT_EQ(copy.GetAtomMap(1), 0);
  t.Clear();
  EXPECT_EQ(t.GetAtomMap(1), 0);
}

TEST(KeptFileLines, DeletedAtomsAreRenumberedInTheKeptLines) {
  const std::string in = DataFile("kept_lines.sdf");
  struct Case {
    int deleted;
    std::vector<std::string> expected; ///< kept lines after the deletion
    std::vector<std::string> lost;
  };
  const std::vector<Case> cases = {
      // The last atom (7, "*") moves into slot 6: nothing names either.
      {6,
       {"  3 F    3   9   7   8", "A    5", "OMe", "M  ALS   3  3 F F   N   O   ",
        "M  RGP  1   4   1", "M  STY  1   1 SUP", "M  SLB  1   1   1", "M  SAL   1  2   1   2",
        "M  SBL   1  1   3", "M  SMT   1 Et"},
       {}},
      // Atom 5 (aliased) goes, atom 7 takes its number; its alias cannot stay.
      {5,
       {"  3 F    3   9   7   8", "M  ALS   3  3 F F   N   O   ", "M  RGP  1   4   1",
        "M  STY  1   1 SUP", "M  SLB  1   1   1", "M  SAL   1  2   1   2", "M  SBL   1  1   3",
        "M  SMT   1 Et"},
       {"1 alias"}},
      // The R-group atom: its entry goes with it (checked below).
      {4, {}, {}},
  };
  for (const Case& c : cases) {
    TCTab t;
    TMDLRecordInfo info;
    ASSERT_TRUE(ReadRecord(in, t, info));
    t.DeleteAtom(c.deleted);
    const std::vector<std::string> written = SplitLines(SdText(t, info));
    std::vector<std::string> kept;
    bool inProps = false;
    for (const std::string& line : written) {
      if (line == "M  END") break;
      if (line.rfind("  3 F", 0) == 0) inProps = true;
      if (inProps) kept.push_back(line);
    }
    if (c.deleted == 4) {
      // The R-group atom is gone: its line goes with it, the rest stays.
      EXPECT_EQ(std::count(kept.begin(), kept.end(), "M  RGP  1   4   1"), 0);
      EXPECT_TRUE(t.FileLinesNotWritten().empty());
      continue;
    }
    EXPECT_EQ(kept, c.expected) << "deleting atom " << c.deleted;
    EXPECT_EQ(t.FileLinesNotWritten(), c.lost) << "deleting atom " << c.deleted;
  }
}

TEST(KeptFileLines, WedgesOfFoldedHydrogensMoveToAnotherBond) {
  // RDKit's drawings with explicit hydrogens: 6 of cholesterol's 8 wedges and
  // 8 of paclitaxel's 11 are on hydrogens; both fit 63 atoms only folded.
  struct Case {
    const char* file;
    int atoms, marks;
  };
  for (const Case& c : {Case{"cholesterol.sdf", 28, 8}, Case{"paclitaxel.sdf", 62, 11}}) {
    TCTab t;
    TMDLRecordInfo info;
    TMDLReadOptions fold;
    fold.FoldHydrogens = true;
    ASSERT_TRUE(ReadRecord(DataFile(c.file), t, info, fold)) << c.file << ": " << info.Message;
    EXPECT_EQ(t.NAtoms(), c.atoms) << c.file;
    EXPECT_TRUE(info.StereoCentresLost.empty()) << c.file;
    int marks = 0;
    for (const TBond& b : t.Bonds())
      marks += (t.GetBondStereo(b.At1, b.At2) != 0) + (t.GetBondStereo(b.At2, b.At1) != 0);
    EXPECT_EQ(marks, c.marks) << c.file;
  }
}

// The library from several threads at once, each with its own tables and
// files (the contract in docs/design.md): readers, formulas, weights, rings,
// InChIKeys (whose library takes one lock in turn) and substructure searches
// against one shared, read-only query must give what one thread gives. `make test-tsan` runs this
// under ThreadSanitizer; the sanitizer builds run it too. The program's --jobs passes run here as
// well, so that its threads are checked by the same sanitizer.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "cform/Vormi_cform.h"
#include "cstruct/Vormi_cstruct.h"
#include "platform/TextFile.h"
#include "temp_dir.h"
#include "vormi_cli.h"

namespace vormi {
namespace {

constexpr int kThreads = 4;
constexpr int kRounds = 3;

/// What one record gives; compared between threads.
struct RecordFacts {
  bool Read = false;
  TFormulaRec Formula{};
  double Weight = 0;
  int32_t Rings = 0;
  bool Hit = false;
  AtFlagType Matched{};
  std::string InChIKey;

  bool operator==(const RecordFacts& O) const {
    if (Read != O.Read || Weight != O.Weight || Rings != O.Rings || Hit != O.Hit ||
        InChIKey != O.InChIKey)
      return false;
    for (int32_t i = 1; i <= 20; ++i)
      if (Formula.AtNum[i] != O.Formula.AtNum[i] || Formula.AtCnt[i] != O.Formula.AtCnt[i])
        return false;
    for (int32_t i = 1; i <= MaxAtoms; ++i)
      if (Matched[i] != O.Matched[i]) return false;
    return true;
  }
};

std::vector<RecordFacts> ReadAll(const std::string& Path, const TCTab& Query) {
  std::vector<RecordFacts> facts;
  TextFile f = TextFile::OpenRead(Path);
  TCTab tab;
  tab.SetSearchTraceEnabled(false); // the trace file is shared by every table
  TProps props{};
  TMDLRecordInfo info;
  while (!f.SeekEof()) {
    RecordFacts r;
    tab.ReadFromMDLSDFile(f, props, info);
    r.Read = !info.Refused();
    if (r.Read) {
      tab.CalcMolecularFormula(r.Formula);
      r.Weight = tab.CalcChemMolWeight();
      RingListType rings{};
      r.Rings = tab.FindSSSR(rings);
      r.Hit = tab.SearchSubStruc(Query, r.Matched, false);
      r.InChIKey = tab.InChIKey();
    }
    facts.push_back(r);
  }
  return facts;
}

std::vector<std::string> Inputs() {
  std::vector<std::string> paths = {std::string(VORMI_SOURCE_DIR) + "/examples/data/samples.sdf"};
  for (const char* p : {"/usr/share/RDKit/Data/NCI/first_200.props.sdf",
                        "/usr/share/RDKit/Contrib/PBF/testData/egfr.sdf"})
    if (std::filesystem::exists(p)) paths.push_back(p);
  return paths;
}

TEST(ConcurrentUse, ReadersAndSearchesOnSeveralThreadsGiveOneThreadsResults) {
  TCTab query; // a benzene ring, shared and only read
  {
    TextFile q = TextFile::OpenRead(std::string(VORMI_SOURCE_DIR) + "/examples/data/benzene.mol");
    ASSERT_TRUE(query.ReadFromMDLMolFile(q));
  }
  for (const std::string& path : Inputs()) {
    SCOPED_TRACE(path);
    const std::vector<RecordFacts> expected = ReadAll(path, query);
    ASSERT_FALSE(expected.empty());
    std::atomic<int> mismatches{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
      threads.emplace_back([&] {
        for (int round = 0; round < kRounds; ++round)
          if (ReadAll(path, query) != expected) ++mismatches;
      });
    for (std::thread& t : threads)
      t.join();
    EXPECT_EQ(mismatches.load(), 0);
  }
}

TEST(ConcurrentUse, ProgramPassesOnSeveralThreadsGiveTheBytesOfOne) {
  testing::TempDir dir;
  const std::string query = std::string(VORMI_SOURCE_DIR) + "/examples/data/benzene.mol";
  for (const std::string& path : Inputs()) {
    SCOPED_TRACE(path);
    for (const std::string& command :
         {"sdf " + path, "sdf --json " + path, "search " + query + " " + path,
          "convert " + path + " - --to sdf"}) {
      SCOPED_TRACE(command);
      const auto one = testing::RunVormiIn(dir, command + " --jobs 1");
      const auto many = testing::RunVormiIn(dir, command + " --jobs 4");
      EXPECT_NE(one.code, -1);
      EXPECT_EQ(many.code, one.code) << many.err.substr(0, 2000);
      EXPECT_EQ(many.out, one.out);
      EXPECT_EQ(many.err, one.err);
    }
  }
}

} // namespace
} // namespace vormi

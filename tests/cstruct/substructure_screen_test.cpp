// The substructure screen turns away the tables that lack what a query needs, and
// never one the search finds the query in: fixtures, and real records with queries
// cut from them.
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <random>
#include <vector>

#include "cstruct/substructure_screen.h"
#include "molecules.h"
#include "platform/TextFile.h"

namespace vormi {
namespace {

using testing::Build;

/// The records of the SD files that the reader takes, searched without a trace.
std::vector<std::unique_ptr<TCTab>> RealRecords() {
  // Paths that do not exist on this machine are skipped below, so which records are gathered
  // depends on what is installed; the test later requires more than ten in all.
  const std::string files[] = {
      std::string(VORMI_SOURCE_DIR) + "/examples/data/samples.sdf",
      "/usr/share/RDKit/Data/NCI/first_200.props.sdf",
      "/usr/share/RDKit/Projects/DbCLI/testData/pubchem.200.sdf",
      "/usr/share/RDKit/Projects/DbCLI/testData/bzr.sdf",
      "/usr/share/RDKit/Contrib/Fastcluster/testdata/cdk2.sdf",
  };
  std::vector<std::unique_ptr<TCTab>> tables;
  // One `TProps` is passed to every read of every file.
  TProps props{};
  for (const std::string& path : files) {
    if (!std::filesystem::exists(path)) continue;
    TextFile f = TextFile::OpenRead(path);
    while (!f.Eof()) {
      auto tab = std::make_unique<TCTab>();
      // Tracing is switched off before the table is kept, because each stored table is searched
      // many times by the test below.
      tab->SetSearchTraceEnabled(false);
      try {
        // Tables that fail to read or have no atoms are dropped; `AppendCutPiece` takes a start
        // atom modulo `NAtoms()`, which would divide by zero on an empty table.
        if (tab->ReadFromMDLSDFile(f, props) && tab->NAtoms() > 0) tables.push_back(std::move(tab));
      } catch (const EInOutError&) {
        // After a read error, lines are skipped up to and including the `$$$$` record end, so the
        // next pass of the loop starts on the next record.
        while (!f.Eof() && f.ReadLnView() != "$$$$") {
        }
      }
    }
  }
  return tables;
}

/// A connected piece of `Source` of up to `Size` atoms grown from a random atom,
/// appended to `Query` with its atoms in random order and its bonds and types.
void AppendCutPiece(const TCTab& Source, int32_t Size, std::mt19937& Random, TCTab& Query) {
  // The start atom is drawn from 1 to `NAtoms()`, so `Source` must have at least one atom.
  std::vector<int32_t> piece{1 + static_cast<int32_t>(Random() % Source.NAtoms())};
  // `piece` doubles as the breadth-first queue: `i` walks it while `k` runs through every bond
  // slot, and growth stops at `Size` atoms. When the connected part is smaller than `Size`, the
  // whole part is taken; with `Size` 1 only the start atom is.
  for (size_t i = 0; i < piece.size() && static_cast<int32_t>(piece.size()) < Size; ++i)
    for (int32_t k = 1; k <= MaxBonds && static_cast<int32_t>(piece.size()) < Size; ++k) {
      // A slot that holds no partner gives 0, which is skipped.
      const int32_t p = Source.GetConnTo(piece[i], k);
      if (p != 0 && std::find(piece.begin(), piece.end(), p) == piece.end()) piece.push_back(p);
    }
  // Shuffling makes the query's atom numbers differ from the order in which the atoms sit in the
  // source.
  std::shuffle(piece.begin(), piece.end(), Random);
  // New atoms are numbered after those already in `Query`, so a second piece keeps the first
  // piece's atoms and bonds.
  const int32_t offset = Query.NAtoms();
  for (const int32_t atom : piece) {
    CTElem copy;
    // Only the element is copied; everything else is cleared, so cut queries carry no `Attrib`
    // bits.
    ClearCTElem(copy);
    copy.AtNum = Source.GetAtNum(atom);
    Query.AddAtom(copy);
  }
  // Position `i` in the shuffled piece becomes query atom `offset + i + 1`. Each pair is visited
  // once (`i < j`), so each bond is made once.
  for (size_t i = 0; i < piece.size(); ++i)
    for (size_t j = i + 1; j < piece.size(); ++j)
      if (const uint8_t type = Source.CheckConnect(piece[i], piece[j]); type != 0)
        Query.MakeConnection(offset + static_cast<int32_t>(i) + 1,
                             offset + static_cast<int32_t>(j) + 1, type);
}

TEST(SubstructureScreenTest, NeverTurnsAwayATableTheSearchFindsTheQueryIn) {
  const auto targets = RealRecords();
  ASSERT_GT(targets.size(), 10u);
  std::vector<std::unique_ptr<TCTab>> queries;
  // The four screening queries: a benzene ring, an amide, a pyridine ring, a carboxyl group.
  for (int i = 0; i < 4; ++i)
    queries.push_back(std::make_unique<TCTab>());
  testing::Benzene(*queries[0]);
  Build(*queries[1], "C O N", {{1, 2, 2}, {1, 3, 1}});
  Build(*queries[2], "N C C C C C",
        {{1, 2, 2}, {2, 3, 1}, {3, 4, 2}, {4, 5, 1}, {5, 6, 2}, {6, 1, 1}});
  Build(*queries[3], "C O O", {{1, 2, 2}, {1, 3, 1}});
  // Pieces cut from the records, renumbered; every fourth of two pieces (a salt-like query).
  std::mt19937 random(20261212);
  // There are 60 cut queries: the first piece has 2 to 10 atoms. For `i` = 3, 7, ..., 59 (15
  // queries), a second piece of 1 to 4 atoms is added.
  for (int i = 0; i < 60; ++i) {
    auto query = std::make_unique<TCTab>();
    AppendCutPiece(*targets[random() % targets.size()], 2 + static_cast<int32_t>(random() % 9),
                   random, *query);
    if (i % 4 == 3)
      AppendCutPiece(*targets[random() % targets.size()], 1 + static_cast<int32_t>(random() % 4),
                     random, *query);
    queries.push_back(std::move(query));
  }

  int64_t found = 0, turnedAway = 0, notFound = 0;
  // Every query, the four fixed ones and the 60 cut ones, is tried both without and with bond
  // types compared.
  for (const bool bonds : {false, true})
    for (size_t q = 0; q < queries.size(); ++q) {
      // The screen is built once per query and mode, then reused against every target.
      const TSubstructureScreen screen(*queries[q], bonds);
      for (size_t t = 0; t < targets.size(); ++t) {
        AtFlagType matched{};
        const bool inside = targets[t]->SearchSubStruc(*queries[q], matched, bonds);
        const bool may = screen.MayContain(*targets[t]);
        // The rule is one-way: every table the search finds the query in must pass the screen. A
        // table the query is not in may pass, and it is counted only when it is turned away.
        if (inside) {
          ++found;
          EXPECT_TRUE(may) << "query " << q << " (bonds " << bonds << ") in target " << t;
        } else {
          ++notFound;
          if (!may) ++turnedAway;
        }
      }
    }
  EXPECT_GT(found, 1000);
  // The screen earns its place: most tables without the query never reach the search.
  EXPECT_GT(turnedAway * 2, notFound) << turnedAway << " of " << notFound;
}

TEST(SubstructureScreenTest, Needs) {
  struct Case {
    const char* Name;
    void (*Query)(TCTab&);
    void (*Target)(TCTab&);
    bool Bonds;
    bool MayContain;
  };
  const Case cases[] = {
      {"benzene in a mixture of benzene and methane", [](TCTab& t) { testing::Benzene(t); },
       [](TCTab& t) {
         // Only atoms 1 to 6 form the ring; atom 7 is left unbonded as the methane.
         Build(t, "C C C C C C C",
               {{1, 2, 2}, {2, 3, 1}, {3, 4, 2}, {4, 5, 1}, {5, 6, 2}, {6, 1, 1}});
       },
       true, true},
      {"a double bond is needed when types are compared",
       [](TCTab& t) {
         Build(t, "C O", {{1, 2, 2}});
       },
       testing::Ethanol, true, false},
      {"any C-O bond will do when types are not compared",
       [](TCTab& t) {
         Build(t, "C O", {{1, 2, 2}});
       },
       testing::Ethanol, false, true},
      {"a ring is needed", testing::Cyclohexane, testing::Hexane, false, false},
      {"two pieces need the rings of both",
       [](TCTab& t) {
         // This gives two separate 3-rings (1-2-3 and 4-5-6), while cyclohexane has a single ring.
         Build(t, "C C C C C C",
               {{1, 2, 1}, {2, 3, 1}, {3, 1, 1}, {4, 5, 1}, {5, 6, 1}, {6, 4, 1}});
       },
       testing::Cyclohexane, false, false},
      {"three chlorines are needed",
       [](TCTab& t) {
         Build(t, "C Cl Cl Cl", {{1, 2, 1}, {1, 3, 1}, {1, 4, 1}});
       },
       [](TCTab& t) {
         Build(t, "C Cl Cl", {{1, 2, 1}, {1, 3, 1}});
       },
       false, false},
      {"explicit hydrogens are atoms",
       [](TCTab& t) {
         Build(t, "C H H H H", {{1, 2, 1}, {1, 3, 1}, {1, 4, 1}, {1, 5, 1}});
       },
       testing::Methanol, false, false},
      {"an empty query is contained nowhere", [](TCTab& t) { t.Clear(); }, testing::Ethanol, false,
       false},
      {"a bond listed on one side of the table counts",
       [](TCTab& t) {
         Build(t, "C O", {{1, 2, 1}});
       },
       [](TCTab& t) {
         // The bond is written only into atom 1's first slot, pointing to atom 2 as a single bond;
         // atom 2 lists nothing.
         Build(t, "C O", {});
         t.SetConnTo(1, 1, 2);
         t.SetTypConn(1, 1, 1);
       },
       true, true},
      {"a bond the query lists twice counts once",
       [](TCTab& t) {
         Build(t, "C O", {{1, 2, 1}});
         // A second slot of atom 1 repeats the same single C-O bond. Methanol has only one such
         // bond, so the screen must not count this one twice.
         t.SetConnTo(1, 2, 2);
         t.SetTypConn(1, 2, 1);
       },
       testing::Methanol, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TCTab query, target;
    target.SetSearchTraceEnabled(false);
    c.Query(query);
    c.Target(target);
    EXPECT_EQ(TSubstructureScreen(query, c.Bonds).MayContain(target), c.MayContain);
    AtFlagType matched{};
    // The search is checked only for refusals, because a refusal promises absence while a pass
    // promises nothing.
    if (!c.MayContain) {
      EXPECT_FALSE(target.SearchSubStruc(query, matched, c.Bonds));
    }
  }
}

} // namespace
} // namespace vormi

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "cstruct/Vormi_cstruct.h"
#include "molecules.h"
#include "temp_dir.h"

namespace vormi {
namespace {

using testing::Build;
using testing::ScopedCurrentDir;
using testing::TempDir;

using Builder = std::function<void(TCTab&)>;

/// The lines of the trace file in the current directory; empty when it is absent.
std::vector<std::string> TraceLines() {
  std::vector<std::string> lines;
  std::ifstream in("substrct.txt");
  for (std::string line; std::getline(in, line);)
    lines.push_back(line);
  return lines;
}

/// Target atoms whose flag is set.
std::vector<int> Flagged(const AtFlagType& flags) {
  std::vector<int> atoms;
  for (int i = 1; i <= 63; ++i)
    if (flags[i] != 0) atoms.push_back(i);
  return atoms;
}

AtFlagType Filled(uint8_t value) {
  AtFlagType flags;
  flags.Fill(value);
  return flags;
}

/// A search run in a fresh temporary folder, with its result, flags and trace.
struct SearchRun {
  bool found;
  std::vector<int> matched;
  std::vector<std::string> trace;
};

SearchRun Search(const Builder& target, const Builder& query, bool compareBonds,
                 bool trace = true) {
  TempDir dir;
  ScopedCurrentDir cd(dir.Path());
  TCTab t, q;
  target(t);
  query(q);
  t.SetSearchTraceEnabled(trace);
  AtFlagType flags = Filled(0);
  const bool found = t.SearchSubStruc(q, flags, compareBonds);
  return {found, Flagged(flags), TraceLines()};
}

Builder Mol(const std::string& symbols, std::initializer_list<testing::Bond> bonds) {
  const std::vector<testing::Bond> list(bonds);
  return [symbols, list](TCTab& t) {
    Build(t, symbols, {});
    for (const auto& b : list)
      t.MakeConnection(b.a, b.b, static_cast<uint8_t>(b.type));
  };
}

TEST(SubstructureTest, EthanolTraceListsEachPairStep) {
  const SearchRun run = Search(testing::Ethanol, Mol("C O", {{1, 2, 1}}), false);
  EXPECT_TRUE(run.found);
  EXPECT_EQ(run.matched, (std::vector<int>{2, 3}));
  const std::vector<std::string> expected = {
      "level=0  0 0 3 2", "True False",     "level=1  3 2 2 1", "True False",
      "final: True",      "--------------", "final: True",      "--------------"};
  EXPECT_EQ(run.trace, expected);
}

TEST(SubstructureTest, ABranchThatFindsItsTargetAtomTakenSendsTheWalkBack) {
  // Diethyl ether C4-C2-O1-C3-C5 in a target whose oxygen O1 holds C2 and C3,
  // with C4 bonded to both and C5 on C3 (C3 lists O1, C5, C4 in this order).
  // The oxygen's first arrangement puts query C2 on C3, whose first neighbour
  // tried, C4, takes query C4. Query C3 then fits C2, but its own neighbour C5
  // finds C2's only other neighbour, C4, taken: so query C4 tries its next
  // target atom, C5, and query C3 is paired with C2 again, writing its lines
  // again. Each pairing stays made until everything after it is decided: its
  // level counts it, and its final line comes after the lines of what followed.
  const SearchRun run =
      Search(Mol("O C C C C", {{1, 2, 1}, {1, 3, 1}, {3, 5, 1}, {2, 4, 1}, {3, 4, 1}}),
             Mol("O C C C C", {{1, 2, 1}, {1, 3, 1}, {2, 4, 1}, {3, 5, 1}}), true);
  EXPECT_TRUE(run.found);
  EXPECT_EQ(run.matched, (std::vector<int>{1, 2, 3, 4, 5}));
  const std::vector<std::string> expected = {
      "level=0  0 0 1 1", "True False",     // query O1 on O1
      "level=1  1 1 3 2", "True False",     // arrangement (2, 1): query C2 on C3
      "level=2  3 2 4 4", "True False",     // query C4 on C4
      "level=3  1 1 2 3", "True False",     // query C3 on C2
      "level=4  2 3 4 5", "False False",    // query C5 on C4: taken
      "final: False",     "--------------", //
      "final: False",     "--------------", // query C3 on C2
      "final: False",     "--------------", // query C4 on C4
      "level=2  3 2 5 4", "True False",     // query C4 on C5
      "level=3  1 1 2 3", "True False",     // query C3 on C2, once more
      "level=4  2 3 4 5", "True False",     // query C5 on C4
      "final: True",      "--------------", "final: True",    "--------------", "final: True",
      "--------------",   "final: True",    "--------------", "final: True",    "--------------"};
  EXPECT_EQ(run.trace, expected);
}

TEST(SubstructureTest, FlagsNeverOutliveTheirSearch) {
  TCTab t, found, absent;
  t.SetSearchTraceEnabled(false);
  testing::Propan2ol(t);
  Build(found, "C O", {{1, 2, 1}});
  Build(absent, "C C C C", {{1, 2, 1}, {2, 3, 1}, {2, 4, 1}}); // passes the counts, not the walk
  Build(absent, "C O C", {{1, 2, 1}, {2, 3, 1}});
  AtFlagType flags = Filled(0);
  ASSERT_TRUE(t.SearchSubStruc(found, flags, true));
  EXPECT_EQ(Flagged(flags), (std::vector<int>{2, 4}));
  EXPECT_FALSE(t.SearchSubStruc(absent, flags, true));
  EXPECT_EQ(flags, Filled(0));
}

TEST(SubstructureTest, ASearchThatRunsOutOfStepsGivesUp) {
  // Ethyl methyl ether in methyloxirane.
  TCTab t, q;
  t.SetSearchTraceEnabled(false);
  Build(t, "O C C C", {{1, 2, 1}, {1, 3, 1}, {2, 3, 1}, {2, 4, 1}});
  Build(q, "O C C C", {{1, 2, 1}, {1, 3, 1}, {2, 4, 1}});
  AtFlagType flags = Filled(0);
  EXPECT_EQ(t.SearchSubStrucWithin(q, flags, true, 1000), SubStrucOutcome::soFound);
  EXPECT_EQ(Flagged(flags), (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(t.SearchSubStrucWithin(q, flags, true, 5), SubStrucOutcome::soGaveUp);
  EXPECT_EQ(flags, Filled(0));
  q.MakeConnection(2, 4, 2); // a double bond the target lacks
  EXPECT_EQ(t.SearchSubStrucWithin(q, flags, true, 1000), SubStrucOutcome::soNotFound);
}

TEST(SubstructureTest, TraceIsAppendedPerSearchAndCanBeSwitchedOff) {
  TempDir dir;
  ScopedCurrentDir cd(dir.Path());
  TCTab t, q;
  testing::Ethanol(t);
  Build(q, "C O", {{1, 2, 1}});
  AtFlagType flags = Filled(0);
  EXPECT_TRUE(t.SearchTraceEnabled());
  ASSERT_TRUE(t.SearchSubStruc(q, flags, false));
  ASSERT_TRUE(t.SearchSubStruc(q, flags, false));
  EXPECT_EQ(TraceLines().size(), 16u); // the file grows, it is never truncated

  t.SetSearchTraceEnabled(false);
  EXPECT_FALSE(t.SearchTraceEnabled());
  flags = Filled(0);
  EXPECT_TRUE(t.SearchSubStruc(q, flags, false));
  EXPECT_EQ(Flagged(flags), (std::vector<int>{2, 3}));
  EXPECT_EQ(TraceLines().size(), 16u);
  EXPECT_TRUE(std::filesystem::exists(dir.Path() / "substrct.txt"));
}

TEST(SubstructureTest, ALongTraceIsWrittenWhole) {
  // A 5-ring sought in a cage of five hubs bonded to ten spokes each: the cage
  // has only even rings, so every walk fails, leaving well over a megabyte of
  // trace, which is appended in parts.
  TempDir dir;
  ScopedCurrentDir cd(dir.Path());
  TCTab cage, ring;
  Build(cage, "C C C C C C C C C C C C C C C", {});
  for (int hub = 1; hub <= 5; ++hub)
    for (int spoke = 6; spoke <= 15; ++spoke)
      cage.MakeConnection(hub, spoke, 1);
  Build(ring, "C C C C C", {{1, 2, 1}, {2, 3, 1}, {3, 4, 1}, {4, 5, 1}, {5, 1, 1}});
  AtFlagType flags = Filled(0);
  EXPECT_FALSE(cage.SearchSubStruc(ring, flags, false));

  EXPECT_GT(std::filesystem::file_size(dir.Path() / "substrct.txt"), 1u << 20);
  const std::vector<std::string> lines = TraceLines();
  ASSERT_EQ(lines.size() % 4, 0u);
  EXPECT_EQ(lines.front(), "level=0  0 0 1 1");
  EXPECT_EQ(lines[lines.size() - 2], "final: False");
  EXPECT_EQ(lines.back(), "--------------");
  size_t entries = 0, finals = 0;
  for (const auto& line : lines) {
    entries += line.rfind("level=", 0) == 0;
    finals += line.rfind("final: ", 0) == 0;
  }
  EXPECT_EQ(entries, lines.size() / 4);
  EXPECT_EQ(finals, entries);
}

TEST(SubstructureTest, AFailedTraceWriteLeavesTheSearchAlone) {
  TempDir dir;
  ScopedCurrentDir cd(dir.Path());
  std::filesystem::create_directory(dir.Path() / "substrct.txt"); // cannot be appended to
  TCTab t, q;
  testing::Ethanol(t);
  Build(q, "C O", {{1, 2, 1}});
  AtFlagType flags = Filled(0);
  EXPECT_TRUE(t.SearchSubStruc(q, flags, false));
  EXPECT_EQ(Flagged(flags), (std::vector<int>{2, 3}));
}

TEST(SubstructureTest, PreFiltersRejectBeforeAnyTraceAndClearTheFlags) {
  struct Case {
    const char* name;
    Builder target, query;
  };
  const std::vector<Case> cases = {
      {"toluene in benzene: more atoms", [](TCTab& t) { testing::Benzene(t); },
       [](TCTab& t) { testing::Toluene(t); }},
      {"two oxygens in ethanol", testing::Ethanol, Mol("O C O", {{1, 2, 1}, {2, 3, 1}})},
      {"nitrogen absent", testing::Propan2ol, Mol("C N", {{1, 2, 1}})},
      {"ring query in a chain", testing::Hexane, testing::Cyclohexane},
      {"empty query", testing::Ethanol, [](TCTab& t) { t.Clear(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    ScopedCurrentDir cd(dir.Path());
    TCTab t, q;
    c.target(t);
    c.query(q);
    AtFlagType flags = Filled(9); // left over from an earlier search
    EXPECT_FALSE(t.SearchSubStruc(q, flags, true));
    EXPECT_EQ(flags, Filled(0));
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "substrct.txt"));
  }
}

TEST(SubstructureTest, FindsAndRejectsByStructure) {
  const Builder benzene = [](TCTab& t) { testing::Benzene(t); };
  const Builder aromaticToluene = [](TCTab& t) { testing::Toluene(t, true); };
  const Builder toluene = [](TCTab& t) { testing::Toluene(t); };
  struct Case {
    const char* name;
    Builder target, query;
    bool compareBonds;
    bool found;
    std::vector<int> matched; // checked when found
  };
  const std::vector<Case> cases = {
      {"benzene in toluene, same bond pattern", toluene, benzene, true, true, {1, 2, 3, 4, 5, 6}},
      {"Kekule benzene in aromatic toluene, bonds compared",
       aromaticToluene,
       benzene,
       true,
       false,
       {}},
      {"Kekule benzene in aromatic toluene, atoms only",
       aromaticToluene,
       benzene,
       false,
       true,
       {1, 2, 3, 4, 5, 6}},
      {"bromine on another carbon",
       Mol("F C Cl I C Br", {{1, 2, 1}, {2, 3, 1}, {2, 4, 1}, {2, 5, 1}, {5, 6, 1}}),
       Mol("F C Cl Br", {{1, 2, 1}, {2, 3, 1}, {2, 4, 1}}),
       false,
       false,
       {}},
      {"bromine on the same carbon",
       Mol("F C Cl I Br", {{1, 2, 1}, {2, 3, 1}, {2, 4, 1}, {2, 5, 1}}),
       Mol("F C Cl Br", {{1, 2, 1}, {2, 3, 1}, {2, 4, 1}}),
       false,
       true,
       {1, 2, 3, 5}},
      {"6-ring in a 7-ring: the ring does not close",
       Mol("C C C C C C C",
           {{1, 2, 1}, {2, 3, 1}, {3, 4, 1}, {4, 5, 1}, {5, 6, 1}, {6, 7, 1}, {7, 1, 1}}),
       testing::Cyclohexane,
       false,
       false,
       {}},
      {"4-ring in the cube: one face",
       testing::Cube,
       Mol("C C C C", {{1, 2, 1}, {2, 3, 1}, {3, 4, 1}, {4, 1, 1}}),
       false,
       true,
       {1, 2, 5, 6}},
      {"5-ring in the cube",
       testing::Cube,
       Mol("C C C C C", {{1, 2, 1}, {2, 3, 1}, {3, 4, 1}, {4, 5, 1}, {5, 1, 1}}),
       false,
       false,
       {}},
      {"benzene in naphthalene", testing::Naphthalene, benzene, false, true, {1, 2, 3, 4, 5, 10}},
      {"carbonyl in acetic acid, double bond compared",
       testing::AceticAcid,
       Mol("C O", {{1, 2, 2}}),
       true,
       true,
       {2, 3}},
      {"carbonyl bond type absent from ethanol",
       testing::Ethanol,
       Mol("C O", {{1, 2, 2}}),
       true,
       false,
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const SearchRun run = Search(c.target, c.query, c.compareBonds);
    EXPECT_EQ(run.found, c.found);
    if (c.found) {
      EXPECT_EQ(run.matched, c.matched);
    }
  }
}

TEST(SubstructureTest, ArrangementsAreTriedInLexicographicOrderFromTheSecond) {
  // The oxygen's two query neighbours (C2, and C3 with its oxygen O4) over its
  // three target carbons (2, 3, 4, each with one more carbon): no arrangement
  // places O4, so all six are tried, C3 while C2 is still paired.
  const SearchRun run = Search(
      Mol("O C C C C C C O", {{1, 2, 1}, {1, 3, 1}, {1, 4, 1}, {2, 5, 1}, {3, 6, 1}, {4, 7, 1}}),
      Mol("O C C O", {{1, 2, 1}, {1, 3, 1}, {3, 4, 1}}), false);
  EXPECT_FALSE(run.found);
  std::vector<std::string> level1;
  for (const auto& line : run.trace)
    if (line.rfind("level=1  ", 0) == 0 || line.rfind("level=2  ", 0) == 0)
      level1.push_back(line.substr(13));
  const std::vector<std::string> expected = {
      "2 2", "4 3", // (1, 3)
      "3 2", "2 3", // (2, 1)
      "3 2", "4 3", // (2, 3)
      "4 2", "2 3", // (3, 1)
      "4 2", "3 3", // (3, 2)
      "2 2", "3 3", // (1, 2)
  };
  EXPECT_EQ(level1, expected);
}

TEST(SubstructureTest, ATargetAtomIsNotUsedTwiceOnOnePath) {
  // O1-C2 where C2 also carries the 3-ring C2-C3-C4 and the carbon C5: there is
  // no chain O-C-C-C-C of five different atoms, although walking C2, C4, C3 leads
  // back to C2.
  const Builder target = Mol("O C C C C", {{1, 2, 1}, {2, 3, 1}, {3, 4, 1}, {4, 2, 1}, {2, 5, 1}});
  const Builder chain = Mol("O C C C C", {{1, 2, 1}, {2, 3, 1}, {3, 4, 1}, {4, 5, 1}});
  const SearchRun run = Search(target, chain, false);
  EXPECT_FALSE(run.found);
  // The step that would pair query atom 5 with C2 a second time fails its test.
  const std::vector<std::string> reuse = {"level=4  3 4 2 5", "False False"};
  EXPECT_NE(std::search(run.trace.begin(), run.trace.end(), reuse.begin(), reuse.end()),
            run.trace.end());

  const SearchRun real =
      Search(Mol("O C C C C", {{1, 2, 1}, {2, 3, 1}, {3, 4, 1}, {4, 5, 1}}), chain, false);
  EXPECT_TRUE(real.found);
  EXPECT_EQ(real.matched, (std::vector<int>{1, 2, 3, 4, 5}));
}

TEST(SubstructureTest, StartAtomIsTheFirstNonCarbon) {
  struct Case {
    const char* name;
    Builder target, query;
    std::string firstLine;
  };
  const std::vector<Case> cases = {
      {"all carbon: query atom 1 on target atom 1", testing::Ethanol, Mol("C C", {{1, 2, 1}}),
       "level=0  0 0 1 1"},
      {"oxygen first", testing::Ethanol, Mol("O C", {{1, 2, 1}}), "level=0  0 0 3 1"},
      {"only the last atom is not carbon", testing::Ethanol, Mol("C C O", {{1, 2, 1}, {2, 3, 1}}),
       "level=0  0 0 3 3"},
      {"oxygen in the middle", Mol("C O C C", {{1, 2, 1}, {2, 3, 1}, {3, 4, 1}}),
       Mol("C O C", {{1, 2, 1}, {2, 3, 1}}), "level=0  0 0 2 2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const SearchRun run = Search(c.target, c.query, false);
    EXPECT_TRUE(run.found);
    ASSERT_FALSE(run.trace.empty());
    EXPECT_EQ(run.trace.front(), c.firstLine);
  }
}

TEST(SubstructureTest, EveryPieceOfQueryAndTargetCounts) {
  const Builder methane = Mol("C", {});
  struct Case {
    const char* name;
    Builder target, query;
    bool found;
    std::vector<int> matched; // checked when found
  };
  const std::vector<Case> cases = {
      {"C-O and a lone chlorine: the chlorine sits on C1",
       Mol("C C O Cl", {{1, 2, 1}, {2, 3, 1}, {1, 4, 1}}),
       Mol("C O Cl", {{1, 2, 1}}),
       true,
       {2, 3, 4}},
      {"pentane is not in cyclobutane and methane",
       Mol("C C C C C", {{1, 2, 1}, {2, 3, 1}, {3, 4, 1}, {4, 1, 1}}),
       Mol("C C C C C", {{1, 2, 1}, {2, 3, 1}, {3, 4, 1}, {4, 5, 1}}),
       false,
       {}},
      {"benzene is in benzene and methane: the ring count knows both pieces",
       Mol("C C C C C C C", {{2, 3, 2}, {3, 4, 1}, {4, 5, 2}, {5, 6, 1}, {6, 7, 2}, {7, 2, 1}}),
       [](TCTab& t) { testing::Benzene(t); },
       true,
       {2, 3, 4, 5, 6, 7}},
      {"pyridine in its hydrochloride",
       Mol("Cl N C C C C C", {{2, 3, 2}, {3, 4, 1}, {4, 5, 2}, {5, 6, 1}, {6, 7, 2}, {7, 2, 1}}),
       Mol("C C C C C N", {{1, 2, 2}, {2, 3, 1}, {3, 4, 2}, {4, 5, 1}, {5, 6, 2}, {6, 1, 1}}),
       true,
       {2, 3, 4, 5, 6, 7}},
      {"two hydroxyls need two oxygens: ethanol",
       testing::Ethanol,
       Mol("C O C O", {{1, 2, 1}, {3, 4, 1}}),
       false,
       {}},
      {"two hydroxyls in ethylene glycol",
       Mol("O C C O", {{1, 2, 1}, {2, 3, 1}, {3, 4, 1}}),
       Mol("C O C O", {{1, 2, 1}, {3, 4, 1}}),
       true,
       {1, 2, 3, 4}},
      {"two methanes in ethane", Mol("C C", {{1, 2, 1}}), Mol("C C", {}), true, {1, 2}},
      {"three lone carbons in ethane and methane",
       Mol("C C C", {{1, 2, 1}}),
       Mol("C C C", {}),
       true,
       {1, 2, 3}},
      {"a lone atom needs one of its own", methane, Mol("C C", {}), false, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const SearchRun run = Search(c.target, c.query, true, false);
    EXPECT_EQ(run.found, c.found);
    if (c.found) {
      EXPECT_EQ(run.matched, c.matched);
    }
  }
}

TEST(SubstructureTest, AttributeBitsConstrainTheAtoms) {
  const Builder ethanolQuery = testing::Ethanol;
  const Builder propanol = Mol("C C C O", {{1, 2, 1}, {2, 3, 1}, {3, 4, 1}});
  const Builder cyclohexanol =
      Mol("C C C C C C O",
          {{1, 2, 1}, {2, 3, 1}, {3, 4, 1}, {4, 5, 1}, {5, 6, 1}, {6, 1, 1}, {1, 7, 1}});
  const auto withAttributes = [](Builder b) {
    return Builder([b](TCTab& t) {
      b(t);
      t.CalcAttributes();
    });
  };
  struct Case {
    const char* name;
    Builder target, query;
    bool found;
  };
  const std::vector<Case> cases = {
      {"no bits: C-C-O in cyclohexanol", withAttributes(cyclohexanol), ethanolQuery, true},
      {"chain bits do not fit ring atoms", withAttributes(cyclohexanol),
       withAttributes(ethanolQuery), false},
      {"terminal methyl does not fit a chain carbon", withAttributes(propanol),
       withAttributes(ethanolQuery), false},
      {"target without bits fits no query bits", propanol, withAttributes(ethanolQuery), false},
      {"ethanol in itself with bits", withAttributes(testing::Ethanol),
       withAttributes(ethanolQuery), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Search(c.target, c.query, false).found, c.found);
  }
}

TEST(SubstructureTest, AtomsWithTenNeighboursFitTheNeighbourLists) {
  // A hub carbon with ten neighbours: placed from an attempt (ten besides no
  // predecessor) and reached from its nitrogen (nine besides the predecessor).
  const auto hub = [](const std::string& last) {
    return Builder([last](TCTab& t) {
      Build(t, "C C C C C C C C C C " + last, {});
      for (int i = 2; i <= 11; ++i)
        t.MakeConnection(1, i, 1);
    });
  };
  struct Case {
    const char* name;
    Builder target, query;
    std::vector<int> matched;
  };
  const std::vector<Case> cases = {
      {"ten carbons", hub("C"), hub("C"), {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
      {"nine carbons besides the nitrogen",
       hub("N"),
       hub("N"),
       {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
      // The first arrangement tried is the one after 1, 2, 3: target neighbours 1, 2, 4.
      {"three of the nine",
       hub("N"),
       Mol("N C C C C", {{1, 2, 1}, {2, 3, 1}, {2, 4, 1}, {2, 5, 1}}),
       {1, 2, 3, 5, 11}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const SearchRun run = Search(c.target, c.query, true, false);
    EXPECT_TRUE(run.found);
    EXPECT_EQ(run.matched, c.matched);
  }
}

TEST(SubstructureTest, PartnersBeyondTheTableNeverPair) {
  const auto broken = [](uint8_t partner) {
    return Builder([partner](TCTab& t) {
      testing::Ethanol(t);
      t.SetConnTo(3, 2, partner); // the oxygen lists an atom the table does not have
    });
  };
  const SearchRun inTarget = Search(broken(40), Mol("O C", {{1, 2, 1}}), false);
  EXPECT_TRUE(inTarget.found);
  EXPECT_EQ(inTarget.matched, (std::vector<int>{2, 3}));
  const std::vector<std::string> refused = {"level=1  3 1 40 2", "False False"};
  EXPECT_NE(
      std::search(inTarget.trace.begin(), inTarget.trace.end(), refused.begin(), refused.end()),
      inTarget.trace.end());
  // In the query as in the target, an entry that names no atom is no bond.
  const SearchRun inBoth = Search(broken(40), broken(50), false);
  EXPECT_TRUE(inBoth.found);
  EXPECT_EQ(inBoth.matched, (std::vector<int>{1, 2, 3}));
}

TEST(SubstructureTest, SumForContainedComparesElementCounts) {
  // Target with the elements 1 to 31, one atom each: only 30 are tallied.
  const Builder elements31 = [](TCTab& t) {
    t.Clear();
    for (int z = 1; z <= 31; ++z) {
      CTElem atom;
      ClearCTElem(atom);
      atom.AtNum = static_cast<uint8_t>(z);
      t.AddAtom(atom);
    }
  };
  const auto atoms = [](std::vector<int> numbers) {
    return Builder([numbers](TCTab& t) {
      t.Clear();
      for (int z : numbers) {
        CTElem atom;
        ClearCTElem(atom);
        atom.AtNum = static_cast<uint8_t>(z);
        t.AddAtom(atom);
      }
    });
  };
  struct Case {
    const char* name;
    Builder target, query;
    bool contained;
  };
  const std::vector<Case> cases = {
      {"ethanol in propan-2-ol", testing::Propan2ol, testing::Ethanol, true},
      {"same molecule", testing::Ethanol, testing::Ethanol, true},
      {"more atoms than the target", testing::Ethanol, testing::Propan2ol, false},
      {"an element the target lacks", testing::Hexane, atoms({6, 7}), false},
      {"two oxygens against one", testing::Propan2ol, atoms({8, 8}), false},
      {"31st element not counted", elements31, atoms({31}), true},
      {"element beyond the tally not counted", elements31, atoms({40}), true},
      {"30th element still counted", elements31, atoms({30, 30}), false},
      {"empty query", testing::Ethanol, atoms({}), true},
      {"atoms without element are counted apart", atoms({0, 6}), atoms({8, 6}), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TCTab t, q;
    c.target(t);
    c.query(q);
    EXPECT_EQ(t.SumForContained(q), c.contained);
  }
}

TEST(SubstructureTest, MatchAtomTemplateFiltersElementNeighboursAndBonds) {
  TCTab t;
  testing::AceticAcid(t); // C1-C2(=O3)-O4
  BondListType none{};
  BondListType dbl{};
  dbl[3] = 2;
  BondListType singleAndDouble{};
  singleAndDouble[1] = 1;
  singleAndDouble[10] = 2;
  BondListType triple{};
  triple[1] = 3;
  struct Case {
    const char* name;
    int8_t an, nb;
    const BondListType& typb;
    std::vector<int> atoms;
  };
  const std::vector<Case> cases = {
      {"no filter", 0, 0, none, {1, 2, 3, 4}},
      {"not carbon", -6, 0, none, {3, 4}},
      {"oxygen", 8, 0, none, {3, 4}},
      {"one neighbour", 0, 1, none, {1, 3, 4}},
      {"not one neighbour", 0, -1, none, {2}},
      {"a double bond", 0, 0, dbl, {2, 3}},
      {"carbonyl oxygen", 8, 1, dbl, {3}},
      {"single and double bond", 0, 0, singleAndDouble, {2}},
      {"triple bond", 0, 0, triple, {}},
      {"element absent", 7, 0, none, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    AtListType list;
    list.NrAtoms = 99;
    list.AtList.Fill(77);
    t.MatchAtomTemplate(c.an, c.nb, c.typb, list);
    ASSERT_EQ(list.NrAtoms, static_cast<int>(c.atoms.size()));
    for (int i = 1; i <= 63; ++i)
      EXPECT_EQ(list.AtList[i], i <= list.NrAtoms ? c.atoms[i - 1] : 0) << "entry " << i;
  }
}

} // namespace
} // namespace vormi

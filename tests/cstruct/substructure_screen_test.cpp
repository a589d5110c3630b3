// The substructure screen turns away the tables that lack what a query needs, and
// never one the search finds the query in.
#include <gtest/gtest.h>

#include "cstruct/substructure_screen.h"
#include "molecules.h"

namespace vormi {
namespace {

using testing::Build;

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
         Build(t, "C O", {});
         t.SetConnTo(1, 1, 2);
         t.SetTypConn(1, 1, 1);
       },
       true, true},
      {"a bond the query lists twice counts once",
       [](TCTab& t) {
         Build(t, "C O", {{1, 2, 1}});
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
    if (!c.MayContain) {
      EXPECT_FALSE(target.SearchSubStruc(query, matched, c.Bonds));
    }
  }
}

} // namespace
} // namespace vormi

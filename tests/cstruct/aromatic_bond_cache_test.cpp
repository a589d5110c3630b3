#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "cstruct/Vormi_cstruct.h"

namespace vormi {
namespace {

/// Searches `Query` in `Target` with the caches and without them, expecting the same outcome
/// and the same matched atoms; returns whether it was found.
bool CachedAgreesWithFresh(const TCTab& Target, TAromaticBondCache& TargetBonds, const TCTab& Query,
                           TAromaticBondCache& QueryBonds) {
  AtFlagType cached{}, fresh{};
  const SubStrucOutcome withCaches =
      Target.SearchSubStrucWithin(Query, cached, TargetBonds, QueryBonds, SubStrucStepLimit);
  const SubStrucOutcome perceived =
      Target.SearchSubStrucWithin(Query, fresh, SSSMode::smAromaticBonds, SubStrucStepLimit);
  EXPECT_EQ(withCaches, perceived);
  for (int32_t i = 1; i <= Target.NAtoms(); ++i)
    EXPECT_EQ(cached[i], fresh[i]) << "atom " << i;
  return withCaches == SubStrucOutcome::soFound;
}

TEST(AromaticBondCacheTest, EditBetweenSearchesIsSeen) {
  // Each edit turns the answer round; the caches were filled by the search before it.
  struct Case {
    const char* name;
    const char* query;
    const char* target;
    bool editQuery; // else the target is edited
    std::function<void(TCTab&)> edit;
  };
  const Case cases[] = {
      {"element", "c1ccncc1", "c1ccccc1", false, [](TCTab& t) { t.SetAtNum(1, 7); }},
      {"bond type (Kekule ring opened to a diene)", "c1ccccc1", "C1=CC=CC=C1", false,
       [](TCTab& t) { t.MakeConnection(1, 2, 1); }},
      {"single bond type", "c1ccccc1", "C1=CC=CC=C1", false,
       [](TCTab& t) { t.SetTypConn(1, 1, 1); }},
      {"charge (cyclopentadienyl anion)", "[cH-]1cccc1", "C1=CCC=C1", false,
       [](TCTab& t) { t.SetCharge(3, -1); }},
      {"bond broken", "c1ccccc1", "C1=CC=CC=C1", false,
       [](TCTab& t) { t.MakeConnection(1, 6, 0); }},
      {"atom deleted", "Cc1ccccc1", "Cc1ccccc1", false, [](TCTab& t) { t.DeleteAtom(1); }},
      {"table read anew", "c1ccccc1", "c1ccccc1", false,
       [](TCTab& t) { ASSERT_TRUE(t.ReadFromSmiles("C1CCCCC1")); }},
      {"query bond type", "c1ccccc1", "c1ccccc1", true,
       [](TCTab& t) { t.MakeConnection(1, 2, 1); }},
      {"query element", "c1ccccc1", "c1ccccc1", true, [](TCTab& t) { t.SetAtNum(1, 7); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TCTab query, target;
    ASSERT_TRUE(query.ReadFromSmiles(c.query));
    ASSERT_TRUE(target.ReadFromSmiles(c.target));
    target.SetSearchTraceEnabled(false);
    TAromaticBondCache queryBonds, targetBonds;
    const bool before = CachedAgreesWithFresh(target, targetBonds, query, queryBonds);
    c.edit(c.editQuery ? query : target);
    const bool after = CachedAgreesWithFresh(target, targetBonds, query, queryBonds);
    EXPECT_NE(before, after) << "the edit should turn the answer round";
  }
}

TEST(AromaticBondCacheTest, PerceivesOnlyWhenTheTableChanged) {
  TCTab pyridine, benzene;
  ASSERT_TRUE(pyridine.ReadFromSmiles("c1ccncc1"));
  ASSERT_TRUE(benzene.ReadFromSmiles("c1ccccc1"));
  TAromaticBondCache cache;
  EXPECT_TRUE(cache.Update(pyridine));
  EXPECT_FALSE(cache.Update(pyridine));
  // Display and search attributes and coordinates are not read by perception.
  pyridine.SetCoords(1, 1, 42.0f);
  pyridine.SetAtFlag(2, 1);
  EXPECT_FALSE(cache.Update(pyridine));
  EXPECT_TRUE(cache.Aromatic(1, 1));
  EXPECT_FALSE(cache.Aromatic(0, 1));
  EXPECT_FALSE(cache.Aromatic(7, 1));
  EXPECT_FALSE(cache.Aromatic(1, 11));
  // A cache given another table answers for that table: it perceives it anew.
  EXPECT_TRUE(cache.Update(benzene));
  EXPECT_TRUE(cache.Update(pyridine));
  pyridine.SetValence(4, 3);
  EXPECT_TRUE(cache.Update(pyridine));
  // An emptied table, then one atom again.
  TCTab empty;
  EXPECT_TRUE(cache.Update(empty));
  EXPECT_FALSE(cache.Update(empty));
  EXPECT_FALSE(cache.Aromatic(1, 1));
}

TEST(AromaticBondCacheTest, OneCacheForATableSearchedInItself) {
  TCTab naphthalene;
  ASSERT_TRUE(naphthalene.ReadFromSmiles("C1=CC=C2C=CC=CC2=C1"));
  naphthalene.SetSearchTraceEnabled(false);
  TAromaticBondCache bonds;
  AtFlagType matched{};
  EXPECT_EQ(naphthalene.SearchSubStrucWithin(naphthalene, matched, bonds, bonds, SubStrucStepLimit),
            SubStrucOutcome::soFound);
  for (int32_t i = 1; i <= naphthalene.NAtoms(); ++i)
    EXPECT_EQ(matched[i], 1) << "atom " << i;
}

} // namespace
} // namespace vormi

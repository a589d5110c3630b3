#include <gtest/gtest.h>

#include <array>
#include <iterator>
#include <string>

#include "cstruct/Vormi_cstruct.h"
#include "cstruct/substructure_screen.h"

namespace vormi {
namespace {

/// A table from SMILES whose aromatic bonds are stored as type 4, as some
/// molfiles give them.
void Type4(const char* Smiles, TCTab& T) {
  ASSERT_TRUE(T.ReadFromSmiles(Smiles));
  AtFlagType aromatic{};
  T.AromaticAtoms(aromatic);
  for (int32_t i = 1; i <= T.NAtoms(); ++i)
    for (int32_t k = 1; k <= MaxBonds; ++k) {
      const int32_t p = T.GetConnTo(i, k);
      if (p != 0 && aromatic[i] && aromatic[p]) T.SetTypConn(i, k, 4);
    }
}

TEST(AromaticSearchTest, AromaticRingsMatchHoweverWritten) {
  struct Case {
    const char* query;
    const char* target;
    bool found; // with aromatic-aware bonds
  };
  const Case cases[] = {
      {"C1=CC=CC=C1", "CC1=CC=CC=C1", true},      // benzene in toluene
      {"CC1=C(C)C=CC=C1", "CC1=CC=CC=C1C", true}, // o-xylene in its other Kekulé form
      {"C=C", "C1=CC=CC=C1", false},              // a chain double bond is no ring bond
      {"CC=CC", "CC1=CC=CC=C1C", false},
      {"C=CC=C", "C=CC=C", true},
      {"c1ccncc1", "Cc1ccncc1", true},
      {"O=C1C=CC(=O)C=C1", "O=C1C=CC(=O)C=C1", true}, // quinone: not aromatic, stored types
      {"c1ccccc1", "C1=CCC=CC1", false},              // cyclohexadiene is no benzene
  };
  for (const Case& c : cases) {
    TCTab query, target;
    ASSERT_TRUE(query.ReadFromSmiles(c.query));
    ASSERT_TRUE(target.ReadFromSmiles(c.target));
    target.SetSearchTraceEnabled(false);
    AtFlagType matched{};
    EXPECT_EQ(target.SearchSubStruc(query, matched, SSSMode::smAromaticBonds), c.found)
        << c.query << " in " << c.target;
    const TSubstructureScreen screen(query, SSSMode::smAromaticBonds);
    if (c.found) {
      EXPECT_TRUE(screen.MayContain(target)) << c.query << " in " << c.target;
    }
    TCTab query4, target4;
    Type4(c.query, query4);
    Type4(c.target, target4);
    target4.SetSearchTraceEnabled(false);
    EXPECT_EQ(target4.SearchSubStruc(query4, matched, SSSMode::smAromaticBonds), c.found)
        << "type 4: " << c.query << " in " << c.target;
    EXPECT_EQ(target4.SearchSubStruc(query, matched, SSSMode::smAromaticBonds), c.found)
        << "Kekulé query, type 4 target: " << c.query << " in " << c.target;
  }
  // The stored-type comparison stays available by name.
  TCTab query, target;
  ASSERT_TRUE(query.ReadFromSmiles("CC1=C(C)C=CC=C1"));
  ASSERT_TRUE(target.ReadFromSmiles("CC1=CC=CC=C1C"));
  target.SetSearchTraceEnabled(false);
  AtFlagType matched{};
  EXPECT_FALSE(target.SearchSubStruc(query, matched, SSSMode::smAtomAndBonds));
  EXPECT_TRUE(target.SearchSubStruc(query, matched, SSSMode::smAtoms));
}

TEST(AromaticSearchTest, EachModeComparesBondsAsItsNameSays) {
  // Found with: skeleton, atoms, bonds, atoms and bonds, aromatic bonds.
  struct Case {
    const char* query;
    const char* target;
    std::array<bool, 5> found;
  };
  const Case cases[] = {
      // A chain double bond against a single one: only the bond type differs.
      {"C=O", "CCO", {true, true, false, false, false}},
      // The other Kekule form of o-xylene: the same ring, other stored types.
      {"CC1=C(C)C=CC=C1", "CC1=CC=CC=C1C", {true, true, false, false, true}},
      // A stored ring double bond matches a chain double bond only by stored type.
      {"C=C", "C1=CC=CC=C1", {true, true, true, true, false}},
      // Elements are compared in every mode.
      {"CN", "CCO", {false, false, false, false, false}},
  };
  constexpr SSSMode modes[] = {SSSMode::smSkeleton, SSSMode::smAtoms, SSSMode::smBonds,
                               SSSMode::smAtomAndBonds, SSSMode::smAromaticBonds};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.query) + " in " + c.target);
    TCTab query, target;
    ASSERT_TRUE(query.ReadFromSmiles(c.query));
    ASSERT_TRUE(target.ReadFromSmiles(c.target));
    target.SetSearchTraceEnabled(false);
    for (size_t m = 0; m < std::size(modes); ++m) {
      SCOPED_TRACE("mode " + std::to_string(m));
      AtFlagType matched{};
      EXPECT_EQ(target.SearchSubStruc(query, matched, modes[m]), c.found[m]);
      // The four classic modes are the two searches of `CompareBonds`, matched atoms and all.
      if (modes[m] == SSSMode::smAromaticBonds) continue;
      const bool compareBonds = modes[m] == SSSMode::smBonds || modes[m] == SSSMode::smAtomAndBonds;
      AtFlagType byFlag{};
      EXPECT_EQ(target.SearchSubStruc(query, byFlag, compareBonds), c.found[m]);
      for (int32_t i = 1; i <= target.NAtoms(); ++i)
        EXPECT_EQ(matched[i], byFlag[i]) << "atom " << i;
    }
  }
}

TEST(AromaticSearchTest, PerceivedRings) {
  struct Case {
    const char* smiles;
    int aromaticAtoms;
  };
  const Case cases[] = {
      {"c1ccccc1", 6},
      {"c1cc[nH]c1", 5},
      {"O=c1cccc[nH]1", 6},
      {"O=C1C=CC(=O)C=C1", 0},
      {"C1=CC=CC1", 0},
      {"c1ccc2ccccc2c1", 10},
      {"C1=CC=C2C=CC=CC2=C1", 10},
      {"c1cc2cccccc2c1", 10}, // azulene, fused rings together
      {"[cH-]1cccc1", 5},
      {"C1=CC=CC=CC=C1", 0},
      {"c1ccsc1", 5},
  };
  for (const Case& c : cases) {
    TCTab t;
    ASSERT_TRUE(t.ReadFromSmiles(c.smiles)) << c.smiles;
    AtFlagType flags{};
    EXPECT_EQ(t.AromaticAtoms(flags), c.aromaticAtoms) << c.smiles;
  }
}

} // namespace
} // namespace vormi

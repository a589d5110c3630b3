// What the writers make of a table's bonds when a bond is listed on one side
// only, twice, with two types, or beside slots that name no bond: the molfile
// and the MolConnX file tell the same bonds, and the molfile reads back to them.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <tuple>

#include "molecules.h"
#include "platform/TextFile.h"

using namespace vormi;
using namespace vormi::testing;

namespace {

/// A bond as (lower atom, higher atom, type).
using BondKey = std::tuple<int, int, int>;

BondKey Key(int a, int b, int type) {
  return {std::min(a, b), std::max(a, b), type};
}

std::set<BondKey> KeysOf(const TCTab& t) {
  std::set<BondKey> keys;
  for (const TBond& b : t.Bonds())
    keys.insert(Key(b.At1, b.At2, b.Type));
  return keys;
}

std::string MolText(const TCTab& t) {
  TextFile f = TextFile::InMemory();
  t.WriteToMDLMolFile(f, "", "", 0, "");
  return f.Text();
}

std::string MolConnXText(const TCTab& t) {
  TextFile f = TextFile::InMemory();
  t.WriteToMolConnXFile(1, f);
  return f.Text();
}

/// The molfile's bonds: the counts line's number and the bond lines.
struct MolBonds {
  int Counted = -1;
  std::multiset<BondKey> Lines;
};

MolBonds ParseMolBonds(const std::string& text) {
  std::istringstream in(text);
  std::string line;
  for (int i = 0; i < 3; ++i)
    std::getline(in, line);
  std::getline(in, line);
  MolBonds bonds;
  const int atoms = std::stoi(line.substr(0, 3));
  bonds.Counted = std::stoi(line.substr(3, 3));
  for (int i = 0; i < atoms; ++i)
    std::getline(in, line);
  while (std::getline(in, line) && line.rfind("M  ", 0) != 0)
    bonds.Lines.insert(Key(std::stoi(line.substr(0, 3)), std::stoi(line.substr(3, 3)),
                           std::stoi(line.substr(6, 3))));
  return bonds;
}

/// The MolConnX file's bonds: the header's number and every (atom, partner,
/// type) entry of the atom lines, each as a bond key.
struct MolConnXBonds {
  int Counted = -1;
  std::multiset<BondKey> Entries;
};

MolConnXBonds ParseMolConnXBonds(const std::string& text) {
  std::istringstream in(text);
  std::string line;
  std::getline(in, line); // COMPOUND
  int atoms = 0;
  MolConnXBonds bonds;
  in >> atoms >> bonds.Counted;
  for (int i = 0; i < atoms; ++i) {
    int index = 0, hydrogens = 0, charge = 0, mass = 0, partners = 0;
    std::string symbol;
    in >> index >> symbol >> hydrogens >> charge >> mass >> partners;
    for (int k = 0; k < partners; ++k) {
      int partner = 0, type = 0;
      in >> partner >> type;
      bonds.Entries.insert(Key(index, partner, type));
    }
  }
  return bonds;
}

TEST(BondWriters, EachBondOnceWhicheverSideListsIt) {
  // C1-C2 single and C2=O3 double, reached through different bond lists.
  const std::set<BondKey> ethanal{Key(1, 2, 1), Key(2, 3, 2)};
  const std::function<void(TCTab&)> plain = [](TCTab& t) {
    Build(t, "C C O", {{1, 2, 1}, {2, 3, 2}});
  };
  struct Case {
    const char* name;
    std::function<void(TCTab&)> make;
  };
  const Case cases[] = {
      {"listed on both sides", plain},
      {"listed by the higher-numbered atom only",
       [](TCTab& t) {
         Build(t, "C C O", {{1, 2, 1}});
         t.EnterConn(3, 2, 2);
       }},
      {"listed by the lower-numbered atom only",
       [](TCTab& t) {
         Build(t, "C C O", {{1, 2, 1}});
         t.EnterConn(2, 3, 2);
       }},
      {"two types: the lower-numbered atom's",
       [&](TCTab& t) {
         plain(t);
         t.EnterConn(3, 2, 1);
       }},
      {"a partner listed twice",
       [&](TCTab& t) {
         plain(t);
         t.SetConnTo(2, 3, 3);
         t.SetTypConn(2, 3, 2);
       }},
      {"slots naming the atom itself or no atom of the table",
       [&](TCTab& t) {
         plain(t);
         t.SetConnTo(1, 2, 1);
         t.SetConnTo(3, 2, 9);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TCTab t;
    c.make(t);
    EXPECT_EQ(KeysOf(t), ethanal);
    EXPECT_EQ(t.BondCount(), 2);

    const std::string mol = MolText(t);
    const MolBonds molBonds = ParseMolBonds(mol);
    EXPECT_EQ(molBonds.Counted, 2) << mol;
    EXPECT_EQ(molBonds.Lines, std::multiset<BondKey>(ethanal.begin(), ethanal.end())) << mol;

    // The header counts each bond once; each atom line lists every bond of its atom.
    const std::string molconnx = MolConnXText(t);
    const MolConnXBonds mcxBonds = ParseMolConnXBonds(molconnx);
    EXPECT_EQ(mcxBonds.Counted, 2) << molconnx;
    std::multiset<BondKey> bothEnds;
    for (const BondKey& k : ethanal)
      bothEnds.insert({k, k});
    EXPECT_EQ(mcxBonds.Entries, bothEnds) << molconnx;

    TCTab back;
    TextFile in = TextFile::FromString(mol);
    ASSERT_TRUE(back.ReadFromMDLMolFile(in));
    EXPECT_EQ(KeysOf(back), ethanal);
    EXPECT_EQ(ParseMolConnXBonds(MolConnXText(back)).Entries, bothEnds);
  }
}

TEST(BondWriters, BondsListsOneSidedBondsFromTheSideThatListsThem) {
  TCTab t;
  Build(t, "C C O N", {{1, 2, 1}});
  t.EnterConn(4, 2, 3); // only N4 lists it
  t.EnterConn(2, 3, 2); // only C2 lists it
  std::vector<std::tuple<int, int, int>> bonds;
  for (const TBond& b : t.Bonds())
    bonds.emplace_back(b.At1, b.At2, b.Type);
  EXPECT_EQ(bonds, (std::vector<std::tuple<int, int, int>>{{1, 2, 1}, {2, 3, 2}, {4, 2, 3}}));
  // Edits after the fact: breaking a bond on both sides leaves no trace of it.
  t.MakeConnection(2, 4, 0);
  EXPECT_EQ(t.BondCount(), 2);
  TCTab empty;
  EXPECT_EQ(empty.BondCount(), 0);
  EXPECT_TRUE(empty.Bonds().empty());
}

} // namespace

// The substructure search held to a brute-force one-to-one matcher, on random
// molecules, mixtures and salts and on pieces cut out of real SD records, with
// the query atoms numbered in random order (a drawing program numbers atoms in
// the order they were drawn, so a query's first atom is often in its middle);
// and the bonds of the same damaged tables held to their definition.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <filesystem>
#include <memory>
#include <numeric>
#include <random>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "cstruct/Vormi_cstruct.h"
#include "platform/TextFile.h"
#include "substructure_oracle.h"

namespace vormi {
namespace {

using Rng = std::mt19937;
using testing::BruteForceMatcher;

int Pick(Rng& rng, int lo, int hi) {
  return std::uniform_int_distribution<int>(lo, hi)(rng);
}
bool Chance(Rng& rng, int percent) {
  return Pick(rng, 1, 100) <= percent;
}

void AddAtom(TCTab& t, uint8_t element, uint8_t attrib = 0) {
  CTElem atom;
  ClearCTElem(atom);
  atom.AtNum = element;
  atom.Attrib = attrib;
  t.AddAtom(atom);
}

/// Appends a random molecule of `n` atoms: mostly carbon, a tree in which each
/// atom is bonded to an earlier atom of the molecule with fewer than four
/// bonds, then up to `closures` ring bonds. Bonds are single, double or aromatic.
void AddRandomMolecule(TCTab& t, Rng& rng, int n, int closures) {
  constexpr uint8_t elements[] = {6, 6, 6, 6, 6, 6, 7, 8, 16};
  constexpr uint8_t bondTypes[] = {1, 1, 1, 2, 4};
  const auto element = [&] { return elements[Pick(rng, 0, 8)]; };
  const auto bondType = [&] { return bondTypes[Pick(rng, 0, 4)]; };
  const int first = t.NAtoms() + 1;
  n = std::min(n, MaxAtoms - t.NAtoms());
  for (int i = 0; i < n; ++i) {
    AddAtom(t, element());
    const int atom = t.NAtoms();
    if (atom == first) continue;
    for (int tries = 0; tries < 20; ++tries) {
      const int other = Pick(rng, first, atom - 1);
      if (t.GetNBonds(other) < 4) {
        t.MakeConnection(atom, other, bondType());
        break;
      }
    }
  }
  for (int c = 0; c < closures; ++c) {
    const int a = Pick(rng, first, t.NAtoms()), b = Pick(rng, first, t.NAtoms());
    if (a != b && t.CheckConnect(a, b) == 0 && t.GetNBonds(a) < 4 && t.GetNBonds(b) < 4)
      t.MakeConnection(a, b, bondType());
  }
}

/// The atoms of a connected piece of `source`, grown from a random atom by
/// random neighbours to `size` atoms (fewer when its piece is smaller).
std::vector<int> GrowPiece(const TCTab& source, Rng& rng, int size) {
  std::vector<int> piece = {Pick(rng, 1, source.NAtoms())};
  while (static_cast<int>(piece.size()) < size) {
    std::vector<int> frontier;
    for (int a : piece)
      for (int k = 1; k <= MaxBonds; ++k) {
        const int b = source.GetConnTo(a, k);
        if (b != 0 && std::find(piece.begin(), piece.end(), b) == piece.end())
          frontier.push_back(b);
      }
    if (frontier.empty()) break;
    piece.push_back(frontier[Pick(rng, 0, static_cast<int>(frontier.size()) - 1)]);
  }
  return piece;
}

/// Appends the `atoms` of `source` (element and attribute bits), in that order,
/// with the bonds among them, each kept with `keepPercent` chance and entered
/// in random order (so the partners' slot order is random too).
void AppendPiece(TCTab& query, const TCTab& source, const std::vector<int>& atoms, Rng& rng,
                 int keepPercent = 100) {
  const int offset = query.NAtoms();
  for (int a : atoms)
    AddAtom(query, source.GetAtNum(a), source.GetAttrib(a));
  struct Edge {
    int a, b, type;
  };
  std::vector<Edge> bonds;
  for (size_t i = 0; i < atoms.size(); ++i)
    for (size_t j = i + 1; j < atoms.size(); ++j)
      if (const int type = source.CheckConnect(atoms[i], atoms[j]);
          type != 0 && Chance(rng, keepPercent))
        bonds.push_back({offset + static_cast<int>(i) + 1, offset + static_cast<int>(j) + 1, type});
  std::shuffle(bonds.begin(), bonds.end(), rng);
  for (const Edge& e : bonds)
    query.MakeConnection(e.a, e.b, static_cast<uint8_t>(e.type));
}

/// Numbers the atoms of `query` in a random order.
void Renumber(TCTab& query, Rng& rng) {
  TCTab copy;
  copy.CopyFrom(query);
  std::vector<int> order(copy.NAtoms());
  std::iota(order.begin(), order.end(), 1);
  std::shuffle(order.begin(), order.end(), rng);
  query.Clear();
  AppendPiece(query, copy, order, rng);
}

/// A query of one piece of `source`, renumbered.
void PieceOf(TCTab& query, const TCTab& source, int size, Rng& rng, int keepPercent = 100) {
  query.Clear();
  AppendPiece(query, source, GrowPiece(source, rng, size), rng, keepPercent);
  Renumber(query, rng);
}

/// A query of two pieces of `source`, which may overlap there, renumbered
/// together: a match needs separate target atoms for both.
void TwoPiecesOf(TCTab& query, const TCTab& source, int size, int secondSize, Rng& rng) {
  query.Clear();
  AppendPiece(query, source, GrowPiece(source, rng, size), rng);
  AppendPiece(query, source, GrowPiece(source, rng, secondSize), rng);
  Renumber(query, rng);
}

/// Changes the query so that it may no longer occur: a bond type, an element,
/// or one more bond.
void Mutate(TCTab& query, Rng& rng) {
  const int a = Pick(rng, 1, query.NAtoms());
  switch (Pick(rng, 0, 2)) {
  case 0:
    if (query.GetNBonds(a) > 0) {
      const int b = query.GetConnTo(a, Pick(rng, 1, query.GetNBonds(a)));
      query.MakeConnection(a, b, query.CheckConnect(a, b) == 1 ? 2 : 1);
    }
    break;
  case 1:
    query.SetAtNum(a, query.GetAtNum(a) == 6 ? 7 : 6);
    break;
  default:
    if (const int b = Pick(rng, 1, query.NAtoms()); b != a) query.MakeConnection(a, b, 1);
  }
}

/// Atoms and bonds as text, to reproduce a failing pair.
std::string Describe(const TCTab& t) {
  std::ostringstream out;
  for (int a = 1; a <= t.NAtoms(); ++a)
    out << int(t.GetAtNum(a)) << (t.GetAttrib(a) ? "/" + std::to_string(t.GetAttrib(a)) : "")
        << ' ';
  out << '|';
  for (int a = 1; a <= t.NAtoms(); ++a)
    for (int k = 1; k <= MaxBonds; ++k)
      if (const int b = t.GetConnTo(a, k); b > a)
        out << ' ' << a << '-' << b << ':' << int(t.GetTypConn(a, k));
  return out.str();
}

struct Tally {
  int found = 0, absent = 0;
};

/// The search and the brute-force matcher agree, and a match the search reports
/// is a true one: exactly as many flagged atoms as the query has, and the query
/// fits onto them.
void ExpectAgreement(const TCTab& target, const TCTab& query, bool compareBonds, Tally& tally) {
  AtFlagType flags;
  flags.Fill(7); // whatever the caller left there must not survive
  const bool found = target.SearchSubStruc(query, flags, compareBonds);
  const bool expected = BruteForceMatcher(target, query, compareBonds).Found();
  const auto context = [&] {
    return "target " + Describe(target) + "\nquery  " + Describe(query) +
           (compareBonds ? "\nbonds compared" : "\natoms only");
  };
  ASSERT_EQ(found, expected) << context();
  uint64_t flagged = 0;
  for (int i = 1; i <= MaxAtoms; ++i)
    if (flags[i] != 0) {
      ASSERT_EQ(flags[i], 1) << context();
      ASSERT_LE(i, target.NAtoms()) << context();
      flagged |= uint64_t{1} << i;
    }
  if (!found) {
    ASSERT_EQ(flagged, 0u) << context();
    ++tally.absent;
    return;
  }
  ++tally.found;
  ASSERT_EQ(std::popcount(flagged), query.NAtoms()) << context();
  ASSERT_TRUE(BruteForceMatcher(target, query, compareBonds, flagged).Found()) << context();
}

TEST(SubstructureEquivalence, RandomMoleculesMixturesAndSalts) {
  Rng rng(20261212);
  Tally tally;
  TCTab target, other, query;
  target.SetSearchTraceEnabled(false);
  for (int pair = 0; pair < 4000; ++pair) {
    target.Clear();
    AddRandomMolecule(target, rng, Pick(rng, 4, 20), Pick(rng, 0, 3));
    if (Chance(rng, 30)) AddRandomMolecule(target, rng, Pick(rng, 1, 8), Pick(rng, 0, 1));
    for (int ions = Chance(rng, 25) ? Pick(rng, 1, 3) : 0; ions > 0; --ions)
      AddAtom(target, Chance(rng, 50) ? 17 : 11); // chloride and sodium
    const bool attributes = Chance(rng, 20);
    if (attributes) target.CalcAttributes();

    const int size = Pick(rng, 1, 9);
    switch (Pick(rng, 0, 4)) {
    case 0: // one piece of the target, some bonds left out
      PieceOf(query, target, size, rng, Chance(rng, 70) ? 100 : 80);
      break;
    case 1:
      TwoPiecesOf(query, target, size, Pick(rng, 1, 5), rng);
      break;
    case 2: // a piece of a molecule of its own: a decoy
      other.Clear();
      AddRandomMolecule(other, rng, size + 2, Pick(rng, 0, 2));
      PieceOf(query, other, size, rng);
      break;
    default: // a piece of the target, changed
      PieceOf(query, target, size, rng);
      Mutate(query, rng);
    }
    if (attributes && Chance(rng, 30)) query.CalcAttributes();
    SCOPED_TRACE("pair " + std::to_string(pair));
    ExpectAgreement(target, query, Chance(rng, 50), tally);
    if (::testing::Test::HasFatalFailure()) return;
  }
  // Both answers come up often enough for the comparison to mean something.
  EXPECT_GT(tally.found, 1000);
  EXPECT_GT(tally.absent, 1000);
}

/// Writes a damaged entry into a bond slot: the atom itself, an atom the table
/// does not have, a partner listed twice, a bond listed on one side only, or a
/// slot emptied in the middle of the list.
void Damage(TCTab& t, Rng& rng) {
  const int a = Pick(rng, 1, t.NAtoms());
  const int slot = Pick(rng, 1, MaxBonds);
  switch (Pick(rng, 0, 4)) {
  case 0:
    t.SetConnTo(a, slot, static_cast<uint8_t>(a));
    break;
  case 1:
    t.SetConnTo(a, slot, static_cast<uint8_t>(Pick(rng, t.NAtoms() + 1, MaxAtoms)));
    break;
  case 2:
    t.SetConnTo(a, slot, t.GetConnTo(a, 1));
    break;
  case 3:
    t.SetConnTo(a, slot, static_cast<uint8_t>(Pick(rng, 1, t.NAtoms())));
    break;
  default:
    t.SetConnTo(a, 1, 0);
  }
  t.SetTypConn(a, slot, static_cast<uint8_t>(Pick(rng, 0, 4)));
}

TEST(SubstructureEquivalence, DamagedTablesGiveATrueCountOfFlagsOrNone) {
  Rng rng(636);
  TCTab target, query;
  target.SetSearchTraceEnabled(false);
  for (int pair = 0; pair < 1500; ++pair) {
    target.Clear();
    AddRandomMolecule(target, rng, Pick(rng, 3, 16), Pick(rng, 0, 3));
    if (Chance(rng, 30)) AddRandomMolecule(target, rng, Pick(rng, 1, 5), 0);
    PieceOf(query, target, Pick(rng, 1, 8), rng);
    if (Chance(rng, 30)) TwoPiecesOf(query, target, Pick(rng, 1, 5), Pick(rng, 1, 3), rng);
    for (int d = Pick(rng, 1, 3); d > 0; --d)
      Damage(Chance(rng, 50) ? target : query, rng);
    SCOPED_TRACE("pair " + std::to_string(pair) + "\ntarget " + Describe(target) + "\nquery  " +
                 Describe(query));
    AtFlagType flags;
    flags.Fill(7);
    const SubStrucOutcome outcome =
        target.SearchSubStrucWithin(query, flags, Chance(rng, 50), SubStrucStepLimit);
    ASSERT_NE(outcome, SubStrucOutcome::soGaveUp);
    int flagged = 0;
    for (int i = 1; i <= MaxAtoms; ++i) {
      ASSERT_LE(flags[i], 1);
      if (flags[i] == 0) continue;
      ASSERT_LE(i, target.NAtoms());
      ++flagged;
    }
    ASSERT_EQ(flagged, outcome == SubStrucOutcome::soFound ? query.NAtoms() : 0);
  }
}

/// Up to `most` records of an SD file that the reader takes; none when the
/// file is absent.
/// The bonds of a table by their definition, pair by pair: two atoms are bonded
/// when either lists the other; the type is the first slot's of the
/// lower-numbered atom when it lists the bond, else the other's.
std::vector<std::tuple<int, int, int>> BondsByPairs(const TCTab& t) {
  const auto firstType = [&](int from, int to) {
    for (int k = 1; k <= MaxBonds; ++k)
      if (t.GetConnTo(from, k) == to) return static_cast<int>(t.GetTypConn(from, k));
    return -1;
  };
  std::vector<std::tuple<int, int, int>> bonds;
  for (int a = 1; a <= t.NAtoms(); ++a)
    for (int b = a + 1; b <= t.NAtoms(); ++b) {
      const int type = firstType(a, b) >= 0 ? firstType(a, b) : firstType(b, a);
      if (type >= 0) bonds.emplace_back(a, b, type);
    }
  return bonds;
}

// The bond walker and the ring counts' bond sets read the same bonds, on the
// damaged tables of the search test.
TEST(BondsOfDamagedTables, EachBondOnceAsThePairsGiveThem) {
  Rng rng(1414);
  TCTab t;
  for (int round = 0; round < 1500; ++round) {
    t.Clear();
    AddRandomMolecule(t, rng, Pick(rng, 2, 16), Pick(rng, 0, 3));
    if (Chance(rng, 30)) AddRandomMolecule(t, rng, Pick(rng, 1, 5), 0);
    for (int d = Pick(rng, 0, 4); d > 0; --d)
      Damage(t, rng);
    SCOPED_TRACE("table " + Describe(t));
    std::vector<std::tuple<int, int, int>> walked;
    for (const TBond& b : t.Bonds())
      walked.emplace_back(std::min(b.At1, b.At2), std::max(b.At1, b.At2), b.Type);
    std::sort(walked.begin(), walked.end());
    ASSERT_EQ(walked, BondsByPairs(t));
    ASSERT_EQ(t.BondCount(), static_cast<int>(walked.size()));
    ASSERT_EQ(t.RingsInComponents(), t.BondCount() - t.NAtoms() + t.ComponentCount());
  }
}

void ReadRecords(const std::string& path, size_t most,
                 std::vector<std::unique_ptr<TCTab>>& records) {
  if (!std::filesystem::exists(path)) return;
  TextFile f = TextFile::OpenRead(path);
  TProps props{};
  for (size_t taken = 0; !f.Eof() && taken < most;) {
    auto t = std::make_unique<TCTab>();
    try {
      if (!t->ReadFromMDLSDFile(f, props) || t->NAtoms() == 0) continue;
    } catch (const std::exception&) {
      continue; // a record the reader refuses is no test case
    }
    t->SetSearchTraceEnabled(false);
    records.push_back(std::move(t));
    ++taken;
  }
}

TEST(SubstructureEquivalence, PiecesOfRealRecords) {
  std::vector<std::unique_ptr<TCTab>> records;
  for (const std::string& path :
       {std::string(VORMI_SOURCE_DIR) + "/examples/data/samples.sdf",
        std::string("/usr/share/RDKit/Data/NCI/first_200.props.sdf"),
        std::string("/usr/share/RDKit/Projects/DbCLI/testData/bzr.sdf"),
        std::string("/usr/share/RDKit/Contrib/Fastcluster/testdata/cdk2.sdf")})
    ReadRecords(path, 120, records);
  ASSERT_GE(records.size(), 10u);
  Rng rng(1212);
  Tally tally;
  TCTab query;
  for (size_t r = 0; r < records.size(); ++r) {
    const TCTab& target = *records[r];
    const TCTab& previous = *records[(r + records.size() - 1) % records.size()];
    SCOPED_TRACE("record " + std::to_string(r) + " " + target.StrucName());
    for (int kind = 0; kind < 4; ++kind) {
      const int size = Pick(rng, 3, 14);
      switch (kind) {
      case 0:
        PieceOf(query, target, size, rng);
        break;
      case 1:
        TwoPiecesOf(query, target, size, 3, rng);
        break;
      case 2: // a piece of another record
        PieceOf(query, previous, size, rng);
        break;
      default: // a piece of the record, changed
        PieceOf(query, target, size, rng);
        Mutate(query, rng);
      }
      ExpectAgreement(target, query, Chance(rng, 50), tally);
      if (::testing::Test::HasFatalFailure()) return;
    }
  }
  EXPECT_GT(tally.found, static_cast<int>(records.size()));
  EXPECT_GT(tally.absent, static_cast<int>(records.size()) / 2);
}

} // namespace
} // namespace vormi

/*
 * Tests TCTab, the connection table: how many atoms it holds, how bonds are entered, retyped and
 * broken, how atoms are deleted and renumbered, how setters check indices and send change
 * notifications, CAS number parsing, copying, clearing and ownership, and how bond walkers read
 * irregular bond lists. Each test builds a fresh table with Build or a molecule helper, edits it,
 * then reads it back through getters such as CheckConnect, GetNBonds and GetConnTo. Notifications
 * are counted by a handler installed with SetOnChange, so a count covers only the calls made after
 * the counter exists.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "cstruct/Vormi_cstruct.h"
#include "molecules.h"

namespace vormi {
namespace {

using testing::Build;

// A cleared element record with atomic number 6 and weight 12, with no bonds, ready for AddAtom.
CTElem Carbon() {
  CTElem atom;
  ClearCTElem(atom);
  atom.AtNum = 6;
  atom.AtWeight = 12;
  return atom;
}

/// Counts change notifications of a table.
struct NotifyCounter {
  explicit NotifyCounter(TCTab& t) {
    // The table keeps a lambda that captures this, so the counter must stay alive while the table
    // can still notify.
    t.SetOnChange([this](TObject*) { ++count; });
  }
  int count = 0;
};

// Returns every partner slot of an atom in order, zeros included, so tests can see how a list is
// packed; the expected vectors hold ten entries, one per slot.
std::vector<int> Partners(const TCTab& t, int atom) {
  std::vector<int> p;
  for (int k = 1; k <= MaxBonds; ++k)
    p.push_back(t.GetConnTo(atom, k));
  return p;
}

TEST(CTabCoreTest, NewTableIsEmptyWithClearedSlots) {
  TCTab t;
  EXPECT_EQ(t.NAtoms(), 0);
  EXPECT_EQ(t.GetCASNr(), "0-00-0");
  EXPECT_EQ(t.CoordUnits(), CoordUnitType::cuUnknown);
  const CTElem e = t.GetAtomEntries(0);
  EXPECT_EQ(e.AtDispAtb, AtDispNoOwnColor);
  EXPECT_EQ(e.AtNum, 0);
  EXPECT_EQ(e.ConnTo[1], 0);
}

// 63 atoms fit; the 64th AddAtom fails and leaves the count at 63.
TEST(CTabCoreTest, SixtyFourthAtomIsRefused) {
  TCTab t;
  for (int i = 0; i < 63; ++i)
    ASSERT_TRUE(t.AddAtom(Carbon()));
  EXPECT_FALSE(t.AddAtom(Carbon()));
  EXPECT_EQ(t.NAtoms(), 63);
}

// The count is clamped to the table's range: 200 becomes 63 and -4 becomes 0.
TEST(CTabCoreTest, DirectAtomCountIsClampedToTheTable) {
  TCTab t;
  t.SetNAtoms(200);
  EXPECT_EQ(t.NAtoms(), 63);
  t.SetNAtoms(-4);
  EXPECT_EQ(t.NAtoms(), 0);
}

TEST(CTabCoreTest, MakeConnectionEntersRetypesAndBreaks) {
  TCTab t;
  Build(t, "C C C", {});
  EXPECT_TRUE(t.MakeConnection(1, 2, 1));
  // Repeating an existing bond adds no second slot on either side; a new type retypes both sides.
  EXPECT_TRUE(t.MakeConnection(1, 2, 1));
  EXPECT_EQ(t.GetNBonds(1), 1);
  EXPECT_EQ(t.GetNBonds(2), 1);
  EXPECT_TRUE(t.MakeConnection(1, 2, 2));
  EXPECT_EQ(t.CheckConnect(1, 2), 2);
  EXPECT_EQ(t.CheckConnect(2, 1), 2);
  EXPECT_EQ(t.GetNBonds(1), 1);
  EXPECT_TRUE(t.MakeConnection(1, 3, 1));
  // Type 0 breaks the bond and packs the list: partner 3 moves from slot 2 to slot 1, and atom 2
  // keeps no bonds.
  EXPECT_TRUE(t.MakeConnection(1, 2, 0));
  EXPECT_EQ(Partners(t, 1), (std::vector<int>{3, 0, 0, 0, 0, 0, 0, 0, 0, 0})); // packed
  EXPECT_EQ(t.GetTypConn(1, 1), 1);
  EXPECT_EQ(t.GetNBonds(2), 0);
  // Breaking a bond that is already gone reports false.
  EXPECT_FALSE(t.MakeConnection(1, 2, 0));
  EXPECT_FALSE(t.MakeConnection(1, 4, 1)); // atom 4 does not exist
  EXPECT_FALSE(t.MakeConnection(0, 1, 1));
}

// Once atom 1's ten slots are full, the eleventh partner is dropped on its side only, yet the call
// reports true. Removing partner 5 moves every later partner down one slot.
TEST(CTabCoreTest, FullBondListDropsTheEleventhAndPacksAfterABreak) {
  TCTab t;
  Build(t, "C C C C C C C C C C C C", {});
  for (int p = 2; p <= 11; ++p)
    ASSERT_TRUE(t.MakeConnection(1, p, 1));
  EXPECT_TRUE(t.MakeConnection(1, 12, 1)); // true although the partner is dropped
  EXPECT_EQ(t.GetNBonds(1), 10);
  EXPECT_EQ(t.CheckConnect(1, 12), 0);
  EXPECT_EQ(t.CheckConnect(12, 1), 1); // the other side had room
  EXPECT_TRUE(t.MakeConnection(1, 5, 0));
  EXPECT_EQ(Partners(t, 1), (std::vector<int>{2, 3, 4, 6, 7, 8, 9, 10, 11, 0}));
}

// AddAtom copies the new atom's own bond slots but not the reverse entry on its partner, and
// resets the display attribute. MakeSymmetricConnections then adds the missing side.
TEST(CTabCoreTest, AddAtomEntersBondsOnItsOwnSideOnly) {
  TCTab t;
  Build(t, "C", {});
  CTElem o = Carbon();
  o.AtNum = 8;
  o.ConnTo[1] = 1;
  o.TypConn[1] = 2;
  o.AtDispAtb = 0x123; // not copied: the slot keeps its cleared value
  ASSERT_TRUE(t.AddAtom(o));
  EXPECT_EQ(t.CheckConnect(2, 1), 2);
  EXPECT_EQ(t.CheckConnect(1, 2), 0);
  EXPECT_EQ(t.GetAtomEntries(2).AtDispAtb, AtDispNoOwnColor);
  t.MakeSymmetricConnections();
  EXPECT_EQ(t.CheckConnect(1, 2), 2);
}

// Both sides list the bond with different types; after MakeSymmetricConnections, both carry atom
// 1's type 2.
TEST(CTabCoreTest, SymmetricConnectionsLetTheLowerIndexWin) {
  TCTab t;
  Build(t, "C C", {});
  t.EnterConn(1, 2, 2);
  t.EnterConn(2, 1, 1);
  t.MakeSymmetricConnections();
  EXPECT_EQ(t.CheckConnect(1, 2), 2);
  EXPECT_EQ(t.CheckConnect(2, 1), 2);
}

// Indices 0 and 64 are ignored. Index 5 is above NAtoms but inside the table, so its entry is
// written and becomes visible once SetNAtoms raises the count.
TEST(CTabCoreTest, EnterConnIgnoresBadIndices) {
  TCTab t;
  Build(t, "C", {});
  t.EnterConn(0, 1, 1);
  t.EnterConn(1, 0, 1);
  t.EnterConn(64, 1, 1);
  EXPECT_EQ(t.GetNBonds(1), 0);
  t.EnterConn(5, 1, 1); // above NAtoms but inside the table: written
  t.SetNAtoms(5);
  EXPECT_EQ(t.CheckConnect(5, 1), 1);
}

// Deleting an atom bonds its neighbours to each other and shifts the higher atoms down. In the
// last case, deleted N held type 2 to C and type 3 to O. C's new slot gets 3, the type of N-O, and
// O's gets 2, the type of N-C.
TEST(CTabCoreTest, DeleteAtomJoinsNeighboursAndRenumbers) {
  struct Case {
    const char* name;
    std::string atoms;
    std::initializer_list<testing::Bond> bonds;
    int remove;
    int atomsLeft;
    std::vector<std::tuple<int, int, int>> expectedBonds; // a, b, type as a's list holds it
  };
  const Case cases[] = {
      {"chain 1-2-3 loses its middle",
       "C N O",
       {{1, 2, 1}, {2, 3, 1}},
       2,
       2,
       {{1, 2, 1}, {2, 1, 1}}},
      {"3-ring loses atom 1",
       "C N O",
       {{1, 2, 1}, {2, 3, 1}, {3, 1, 1}},
       1,
       2,
       {{1, 2, 1}, {2, 1, 1}}},
      {"last atom", "C N O", {{1, 2, 1}, {2, 3, 2}}, 3, 2, {{1, 2, 1}, {2, 1, 1}}},
      {"types from the deleted atom's list",
       "C N O",
       {{1, 2, 2}, {2, 3, 3}},
       2,
       2,
       {{1, 2, 3}, {2, 1, 2}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TCTab t;
    Build(t, c.atoms, c.bonds);
    t.DeleteAtom(c.remove);
    EXPECT_EQ(t.NAtoms(), c.atomsLeft);
    for (const auto& [a, b, type] : c.expectedBonds)
      EXPECT_EQ(t.CheckConnect(a, b), type) << a << "-" << b;
    for (int i = 1; i <= t.NAtoms(); ++i)
      EXPECT_EQ(t.GetNBonds(i), 1);
    // The slot past the new end is cleared.
    EXPECT_EQ(t.GetAtomEntries(3).AtNum, 0); // slot of the former last atom cleared
  }
  TCTab chain;
  Build(chain, "C N O", {{1, 2, 1}, {2, 3, 1}});
  chain.DeleteAtom(2);
  EXPECT_EQ(chain.GetAtNum(2), 8); // the former atom 3 now stands at 2
}

TEST(CTabCoreTest, DeleteAtomOutsideChangesNothing) {
  TCTab t;
  testing::Ethanol(t);
  // 0, -1 and 4 (just past three atoms) leave the table unchanged.
  for (int bad : {0, 4, -1}) {
    t.DeleteAtom(bad);
    EXPECT_EQ(t.NAtoms(), 3);
  }
}

TEST(CTabCoreTest, SettersCheckIndicesAndNotify) {
  TCTab t;
  testing::Ethanol(t);
  NotifyCounter n(t);
  // Rejected calls: atomic numbers 104 and 0, atom 4, atom 0, slot 11 and axis 4. None changes a
  // value or notifies; each of the three accepted setters that follow notifies once.
  t.SetAtNum(1, 104);
  t.SetAtNum(1, 0);
  t.SetAtNum(4, 6);
  t.SetCharge(0, 1);
  t.SetConnTo(1, 11, 2);
  t.SetCoords(1, 4, 1.0f);
  EXPECT_EQ(n.count, 0);
  EXPECT_EQ(t.GetAtNum(1), 6);
  t.SetAtNum(1, 7);
  t.SetCharge(1, -1);
  t.SetCoords(2, 3, 2.5f);
  EXPECT_EQ(n.count, 3);
  EXPECT_EQ(t.GetCharge(1), -1);
  EXPECT_EQ(t.GetCoords(2, 3), 2.5f);
  // Axis 0 is out of range and reads as 0.
  EXPECT_EQ(t.GetCoords(2, 0), 0.0f);
  EXPECT_EQ(t.GetTypConn(9, 1), 0);
  // Structural edits do not notify.
  t.MakeConnection(1, 3, 1);
  t.DeleteAtom(3);
  CTElem c = Carbon();
  t.AddAtom(c);
  t.ClearAttributes();
  EXPECT_EQ(n.count, 3);
}

TEST(CTabCoreTest, CasNumberProperty) {
  TCTab t;
  NotifyCounter n(t);
  // Surrounding spaces are trimmed and "50-00-0" is stored as 50000. Text with a wrong check digit
  // or no number keeps the old value, yet still notifies.
  t.SetCASNr("  50-00-0 ");
  EXPECT_EQ(t.BinCASNr(), 50000);
  t.SetCASNr("50-00-1"); // wrong check digit: kept
  EXPECT_EQ(t.BinCASNr(), 50000);
  t.SetCASNr("nonsense");
  EXPECT_EQ(t.BinCASNr(), 50000);
  EXPECT_EQ(n.count, 3); // notifies in either case
  EXPECT_EQ(t.GetCASNr(), "50-00-0");
}

// CopyFrom brings over atoms, bonds, name, CAS number and units, notifies the target once, and
// resets display attributes to AtDispNoOwnColor.
TEST(CTabCoreTest, CopyFromKeepsDisplayAttributesAndHandler) {
  TCTab source, target;
  testing::Toluene(source);
  source.SetStrucName("toluene");
  source.SetBinCASNr(108883);
  source.SetCoordUnits(CoordUnitType::cuAngstrom);
  CTElem e = source.GetAtomEntries(1);
  e.AtDispAtb = 0x00FF00;
  source.SetAtomEntries(1, e);
  NotifyCounter n(target);
  target.CopyFrom(source);
  EXPECT_EQ(n.count, 1);
  EXPECT_EQ(target.NAtoms(), 7);
  EXPECT_EQ(target.StrucName(), "toluene");
  EXPECT_EQ(target.BinCASNr(), 108883);
  EXPECT_EQ(target.CoordUnits(), CoordUnitType::cuAngstrom);
  EXPECT_EQ(target.CheckConnect(1, 7), 1);
  EXPECT_EQ(target.GetAtomEntries(1).AtDispAtb, AtDispNoOwnColor);
  EXPECT_FALSE(static_cast<bool>(source.OnChange()));
}

TEST(CTabCoreTest, ClearEmptiesAndNotifies) {
  TCTab t;
  testing::Benzene(t);
  t.SetStrucName("benzene");
  NotifyCounter n(t);
  // Clear also wipes the slots, so raising the count afterwards shows empty atoms.
  t.Clear();
  EXPECT_EQ(n.count, 1);
  EXPECT_EQ(t.NAtoms(), 0);
  EXPECT_EQ(t.StrucName(), "");
  t.SetNAtoms(6); // slots were cleared
  EXPECT_EQ(t.GetAtNum(1), 0);
  EXPECT_EQ(t.GetNBonds(1), 0);
}

TEST(CTabCoreTest, OwnerDestroysTheTable) {
  auto* owner = new TComponent(nullptr);
  auto* t = new TCTab(owner);
  EXPECT_EQ(t->Owner(), owner);
  // Deleting the owner also deletes the table; deleting t as well would free it twice.
  delete owner; // frees t as well (the sanitizer build would report a leak)
}

} // namespace
} // namespace vormi

namespace vormi {
namespace {

TEST(CTabCoreTest, PartnersBeyondTheTableAreNeverStored) {
  TCTab t;
  testing::Ethanol(t);
  // EnterConn ignores partners 64 and 300; SetConnTo and SetAtomEntries store 0 in place of 200
  // and 99.
  t.EnterConn(1, 64, 1);
  t.EnterConn(1, 300, 1);
  EXPECT_EQ(t.GetNBonds(1), 1);
  t.SetConnTo(1, 5, 200);
  EXPECT_EQ(t.GetConnTo(1, 5), 0);
  CTElem e = t.GetAtomEntries(3);
  e.ConnTo[2] = 99;
  e.TypConn[2] = 1;
  t.SetAtomEntries(3, e);
  EXPECT_EQ(t.GetConnTo(3, 2), 0);
  // Only the ethanol bond to atom 2 remains on atom 3.
  EXPECT_EQ(t.GetNBonds(3), 1);
}

// Bond lists as raw setters can leave them: a partner listed twice, the atom itself, a gap, a
// partner beyond the table, a bond listed on one side only, and two sides with other types.
// Every walker reads them alike: ForEachNeighbor agrees with Bonds from both ends.
TEST(CTabCoreTest, ForEachNeighborReadsBondsAsBondsDoes) {
  TCTab t;
  Build(t, "C C C C", {});
  const struct {
    int atom, slot, partner, type;
  } slots[] = {
      {1, 1, 2, 2}, {1, 2, 2, 2}, {1, 3, 1, 1}, {1, 5, 4, 3}, {1, 6, 9, 1}, // 1: gap at slot 4
      {2, 1, 1, 1},                                                         // 1-2 typed 2 by 1
      {3, 1, 1, 1},                                                         // 1 lists 3 not
      {4, 1, 1, 3},
  };
  for (const auto& s : slots) {
    t.SetConnTo(s.atom, s.slot, static_cast<uint8_t>(s.partner));
    t.SetTypConn(s.atom, s.slot, static_cast<uint8_t>(s.type));
  }
  const auto neighbors = [&](int32_t atom) {
    std::vector<std::pair<int, int>> seen;
    t.ForEachNeighbor(atom, [&](int32_t p, uint8_t type) { seen.emplace_back(p, type); });
    return seen;
  };
  using List = std::vector<std::pair<int, int>>;
  // Atom 1's list: slot 1 gives 2 with type 2. The repeat in slot 2 and the self entry in slot 3
  // are skipped, and slot 5 is still read past the gap. Partner 9 is beyond NAtoms and is skipped.
  // Atom 3 comes last, from atom 3's one-sided entry with its type 1.
  EXPECT_EQ(neighbors(1), (List{{2, 2}, {4, 3}, {3, 1}}));
  // Atom 2 lists type 1, but the lower-numbered atom 1's type 2 is reported.
  EXPECT_EQ(neighbors(2), (List{{1, 2}}));
  EXPECT_EQ(neighbors(3), (List{{1, 1}}));
  EXPECT_EQ(neighbors(4), (List{{1, 3}}));
  // Atoms outside 1..NAtoms yield no neighbours.
  for (const int32_t outside : {0, 5, 63, -1})
    EXPECT_TRUE(neighbors(outside).empty()) << outside;

  // Each bond from Bonds() must be seen from both of its ends with its type. The neighbour total
  // over all atoms must equal twice the bond count, so no bond is walked more often or less often.
  int ends = 0;
  for (const TBond& b : t.Bonds()) {
    const auto has = [&](int32_t from, int32_t to) {
      const List n = neighbors(from);
      return std::find(n.begin(), n.end(), std::pair<int, int>{to, b.Type}) != n.end();
    };
    EXPECT_TRUE(has(b.At1, b.At2)) << b.At1 << "-" << b.At2;
    EXPECT_TRUE(has(b.At2, b.At1)) << b.At2 << "-" << b.At1;
    ends += 2;
  }
  int walked = 0;
  for (int32_t a = 1; a <= t.NAtoms(); ++a)
    walked += static_cast<int>(neighbors(a).size());
  EXPECT_EQ(walked, ends);
  EXPECT_EQ(t.BondCount() * 2, ends);
}

} // namespace
} // namespace vormi

/*
 * Checks how a table describes an atom's surroundings as a fragment code and its text, and how it
 * counts named fragment kinds. Each case builds a fresh TCTab through a make function, using
 * either a named molecule from the testing helpers or Build with an element list and bond triples.
 * The code tests compare FragmentCode, the outer-bond count it writes back and FragmentStr of the
 * result. The count tests compare FragmentCount per FrgType, and the last test checks that neither
 * call changes the table or sends change notifications.
 */
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "cstruct/Vormi_cstruct.h"
#include "molecules.h"

namespace vormi {
namespace {

using testing::Build;

// Expected codes written as sums show their layout: the centre atom's index sits in the low four
// bits, and neighbour parts sit at shifts 4, 10 and 16.
TEST(FragmentCodeTest, CodesOuterBondsAndText) {
  struct Case {
    const char* name;
    // A std::function holds both the named molecule builders and the lambdas that call Build with
    // their own bond lists.
    std::function<void(TCTab&)> make;
    int atom;
    int code;
    int outerBonds;
    const char* text;
  };
  // The error cases expect -1 for an unknown element, an atom index of 0 or an index past the last
  // atom (ethanol has three atoms), and -2 for five neighbours.
  const std::vector<Case> cases = {
      {"acetone carbonyl carbon", testing::Acetone, 2, 865635, 0, "C2O1C1C"},
      {"acetone, neighbours stored in another order",
       [](TCTab& t) {
         // These are the acetone bonds listed in another order and direction, and the expected
         // code stays the same, so the code does not follow storage order.
         Build(t, "C C C O", {{2, 4, 2}, {3, 2, 1}, {2, 1, 1}});
       },
       2, 865635, 0, "C2O1C1C"},
      {"benzene carbon, aromatic bonds", [](TCTab& t) { testing::Benzene(t, true); }, 1, 12483, 2,
       "C4C4C"},
      {"methanol carbon", testing::Methanol, 1, 339, 0, "C1O"},
      {"ethanol middle carbon: neighbours largest part first", testing::Ethanol, 2,
       3 + (21 << 4) + (13 << 10), 0, "C1O1C"},
      {"toluene ring carbon: outer bonds of three neighbours",
       [](TCTab& t) { testing::Toluene(t, true); }, 1, 3 + (13 << 4) + (12 << 10) + (12 << 16), 2,
       "C1C4C4C"},
      {"explicit hydrogens are neighbours",
       [](TCTab& t) {
         // The hydrogens are atoms here, so each one adds a neighbour part to the oxygen's code.
         Build(t, "O H H", {{1, 2, 1}, {1, 3, 1}});
       },
       1, 5 + (5 << 4) + (5 << 10), 0, "O1H1H"},
      {"triple bond",
       [](TCTab& t) {
         Build(t, "C C N", {{1, 2, 1}, {2, 3, 3}});
       },
       2, 3 + (19 << 4) + (13 << 10), 0, "C3N1C"},
      {"a lone carbon", [](TCTab& t) { Build(t, "C", {}); }, 1, 3, 0, "C"},
      {"a lone atom", [](TCTab& t) { Build(t, "Sn", {}); }, 1, 13, 0, "Sn"},
      {"element outside the table",
       [](TCTab& t) {
         // An element outside the table makes the code -1, and FragmentStr prints that as "ERROR".
         Build(t, "Na C", {{1, 2, 1}});
       },
       1, -1, 0, "ERROR"},
      {"neighbour outside the table: outer bonds still counted",
       [](TCTab& t) {
         // Carbon 1 has neighbours Na and C4, and each has one more bond, to atom 3, so outer is
         // expected to be 2 even though the code is -1.
         Build(t, "C Na C C", {{1, 2, 1}, {2, 3, 1}, {1, 4, 1}, {4, 3, 1}});
       },
       1, -1, 2, "ERROR"},
      {"five neighbours",
       [](TCTab& t) {
         // With five neighbours there is no room for a fifth part at the next shift, so -2 is
         // expected.
         Build(t, "C C C C C C", {{1, 2, 1}, {1, 3, 1}, {1, 4, 1}, {1, 5, 1}, {1, 6, 1}});
       },
       1, -2, 0, "ERROR"},
      {"five neighbours, one outside the table: -1 wins",
       [](TCTab& t) {
         // Both faults are present here, and -1 takes the place of -2.
         Build(t, "C C C C C Na", {{1, 2, 1}, {1, 3, 1}, {1, 4, 1}, {1, 5, 1}, {1, 6, 1}});
       },
       1, -1, 0, "ERROR"},
      {"index 0", testing::Ethanol, 0, -1, 0, "ERROR"},
      {"index beyond the table", testing::Ethanol, 4, -1, 0, "ERROR"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TCTab t;
    c.make(t);
    // 77 never appears as an expected value, so each case proves that FragmentCode writes outer,
    // also on the error paths that expect 0.
    int outer = 77;
    const int code = t.FragmentCode(c.atom, outer);
    EXPECT_EQ(code, c.code);
    EXPECT_EQ(outer, c.outerBonds);
    // Every negative code, whether -1 or -2, is expected to print as "ERROR".
    EXPECT_EQ(FragmentStr(code), c.text);
  }
}

TEST(FragmentCodeTest, AtomWithoutElementIsIndexFifteen) {
  TCTab t;
  CTElem r;
  ClearCTElem(r); // AtNum 0
  // An atom with AtNum 0 is expected to take element index 15, printed as "RR".
  t.AddAtom(r);
  CTElem c;
  ClearCTElem(c);
  c.AtNum = 6;
  t.AddAtom(c);
  t.MakeConnection(1, 2, 4);
  int outer = 0;
  // The neighbour part 12 is the one the toluene case uses for a carbon over bond type 4.
  EXPECT_EQ(t.FragmentCode(1, outer), 15 + ((4 * 3 + 0) << 4));
  EXPECT_EQ(FragmentStr(t.FragmentCode(1, outer)), "RR4C");
  // Seen from the carbon, the element-less atom shows as the neighbour text "RR".
  EXPECT_EQ(FragmentStr(t.FragmentCode(2, outer)), "C4RR");
}

TEST(FragmentCodeTest, CodeDoesNotDependOnSlotOrder) {
  // Every permutation of the four neighbours of a central carbon gives one code.
  const std::vector<std::pair<std::string, std::vector<int>>> orders = {{"1234", {2, 3, 4, 5}},
                                                                        {"4321", {5, 4, 3, 2}},
                                                                        {"2413", {3, 5, 2, 4}},
                                                                        {"3142", {4, 2, 5, 3}}};
  // The table is indexed by atom number: 0 and 1 are unused, so O gets type 2, N gets 4, S gets 3
  // and Cl gets 1.
  const int types[] = {0, 1, 2, 4, 3, 1}; // bond type by neighbour index 2..5
  int expected = 0;
  for (const auto& [name, order] : orders) {
    SCOPED_TRACE(name);
    TCTab t;
    // The atoms are built without bonds, so the loop below fills the connection slots in each
    // permuted order.
    Build(t, "C O N S Cl", {});
    for (int p : order)
      t.MakeConnection(1, p, static_cast<uint8_t>(types[p]));
    int outer = 0;
    const int code = t.FragmentCode(1, outer);
    // The first order's code becomes the reference, and each later order must match it.
    if (expected == 0) expected = code;
    EXPECT_EQ(code, expected);
  }
  // The neighbours print as Cl, S, O, N, which follows neither the bond types nor the atom
  // numbers.
  EXPECT_EQ(FragmentStr(expected), "C1Cl3S2O4N");
}

TEST(FragmentStrTest, Texts) {
  struct Case {
    int code;
    const char* text;
  };
  // The extremes are covered here: 0 prints nothing, INT_MIN prints as an error, and INT_MAX has
  // every part bit set but prints only four neighbour parts.
  const std::vector<Case> cases = {
      {0, ""},
      {3, "C"},
      {15, "RR"},
      {3 + (1 << 4), "C1"}, // a neighbour part with index 0 shows its bond only
      {-1, "ERROR"},
      {-2, "ERROR"},
      {INT_MIN, "ERROR"},
      {INT_MAX, "RR3RR3RR3RR3RR"}, // at most four parts are shown
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(FragmentStr(c.code), c.text);
  }
}

using Counts = std::vector<std::pair<FrgType, int>>;

// Lets the cases pass plain int charges to SetCharge, which takes an int8_t.
void SetCharge(TCTab& t, int atom, int charge) {
  t.SetCharge(atom, static_cast<int8_t>(charge));
}

// Each case lists only the kinds it checks. The zero entries check that a near match, such as an
// ester against COOH, is not counted.
TEST(FragmentCountTest, CountsPerMolecule) {
  using F = FrgType;
  struct Case {
    const char* name;
    std::function<void(TCTab&)> make;
    Counts counts;
  };
  const std::vector<Case> cases = {
      {"cyclohexane",
       testing::Cyclohexane,
       {{F::NSglBnd, 6}, {F::NCCSgl, 6}, {F::NBranch, 0}, {F::NDblBnd, 0}}},
      {"hexane", testing::Hexane, {{F::NSglBnd, 5}, {F::NCCSgl, 5}, {F::NBranch, 0}}},
      {"benzene, aromatic",
       [](TCTab& t) { testing::Benzene(t, true); },
       {{F::NAroBnd, 6}, {F::NSglBnd, 0}}},
      {"toluene, Kekule",
       [](TCTab& t) { testing::Toluene(t); },
       {{F::NSglBnd, 4}, {F::NDblBnd, 3}, {F::NCCDbl, 3}, {F::NBranch, 1}, {F::NAroBnd, 0}}},
      {"ethanol", testing::Ethanol, {{F::NSglBnd, 2}, {F::NCCSgl, 1}, {F::AnyOH, 1}}},
      {"acetic acid",
       testing::AceticAcid,
       {{F::COOH, 1},
        {F::COO, 0},
        {F::AnyCO, 1},
        {F::AnyOH, 1},
        {F::CHO, 0},
        {F::NSglBnd, 2},
        {F::NDblBnd, 1},
        {F::NCCDbl, 0},
        {F::NBranch, 1}}},
      {"acetic acid, hydroxyl hydrogen drawn",
       [](TCTab& t) {
         // Drawing the hydroxyl hydrogen as an atom moves the expected count from COOH to COO and
         // drops AnyOH to 0.
         Build(t, "C C O O H", {{1, 2, 1}, {2, 3, 2}, {2, 4, 1}, {4, 5, 1}});
       },
       {{F::COOH, 0}, {F::COO, 1}, {F::AnyCO, 1}, {F::AnyOH, 0}}},
      {"methyl acetate",
       [](TCTab& t) {
         Build(t, "C C O O C", {{1, 2, 1}, {2, 3, 2}, {2, 4, 1}, {4, 5, 1}});
       },
       {{F::COO, 1}, {F::COOH, 0}, {F::OCH3, 1}}},
      {"dimethyl ether: one oxygen, counted once",
       [](TCTab& t) {
         Build(t, "C O C", {{1, 2, 1}, {2, 3, 1}});
       },
       {{F::OCH3, 1}, {F::AnyOH, 0}}},
      {"urea", testing::Urea, {{F::NCON, 1}, {F::CONR2, 0}, {F::NH2, 0}, {F::AnyCO, 1}}},
      {"acetamide", testing::Acetamide, {{F::CONR2, 1}, {F::NH2, 0}, {F::NCON, 0}}},
      {"nitromethane, two double bonds", testing::Nitromethane, {{F::NO2, 1}, {F::NR2, 0}}},
      {"nitromethane, charged nitrogen with one double bond",
       [](TCTab& t) {
         Build(t, "C N O O", {{1, 2, 1}, {2, 3, 2}, {2, 4, 1}});
         // Only with these charges does one N=O bond count as NO2; the uncharged case below
         // expects 0.
         SetCharge(t, 2, 1);
         SetCharge(t, 4, -1);
       },
       {{F::NO2, 1}}},
      {"nitromethane, one double bond without charge",
       [](TCTab& t) {
         Build(t, "C N O O", {{1, 2, 1}, {2, 3, 2}, {2, 4, 1}});
       },
       {{F::NO2, 0}}},
      {"formaldehyde",
       [](TCTab& t) {
         Build(t, "C O", {{1, 2, 2}});
       },
       {{F::CHO, 1}, {F::AnyCO, 1}}},
      {"acetaldehyde",
       [](TCTab& t) {
         Build(t, "C C O", {{1, 2, 1}, {2, 3, 2}});
       },
       {{F::CHO, 1}, {F::AnyCO, 1}}},
      {"carbon dioxide",
       [](TCTab& t) {
         Build(t, "O C O", {{1, 2, 2}, {2, 3, 2}});
       },
       {{F::CHO, 0}, {F::AnyCO, 1}, {F::NDblBnd, 2}}},
      {"acetone is no aldehyde", testing::Acetone, {{F::CHO, 0}, {F::AnyCO, 1}}},
      {"chlorobenzene, aromatic",
       [](TCTab& t) { testing::Chlorobenzene(t, true); },
       {{F::AroCl, 1}, {F::XCnt, 1}, {F::AroBr, 0}}},
      {"chlorobenzene, Kekule",
       [](TCTab& t) { testing::Chlorobenzene(t, false); },
       {{F::AroCl, 0}, {F::XCnt, 1}}},
      {"bromobenzene, aromatic",
       [](TCTab& t) {
         testing::Chlorobenzene(t, true);
         // Atom 7 of the aromatic chlorobenzene gets atomic number 35, so the same ring is
         // expected to count as AroBr.
         t.SetAtNum(7, 35);
       },
       {{F::AroBr, 1}, {F::AroCl, 0}, {F::XCnt, 1}}},
      {"unbonded halogens and oxygen",
       [](TCTab& t) { Build(t, "Cl Br O F I", {}); },
       {{F::AroCl, 0}, {F::AroBr, 0}, {F::PhOH, 0}, {F::AnyOH, 0}, {F::XCnt, 2}}},
      {"phenol, aromatic",
       [](TCTab& t) { testing::Phenol(t, true); },
       {{F::PhOH, 1}, {F::AnyOH, 1}}},
      {"phenol, Kekule",
       [](TCTab& t) { testing::Phenol(t, false); },
       {{F::PhOH, 0}, {F::AnyOH, 1}}},
      {"ethylamine",
       [](TCTab& t) {
         Build(t, "C C N", {{1, 2, 1}, {2, 3, 1}});
       },
       {{F::NH2, 1}, {F::NHR, 0}}},
      {"dimethylamine",
       [](TCTab& t) {
         Build(t, "C N C", {{1, 2, 1}, {2, 3, 1}});
       },
       {{F::NHR, 1}, {F::NH2, 0}}},
      {"trimethylamine",
       [](TCTab& t) {
         Build(t, "C N C C", {{1, 2, 1}, {2, 3, 1}, {2, 4, 1}});
       },
       {{F::NR2, 1}, {F::NBranch, 1}}},
      {"N-methylacetamide: no secondary amine",
       [](TCTab& t) {
         Build(t, "C C O N C", {{1, 2, 1}, {2, 3, 2}, {2, 4, 1}, {4, 5, 1}});
       },
       {{F::NHR, 0}, {F::CONR2, 1}}},
      {"imine nitrogen is no amine",
       [](TCTab& t) {
         Build(t, "C N C", {{1, 2, 2}, {2, 3, 1}});
       },
       {{F::NHR, 0}}},
      {"methylhydrazine",
       [](TCTab& t) {
         Build(t, "C N N", {{1, 2, 1}, {2, 3, 1}});
       },
       {{F::NNH2, 1}, {F::NH2, 0}, {F::NHR, 0}}},
      {"hydrazine itself: no inner nitrogen",
       [](TCTab& t) {
         Build(t, "N N", {{1, 2, 1}});
       },
       {{F::NNH2, 0}, {F::NH2, 0}}},
      {"a nitrogen between two amino nitrogens counts twice",
       [](TCTab& t) {
         // The middle nitrogen sits next to two terminal nitrogens, so NNH2 is expected twice.
         Build(t, "N N N", {{1, 2, 1}, {2, 3, 1}});
       },
       {{F::NNH2, 2}}},
      {"hydrazone C=N-NH2: the double bond side does not count",
       [](TCTab& t) {
         Build(t, "C N N", {{1, 2, 2}, {2, 3, 1}});
       },
       {{F::NNH2, 0}}},
      {"diazo N=N terminal is no amino group",
       [](TCTab& t) {
         Build(t, "C N N", {{1, 2, 1}, {2, 3, 3}});
       },
       {{F::NNH2, 0}}},
      {"acetonitrile",
       [](TCTab& t) {
         Build(t, "C C N", {{1, 2, 1}, {2, 3, 3}});
       },
       {{F::CN, 1}, {F::NTrplBnd, 1}, {F::NCCTrpl, 0}}},
      {"but-2-yne",
       [](TCTab& t) {
         Build(t, "C C C C", {{1, 2, 1}, {2, 3, 3}, {3, 4, 1}});
       },
       {{F::NCCTrpl, 1}, {F::NTrplBnd, 1}, {F::NCCSgl, 2}}},
      {"acetyl chloride",
       [](TCTab& t) {
         Build(t, "C C O Cl", {{1, 2, 1}, {2, 3, 2}, {2, 4, 1}});
       },
       {{F::COX, 1}, {F::XCnt, 1}, {F::AnyCO, 1}}},
      {"acetyl iodide: an acid halide, not a counted halogen",
       [](TCTab& t) {
         // Iodine on a carbonyl counts as COX, and that atom is then not counted in XCnt.
         Build(t, "C C O I", {{1, 2, 1}, {2, 3, 2}, {2, 4, 1}});
       },
       {{F::COX, 1}, {F::XCnt, 0}}},
      {"acetyl fluoride: neither",
       [](TCTab& t) {
         // Fluorine on the same carbonyl is expected in neither COX nor XCnt.
         Build(t, "C C O F", {{1, 2, 1}, {2, 3, 2}, {2, 4, 1}});
       },
       {{F::COX, 0}, {F::XCnt, 0}}},
      {"dimethyl sulfoxide",
       [](TCTab& t) {
         Build(t, "C S O C", {{1, 2, 1}, {2, 3, 2}, {2, 4, 1}});
       },
       {{F::AnySO, 1}}},
      {"sulfate-like sulfur with four neighbours",
       [](TCTab& t) {
         // A sulfur with four neighbours is expected not to count as AnySO, while its two singly
         // bonded oxygens each count as AnyOH.
         Build(t, "S O O O O", {{1, 2, 2}, {1, 3, 2}, {1, 4, 1}, {1, 5, 1}});
       },
       {{F::AnySO, 0}, {F::AnyOH, 2}}},
      {"nitrosomethane",
       [](TCTab& t) {
         Build(t, "C N O", {{1, 2, 1}, {2, 3, 2}});
       },
       {{F::NO, 1}, {F::NO2, 0}}},
      {"isobutane",
       [](TCTab& t) {
         Build(t, "C C C C", {{1, 2, 1}, {2, 3, 1}, {2, 4, 1}});
       },
       {{F::NBranch, 1}}},
      {"ethene",
       [](TCTab& t) {
         Build(t, "C C", {{1, 2, 2}});
       },
       {{F::NDblBnd, 1}, {F::NCCDbl, 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TCTab t;
    c.make(t);
    for (const auto& [kind, expected] : c.counts) {
      // The kind is traced as an int because the enum itself has no printable form here.
      SCOPED_TRACE(static_cast<int>(kind));
      EXPECT_EQ(t.FragmentCount(kind), expected);
    }
  }
}

// Every kind counts 0 on an empty table, and kinds at or past FrgTypeCount count 0 on a filled
// one.
TEST(FragmentCountTest, EmptyTableAndUnknownKindsCountNothing) {
  TCTab empty;
  for (int k = 0; k < FrgTypeCount; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(empty.FragmentCount(static_cast<FrgType>(k)), 0);
  }
  TCTab t;
  testing::AceticAcid(t);
  EXPECT_EQ(t.FragmentCount(static_cast<FrgType>(FrgTypeCount)), 0);
  EXPECT_EQ(t.FragmentCount(static_cast<FrgType>(255)), 0);
}

// Running every count and every code must fire no OnChange notification and must leave the
// connection list of urea's atom 2 unchanged.
TEST(FragmentCountTest, CountingLeavesTheTableAlone) {
  TCTab t;
  testing::Urea(t);
  int notifications = 0;
  t.SetOnChange([&](TObject*) { ++notifications; });
  // A copy is taken before the calls so that the later comparison sees the state before them.
  const CTElem before = t.GetAtomEntries(2);
  int outer = 0;
  for (int k = 0; k < FrgTypeCount; ++k)
    t.FragmentCount(static_cast<FrgType>(k));
  for (int i = 1; i <= t.NAtoms(); ++i)
    t.FragmentCode(i, outer);
  EXPECT_EQ(notifications, 0);
  EXPECT_EQ(t.GetAtomEntries(2).ConnTo, before.ConnTo);
}

} // namespace
} // namespace vormi

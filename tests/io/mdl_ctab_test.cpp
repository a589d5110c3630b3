// MDL connection tables and molfiles: reading from files and streams, the
// field rules, refused counts, bad bond lines, early ends, the coordinate
// normalisation, and writing what reads back.
#include <gtest/gtest.h>

#include <fmt/format.h>
#include <random>
#include <set>

#include "cdata/Vormi_cdata.h"
#include "io_support.h"
#include "molecules.h"
#include "platform/Streams.h"
#include "platform/TextFile.h"
#include "sibling/Vormi_streams.h"

using namespace vormi;
using namespace vormi::testing;

namespace {

std::string EthanolMol(const std::string& lineEnd = "\n") {
  return Lines({"Ethanol", "  test", "a comment", Counts(3, 2), AtomLine(0, 0, 0, "C"),
                AtomLine(1.299, 0.75, 0, "C"), AtomLine(2.598, 0, 0, "O"), BondLine(1, 2, 1),
                BondLine(2, 3, 1), "M  END"},
               lineEnd);
}

void ExpectEthanol(const TCTab& t) {
  ASSERT_EQ(t.NAtoms(), 3);
  EXPECT_EQ(t.GetAtNum(1), 6);
  EXPECT_EQ(t.GetAtNum(3), 8);
  EXPECT_EQ(t.GetAtWeight(3), 16);
  EXPECT_EQ(t.CheckConnect(1, 2), 1);
  EXPECT_EQ(t.CheckConnect(2, 1), 1); // reverse entries made
  EXPECT_EQ(t.CheckConnect(3, 2), 1);
  EXPECT_EQ(t.CheckConnect(1, 3), 0);
  // The y extent 0.75 -> 600 needs the larger factor (800), so x runs to 2078.4.
  EXPECT_EQ(t.GetCoords(3, 1), 2078.0f);
  EXPECT_EQ(t.GetCoords(2, 2), 600.0f);
  EXPECT_EQ(t.GetCoords(1, 2), 0.0f);
  EXPECT_EQ(t.BinCASNr(), 0);
  EXPECT_EQ(t.CoordUnits(), CoordUnitType::cuUnknown);
  ExpectSoundTable(t);
}

// Reads a molfile text through each of the four readers (file and stream,
// molfile and connection table after the header is skipped).
struct ReadResult {
  bool ok;
  std::string rest; // the line the input is left at
};

ReadResult ReadMolFile(TCTab& t, const std::string& text) {
  TextFile f = TextFile::FromString(text);
  const bool ok = t.ReadFromMDLMolFile(f);
  return {ok, f.ReadLn()};
}

ReadResult ReadMolStream(TCTab& t, const std::string& text) {
  TStringStream s(text);
  const bool ok = t.ReadFromMDLMolStream(s);
  bool end = false;
  return {ok, ReadLnStream(s, end, 0)};
}

} // namespace

TEST(MdlRead, FileAndStreamReadersGiveTheSameTableAndStopAfterTheEndLine) {
  for (const std::string lineEnd : {"\n", "\r\n"}) {
    SCOPED_TRACE(lineEnd == "\n" ? "LF" : "CR LF");
    TCTab a, b, c, d;
    const ReadResult ra = ReadMolFile(a, EthanolMol(lineEnd) + "next" + lineEnd);
    const ReadResult rb = ReadMolStream(b, EthanolMol(lineEnd) + "next" + lineEnd);
    EXPECT_TRUE(ra.ok);
    EXPECT_TRUE(rb.ok);
    EXPECT_EQ(ra.rest, "next");
    EXPECT_EQ(rb.rest, "next");
    ExpectEthanol(a);
    ExpectEthanol(b);
    EXPECT_EQ(a.StrucName(), "Ethanol");
    EXPECT_EQ(a.CompareWith(b), 0);

    // The connection-table readers start at the counts line and leave the name empty.
    const std::string body = EthanolMol(lineEnd).substr(EthanolMol(lineEnd).find("  3  2"));
    TextFile f = TextFile::FromString(body);
    TStringStream s(body);
    c.SetStrucName("old");
    EXPECT_TRUE(c.ReadFromMDLCTabFile(f));
    EXPECT_TRUE(d.ReadFromMDLCTabStream(s));
    EXPECT_EQ(c.StrucName(), "");
    EXPECT_EQ(c.CompareWith(a), 0x0002); // only the name differs
    EXPECT_EQ(d.CompareWith(c), 0);
  }
}

TEST(MdlRead, NotifiesOnlyThroughClear) {
  TCTab t;
  int calls = 0;
  t.SetOnChange([&](TObject*) { ++calls; });
  TextFile f = TextFile::FromString(EthanolMol());
  EXPECT_TRUE(t.ReadFromMDLMolFile(f));
  EXPECT_EQ(calls, 1);
}

TEST(MdlRead, AtomFields) {
  struct Case {
    const char* name;
    std::string line;
    int atNum, atWeight, charge;
  };
  const Case cases[] = {
      {"charge code 3 is +1", AtomLine(0, 0, 0, "N", 0, 3), 7, 14, 1},
      {"charge code 5 is -1", AtomLine(0, 0, 0, "O", 0, 5), 8, 16, -1},
      {"charge code 1 is +3", AtomLine(0, 0, 0, "Al", 0, 1), 13, 27, 3},
      {"charge code 7 is -3", AtomLine(0, 0, 0, "N", 0, 7), 7, 14, -3},
      {"charge code 4 is 0", AtomLine(0, 0, 0, "C", 0, 4), 6, 12, 0},
      {"charge code 0 is 0", AtomLine(0, 0, 0, "C", 0, 0), 6, 12, 0},
      {"Cl", AtomLine(0, 0, 0, "Cl"), 17, 35, 0},
      {"Br", AtomLine(0, 0, 0, "Br"), 35, 79, 0},
      {"Cl mass difference -1", AtomLine(0, 0, 0, "Cl", -1), 17, 34, 0},
      {"C mass difference +1", AtomLine(0, 0, 0, "C", 1), 6, 13, 0},
      {"D is hydrogen of mass 2", AtomLine(0, 0, 0, "D"), 1, 2, 0},
      {"T is hydrogen of mass 3", AtomLine(0, 0, 0, "T"), 1, 3, 0},
      {"Xx is no element", AtomLine(0, 0, 0, "Xx", 2), 0, 2, 0},
      {"CL is no element (case matters)", AtomLine(0, 0, 0, "CL"), 0, 0, 0},
      {"blank symbol gives atomic number 0", AtomLine(0, 0, 0, ""), 0, 0, 0},
      {"heavy element weight in 8 bits", AtomLine(0, 0, 0, "Lr"), 103, IntAtWeight(103) & 0xFF, 0},
      {"charge field not a number reads 0", "    0.0000    0.0000    0.0000 C   0 3x  0  0  0", 6,
       12, 0},
      {"line cut after the symbol", "    0.0000    0.0000    0.0000 O", 8, 16, 0},
      {"tab-free short line", "", 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TCTab t;
    TextFile f = TextFile::FromString(Lines({Counts(1, 0), c.line, "M  END"}));
    EXPECT_TRUE(t.ReadFromMDLCTabFile(f));
    ASSERT_EQ(t.NAtoms(), 1);
    EXPECT_EQ(t.GetAtNum(1), c.atNum);
    EXPECT_EQ(t.GetAtWeight(1), c.atWeight);
    EXPECT_EQ(t.GetCharge(1), c.charge);
  }
}

TEST(MdlRead, RefusedCountsLeaveThePreviousTable) {
  struct Case {
    const char* name;
    std::string counts;
  };
  const Case cases[] = {
      {"64 atoms", Counts(64, 0)},
      {"0 atoms (the V3000 counts line)", "  0  0  0     0  0            999 V3000"},
      {"negative atom count", " -1  0"},
      {"negative bond count", "  2 -1"},
      {"atom count not a number", "  x  0"},
      {"empty line", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TCTab t;
    Ethanol(t);
    t.SetStrucName("previous");
    int calls = 0;
    t.SetOnChange([&](TObject*) { ++calls; });
    TextFile f = TextFile::FromString(
        Lines({"New name", "", "", c.counts, AtomLine(0, 0, 0, "N"), AtomLine(1, 0, 0, "N")}));
    EXPECT_FALSE(t.ReadFromMDLMolFile(f));
    EXPECT_EQ(t.NAtoms(), 3);
    EXPECT_EQ(t.GetAtNum(3), 8);
    EXPECT_EQ(t.StrucName(), "New name"); // the molfile readers still store the name
    EXPECT_EQ(calls, 0);
    // Nothing after the counts line was read.
    EXPECT_EQ(f.ReadLn(), AtomLine(0, 0, 0, "N"));
  }
}

TEST(MdlRead, SixtyThreeAtomsAreRead) {
  std::vector<std::string> lines{Counts(63, 0)};
  for (int i = 0; i < 63; ++i)
    lines.push_back(AtomLine(i, 0, 0, "C"));
  lines.push_back("M  END");
  TCTab t;
  TStringStream s(Lines(lines));
  EXPECT_TRUE(t.ReadFromMDLCTabStream(s));
  EXPECT_EQ(t.NAtoms(), 63);
  EXPECT_EQ(t.GetCoords(63, 1), 800.0f);
}

TEST(MdlRead, BondTypesOutsideOneToFourAreReadAsSingleBondsWithDamage) {
  struct Case {
    const char* name;
    std::string bond;
    bool ok;
    int typeOf12; // type between atoms 1 and 2 afterwards (both sides)
  };
  const Case cases[] = {
      {"aromatic kept", BondLine(1, 2, 4), true, 4},
      {"query type 6 entered as single", BondLine(1, 2, 6), false, 1},
      {"type 8 (any) entered as single", BondLine(1, 2, 8), false, 1},
      {"type 0 entered as single", BondLine(1, 2, 0), false, 1},
      {"type not a number entered as single", "  1  2  x", false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TCTab t;
    TMDLRecordInfo info;
    TextFile f = TextFile::FromString(
        Lines({Counts(3, 2), AtomLine(0, 0, 0, "C"), AtomLine(1, 0, 0, "C"), AtomLine(2, 0, 0, "C"),
               c.bond, BondLine(2, 3, 2), "M  END", "next"}));
    EXPECT_EQ(t.ReadFromMDLCTabFile(f, info), c.ok);
    EXPECT_FALSE(info.Refused()) << info.Message;
    EXPECT_EQ(t.CheckConnect(1, 2), c.typeOf12);
    EXPECT_EQ(t.CheckConnect(2, 1), c.typeOf12);
    EXPECT_EQ(t.CheckConnect(3, 2), 2); // the rest of the structure is complete
    EXPECT_EQ(f.ReadLn(), "next");
    ExpectSoundTable(t);
  }
}

TEST(MdlRead, DamagedLinesRefuseTheRecordWithTheLineAndTheReason) {
  // Each case is a molfile body of three carbons (bonds 1-2 and 2-3 unless the
  // case gives its own lines); the molfile and the SD reader must refuse it
  // with the same code and reason, and leave the table as it was.
  struct Case {
    const char* name;
    std::vector<std::string> atoms, bonds, properties;
    TMDLReadCode code;
    std::string message;
    /// The SD reader's reason where it finds no number at all (its free-format read fails).
    const char* sdNotANumber = nullptr;
  };
  const std::vector<std::string> carbons = {AtomLine(0, 0, 0, "C"), AtomLine(1, 0, 0, "C"),
                                            AtomLine(2, 0, 0, "C")};
  const std::vector<std::string> chain = {BondLine(1, 2, 1), BondLine(2, 3, 1)};
  const auto atomLine = [](const char* x) {
    return fmt::format("{:>10}    0.0000    0.0000 C   0  0  0  0  0  0", x);
  };
  const Case cases[] = {
      {"bond to atom 0",
       carbons,
       {BondLine(0, 2, 1), BondLine(2, 3, 1)},
       {},
       TMDLReadCode::rcBondAtoms,
       "bond on line 8 names atom 0, not one of the 3 atoms"},
      {"bond beyond the count",
       carbons,
       {BondLine(1, 2, 1), BondLine(2, 4, 1)},
       {},
       TMDLReadCode::rcBondAtoms,
       "bond on line 9 names atom 4, not one of the 3 atoms"},
      {"negative atom",
       carbons,
       {BondLine(-1, 2, 1), BondLine(2, 3, 1)},
       {},
       TMDLReadCode::rcBondAtoms,
       "names atom -1"},
      {"bond to itself",
       carbons,
       {BondLine(2, 2, 1), BondLine(2, 3, 1)},
       {},
       TMDLReadCode::rcBondAtoms,
       "bond on line 8 joins atom 2 to itself"},
      {"blank bond line",
       carbons,
       {"", BondLine(2, 3, 1)},
       {},
       TMDLReadCode::rcBondAtoms,
       "names atom 0",
       "a value that is not a number on line 9"},
      {"the same bond twice",
       carbons,
       {BondLine(1, 2, 1), BondLine(1, 2, 1)},
       {},
       TMDLReadCode::rcDoubleBond,
       "bond on line 9 joins atoms 1 and 2 a second time"},
      {"the same pair with another type, reversed",
       carbons,
       {BondLine(1, 2, 1), BondLine(2, 1, 2)},
       {},
       TMDLReadCode::rcDoubleBond,
       "joins atoms 2 and 1 a second time"},
      {"NaN coordinate",
       {atomLine("nan"), carbons[1], carbons[2]},
       chain,
       {},
       TMDLReadCode::rcBadCoordinate,
       "x of atom 1 on line 5 is not a finite number",
       "a value that is not a number on line 5"},
      {"coordinate beyond single precision",
       {atomLine("1e308"), carbons[1], carbons[2]},
       chain,
       {},
       TMDLReadCode::rcBadCoordinate,
       "coordinate x of atom 1 on line 5 is beyond single precision"},
      {"charge of an atom beyond the count",
       carbons,
       chain,
       {"M  CHG  1   4   1"},
       TMDLReadCode::rcPropertyLine,
       "\"M  CHG\" line 10 names atom 4 of 3"},
      {"charge 16",
       carbons,
       chain,
       {"M  CHG  1   2  16"},
       TMDLReadCode::rcPropertyLine,
       "gives atom 2 charge 16 (-15 to 15)"},
      {"nine charge entries",
       carbons,
       chain,
       {"M  CHG  9   1   1   1   1   1   1   1   1   1   1   1   1   1   1   1   1   1   1"},
       TMDLReadCode::rcPropertyLine,
       "does not give 1 to 8 entries"},
      {"fewer entries than announced",
       carbons,
       chain,
       {"M  CHG  2   1   1"},
       TMDLReadCode::rcPropertyLine,
       "fewer than the 2 entries it announces"},
      {"mass number 0",
       carbons,
       chain,
       {"M  ISO  1   1   0"},
       TMDLReadCode::rcPropertyLine,
       "gives atom 1 mass number 0 (1 to 255)"},
      {"mass number 99999",
       carbons,
       chain,
       {"M  ISO  1   1 99999"},
       TMDLReadCode::rcPropertyLine,
       "mass number 99999"},
      {"radical 9",
       carbons,
       chain,
       {"M  RAD  1   1   9"},
       TMDLReadCode::rcPropertyLine,
       "gives atom 1 radical 9 (0 to 3)"},
      {"radical of atom 0",
       carbons,
       chain,
       {"M  RAD  1   0   2"},
       TMDLReadCode::rcPropertyLine,
       "names atom 0 of 3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> body = {
        Counts(static_cast<int>(c.atoms.size()), static_cast<int>(c.bonds.size()))};
    body.insert(body.end(), c.atoms.begin(), c.atoms.end());
    body.insert(body.end(), c.bonds.begin(), c.bonds.end());
    body.insert(body.end(), c.properties.begin(), c.properties.end());
    const std::string mol = Molfile("damaged", body);
    for (const bool sd : {false, true}) {
      SCOPED_TRACE(sd ? "SD file" : "molfile");
      TCTab t;
      TextFile before = TextFile::FromString(EthanolMol());
      ASSERT_TRUE(t.ReadFromMDLMolFile(before));
      TMDLRecordInfo info;
      TProps props{};
      TextFile f = TextFile::FromString(sd ? mol + "$$$$\n" : mol);
      EXPECT_FALSE(sd ? t.ReadFromMDLSDFile(f, props, info) : t.ReadFromMDLMolFile(f, info));
      const bool notANumber = sd && c.sdNotANumber != nullptr;
      EXPECT_EQ(info.Code, notANumber ? TMDLReadCode::rcBadNumber : c.code) << info.Message;
      EXPECT_TRUE(info.Refused());
      EXPECT_NE(info.Message.find(notANumber ? c.sdNotANumber : c.message), std::string::npos)
          << info.Message;
      EXPECT_EQ(t.NAtoms(), 3);
      EXPECT_EQ(t.GetAtNum(3), 8); // ethanol is still there
    }
  }
}

TEST(MdlRead, BondListsAreThoseOfEnteringEachLineThenMirroring) {
  // The reader fills both sides of every bond in one pass; its lists must be
  // those of entering each bond line on its first atom and mirroring after,
  // slot for slot: lines in both directions, of every type, out of atom order
  // (a pair named twice refuses the record).
  std::mt19937 random(2026);
  for (int round = 0; round < 500; ++round) {
    const int n = 2 + static_cast<int>(random() % 12);
    std::vector<std::string> lines{""};
    TCTab expected;
    for (int i = 1; i <= n; ++i) {
      lines.push_back(AtomLine(i, i % 3, 0, "C"));
      CTElem atom{};
      atom.AtNum = 6;
      expected.AddAtom(atom);
    }
    const int tries = static_cast<int>(random() % (2 * n));
    int bonds = 0;
    std::set<std::pair<int, int>> pairs;
    std::vector<int> partners(n + 1, 0);
    for (int b = 0; b < tries; ++b) {
      const int a1 = 1 + static_cast<int>(random() % n), a2 = 1 + static_cast<int>(random() % n);
      const int type = 1 + static_cast<int>(random() % 5);
      if (a1 == a2 || partners[a1] == 10 || partners[a2] == 10 ||
          !pairs.insert({std::min(a1, a2), std::max(a1, a2)}).second)
        continue;
      ++partners[a1], ++partners[a2], ++bonds;
      lines.push_back(BondLine(a1, a2, type));
      expected.EnterConn(a1, a2, type <= 4 ? type : 1);
    }
    expected.MakeSymmetricConnections();
    lines[0] = Counts(n, bonds);
    lines.push_back("M  END");
    TCTab t;
    TextFile f = TextFile::FromString(Lines(lines));
    t.ReadFromMDLCTabFile(f);
    SCOPED_TRACE(Lines(lines));
    ASSERT_EQ(t.NAtoms(), n);
    for (int i = 1; i <= n; ++i)
      for (int k = 1; k <= 10; ++k) {
        ASSERT_EQ(t.GetAtomEntries(i).ConnTo[k], expected.GetAtomEntries(i).ConnTo[k]) << i;
        ASSERT_EQ(t.GetAtomEntries(i).TypConn[k], expected.GetAtomEntries(i).TypConn[k]) << i;
      }
  }
}

TEST(MdlRead, IncompleteOrBadTablesAreRefusedAndLeaveThePreviousTable) {
  const std::string c = AtomLine(0, 0, 0, "C"), n = AtomLine(8, 2, 0, "N"),
                    o = AtomLine(1, 1, 0, "O");
  std::vector<std::string> star{Counts(12, 11), AtomLine(0, 0, 0, "C")};
  for (int i = 2; i <= 12; ++i)
    star.push_back(AtomLine(i, 0, 0, "C"));
  for (int i = 2; i <= 12; ++i)
    star.push_back(BondLine(1, i, 1));
  star.push_back("M  END");
  struct Case {
    const char* name;
    std::vector<std::string> lines;
    TMDLReadCode code;
    std::string message;
  };
  const Case cases[] = {
      {"atom block cut, no bonds",
       {Counts(3, 0), c, n},
       TMDLReadCode::rcEndInAtomBlock,
       "file ends inside the atom block (2 of 3 atom lines)"},
      {"atom block cut, bonds expected",
       {Counts(3, 1), c, n},
       TMDLReadCode::rcEndInAtomBlock,
       "file ends inside the atom block (2 of 3 atom lines)"},
      {"bond block cut",
       {Counts(3, 3), c, n, o, BondLine(1, 2, 1), BondLine(2, 3, 1)},
       TMDLReadCode::rcEndInBondBlock,
       "file ends inside the bond block (2 of 3 bond lines)"},
      {"no end line",
       {Counts(3, 1), c, n, o, BondLine(1, 2, 1)},
       TMDLReadCode::rcNoEndLine,
       "file ends before the \"M  END\" line"},
      {"no counts line", {}, TMDLReadCode::rcEndInHeader, "file ends inside the header block"},
      {"counts line not numbers",
       {"abc"},
       TMDLReadCode::rcNoCountsLine,
       "no counts line on line 1"},
      {"64 atoms",
       {Counts(64, 0)},
       TMDLReadCode::rcTooManyAtoms,
       "64 atoms (a table holds at most 63)"},
      {"V3000",
       {"  0  0  0     0  0            999 V3000"},
       TMDLReadCode::rcV3000,
       "V3000 is not read (only V2000)"},
      {"charge code 9",
       {Counts(2, 0), c, AtomLine(1, 0, 0, "C", 0, 9), "M  END"},
       TMDLReadCode::rcChargeCode,
       "charge code 9 on line 3 (0 to 7)"},
      {"charge code -1",
       {Counts(2, 0), c, AtomLine(1, 0, 0, "C", 0, -1), "M  END"},
       TMDLReadCode::rcChargeCode,
       "charge code -1 on line 3 (0 to 7)"},
      {"an atom with 11 bonds", star, TMDLReadCode::rcTooManyBonds,
       "atom 1 has 11 bonds (at most 10)"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    for (const bool stream : {false, true}) {
      SCOPED_TRACE(stream ? "stream" : "file");
      TCTab t;
      Ethanol(t);
      bool ok;
      if (stream) {
        TStringStream s(Lines(k.lines));
        ok = t.ReadFromMDLCTabStream(s);
      } else {
        TextFile f = TextFile::FromString(Lines(k.lines));
        ok = t.ReadFromMDLCTabFile(f);
      }
      EXPECT_FALSE(ok);
      EXPECT_EQ(t.NAtoms(), 3);
      EXPECT_EQ(t.GetAtNum(3), 8);
      ExpectSoundTable(t);
    }
    TCTab t;
    TMDLRecordInfo info;
    TextFile f = TextFile::FromString(Lines(k.lines));
    EXPECT_FALSE(t.ReadFromMDLCTabFile(f, info));
    EXPECT_EQ(info.Code, k.code);
    EXPECT_TRUE(info.Refused());
    EXPECT_EQ(info.Message, k.message);
    EXPECT_EQ(t.NAtoms(), 0);
  }
}

TEST(MdlRead, CoordinateNormalisation) {
  struct Case {
    const char* name;
    std::vector<std::pair<double, double>> xy;
    std::vector<std::pair<float, float>> expected;
  };
  const Case cases[] = {
      {"8 wide, 2 high: scale 300", {{10, 5}, {18, 7}}, {{0, 0}, {2400, 600}}},
      {"200 wide, 1 high: limited to 163.835", {{0, 0}, {200, 1}}, {{0, 0}, {32767, 164}}},
      {"single atom", {{3.5, -2}}, {{0, 0}}},
      {"all atoms on one point", {{1, 1}, {1, 1}}, {{0, 0}, {0, 0}}},
      {"negative coordinates move to the origin", {{-4, -3}, {-2, -3}}, {{0, 0}, {800, 0}}},
      {"halves round to even", {{0, 0}, {8, 6}, {0.125, 0.375}}, {{0, 0}, {800, 600}, {12, 38}}},
      {"far from the origin", {{0, 2e10}, {8, 2e10}}, {{0, 0}, {800, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> lines{Counts(static_cast<int>(c.xy.size()), 0)};
    for (const auto& [x, y] : c.xy) {
      // A wide value in exponent form, so that it still fits its ten columns.
      lines.push_back(std::abs(y) > 1e6
                          ? fmt::format("{:10.4f}{:10.4e}{:10.4f} C   0  0", x, y, 0.0)
                          : AtomLine(x, y, 0, "C"));
    }
    lines.push_back("M  END");
    TCTab t;
    TextFile f = TextFile::FromString(Lines(lines));
    ASSERT_TRUE(t.ReadFromMDLCTabFile(f));
    for (size_t i = 0; i < c.expected.size(); ++i) {
      EXPECT_EQ(t.GetCoords(int(i) + 1, 1), c.expected[i].first) << "atom " << i + 1;
      EXPECT_EQ(t.GetCoords(int(i) + 1, 2), c.expected[i].second) << "atom " << i + 1;
      EXPECT_EQ(t.GetCoords(int(i) + 1, 3), 0.0f);
    }
  }
}

TEST(MdlRead, ZTakesTheScaleOfXAndY) {
  TCTab t;
  TextFile f = TextFile::FromString(
      Lines({Counts(2, 0), AtomLine(0, 0, -1, "C"), AtomLine(8, 0, 1, "C"), "M  END"}));
  ASSERT_TRUE(t.ReadFromMDLCTabFile(f));
  EXPECT_EQ(t.GetCoords(1, 3), 0.0f);
  EXPECT_EQ(t.GetCoords(2, 3), 200.0f);
}

TEST(MdlRead, ClosedFileRaisesInOutError) {
  TCTab t;
  TextFile closed;
  EXPECT_THROW(t.ReadFromMDLMolFile(closed), EInOutError);
}

// SD files: records read one per call, the blank-separated atom and bond
// values, CAS items, the twenty property IDs and the refused V3000 record.
#include <gtest/gtest.h>

#include <cmath>

#include "cstruct/io/line_scan.h"
#include "io_support.h"
#include "molecules.h"
#include "platform/TextFile.h"

using namespace vormi;
using namespace vormi::testing;

namespace {

/// A V2000 record of ethanol (or methanol) with the given data item lines.
std::string Record(const std::string& name, const std::vector<std::string>& data,
                   bool methanol = false) {
  std::vector<std::string> lines{name, "  test", ""};
  if (methanol) {
    lines.insert(lines.end(), {Counts(2, 1), AtomLine(0, 0, 0, "C"), AtomLine(1.4, 0, 0, "O"),
                               BondLine(1, 2, 1)});
  } else {
    lines.insert(lines.end(), {Counts(3, 2), AtomLine(0, 0, 0, "C"), AtomLine(1.299, 0.75, 0, "C"),
                               AtomLine(2.598, 0, 0, "O"), BondLine(1, 2, 1), BondLine(2, 3, 1)});
  }
  lines.push_back("M  END");
  lines.insert(lines.end(), data.begin(), data.end());
  lines.push_back("$$$$");
  return Lines(lines);
}

std::string V3000Record(const std::vector<std::string>& data) {
  std::vector<std::string> lines{"V3000 name",
                                 "  test",
                                 "",
                                 "  0  0  0     0  0            999 V3000",
                                 "M  V30 BEGIN CTAB",
                                 "M  V30 COUNTS 1 0 0 0 0",
                                 "M  V30 BEGIN ATOM",
                                 "M  V30 1 N 0 0 0 0",
                                 "M  V30 END ATOM",
                                 "M  V30 END CTAB",
                                 "M  END"};
  lines.insert(lines.end(), data.begin(), data.end());
  lines.push_back("$$$$");
  return Lines(lines);
}

TProps FreshProps() {
  TProps p;
  for (int i = 1; i <= 20; ++i)
    p[i] = {"OLD", -1.0};
  return p;
}

int UsedSlots(const TProps& p) {
  int n = 0;
  for (const auto& r : p)
    n += r.ID.empty() ? 0 : 1;
  return n;
}

} // namespace

TEST(SdFile, PropertyIDList) {
  EXPECT_EQ(PropertyID(0), "NULL");
  EXPECT_EQ(PropertyID(1), "MELTP");
  EXPECT_EQ(PropertyID(10), "DHF0");
  EXPECT_EQ(PropertyID(20), "POLAR");
  EXPECT_EQ(PropertyID(21), "");
  EXPECT_EQ(PropertyID(-1), "");
}

TEST(SdFile, RecordsOneByOneWithTheirOwnItems) {
  const std::string text = Record("Ethanol", {"> <MELTP>", "80.5", "", "> <DENSI>", "1.1", "",
                                              "> <CAS_RN>", "64-17-5", ""}) +
                           Record("Methanol", {"> <BOILP>", "64.7", ""}, true);
  for (const std::string lineEnd : {"\n", "\r\n"}) {
    SCOPED_TRACE(lineEnd == "\n" ? "LF" : "CR LF");
    std::string input = text;
    if (lineEnd != "\n")
      for (size_t p = 0; (p = input.find('\n', p)) != std::string::npos; p += 2)
        input.replace(p, 1, "\r\n");
    TextFile f = TextFile::FromString(input);
    TCTab t;
    TProps props = FreshProps();
    int calls = 0;
    t.SetOnChange([&](TObject*) { ++calls; });

    EXPECT_TRUE(t.ReadFromMDLSDFile(f, props));
    EXPECT_EQ(calls, 3); // Clear, the CAS item, the end of the record
    EXPECT_EQ(t.StrucName(), "Ethanol");
    EXPECT_EQ(t.NAtoms(), 3);
    EXPECT_EQ(t.CheckConnect(2, 1), 1);
    EXPECT_EQ(t.GetCoords(3, 1), 2078.0f); // normalised as in a molfile
    EXPECT_EQ(t.GetCASNr(), "64-17-5");
    EXPECT_EQ(props[1].ID, "MELTP");
    EXPECT_DOUBLE_EQ(props[1].Par, 80.5);
    EXPECT_EQ(props[2].ID, "DENSI");
    EXPECT_DOUBLE_EQ(props[2].Par, 1.1);
    EXPECT_EQ(UsedSlots(props), 2);
    EXPECT_DOUBLE_EQ(props[3].Par, -1.0); // emptied slots keep their old values
    ExpectSoundTable(t);

    EXPECT_TRUE(t.ReadFromMDLSDFile(f, props));
    EXPECT_EQ(t.StrucName(), "Methanol");
    EXPECT_EQ(t.NAtoms(), 2);
    EXPECT_EQ(t.BinCASNr(), 0);
    EXPECT_EQ(props[1].ID, "BOILP");
    EXPECT_EQ(UsedSlots(props), 1);
    EXPECT_TRUE(f.Eof());
  }
}

TEST(SdFile, DataHeaders) {
  struct Case {
    const char* header;
    const char* id; // "" when not recognised
  };
  const Case cases[] = {
      {"> <MELTP>", "MELTP"}, {"> <meltp>", "MELTP"}, {"   > <MELTP>   ", "MELTP"},
      {"\t> <Dhf0>", "DHF0"}, {"> <POLAR>", "POLAR"}, {"> <NULL>", ""},
      {"> < MELTP>", ""},     {">  <MELTP>", ""},     {"> <MELTP> (1)", ""},
      {"> <MELTPX>", ""},     {"><MELTP>", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.header);
    TextFile f = TextFile::FromString(Record("x", {c.header, "12.5", ""}));
    TCTab t;
    TProps props = FreshProps();
    EXPECT_TRUE(t.ReadFromMDLSDFile(f, props));
    EXPECT_EQ(props[1].ID, c.id);
    if (*c.id) {
      EXPECT_DOUBLE_EQ(props[1].Par, 12.5);
    }
    EXPECT_EQ(UsedSlots(props), *c.id ? 1 : 0);
  }
}

TEST(SdFile, ValuesAndSlots) {
  struct Case {
    const char* name;
    std::vector<std::string> data;
    int used;
    double first;
  };
  std::vector<std::string> many;
  for (int i = 1; i <= 22; ++i)
    many.insert(many.end(), {"> <MOLVL>", std::to_string(i), ""});
  const Case cases[] = {
      {"value followed by a unit", {"> <MELTP>", "80.5 C"}, 1, 80.5},
      {"value after a blank line", {"> <MELTP>", "", "  -3e2", "> <BOILP>", "1"}, 2, -300},
      {"repeated item takes two slots", {"> <DIPOL>", "1.5", "> <DIPOL>", "2"}, 2, 1.5},
      {"more than 20 items: the rest dropped", many, 20, 1},
      {"CAS item lower case", {"> <casregnr>", "50-00-0"}, 0, 0},
      {"unrecognised item and its value passed over", {"> <NAME>", "n/a", "> <MELTP>", "3"}, 1, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TextFile f = TextFile::FromString(Record("x", c.data));
    TCTab t;
    TProps props = FreshProps();
    EXPECT_TRUE(t.ReadFromMDLSDFile(f, props));
    EXPECT_EQ(UsedSlots(props), c.used);
    if (c.used > 0) {
      EXPECT_DOUBLE_EQ(props[1].Par, c.first);
    }
    if (c.used == 20) {
      EXPECT_DOUBLE_EQ(props[20].Par, 20);
    }
    EXPECT_TRUE(f.Eof());
  }
  TextFile f = TextFile::FromString(Record("x", {"> <CASREGNR>", "50-00-0"}));
  TCTab t;
  TProps props{};
  t.ReadFromMDLSDFile(f, props);
  EXPECT_EQ(t.BinCASNr(), 50000);
}

TEST(SdFile, NotANumberRaisesAndSkipsTheClosingNotification) {
  struct Case {
    const char* name;
    std::string text;
    int atoms; // what was entered before the error: a table only once it is complete
    int calls; // notifications: `Clear` of a complete table
  };
  const Case cases[] = {
      {"property value", Record("x", {"> <MELTP>", "n/a"}), 3, 1},
      {"atom field",
       Lines({"x", "", "", Counts(2, 0), AtomLine(0, 0, 0, "C"), "    1.0000    abc     0.0000 C"}),
       0, 0},
      {"bond field",
       Lines({"x", "", "", Counts(2, 1), AtomLine(0, 0, 0, "C"), AtomLine(1, 0, 0, "C"),
              "  1  x  1"}),
       0, 0},
      {"record too short for its atoms",
       Lines({"x", "", "", Counts(3, 0), AtomLine(0, 0, 0, "C"), "M  END", "$$$$"}), 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TextFile f = TextFile::FromString(c.text);
    TCTab t;
    TProps props{};
    int calls = 0;
    t.SetOnChange([&](TObject*) { ++calls; });
    try {
      t.ReadFromMDLSDFile(f, props);
      ADD_FAILURE() << "no exception";
    } catch (const EInOutError& e) {
      EXPECT_EQ(e.ErrorCode, 106);
    }
    EXPECT_EQ(calls, c.calls);
    EXPECT_EQ(t.NAtoms(), c.atoms);
    ExpectSoundTable(t);
  }
}

TEST(SdFile, NotANumberInTheTableRefusesTheRecordForHostsThatAsk) {
  const std::string next = Record("Next", {}, true);
  const std::string cases[] = {
      Lines({"x", "", "", Counts(2, 0), AtomLine(0, 0, 0, "C"), "    1.0000    abc     0.0000 C",
             "M  END", "> <NOTE>", "kept", "", "$$$$"}),
      Lines({"x", "", "", Counts(2, 1), AtomLine(0, 0, 0, "C"), AtomLine(1, 0, 0, "C"), "  1  x  1",
             "M  END", "> <NOTE>", "kept", "", "$$$$"}),
  };
  for (const std::string& text : cases) {
    TextFile f = TextFile::FromString(text + next);
    TCTab t;
    TProps props{};
    TMDLRecordInfo info;
    EXPECT_FALSE(t.ReadFromMDLSDFile(f, props, info));
    EXPECT_EQ(info.Code, TMDLReadCode::rcBadNumber);
    EXPECT_EQ(t.NAtoms(), 0);
    ASSERT_EQ(info.DataItems.Count(), 1);
    EXPECT_EQ(info.DataItems[0].Value, "kept");
    EXPECT_TRUE(t.ReadFromMDLSDFile(f, props, info));
    EXPECT_EQ(t.StrucName(), "Next");
  }
}

TEST(SdFile, RefusedRecordKeepsTheTableButReadsItsItems) {
  struct Case {
    const char* name;
    std::string text;
  };
  std::vector<std::string> big{"Big", "", "", Counts(64, 0)};
  for (int i = 0; i < 64; ++i)
    big.push_back(AtomLine(i, 0, 0, "C"));
  big.insert(big.end(), {"M  END", "> <MELTP>", "5", "> <CAS_RN>", "71-43-2", "$$$$"});
  const Case cases[] = {
      {"V3000", V3000Record({"> <MELTP>", "5", "> <CAS_RN>", "71-43-2"})},
      {"64 atoms", Lines(big)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TextFile f = TextFile::FromString(c.text + Record("Next", {}, true));
    TCTab t;
    Ethanol(t);
    t.SetStrucName("previous");
    TProps props = FreshProps();
    EXPECT_FALSE(t.ReadFromMDLSDFile(f, props));
    EXPECT_EQ(t.StrucName(), "previous");
    EXPECT_EQ(t.NAtoms(), 3);
    EXPECT_EQ(t.GetCASNr(), "71-43-2"); // the old table gets the record's CAS number
    EXPECT_EQ(props[1].ID, "MELTP");
    EXPECT_EQ(UsedSlots(props), 1);
    // The next record is read whole.
    EXPECT_TRUE(t.ReadFromMDLSDFile(f, props));
    EXPECT_EQ(t.StrucName(), "Next");
  }
}

TEST(SdFile, StructureEdgeCases) {
  struct Case {
    const char* name;
    std::string text;
    bool ok;
    int atoms;
    int reverse21; // type of 2-1 as atom 2 holds it
    float x2;
  };
  const Case cases[] = {
      {"blank-separated values off the columns",
       Lines({"x", "", "", Counts(2, 1), " 0 0 0 C 0 0", "  1.5 0 0 O  0  0", "1 2 2", "M  END",
              "$$$$"}),
       true, 2, 2, 800},
      {"values spread over lines",
       Lines({"x", "", "", Counts(2, 1), " 0 0", " 0 C  0  0", "1.5", "0", "0 O 0", "0", "1", "2",
              "2", "M  END", "$$$$"}),
       true, 2, 2, 800},
      {"bond type above 4 entered as single",
       Record("x", {}, true).replace(Record("x", {}, true).find(BondLine(1, 2, 1)), 9, "  1  2  7"),
       false, 2, 1, 800},
      {"bond to an atom above the count: refused",
       Lines({"x", "", "", Counts(2, 2), AtomLine(0, 0, 0, "C"), AtomLine(1, 0, 0, "C"),
              BondLine(1, 3, 1), BondLine(2, 1, 1), "M  END", "$$$$"}),
       false, 0, 0, 0},
      {"file ends right after the bonds: refused",
       Lines({"x", "", "", Counts(2, 1), AtomLine(0, 0, 0, "C"), AtomLine(1, 0, 0, "C"),
              BondLine(1, 2, 1)}),
       false, 0, 0, 0},
      {"no $$$$: read to the end",
       Lines({"x", "", "", Counts(2, 1), AtomLine(0, 0, 0, "C"), AtomLine(1, 0, 0, "C"),
              BondLine(1, 2, 1), "M  END", "> <MELTP>", "1"}),
       true, 2, 1, 800},
      {"no $$$$ and no line end after the value: refused",
       Lines({"x", "", "", Counts(2, 1), AtomLine(0, 0, 0, "C"), AtomLine(1, 0, 0, "C"),
              BondLine(1, 2, 1), "M  END", "> <NAME>"}) +
           "fir",
       false, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TextFile f = TextFile::FromString(c.text);
    TCTab t;
    TProps props{};
    EXPECT_EQ(t.ReadFromMDLSDFile(f, props), c.ok);
    EXPECT_EQ(t.NAtoms(), c.atoms);
    EXPECT_EQ(t.CheckConnect(2, 1), c.reverse21);
    EXPECT_EQ(t.GetCoords(2, 1), c.x2);
    EXPECT_TRUE(f.Eof());
    ExpectSoundTable(t);
  }
}

TEST(SdFile, RecordCutInsideItsHeaderDoesNotSwallowTheNext) {
  TextFile f = TextFile::FromString(Lines({"Broken", "$$$$"}) + Record("Next", {}, true));
  TCTab t;
  TProps props{};
  EXPECT_FALSE(t.ReadFromMDLSDFile(f, props));
  EXPECT_EQ(t.NAtoms(), 0);
  EXPECT_TRUE(t.ReadFromMDLSDFile(f, props));
  EXPECT_EQ(t.StrucName(), "Next");
}

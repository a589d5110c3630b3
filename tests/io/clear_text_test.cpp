// The clear-text tables "CONTAB" and "CTABG": keyword search, name lines, atom
// records, the refusals, and the CONTAB writer reading back.
#include <gtest/gtest.h>

#include "io_support.h"
#include "molecules.h"
#include "platform/TextFile.h"

using namespace vormi;
using namespace vormi::testing;

namespace {

constexpr const char* kOneAtom = "1 6 12 0 0 1.5 2.5 0.5 0\n";

bool ReadContab(TCTab& t, const std::string& text) {
  TextFile f = TextFile::FromString(text);
  return t.ReadFromClearTextFile(f);
}

bool ReadCtabg(TCTab& t, const std::string& text) {
  TextFile f = TextFile::FromString(text);
  return t.ReadFromClearTextFileCTABG(f);
}

std::string Written(const TCTab& t) {
  TextFile f = TextFile::InMemory();
  t.WriteToClearTextFile(f);
  return f.Text();
}

} // namespace

TEST(ClearText, ContabRecordsAndNames) {
  struct Case {
    const char* name;
    std::string text;
    bool ok;
    std::string strucName;
    int atoms;
  };
  const Case cases[] = {
      {"one name line", std::string("/CONTAB 3 1\nxBenzene\n") + kOneAtom, true, "Benzene", 1},
      {"two name lines joined", std::string("/CONTAB 4 1\nxAB\nxCD\n") + kOneAtom, true, "ABCD", 1},
      {"no name line", std::string("/CONTAB 2 1\n") + kOneAtom, true, "", 1},
      {"empty name line", std::string("/CONTAB 3 1\n\n") + kOneAtom, true, "", 1},
      {"other keywords and text first",
       std::string("comment a/b\n/OTHER 1 2\n/XCONTAB 3 1 rest of line\n Name\n") + kOneAtom, true,
       "Name", 1},
      {"keyword closing its line", std::string("/CONTAB\n3 1\n Name\n") + kOneAtom, true, "Name",
       1},
      {"CR LF line ends", std::string("/CONTAB 3 1\r\n Name\r\n") + "1 6 12 0 0 1.5 2.5 0.5 0\r\n",
       true, "Name", 1},
      {"records over several lines",
       "/CONTAB 4 2\n\n1 6 12 0 0\n0 0 0 1\n2\n1\n2 8 16 0 0 1 0 0 1 1 1\n", true, "", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TCTab t;
    int calls = 0;
    t.SetOnChange([&](TObject*) { ++calls; });
    EXPECT_EQ(ReadContab(t, c.text), c.ok);
    EXPECT_EQ(t.StrucName(), c.strucName);
    EXPECT_EQ(t.NAtoms(), c.atoms);
    EXPECT_EQ(t.GetAtNum(1), 6);
    EXPECT_EQ(t.GetAtWeight(1), 12);
    EXPECT_EQ(calls, 3); // Clear, end of the body, end of the read
    ExpectSoundTable(t);
  }
}

TEST(ClearText, ContabAtomFields) {
  TCTab t;
  ASSERT_TRUE(ReadContab(t, "/CONTAB 4 2\n\n"
                            "7 7 15 34 -1 1.5 -2.25 3\n2 2 2 1 4\n"
                            "9 6 269 0 255 0 0 0 1 1 4\n"));
  EXPECT_EQ(t.GetAtNum(1), 7);
  EXPECT_EQ(t.GetAtWeight(1), 15);
  EXPECT_EQ(t.GetAttrib(1), 34);
  EXPECT_EQ(t.GetCharge(1), -1);
  EXPECT_EQ(t.GetCoords(1, 1), 1.5f);
  EXPECT_EQ(t.GetCoords(1, 2), -2.25f);
  EXPECT_EQ(t.GetCoords(1, 3), 3.0f);
  EXPECT_EQ(t.GetAtWeight(2), 269 & 0xFF); // integers go into bytes as their low 8 bits
  EXPECT_EQ(t.GetCharge(2), -1);
  EXPECT_EQ(t.CheckConnect(1, 2), 4); // partner 2 listed twice: retyped, entered once
  EXPECT_EQ(t.GetNBonds(1), 1);
  EXPECT_EQ(t.CheckConnect(2, 1), 4);
  EXPECT_EQ(t.GetAtFlag(1), 0);
}

TEST(ClearText, ContabRefusalsAndDamage) {
  std::string sixtyFour = "/CONTAB 128 64\n";
  for (int i = 1; i <= 64; ++i)
    sixtyFour += std::to_string(i) + " 6 12 0 0 0 0 0 0\n";
  std::string elevenBonds = "/CONTAB 24 12\n1 6 12 0 0 0 0 0 11 2 3 4 5 6 7 8 9 10 11 12 "
                            "1 1 1 1 1 1 1 1 1 1 2\n";
  for (int i = 2; i <= 12; ++i)
    elevenBonds += std::to_string(i) + " 6 12 0 0 0 0 0 1 1 1\n";
  struct Case {
    const char* name;
    std::string text;
    bool ok;
    int atoms; // -1: the previous table is untouched
    int bondsOf1;
  };
  const Case cases[] = {
      {"no keyword", "CONTAB 3 1\n", false, -1, 0},
      {"split keyword", "/CONTA B 3 1\n", false, -1, 0},
      {"empty file", "", false, -1, 0},
      {"L = 0", "/CONTAB 0 1\n", false, -1, 0},
      {"L negative", "/CONTAB -4 1\n", false, -1, 0},
      {"64 records: 63 kept", sixtyFour, false, 63, 0},
      {"11 bonds: cut to 10", elevenBonds, false, 12, 10},
      {"partner beyond the atoms removed",
       "/CONTAB 4 2\n\n1 6 12 0 0 0 0 0 2 2 9 1 1\n"
       "2 6 12 0 0 0 0 0 1 1 1\n",
       false, 2, 1},
      {"partner 0 is no bond", "/CONTAB 4 2\n\n1 6 12 0 0 0 0 0 2 0 2 1 1\n2 6 12 0 0 0 0 0 0\n",
       true, 2, 1},
      {"bond to itself removed", "/CONTAB 2 1\n1 6 12 0 0 0 0 0 1 1 1\n", false, 1, 0},
      {"file ends inside the records", "/CONTAB 6 3\n\n1 6 12 0 0 0 0 0 0\n2 8 16", false, 2, 0},
      {"file ends inside the last record", "/CONTAB 4 2\n\n1 6 12 0 0 0 0 0 0\n2 8 16 0 0", false,
       2, 0},
      {"huge atom count, short file", "/CONTAB 2000000000 1000000000\n1 6 12 0 0 0 0 0 0\n", false,
       1, 0},
      {"huge bond count, short file", "/CONTAB 2 1\n1 6 12 0 0 0 0 0 2000000000 1 1\n", false, 1,
       0},
      {"negative bond count", "/CONTAB 2 1\n1 6 12 0 0 0 0 0 -3\n", false, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TCTab t;
    Ethanol(t);
    EXPECT_EQ(ReadContab(t, c.text), c.ok);
    if (c.atoms < 0) {
      EXPECT_EQ(t.NAtoms(), 3);
      EXPECT_EQ(t.GetAtNum(3), 8);
    } else {
      EXPECT_EQ(t.NAtoms(), c.atoms);
      EXPECT_EQ(t.GetNBonds(1), c.bondsOf1);
    }
    ExpectSoundTable(t);
  }
}

// The readers that tell: the code, the line of the file and the sentence of the
// first problem; the same table and result as the plain readers, and a refused
// file leaves the table as it was.
TEST(ClearText, OutcomesTellCodeLineAndSentence) {
  std::string sixtyFour = "/CONTAB 128 64\n";
  for (int i = 1; i <= 64; ++i)
    sixtyFour += std::to_string(i) + " 6 12 0 0 0 0 0 0\n";
  struct Case {
    const char* name;
    bool ctabg;
    std::string text;
    TMDLReadCode code;
    int32_t line;
    std::string message;
    int atoms; // -1: the previous table is untouched
  };
  const Case cases[] = {
      {"read in full", false, std::string("/CONTAB 3 1\n Name\n") + kOneAtom, TMDLReadCode::rcOK, 0,
       "", 1},
      {"no keyword", false, "CONTAB 3 1\n", TMDLReadCode::rcNoKeyword, 0, "no \"/CONTAB\" keyword",
       -1},
      {"empty file", false, "", TMDLReadCode::rcNoKeyword, 0, "no \"/CONTAB\" keyword", -1},
      {"CTABG keyword missing", true, std::string("/CONTAB 2 1\n") + kOneAtom,
       TMDLReadCode::rcNoKeyword, 0, "no \"/CTABG\" keyword", -1},
      {"file ends after the keyword", false, "comment\n/CONTAB\n\n", TMDLReadCode::rcEndInHeader, 2,
       "file ends inside the header block", -1},
      {"counts of no lines", false, "comment\n/CONTAB\n0 1\n", TMDLReadCode::rcNoLines, 3,
       "the counts on line 3 give 0 lines (at least 1)", -1},
      {"counts of negative lines", true, "/CTABG -4 1\n", TMDLReadCode::rcNoLines, 1,
       "the counts on line 1 give -4 lines (at least 1)", -1},
      {"eleven bonds", false,
       "/CONTAB 4 2\n\n1 6 12 0 0 0 0 0 11 2 2 2 2 2 2 2 2 2 2 2 1 1 1 1 1 1 1 1 1 1 1\n"
       "2 6 12 0 0 0 0 0 0\n",
       TMDLReadCode::rcBondCount, 3, "atom 1 lists 11 bonds on line 3 (0 to 10)", 2},
      {"negative bond count", false, "/CONTAB 2 1\n1 6 12 0 0 0 0 0\n-3\n",
       TMDLReadCode::rcBondCount, 3, "atom 1 lists -3 bonds on line 3 (0 to 10)", 1},
      {"file ends between records", false, "/CONTAB 6 3\n\n1 6 12 0 0 0 0 0 0\n\n",
       TMDLReadCode::rcEndInAtomRecords, 3, "file ends inside the atom records (1 of 3 read)", 1},
      {"file ends before a record's bond count", false, "/CONTAB 4 2\n\n1 6 12 0 0 0 0 0 0\n2 8 16",
       TMDLReadCode::rcEndInAtomRecords, 4, "file ends inside the atom records (1 of 2 read)", 2},
      {"file ends inside a partner list", false, "/CONTAB 4 2\n\n1 6 12 0 0 0 0 0\n2 2",
       TMDLReadCode::rcEndInAtomRecords, 4, "file ends inside the atom records (0 of 2 read)", 1},
      {"CTABG file ends inside the records", true,
       "/CTABG 3 2\n\n6 12 0 0 0 0 2 0 0 0 0 0 0 0 1 0 0 0 0 0 0 0\n",
       TMDLReadCode::rcEndInAtomRecords, 3, "file ends inside the atom records (1 of 2 read)", 1},
      {"64 records", false, sixtyFour, TMDLReadCode::rcAtomsDropped, 65,
       "the counts give 64 atoms (a table holds at most 63): the first 63 read", 63},
      {"partner beyond the atoms", false,
       "/CONTAB 4 2\n\n1 6 12 0 0 0 0 0 0\n2 6 12 0 0 0 0 0\n2 1 9 1 1\n",
       TMDLReadCode::rcPartnerDropped, 4,
       "partner 9 of atom 2 on line 4 is no other atom of the table (removed)", 2},
      {"bond to itself", false, "/CONTAB 2 1\n1 6 12 0 0 0 0 0 1 1 1\n",
       TMDLReadCode::rcPartnerDropped, 2,
       "partner 1 of atom 1 on line 2 is no other atom of the table (removed)", 1},
      {"CTABG partner beyond the atoms", true,
       "/CTABG 2 2\n6 12 0 0 0 0 5 0 0 0 0 0 0 0 1 0 0 0 0 0 0 0\n"
       "8 16 0 0 1 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0\n",
       TMDLReadCode::rcPartnerDropped, 2,
       "partner 5 of atom 1 on line 2 is no other atom of the table (removed)", 2},
      {"the first problem is told", false,
       "/CONTAB 4 2\n\n1 6 12 0 0 0 0 0 12 9 9 9 9 9 9 9 9 9 9 9 9 1 1 1 1 1 1 1 1 1 1 1 1\n",
       TMDLReadCode::rcBondCount, 3, "atom 1 lists 12 bonds on line 3 (0 to 10)", 1},
  };
  TMDLRecordInfo info; // one for every read: each read starts it afresh
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TCTab told, plain;
    Ethanol(told);
    Ethanol(plain);
    TextFile f = TextFile::FromString(c.text);
    TextFile g = TextFile::FromString(c.text);
    const bool read =
        c.ctabg ? told.ReadFromClearTextFileCTABG(f, info) : told.ReadFromClearTextFile(f, info);
    const bool plainRead =
        c.ctabg ? plain.ReadFromClearTextFileCTABG(g) : plain.ReadFromClearTextFile(g);
    EXPECT_EQ(info.Code, c.code) << info.Message;
    EXPECT_EQ(info.Line, c.line);
    EXPECT_EQ(info.Message, c.message);
    EXPECT_EQ(read, c.code == TMDLReadCode::rcOK);
    EXPECT_EQ(plainRead, read);
    EXPECT_EQ(told.CompareWith(plain), 0);
    EXPECT_EQ(told.StrucName(), plain.StrucName());
    EXPECT_EQ(info.Refused(), c.atoms < 0);
    if (c.atoms < 0) {
      EXPECT_EQ(told.NAtoms(), 3);
      EXPECT_EQ(told.GetAtNum(3), 8);
    } else {
      EXPECT_EQ(told.NAtoms(), c.atoms);
    }
    ExpectSoundTable(told);
  }
}

TEST(ClearText, NotANumberRaises) {
  struct Case {
    const char* name;
    std::string text;
    int atoms;
  };
  const Case cases[] = {
      {"name line missing: the name meets the atom record",
       "/CONTAB 2 1\nxBenzene\n1 6 12 0 0 0 0 0 0\n", 0},
      {"coordinate", "/CONTAB 4 2\n\n1 6 12 0 0 0 0 0 0\n2 6 12 0 0 x 0 0 0\n", 1},
      {"CTABG partner", "/CTABG 1 1\n6 12 0 0 0 0 2 a 0 0 0 0 0 0 1 0 0 0 0 0 0 0\n", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TCTab t;
    TextFile f = TextFile::FromString(c.text);
    try {
      if (std::string(c.name).rfind("CTABG", 0) == 0)
        t.ReadFromClearTextFileCTABG(f);
      else
        t.ReadFromClearTextFile(f);
      ADD_FAILURE() << "no exception";
    } catch (const EInOutError& e) {
      EXPECT_EQ(e.ErrorCode, 106);
    }
    EXPECT_EQ(t.NAtoms(), c.atoms);
  }
}

TEST(ClearText, Ctabg) {
  TCTab t;
  int calls = 0;
  t.SetOnChange([&](TObject*) { ++calls; });
  ASSERT_TRUE(ReadCtabg(t, "text /CONTAB /CTABG 4 2\n Propanone\n Name\n"
                           "6 12 0 0 1.5 2.5 2 0 0 0 0 0 0 0 1 0 0 0 0 0 0 0\n"
                           "8 16 0 -1 3 4 1 0 0 0 0 0 0 0 1 0 0 0 0 0 0 0\n"));
  EXPECT_EQ(calls, 2); // Clear and the end of the read
  EXPECT_EQ(t.StrucName(), "PropanoneName");
  EXPECT_EQ(t.NAtoms(), 2);
  EXPECT_EQ(t.CheckConnect(1, 2), 1);
  EXPECT_EQ(t.GetNBonds(1), 1);
  EXPECT_EQ(t.GetCoords(1, 1), 1.5f);
  EXPECT_EQ(t.GetCoords(1, 2), 2.5f);
  EXPECT_EQ(t.GetCoords(1, 3), 0.0f);
  EXPECT_EQ(t.GetCharge(2), -1);

  TCTab u;
  Ethanol(u);
  EXPECT_FALSE(ReadCtabg(u, "/CONTAB 2 1\n1 6 12 0 0 0 0 0 0\n")); // no CTABG keyword
  EXPECT_EQ(u.NAtoms(), 3);
  EXPECT_FALSE(ReadCtabg(u, "/CTABG 3 2\n\n6 12 0 0 0 0 2 0 0 0 0 0 0 0 1 0 0 0 0 0 0 0\n"));
  EXPECT_EQ(u.NAtoms(), 1);     // the file ended before the second record
  EXPECT_EQ(u.GetNBonds(1), 0); // partner 2 never came
}

TEST(ClearText, WriterReadsBackToTheSameTable) {
  using Maker = void (*)(TCTab&);
  const std::pair<const char*, Maker> makers[] = {
      {"empty", [](TCTab& t) { t.Clear(); }},
      {"ethanol with odd coordinates",
       [](TCTab& t) {
         Ethanol(t);
         Place(t, {{0.1f, -1e-7f}, {3.4028e38f, 7}, {-123456.789f, 1.0f / 3}});
         t.SetCoords(2, 3, -0.5f);
       }},
      {"charges, attributes, isotopes",
       [](TCTab& t) {
         Urea(t);
         t.SetCharge(1, -128);
         t.SetCharge(4, 127);
         t.SetAttrib(2, 255);
         t.SetAtWeight(3, 18);
       }},
      {"ten bonds on one atom",
       [](TCTab& t) {
         Build(t, "C C C C C C C C C C C", {});
         for (int i = 2; i <= 11; ++i)
           t.MakeConnection(1, i, static_cast<uint8_t>(1 + i % 4));
       }},
      {"one-sided bond",
       [](TCTab& t) {
         Ethanol(t);
         t.MakeConnection(1, 2, 0);
         t.EnterConn(1, 2, 3);
       }},
      {"cube", Cube},
  };
  for (const auto& [name, make] : makers) {
    SCOPED_TRACE(name);
    TCTab original, back;
    make(original);
    original.SetStrucName(std::string("A name: ") + name);
    ASSERT_TRUE(ReadContab(back, Written(original))) << Written(original);
    EXPECT_EQ(back.CompareWith(original), 0) << Written(original);
    EXPECT_EQ(back.StrucName(), original.StrucName());
  }
}

TEST(ClearText, WriterLayout) {
  TCTab t;
  Ethanol(t);
  Place(t, {{0, 0}, {1.5f, 0.75f}, {3, 0}});
  t.SetStrucName("Ethanol");
  EXPECT_EQ(Written(t), "/CONTAB 7 3\n"
                        " Ethanol\n"
                        "1 6 12 0 0 0 0 0\n1 2 1\n"
                        "2 6 12 0 0 1.5 0.75 0\n2 1 3 1 1\n"
                        "3 8 16 0 0 3 0 0\n1 2 1\n");
}

TEST(MolConnX, Layout) {
  TCTab t;
  AceticAcid(t);
  t.SetStrucName("Acetic acid");
  TextFile f = TextFile::InMemory();
  t.WriteToMolConnXFile(7, f);
  EXPECT_EQ(f.Text(), "COMPOUND 7 Acetic acid\n"
                      "4 3\n"
                      "1 C 3 0 12 1 2 1\n"
                      "2 C 0 0 12 3 1 1 3 2 4 1\n"
                      "3 O 0 0 16 1 2 2\n"
                      "4 O 1 0 16 1 2 1\n"
                      "END\n");
}

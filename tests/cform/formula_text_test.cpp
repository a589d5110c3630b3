// Formula text: the reader of one part, the two parsers built on it and the printer.
#include "cform/Vormi_cform.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cdata/Vormi_cdata.h"
#include "molform_probe.h"

namespace vormi {
namespace {

using testing::EntriesOf;
using testing::Entry;
using testing::ProbeMolForm;

struct PartCase {
  const char* Name;
  std::string Text;
  int32_t Start;
  bool Found;
  int32_t AtNr, AtWt, AtNum; // AtNum is the count
  int32_t IndexAfter;
};

// Every row of the state table is reached by at least one case.
TEST(ScanNextFormPart, ReadsOnePartByTheStateTable) {
  const PartCase cases[] = {
      {"symbol then count", "C6H12O6", 1, true, 6, 12, 6, 3},
      {"continues where the last part ended", "C6H12O6", 3, true, 1, 1, 12, 6},
      {"two letters in a row are one symbol", "CH4", 1, false, 0, -1, -1, 4},
      {"CO is cobalt", "CO2", 1, true, 27, 59, 2, 4},
      {"lower case", "h2o", 1, true, 1, 1, 2, 3},
      {"separator ends a symbol, letter after it ends the part", "C H4", 1, true, 6, 12, 1, 3},
      {"a number behind a separator starts the next part", "C 6", 1, true, 6, 12, 1, 3},
      {"separator ends a count", "C6,H", 1, true, 6, 12, 6, 3},
      {"mass number before the symbol", "13C6 H12", 1, true, 6, 13, 6, 5},
      {"mass number, separator, symbol", "13 C", 1, true, 6, 13, 1, 5},
      {"digit after mass and separator ends an empty part", "12 13C", 1, false, 0, -1, -1, 4},
      {"bracket after a mass number", "12(C)", 1, false, 0, -1, -1, 3},
      {"zero count reads as 1", "C0", 1, true, 6, 12, 1, 3},
      {"other characters are ignored", "C-6", 1, true, 6, 12, 6, 4},
      {"other characters in the mass number", "1*3C", 1, true, 6, 13, 1, 5},
      {"deuterium", "D2O", 1, true, 1, 2, 2, 3},
      {"deuterium with a mass number", "3D", 1, true, 1, 3, 1, 3},
      {"stop ends the symbol", "Ca(O H)2", 1, true, 20, 40, 1, 3},
      {"starts on a stop", "Ca(O H)2", 3, false, 0, -1, -1, 3},
      {"end of text", "Cl", 1, true, 17, 35, 1, 3},
      {"empty text", "", 1, false, 0, -1, -1, 1},
      {"only blanks", "   ", 1, false, 0, -1, -1, 4},
      {"unknown symbol", "Xx2", 1, false, 0, -1, -1, 4},
      {"three letters", "Cla", 1, false, 0, -1, -1, 4},
      {"NUL character is a stop", std::string("C\0H", 3), 1, true, 6, 12, 1, 2},
      {"tab is other, not a separator", "C\tH", 1, false, 0, -1, -1, 4},
      {"non-ASCII letters are other and skipped: C, e-acute, l is Cl", "C\xC3\xA9l", 1, true, 17,
       35, 1, 4},
      {"positions count code points", "\xC3\xA9\xC3\xA9 N2", 1, true, 7, 14, 2, 6},
      {"position below 1 reads from 1", "N2", -5, true, 7, 14, 2, 3},
      {"position past the end", "N2", 9, false, 0, -1, -1, 9},
      {"count keeps its low byte later, not here", "C300", 1, true, 6, 12, 300, 5},
      {"huge numbers saturate", "99999999999C", 1, true, 6, 2147483647, 1, 13},
  };
  ProbeMolForm f;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    int32_t index = c.Start, z = -1, wt = -1, n = -1;
    EXPECT_EQ(f.ScanNextFormPart(c.Text, index, z, wt, n), c.Found);
    EXPECT_EQ(z, c.AtNr);
    EXPECT_EQ(wt, c.AtWt);
    EXPECT_EQ(n, c.AtNum);
    EXPECT_EQ(index, c.IndexAfter);
  }
}

// The symbol lookup accepts every element in any case.
TEST(ScanNextFormPart, EverySymbolInAnyCase) {
  ProbeMolForm f;
  for (int32_t z = 1; z <= MaxAtNum; ++z) {
    std::string upper = CElemSymb(z), lower = CElemSymb(z);
    for (auto& ch : upper)
      ch = static_cast<char>(std::toupper(ch));
    for (auto& ch : lower)
      ch = static_cast<char>(std::tolower(ch));
    for (const std::string& text : {CElemSymb(z), upper, lower}) {
      SCOPED_TRACE(text);
      int32_t index = 1, nr = 0, wt = 0, n = 0;
      ASSERT_TRUE(f.ScanNextFormPart(text, index, nr, wt, n));
      EXPECT_EQ(nr, z);
      EXPECT_EQ(wt, IntAtWeight(z));
      EXPECT_EQ(n, 1);
    }
  }
}

struct ParseCase {
  const char* Name;
  std::string Text;
  std::vector<Entry> Bracketed; // ScanMolFormula / MolFormula
  std::vector<Entry> Plain;     // ReadFromString
};

TEST(FormulaParsers, BracketedAndPlain) {
  const ParseCase cases[] = {
      {"methane needs a separator", "CH4", {}, {}},
      {"methane", "C H4", {{6, 12, 1}, {1, 1, 4}}, {{6, 12, 1}, {1, 1, 4}}},
      {"carbon dioxide written as cobalt", "CO2", {{27, 59, 2}}, {{27, 59, 2}}},
      {"lower case", "h2o", {{1, 1, 2}, {8, 16, 1}}, {{1, 1, 2}, {8, 16, 1}}},
      {"heavy water", "D2O", {{1, 2, 2}, {8, 16, 1}}, {{1, 2, 2}, {8, 16, 1}}},
      {"isotope", "13C6 H12", {{6, 13, 6}, {1, 1, 12}}, {{6, 13, 6}, {1, 1, 12}}},
      {"entries are neither sorted nor merged",
       "C2 H6 C1",
       {{6, 12, 2}, {1, 1, 6}, {6, 12, 1}},
       {{6, 12, 2}, {1, 1, 6}, {6, 12, 1}}},
      {"bracket group", "Ca(O H)2", {{20, 40, 1}, {8, 16, 2}, {1, 1, 2}}, {{20, 40, 1}}},
      {"group first", "(C H3)2 O", {{6, 12, 2}, {1, 1, 6}, {8, 16, 1}}, {}},
      {"brackets do not nest: a ')' resets the multiplier",
       "((C H2)2 N)3 O",
       {{6, 12, 2}, {1, 1, 4}, {7, 14, 1}, {8, 16, 1}},
       {}},
      {"group without a number multiplies by 1",
       "(C H3) O",
       {{6, 12, 1}, {1, 1, 3}, {8, 16, 1}},
       {}},
      {"group with 0 multiplies by 1", "(C H3)0 O", {{6, 12, 1}, {1, 1, 3}, {8, 16, 1}}, {}},
      {"unclosed group keeps the multiplier", "(C H3", {{6, 12, 1}, {1, 1, 3}}, {}},
      {"group product keeps the low byte", "(C100)3", {{6, 12, 44}}, {}},
      {"count keeps the low byte", "C300", {{6, 12, 44}}, {{6, 12, 44}}},
      {"parse stops at the first bad part, keeps what it found",
       "C2 Xx H4",
       {{6, 12, 2}},
       {{6, 12, 2}}},
      {"empty text", "", {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    ProbeMolForm f;
    f.SetMolFormula(c.Text);
    EXPECT_EQ(EntriesOf(f), c.Bracketed);
    f.ScanMolFormula(c.Text);
    EXPECT_EQ(EntriesOf(f), c.Bracketed);
    f.ReadFromString(c.Text);
    EXPECT_EQ(EntriesOf(f), c.Plain);
  }
}

// The position ScanMolFormula returns: where the text stopped being read as written (the
// length + 1 when all of it was), so a host can refuse a text it read only in part.
TEST(FormulaParsers, TellWhereTheTextStoppedBeingRead) {
  std::string twentyOne;
  for (int i = 1; i <= 21; ++i)
    twentyOne += "C" + std::to_string(i) + " ";
  const struct {
    const char* Name;
    std::string Text;
    int32_t Position;
  } cases[] = {
      {"read in full", "C6 H12 O6", 10},
      {"blanks after the last part count as read", "C H4  ", 7},
      {"brackets read in full", "(C H3)2 O", 10},
      {"empty text", "", 1},
      {"no element", "C2 Xx H4", 4},
      {"a blank before a bracket ends the parse", "C6 H5 (C O O H)", 7},
      {"two letters that are no symbol", "CH4", 1},
      {"a character that is no part", "C H4 !", 6},
      {"count above 255", "H2 C300", 4},
      {"group product above 255", "(C100)3", 2},
      {"mass number above 255", "300C", 1},
      {"an element whose own weight is above 255", "Lr2 Cl", 7},
      {"a part past the twentieth entry", twentyOne, 72},
      {"twenty entries and trailing blanks", twentyOne.substr(0, 71) + "   ", 75},
      {"character positions, not bytes", "\u00e9C2 Xx", 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    ProbeMolForm f;
    EXPECT_EQ(f.ScanMolFormula(c.Text), c.Position);
  }
}

// More parts than a formula holds: both parsers stop after the twentieth, and nothing is
// written past it (the sanitizer build checks the bounds).
TEST(FormulaParsers, MoreThanTwentyPartsStopAfterTwenty) {
  std::string text;
  for (int i = 1; i <= 25; ++i)
    text += "C" + std::to_string(i) + " ";
  text += "(H2)3";
  ProbeMolForm f;
  for (int parser = 0; parser < 2; ++parser) {
    SCOPED_TRACE(parser);
    if (parser == 0)
      f.ScanMolFormula(text);
    else
      f.ReadFromString(text);
    ASSERT_EQ(f.NumAtoms(), 20);
    for (int32_t i = 1; i <= 20; ++i)
      EXPECT_EQ(f.GetAtCnt(i), i);
    EXPECT_EQ(f.GetAtCnt(21), 0);
  }
}

// Long hostile texts parse in linear time and never fail unsafely.
TEST(FormulaParsers, LongTextsOfBrackets) {
  ProbeMolForm f;
  f.ScanMolFormula(std::string(200000, '('));
  EXPECT_EQ(f.NumAtoms(), 0);
  std::string pairs;
  for (int i = 0; i < 100000; ++i)
    pairs += "()";
  f.ScanMolFormula(pairs + "N2");
  EXPECT_EQ(EntriesOf(f), (std::vector<Entry>{{7, 14, 2}}));
}

TEST(MolFormulaProperty, KeepsTextAndRoundTripsIsotopes) {
  ProbeMolForm f;
  EXPECT_EQ(f.GetMolFormula(), "1H2 16O ");
  f.SetMolFormula("CH4");
  EXPECT_EQ(f.NumAtoms(), 0);
  EXPECT_EQ(f.GetMolFormula(), "");
  // The text stays word for word even when nothing of it could be read.
  f.SetShowAsText(true);
  f.SetMolFormula("13C6 D12 O");
  const std::string stored = f.GetMolFormula();
  EXPECT_EQ(stored, "13C6 2D12 16O ");
  ProbeMolForm g;
  g.SetMolFormula(stored);
  EXPECT_EQ(EntriesOf(g), EntriesOf(f));
}

struct PrintCase {
  const char* Name;
  std::vector<Entry> Entries;
  std::string Plain;
  std::string WithMass;
};

TEST(AsString, BothFormats) {
  const PrintCase cases[] = {
      {"water", {{1, 1, 2}, {8, 16, 1}}, "H2 O ", "1H2 16O "},
      {"isotope", {{6, 13, 1}, {1, 1, 4}}, "C H4 ", "13C 1H4 "},
      {"deuterium", {{1, 2, 2}, {8, 16, 1}}, "D2 O ", "2D2 16O "},
      {"count 0 prints nothing", {{6, 12, 0}}, " ", " "},
      {"bad atomic number prints nothing", {{0, 12, 3}, {7, 14, 1}}, " N ", " 14N "},
      {"byte counts", {{6, 12, 255}}, "C255 ", "12C255 "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    ProbeMolForm f;
    f.Clear(); // atomic number 0 is reachable only as a cleared entry
    f.SetNumAtoms(static_cast<int32_t>(c.Entries.size()));
    for (size_t i = 0; i < c.Entries.size(); ++i) {
      const auto idx = static_cast<int32_t>(i + 1);
      f.SetAtNum(idx, c.Entries[i].AtNum);
      f.SetAtWgt(idx, c.Entries[i].AtWgt);
      f.SetAtCnt(idx, c.Entries[i].AtCnt);
    }
    EXPECT_EQ(f.AsString(0), c.Plain);
    EXPECT_EQ(f.AsString(2), c.Plain);
    EXPECT_EQ(f.AsString(257), c.Plain) << "only 1 itself selects mass numbers";
    EXPECT_EQ(f.AsString(1), c.WithMass);
  }
  ProbeMolForm empty;
  empty.Clear();
  EXPECT_EQ(empty.AsString(0), "");
  EXPECT_EQ(empty.AsString(1), "");
}

TEST(CompactFormula, OneWordPerRecord) {
  const struct {
    const char* Name;
    std::vector<Entry> Entries;
    std::string Text;
  } cases[] = {
      {"ethanol", {{6, 12, 2}, {1, 1, 6}, {8, 16, 1}}, "C2H6O"},
      {"an isotope in brackets", {{6, 12, 1}, {1, 2, 1}, {17, 35, 3}}, "C[2H]Cl3"},
      {"count 0 and bad atomic numbers left out", {{0, 12, 3}, {6, 12, 0}, {7, 14, 1}}, "N"},
      {"an element whose nominal weight does not fit a byte", {{103, 0, 2}}, "Lr2"},
      {"no entries", {}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TFormulaRec rec{};
    rec.FLeng = static_cast<int32_t>(c.Entries.size());
    for (int32_t i = 1; i <= rec.FLeng; ++i) {
      rec.AtNum[i] = static_cast<uint8_t>(c.Entries[static_cast<size_t>(i - 1)].AtNum);
      rec.AtWgt[i] = static_cast<uint8_t>(c.Entries[static_cast<size_t>(i - 1)].AtWgt);
      rec.AtCnt[i] = static_cast<uint8_t>(c.Entries[static_cast<size_t>(i - 1)].AtCnt);
    }
    EXPECT_EQ(CompactFormula(rec), c.Text);
  }
  TFormulaRec broken{};
  broken.FLeng = 99; // a record from outside: never read past entry 20
  EXPECT_EQ(CompactFormula(broken), "");
}

TEST(ChemElem, OneEntry) {
  struct Case {
    int32_t AtNum, AtWgt, AtCnt;
    uint8_t Fmt;
    const char* Text;
  };
  const Case cases[] = {
      {6, 13, 1, 1, "13C"},
      {1, 2, 1, 0, "D"},
      {1, 2, 2, 1, "2D2"},
      {0, 12, 1, 0, ""},
      {6, 12, 0, 1, ""},
      {104, 12, 1, 0, ""},
      {6, 12, -3, 1, ""},
      {17, 37, 12, 0, "Cl12"},
      {17, 37, 12, 2, "Cl12"},
      {1, 1, 2, 1, "1H2"},
      {103, 262, 1, 1, "262Lr"},
      {6, -2147483647 - 1, 1, 1, "-214748364C"}, // each piece holds at most 10 characters
  };
  ProbeMolForm f;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Text);
    EXPECT_EQ(f.ChemElem(c.AtNum, c.AtWgt, c.AtCnt, c.Fmt), c.Text);
  }
}

} // namespace
} // namespace vormi

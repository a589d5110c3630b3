#include <gtest/gtest.h>

#include <string>

#include "cform/Vormi_cform.h"
#include "cstruct/Vormi_cstruct.h"
#include "molecules.h"

namespace vormi {
namespace {

std::string Formula(const TCTab& t) {
  TFormulaRec f{};
  if (!t.CalcMolecularFormula(f)) return "?";
  std::string text;
  for (int32_t k = 1; k <= f.FLeng; ++k) {
    text += CElemSymb(f.AtNum[k]);
    if (f.AtCnt[k] != 1) text += std::to_string(f.AtCnt[k]);
  }
  return text;
}

TEST(SmilesReaderTest, FormulasOfWrittenMolecules) {
  struct Case {
    const char* smiles;
    const char* formula;
  };
  const Case cases[] = {
      {"CCO", "C2H6O"},
      {"c1ccccc1O", "C6H6O"},
      {"c1cc[nH]c1", "C4H5N"}, // pyrrole: the written hydrogen on the nitrogen
      {"Cn1cccc1", "C5H7N"},   // N-methylpyrrole
      {"c1ccc2ccccc2c1", "C10H8"},
      {"O=c1cccc[nH]1", "C5H5NO"}, // 2-pyridone
      {"[CH2]", "CH2"},
      {"[SeH2]", "H2Se"},
      {"[Fe]", "Fe"},
      {"[NH4+].[Cl-]", "H4NCl"},
      {"C[N+](=O)[O-]", "CH3NO2"},
      {"C1CC1", "C3H6"},
      {"C%10CC%10", "C3H6"},
      {"OC(=O)C(N)C", "C3H7NO2"},
      {"c1ccc2[nH]ccc2c1", "C8H7N"},        // indole
      {"c1ccc2c(c1)ccc1ccccc12", "C14H10"}, // phenanthrene
      {"[cH-]1cccc1", "C5H5"},              // cyclopentadienide
      {"c1cc[o+]cc1", "C5H5O"},             // pyrylium
      {"C=C(F)F", "C2H2F2"},
      {"N#N", "N2"},
      {"[13CH4]", "CH4"},
      {"[CH3:7]C", "C2H6"},
      {"CCO ethanol name", "C2H6O"},
  };
  for (const Case& c : cases) {
    TCTab t;
    TCTab::SmilesReadInfo info;
    ASSERT_TRUE(t.ReadFromSmiles(c.smiles, info)) << c.smiles << ": " << info.Message;
    EXPECT_EQ(Formula(t), c.formula) << c.smiles;
  }
}

TEST(SmilesReaderTest, RefusalsSayWhyAndWhere) {
  struct Case {
    const char* smiles;
    const char* reason; // part of the message
    int position;
  };
  const Case cases[] = {
      {"", "empty", 1},
      {"C$C", "quadruple", 2},
      {"c1cccc1", "kekulize", 1},
      {"C1CC", "not closed", 2},
      {"CC)", "')'", 3},
      {"C(C", "not closed", 3},
      {"C==C", "two bond symbols", 3},
      {"[Xy]", "element", 2},
      {"[C", "']'", 1},
      {"C11", "itself", 3},
      {"CQ", "unexpected character", 2},
      {"C()C", "empty branch", 3},
      {"[300C]", "mass number", 1},
      {"C12CCC12", "two bonds", 8},
      {"C(C)(C)(C)(C)(C)(C)(C)(C)(C)(C)C", "10 bonds", 32},
  };
  for (const Case& c : cases) {
    TCTab t;
    testing::Ethanol(t);
    TCTab::SmilesReadInfo info;
    EXPECT_FALSE(t.ReadFromSmiles(c.smiles, info)) << c.smiles;
    EXPECT_NE(info.Message.find(c.reason), std::string::npos) << c.smiles << ": " << info.Message;
    EXPECT_EQ(info.Position, c.position) << c.smiles << ": " << info.Message;
    EXPECT_EQ(t.NAtoms(), 3) << "a refused text leaves the table: " << c.smiles;
  }
  std::string big;
  for (int i = 0; i < 64; ++i)
    big += "C";
  TCTab t;
  TCTab::SmilesReadInfo info;
  EXPECT_FALSE(t.ReadFromSmiles(big, info));
  EXPECT_NE(info.Message.find("63"), std::string::npos);
  EXPECT_EQ(info.Position, 64);
}

TEST(SmilesReaderTest, RefusalSentenceNamesThePositionInTheText) {
  struct Case {
    const char* text;
    std::string refusal; // "" when read
  };
  const Case cases[] = {
      {"C1CC", "position 2: ring bond not closed"},
      {"  C1CC ring", "position 4: ring bond not closed"}, // positions count the leading blanks
      {"CCO ethanol", ""},
  };
  TCTab::SmilesReadInfo info; // one for every read: each read starts it afresh
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    TCTab t;
    EXPECT_EQ(t.ReadFromSmiles(c.text, info), c.refusal.empty());
    EXPECT_EQ(info.Refusal(), c.refusal);
    EXPECT_EQ(info.Sentence(), c.refusal.empty() ? "" : "SMILES refused at " + c.refusal);
  }
}

TEST(SmilesReaderTest, StereoMarksBecomeParitiesAndGeometries) {
  TCTab t;
  // L-alanine both ways round: the same parity on the same numbering.
  ASSERT_TRUE(t.ReadFromSmiles("N[C@@H](C)C(=O)O"));
  const uint8_t l = t.GetAtomParity(2);
  EXPECT_NE(l, 0);
  ASSERT_TRUE(t.ReadFromSmiles("N[C@H](C(=O)O)C"));
  // Atoms: N1 C2 C3 O4 O5 C6 - a different numbering, so compare through the writer.
  TCTab a, b;
  ASSERT_TRUE(a.ReadFromSmiles("N[C@@H](C)C(=O)O"));
  ASSERT_TRUE(b.ReadFromSmiles("C[C@H](N)C(=O)O"));
  EXPECT_EQ(a.SmilesString(), b.SmilesString());
  TCTab d;
  ASSERT_TRUE(d.ReadFromSmiles("C[C@@H](N)C(=O)O"));
  EXPECT_NE(a.SmilesString(), d.SmilesString());
  ASSERT_TRUE(t.ReadFromSmiles("F/C=C/F"));
  EXPECT_EQ(t.GetDoubleBondStereo(2, 3, 1, 4), TCTab::DoubleBondTrans);
  ASSERT_TRUE(t.ReadFromSmiles("F/C=C\\F"));
  EXPECT_EQ(t.GetDoubleBondStereo(2, 3, 1, 4), TCTab::DoubleBondCis);
  ASSERT_TRUE(t.ReadFromSmiles("C(\\F)=C/F")); // "C\F" is "F/C": trans
  EXPECT_EQ(t.GetDoubleBondStereo(1, 3, 2, 4), TCTab::DoubleBondTrans);
  TCTab::SmilesReadInfo info;
  ASSERT_TRUE(t.ReadFromSmiles("F[Pt@SP1](Cl)(F)Cl", info));
  ASSERT_EQ(info.Notes.size(), 1u);
  EXPECT_EQ(t.GetAtomParity(2), 0);
}

TEST(SmilesWriterTest, SameTextForEveryNumbering) {
  const char* pairs[][2] = {
      {"OCC", "CCO"},
      {"c1ccccc1C", "Cc1ccccc1"},
      {"C1=CC=CC=C1C", "CC1=CC=CC=C1"}, // the two Kekulé forms of toluene
      {"OC(=O)[C@@H](N)C", "C[C@H](N)C(O)=O"},
      {"F/C=C/F", "F\\C=C\\F"},
      {"[NH4+].[Cl-]", "[Cl-].[NH4+]"},
  };
  for (const auto& p : pairs) {
    TCTab a, b;
    ASSERT_TRUE(a.ReadFromSmiles(p[0]));
    ASSERT_TRUE(b.ReadFromSmiles(p[1]));
    EXPECT_EQ(a.SmilesString(true), b.SmilesString(true)) << p[0] << " " << p[1];
  }
}

TEST(SmilesWriterTest, WritesWhatReadsBack) {
  const char* texts[] = {
      "c1ccccc1O",   "O=c1cccc[nH]1",    "[13CH4]",      "C[N+](=O)[O-]",          "[Fe]",  "[CH2]",
      "F/C=C/C=C/F", "N[C@@H](C)C(=O)O", "C[S@@](=O)CC", "c1ccc2c(c1)ccc1ccccc12", "[2H]OC"};
  for (const char* text : texts) {
    for (const bool aromatic : {false, true}) {
      TCTab a, b;
      ASSERT_TRUE(a.ReadFromSmiles(text));
      const std::string written = a.SmilesString(aromatic);
      TCTab::SmilesReadInfo info;
      ASSERT_TRUE(b.ReadFromSmiles(written, info)) << written << ": " << info.Message;
      EXPECT_EQ(b.SmilesString(aromatic), written) << text;
      EXPECT_EQ(Formula(a), Formula(b)) << text << " -> " << written;
    }
  }
  TCTab t;
  ASSERT_TRUE(t.ReadFromSmiles("c1ccccc1O"));
  EXPECT_EQ(t.SmilesString(true), "Oc1ccccc1");
  ASSERT_TRUE(t.ReadFromSmiles("[2H]C([13CH3])Cl"));
  EXPECT_EQ(t.GetAtWeight(1), 2);
  EXPECT_EQ(t.GetAtWeight(3), 13);
  EXPECT_EQ(t.SmilesString(), "[2H]C([13CH3])Cl");
}

} // namespace
} // namespace vormi

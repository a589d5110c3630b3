// Standard InChI and InChIKey of tables read from SMILES and molfiles, against
// the identifiers Open Babel gives for the same input (through the same InChI
// library), and the tables no identifier can be made of.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <tuple>

#include "cstruct/Vormi_cstruct.h"
#include "cstruct/inchi_library.h"
#include "molecules.h"
#include "platform/TextFile.h"

namespace vormi {
namespace {

void ReadSmiles(TCTab& t, const std::string& Smiles) {
  TCTab::SmilesReadInfo info;
  EXPECT_TRUE(t.ReadFromSmiles(Smiles, info)) << Smiles << ": " << info.Message;
}

void ReadMolblock(TCTab& t, const std::string& Text) {
  TextFile file = TextFile::FromString(Text);
  TMDLRecordInfo info;
  EXPECT_TRUE(t.ReadFromMDLMolFile(file, info)) << info.Message;
}

struct Expected {
  const char* what;
  const char* input;
  const char* inchi;
  const char* key;
};

TEST(InChITest, TablesFromSmilesGiveOpenBabelsIdentifiers) {
  const Expected cases[] = {
      {"neutral", "CCO", "InChI=1S/C2H6O/c1-2-3/h3H,2H2,1H3", "LFQSCWFLJHTTHZ-UHFFFAOYSA-N"},
      {"protonated amine", "C[NH3+]", "InChI=1S/CH5N/c1-2/h2H2,1H3/p+1",
       "BAVYZALUXZFZLV-UHFFFAOYSA-O"},
      {"quaternary N+", "C[N+](C)(C)C", "InChI=1S/C4H12N/c1-5(2,3)4/h1-4H3/q+1",
       "QEMXHQIAXOOASZ-UHFFFAOYSA-N"},
      {"carboxylate", "[O-]C(=O)C", "InChI=1S/C2H4O2/c1-2(3)4/h1H3,(H,3,4)/p-1",
       "QTBSBXVTEAMEQO-UHFFFAOYSA-M"},
      {"13C", "[13CH4]", "InChI=1S/CH4/h1H4/i1+1", "VNWKTOKETHGBQD-OUBTZVSYSA-N"},
      {"deuterium atoms", "[2H]C([2H])([2H])Cl", "InChI=1S/CH3Cl/c1-2/h1H3/i1D3",
       "NEHMKBQYUWJMIP-FIBGUPNXSA-N"},
      {"aromatic ring", "c1ccccc1O", "InChI=1S/C6H6O/c7-6-4-2-1-3-5-6/h1-5,7H",
       "ISWSIDIOOBJBQZ-UHFFFAOYSA-N"},
      {"L-alanine @@", "N[C@@H](C)C(=O)O",
       "InChI=1S/C3H7NO2/c1-2(4)3(5)6/h2H,4H2,1H3,(H,5,6)/t2-/m0/s1",
       "QNAYBMKLOCPYGJ-REOHCLBHSA-N"},
      {"D-alanine @", "N[C@H](C)C(=O)O",
       "InChI=1S/C3H7NO2/c1-2(4)3(5)6/h2H,4H2,1H3,(H,5,6)/t2-/m1/s1",
       "QNAYBMKLOCPYGJ-UWTATZPHSA-N"},
      {"four neighbours", "F[C@](Cl)(Br)I", "InChI=1S/CBrClFI/c2-1(3,4)5/t1-/m1/s1",
       "XEGUVFFZWHRVAV-PVQJCKRUSA-N"},
      {"sulfoxide lone pair", "C[S@](=O)CC", "InChI=1S/C3H8OS/c1-3-5(2)4/h3H2,1-2H3/t5-/m0/s1",
       "VTRRCXRVEQTTOE-YFKPBYRVSA-N"},
      {"trans", "C/C=C/C", "InChI=1S/C4H8/c1-3-4-2/h3-4H,1-2H3/b4-3+",
       "IAQRGUVFOMOMEM-ONEGZZNKSA-N"},
      {"cis", "C/C=C\\C", "InChI=1S/C4H8/c1-3-4-2/h3-4H,1-2H3/b4-3-",
       "IAQRGUVFOMOMEM-ARJAWSKDSA-N"},
      {"double bond unmarked", "CC=CC", "InChI=1S/C4H8/c1-3-4-2/h3-4H,1-2H3",
       "IAQRGUVFOMOMEM-UHFFFAOYSA-N"},
      {"isocyanide, charged", "C[N+]#[C-]", "InChI=1S/C2H3N/c1-3-2/h1H3",
       "ZRKSVHFXTRFQFL-UHFFFAOYSA-N"},
  };
  for (const Expected& c : cases) {
    SCOPED_TRACE(std::string(c.what) + ": " + c.input);
    TCTab t;
    ReadSmiles(t, c.input);
    TInChIInfo info;
    EXPECT_EQ(t.InChI(info), c.inchi) << info.Message;
    EXPECT_TRUE(info.Made());
    EXPECT_FALSE(info.StereoFromDrawing);
    EXPECT_EQ(t.InChIKey(), c.key);
    // A drawing made by the layout says nothing of stereo: the parities and
    // geometries the table keeps still decide, and an unmarked double bond
    // gets no geometry from the zig-zag.
    t.Compute2DCoords();
    EXPECT_EQ(t.InChI(info), c.inchi) << "laid out: " << info.Message;
    EXPECT_FALSE(info.StereoFromDrawing);
  }
}

// L-alanine as RDKit draws it: atom 3 (the methyl) hashed from the centre 2.
constexpr const char* kAlanine = R"(
     RDKit          2D

  6  5  0  0  0  0  0  0  0  0999 V2000
    1.5000   -1.2990    0.0000 N   0  0  0  0  0  0  0  0  0  0  0  0
    0.7500    0.0000    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0
    1.5000    1.2990    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0
   -0.7500   -0.0000    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0
   -1.5000    1.2990    0.0000 O   0  0  0  0  0  0  0  0  0  0  0  0
   -1.5000   -1.2990    0.0000 O   0  0  0  0  0  0  0  0  0  0  0  0
  1  2  1  0
%s
  2  4  1  0
  4  5  2  0
  4  6  1  0
M  END
)";

std::string Alanine(const char* MethylBond) {
  std::string text = kAlanine;
  text.replace(text.find("%s"), 2, MethylBond);
  return text;
}

// L-alanine in 3-D, without stereo marks: the coordinates alone decide.
constexpr const char* kAlanine3D = R"(
     RDKit          3D

  6  5  0  0  0  0  0  0  0  0999 V2000
   -0.6593    1.0978   -0.7965 N   0  0  0  0  0  0  0  0  0  0  0  0
   -0.3301    0.3151    0.3560 C   0  0  0  0  0  0  0  0  0  0  0  0
   -1.1012   -0.9958    0.2632 C   0  0  0  0  0  0  0  0  0  0  0  0
    1.1177   -0.0107    0.4383 C   0  0  0  0  0  0  0  0  0  0  0  0
    1.5908   -0.6804    1.3665 O   0  0  0  0  0  0  0  0  0  0  0  0
    1.9526    0.4596   -0.5674 O   0  0  0  0  0  0  0  0  0  0  0  0
  1  2  1  0
  2  3  1  0
  2  4  1  0
  4  5  2  0
  4  6  1  0
M  END
)";

// cis-2-butene drawn in 2-D, no marks.
constexpr const char* kCisButene = R"(
     RDKit          2D

  4  3  0  0  0  0  0  0  0  0999 V2000
   -1.5000   -0.6495    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0
   -0.7500    0.6495    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0
    0.7500    0.6495    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0
    1.5000   -0.6495    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0
  1  2  1  0
  2  3  2  0
  3  4  1  0
M  END
)";

// Ethanol with every hydrogen an atom.
constexpr const char* kEthanolWithHydrogens = R"(
     RDKit          2D

  9  8  0  0  0  0  0  0  0  0999 V2000
   -1.0809    0.1618    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0
    0.3603   -0.2542    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0
    1.8014   -0.6703    0.0000 O   0  0  0  0  0  0  0  0  0  0  0  0
   -2.5220    0.5778    0.0000 H   0  0  0  0  0  0  0  0  0  0  0  0
   -0.6648    1.6029    0.0000 H   0  0  0  0  0  0  0  0  0  0  0  0
   -1.4969   -1.2794    0.0000 H   0  0  0  0  0  0  0  0  0  0  0  0
   -0.0557   -1.6954    0.0000 H   0  0  0  0  0  0  0  0  0  0  0  0
    0.7763    1.1869    0.0000 H   0  0  0  0  0  0  0  0  0  0  0  0
    2.8823    0.3698    0.0000 H   0  0  0  0  0  0  0  0  0  0  0  0
  1  2  1  0
  2  3  1  0
  1  4  1  0
  1  5  1  0
  1  6  1  0
  2  7  1  0
  2  8  1  0
  3  9  1  0
M  END
)";

// The ethyl radical: a doublet on atom 1, no valence field, so the radical
// takes one of its hydrogens.
constexpr const char* kEthylRadical = R"(
     RDKit          2D

  2  1  0  0  0  0  0  0  0  0999 V2000
   -0.7500    0.0000    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0
    0.7500   -0.0000    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0
  1  2  1  0
M  RAD  1   1   2
M  END
)";

TEST(InChITest, DrawingsGiveOpenBabelsIdentifiers) {
  const std::string hashed = Alanine("  2  3  1  6"), wedged = Alanine("  2  3  1  1");
  const Expected cases[] = {
      {"hash from the centre", hashed.c_str(),
       "InChI=1S/C3H7NO2/c1-2(4)3(5)6/h2H,4H2,1H3,(H,5,6)/t2-/m0/s1",
       "QNAYBMKLOCPYGJ-REOHCLBHSA-N"},
      {"wedge from the centre: the mirror image", wedged.c_str(),
       "InChI=1S/C3H7NO2/c1-2(4)3(5)6/h2H,4H2,1H3,(H,5,6)/t2-/m1/s1",
       "QNAYBMKLOCPYGJ-UWTATZPHSA-N"},
      {"3-D coordinates", kAlanine3D, "InChI=1S/C3H7NO2/c1-2(4)3(5)6/h2H,4H2,1H3,(H,5,6)/t2-/m0/s1",
       "QNAYBMKLOCPYGJ-REOHCLBHSA-N"},
      {"cis drawn", kCisButene, "InChI=1S/C4H8/c1-3-4-2/h3-4H,1-2H3/b4-3-",
       "IAQRGUVFOMOMEM-ARJAWSKDSA-N"},
      {"hydrogen atoms", kEthanolWithHydrogens, "InChI=1S/C2H6O/c1-2-3/h3H,2H2,1H3",
       "LFQSCWFLJHTTHZ-UHFFFAOYSA-N"},
      {"radical", kEthylRadical, "InChI=1S/C2H5/c1-2/h1H2,2H3", "QUPDWYMUPZLYJZ-UHFFFAOYSA-N"},
  };
  for (const Expected& c : cases) {
    SCOPED_TRACE(c.what);
    TCTab t;
    ReadMolblock(t, c.input);
    TInChIInfo info;
    EXPECT_EQ(t.InChI(info), c.inchi) << info.Message;
    EXPECT_TRUE(info.StereoFromDrawing);
    EXPECT_EQ(t.InChIKey(), c.key);
  }
}

TEST(InChITest, AHashWhoseNarrowEndIsNotAtTheCentreDefinesNothing) {
  // The mark is drawn from the methyl: the library sees its sharp end away
  // from the centre and leaves the centre undefined, as Open Babel does.
  TCTab t;
  ReadMolblock(t, Alanine("  3  2  1  6"));
  TInChIInfo info;
  EXPECT_EQ(t.InChI(info), "InChI=1S/C3H7NO2/c1-2(4)3(5)6/h2H,4H2,1H3,(H,5,6)");
  EXPECT_EQ(info.Code, TInChICode::icWarning);
  EXPECT_NE(info.Message.find("stereo"), std::string::npos) << info.Message;
}

TEST(InChITest, AromaticBondsGiveTheKekuleFormsIdentifier) {
  TCTab kekule, aromatic;
  testing::Toluene(kekule);
  testing::Toluene(aromatic, true);
  const std::string expected = "InChI=1S/C7H8/c1-7-5-3-2-4-6-7/h2-6H,1H3";
  EXPECT_EQ(kekule.InChI(), expected);
  EXPECT_EQ(aromatic.InChI(), expected);
}

TEST(InChITest, AromaticBondsWithoutAKekuleFormGoToTheLibraryAsAlternating) {
  // Pyrrole with type 4 bonds and no hydrogen on the nitrogen (C4H4N as the
  // table counts it): no Kekulé form fits, and the library refuses the
  // alternating bonds with its reason rather than guess a hydrogen.
  TCTab t;
  testing::Build(t, "N C C C C", {{1, 2, 4}, {2, 3, 4}, {3, 4, 4}, {4, 5, 4}, {5, 1, 4}});
  TInChIInfo info;
  EXPECT_EQ(t.InChI(info), "");
  EXPECT_EQ(info.Code, TInChICode::icFailed);
  EXPECT_NE(info.Message.find("aromatic bonds"), std::string::npos) << info.Message;
}

TEST(InChITest, UnchargedIsocyanideKeepsTheFormulasHydrogens) {
  // CH3-N#C drawn without charges: the hydrogen rules give the terminal carbon
  // one hydrogen and take it back on the nitrogen (formula C2H3N); the library
  // must not be told of a fourth hydrogen.
  TCTab t;
  testing::Build(t, "C N C", {{1, 2, 1}, {2, 3, 3}});
  const std::string inchi = t.InChI();
  EXPECT_EQ(inchi.substr(0, 16), "InChI=1S/C2H3N/c") << inchi;
}

TEST(InChITest, TablesWithoutAnIdentifierAreRefusedWithTheReason) {
  TCTab empty;
  TCTab noElement;
  ReadSmiles(noElement, "*C");
  TCTab badBond;
  testing::Ethanol(badBond);
  badBond.SetTypConn(1, 1, 7);
  badBond.SetTypConn(2, 1, 7);
  TCTab farIsotope;
  ReadSmiles(farIsotope, "[113CH4]");
  const struct {
    const char* what;
    const TCTab& table;
    const char* message;
  } cases[] = {
      {"empty table", empty, "the table has no atoms"},
      {"atom of no element", noElement, "atom 1 has no element"},
      {"bond type 7", badBond, "the bond 1-2 has type 7 (bond types are 1 to 4)"},
      {"mass number 113 on carbon", farIsotope,
       "atom 1: mass number 113 is more than 100 from C's 12 (the identifier holds no more)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TInChIInfo info;
    EXPECT_EQ(c.table.InChI(info), "");
    EXPECT_EQ(info.Code, TInChICode::icRefused);
    EXPECT_EQ(info.Message, c.message);
    EXPECT_FALSE(info.Made());
    TInChIInfo keyInfo;
    EXPECT_EQ(c.table.InChIKey(keyInfo), "");
    EXPECT_EQ(keyInfo.Code, TInChICode::icRefused);
    EXPECT_EQ(keyInfo.Message, c.message);
  }
}

TEST(InChITest, TheLibrarysErrorsArePassedOnWithNoIdentifier) {
  // No table gives the library an element it does not know; this input does,
  // to see its refusal come through.
  TCTab t;
  ReadSmiles(t, "CO");
  inchi::TableInput input;
  std::string why;
  ASSERT_TRUE(inchi::MakeTableInput(t, input, why)) << why;
  std::strcpy(input.Atoms[0].elname, "Zz");
  TInChIInfo info;
  EXPECT_EQ(inchi::StandardInChI(input, info), "");
  EXPECT_EQ(info.Code, TInChICode::icFailed);
  EXPECT_NE(info.Message.find("Zz"), std::string::npos) << info.Message;

  TInChIInfo keyInfo;
  EXPECT_EQ(inchi::StandardInChIKey("not an InChI", keyInfo), "");
  EXPECT_EQ(keyInfo.Code, TInChICode::icFailed);
  EXPECT_NE(keyInfo.Message.find("'not an InChI'"), std::string::npos) << keyInfo.Message;
}

/// The mark the library gets on the bond between atoms `A` and `B` (0-based),
/// read from `A`'s side; 99 when no list holds the bond.
int BondMarkSeenFrom(const inchi::TableInput& Input, int A, int B) {
  for (const auto& [from, to, sign] : {std::tuple{A, B, 1}, std::tuple{B, A, -1}}) {
    const inchi_Atom& atom = Input.Atoms[static_cast<size_t>(from)];
    for (int k = 0; k < atom.num_bonds; ++k)
      if (atom.neighbor[k] == to) return sign * atom.bond_stereo[k];
  }
  return 99;
}

TEST(InChITest, TheInputCarriesHydrogensIsotopesAndMarksAsTheTableHasThem) {
  // Atom 2 of alanine is hashed towards atom 3 and has one implicit hydrogen;
  // the methyl three. The library gets counts, never "add them yourself" (-1).
  TCTab t;
  ReadMolblock(t, Alanine("  2  3  1  6"));
  t.SetAtWeight(3, 13);
  inchi::TableInput input;
  std::string why;
  ASSERT_TRUE(inchi::MakeTableInput(t, input, why)) << why;
  ASSERT_EQ(input.Atoms.size(), 6u);
  EXPECT_EQ(input.Atoms[1].num_iso_H[0], 1);
  EXPECT_EQ(input.Atoms[2].num_iso_H[0], 3);
  EXPECT_EQ(input.Atoms[2].isotopic_mass, 13);
  EXPECT_EQ(input.Atoms[1].isotopic_mass, 0); // nominal 12: no isotope
  int listed = 0;
  for (const inchi_Atom& a : input.Atoms)
    listed += a.num_bonds;
  EXPECT_EQ(listed, 5); // each bond once
  EXPECT_EQ(BondMarkSeenFrom(input, 1, 2), INCHI_BOND_STEREO_SINGLE_1DOWN);
  EXPECT_EQ(BondMarkSeenFrom(input, 2, 1), INCHI_BOND_STEREO_SINGLE_2DOWN);
  EXPECT_EQ(BondMarkSeenFrom(input, 1, 3), INCHI_BOND_STEREO_NONE);
  EXPECT_TRUE(input.FromDrawing);
  EXPECT_DOUBLE_EQ(input.Atoms[1].x, 0.75); // the file's coordinates, not the normalised ones
  EXPECT_DOUBLE_EQ(input.Atoms[2].y, 1.299);

  // The same hash drawn from the methyl has its sharp end at the methyl.
  ReadMolblock(t, Alanine("  3  2  1  6"));
  ASSERT_TRUE(inchi::MakeTableInput(t, input, why)) << why;
  EXPECT_EQ(BondMarkSeenFrom(input, 2, 1), INCHI_BOND_STEREO_SINGLE_1DOWN);
}

} // namespace
} // namespace vormi

// What the MDL and SD readers take beyond the atom and bond blocks: charge,
// radical and isotope lines, hydrogen isotopes, unknown symbols, the data items, bond
// stereo fields and the file's coordinates (written back), byte-order marks,
// and records over 63 atoms read by folding hydrogens.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <fmt/format.h>

#include "io_support.h"
#include "molecules.h"
#include "platform/Streams.h"
#include "platform/TextFile.h"

using namespace vormi;
using namespace vormi::testing;

namespace {

/// Nitromethane with the nitro charges in the atom block or in property lines.
std::vector<std::string> Nitromethane(int chargeCodeN, int chargeCodeO) {
  return {Counts(4, 3),
          AtomLine(0, 0, 0, "C"),
          AtomLine(1.5, 0, 0, "N", 0, chargeCodeN),
          AtomLine(2.2, 1.2, 0, "O"),
          AtomLine(2.2, -1.2, 0, "O", 0, chargeCodeO),
          BondLine(1, 2, 1),
          BondLine(2, 3, 2),
          BondLine(2, 4, 1)};
}

std::string SdRecordOf(const std::string& name, std::vector<std::string> body,
                       const std::vector<std::string>& after) {
  std::vector<std::string> all{name, "  prog", "comment"};
  all.insert(all.end(), body.begin(), body.end());
  all.insert(all.end(), after.begin(), after.end());
  all.push_back("$$$$");
  return Lines(all);
}

struct Atoms {
  std::vector<int> charges, masses;
};

Atoms AtomsOf(const TCTab& t) {
  Atoms a;
  for (int i = 1; i <= t.NAtoms(); ++i) {
    a.charges.push_back(t.GetCharge(i));
    a.masses.push_back(t.GetAtWeight(i));
  }
  return a;
}

/// What a table keeps per atom beside the atoms (`TCTab::GetRadical`, `GetValence`).
using PerAtomGetter = uint8_t (TCTab::*)(int32_t) const;

std::vector<int> PerAtom(const TCTab& t, PerAtomGetter Get) {
  std::vector<int> values;
  for (int i = 1; i <= t.NAtoms(); ++i)
    values.push_back((t.*Get)(i));
  return values;
}

std::string FormulaOf(const TCTab& t) {
  TFormulaRec form{};
  return t.CalcMolecularFormula(form) ? CompactFormula(form) : "(no formula)";
}

/// Reads the lines of a connection table (counts line to bonds, and property
/// lines) as a molfile and as an SD record; false when either refuses.
bool ReadAsMolfileAndSdRecord(const std::string& name, std::vector<std::string> body, TCTab& Mol,
                              TCTab& Sd) {
  TextFile f = TextFile::FromString(Molfile(name, body));
  body.push_back("M  END");
  TextFile g = TextFile::FromString(SdRecordOf(name, body, {}));
  TProps props{};
  const bool mol = Mol.ReadFromMDLMolFile(f);
  return Sd.ReadFromMDLSDFile(g, props) && mol;
}

/// Writes `t` as a molfile and as an SD record and reads each back.
void WriteAndReadBack(const TCTab& t, TCTab& Mol, TCTab& Sd) {
  TextFile mol = TextFile::InMemory();
  t.WriteToMDLMolFile(mol, "", "test", 0, "");
  TextFile sd = TextFile::InMemory();
  t.WriteToMDLSDFile(sd, TSDDataItems{}, "test", "");
  TextFile molIn = TextFile::FromString(mol.Text());
  TextFile sdIn = TextFile::FromString(sd.Text());
  TProps props{};
  EXPECT_TRUE(Mol.ReadFromMDLMolFile(molIn)) << mol.Text();
  EXPECT_TRUE(Sd.ReadFromMDLSDFile(sdIn, props)) << sd.Text();
}

} // namespace

TEST(MdlProperties, ChargeAndIsotopeLinesInMolfilesAndSdRecords) {
  struct Case {
    const char* name;
    std::vector<std::string> body; // after the bond block, before "M  END"
    int codeN, codeO;              // atom block charge codes of N and the second O
    std::vector<int> charges, masses;
  };
  const Case cases[] = {
      {"charges only in M  CHG",
       {"M  CHG  2   2   1   4  -1"},
       0,
       0,
       {0, 1, 0, -1},
       {12, 14, 16, 16}},
      {"M  CHG replaces every charge of the atom block",
       {"M  CHG  1   2   1"},
       3,
       5,
       {0, 1, 0, 0},
       {12, 14, 16, 16}},
      {"two charge lines add up",
       {"M  CHG  1   2   1", "M  CHG  1   4  -1"},
       0,
       0,
       {0, 1, 0, -1},
       {12, 14, 16, 16}},
      {"atom block charges without charge lines", {}, 3, 5, {0, 1, 0, -1}, {12, 14, 16, 16}},
      {"M  ISO sets the mass numbers it lists",
       {"M  ISO  2   1  13   3  18"},
       0,
       0,
       {0, 0, 0, 0},
       {13, 14, 18, 16}},
      {"other property lines are passed over",
       {"M  ZZC  1   1   2", "A    1", "M  END?"},
       0,
       0,
       {0, 0, 0, 0},
       {12, 14, 16, 16}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> body = Nitromethane(c.codeN, c.codeO);
    body.insert(body.end(), c.body.begin(), c.body.end());
    TCTab mol, sd;
    TextFile f = TextFile::FromString(Molfile("nitromethane", body));
    EXPECT_TRUE(mol.ReadFromMDLMolFile(f));
    body.push_back("M  END");
    TextFile g = TextFile::FromString(SdRecordOf("nitromethane", body, {}));
    TProps props{};
    EXPECT_TRUE(sd.ReadFromMDLSDFile(g, props));
    for (const TCTab* t : {&mol, &sd}) {
      EXPECT_EQ(AtomsOf(*t).charges, c.charges);
      EXPECT_EQ(AtomsOf(*t).masses, c.masses);
    }
  }
  // The nitro group charged through M  CHG gets no hydrogen: C H3 N O2.
  TCTab t;
  std::vector<std::string> body = Nitromethane(0, 0);
  body.push_back("M  CHG  2   2   1   4  -1");
  TextFile f = TextFile::FromString(Molfile("nitromethane", body));
  ASSERT_TRUE(t.ReadFromMDLMolFile(f));
  EXPECT_EQ(t.CalcMissingH(), 3);
}

TEST(MdlProperties, RadicalsAreReadTakeTheirHydrogensAndAreWrittenBack) {
  struct Case {
    const char* Name;
    std::vector<std::string> Atoms; // symbols, at x = 0, 1, 2, ...
    std::vector<std::array<int, 3>> Bonds;
    std::string Properties;    // before "M  END"
    std::vector<int> Radicals; // per atom, as read
    const char* Formula;       // as RDKit gives it for the same molfile
  };
  const Case cases[] = {
      {"methyl", {"C"}, {}, "M  RAD  1   1   2", {2}, "CH3"},
      {"triplet carbene", {"C"}, {}, "M  RAD  1   1   3", {3}, "CH2"},
      {"singlet carbene", {"C"}, {}, "M  RAD  1   1   1", {1}, "CH2"},
      {"ethyl", {"C", "C"}, {{1, 2, 1}}, "M  RAD  1   2   2", {0, 2}, "C2H5"},
      {"hydroxyl", {"O"}, {}, "M  RAD  1   1   2", {2}, "HO"},
      {"dimethyl nitroxide",
       {"C", "N", "C", "O"},
       {{1, 2, 1}, {2, 3, 1}, {2, 4, 1}},
       "M  RAD  1   4   2",
       {0, 0, 0, 2},
       "C2H6NO"},
      {"phenyl",
       {"C", "C", "C", "C", "C", "C"},
       {{1, 2, 2}, {2, 3, 1}, {3, 4, 2}, {4, 5, 1}, {5, 6, 2}, {6, 1, 1}},
       "M  RAD  1   1   2",
       {2, 0, 0, 0, 0, 0},
       "C6H5"},
      {"no radical line", {"C"}, {}, "", {0}, "CH4"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    std::vector<std::string> body{
        Counts(static_cast<int>(c.Atoms.size()), static_cast<int>(c.Bonds.size()))};
    for (size_t i = 0; i < c.Atoms.size(); ++i)
      body.push_back(AtomLine(static_cast<double>(i), 0, 0, c.Atoms[i].c_str()));
    for (const auto& b : c.Bonds)
      body.push_back(BondLine(b[0], b[1], b[2]));
    if (!c.Properties.empty()) body.push_back(c.Properties);
    TCTab mol, sd, molBack, sdBack;
    ASSERT_TRUE(ReadAsMolfileAndSdRecord(c.Name, body, mol, sd));
    WriteAndReadBack(mol, molBack, sdBack);
    for (const TCTab* t : {&mol, &sd, &molBack, &sdBack}) {
      EXPECT_EQ(PerAtom(*t, &TCTab::GetRadical), c.Radicals);
      EXPECT_EQ(FormulaOf(*t), c.Formula);
    }
  }
}

TEST(MdlProperties, RadicalsFollowTheirAtomsThroughEdits) {
  // Propane with a radical on atom 3 (propyl): deleting atom 1 moves atom 3
  // into its slot, with its radical; a copy keeps them, and Clear drops them.
  TCTab t;
  std::vector<std::string> body{
      Counts(3, 2),      AtomLine(0, 0, 0, "C"), AtomLine(1, 0, 0, "C"), AtomLine(2, 0, 0, "C"),
      BondLine(1, 2, 1), BondLine(2, 3, 1),      "M  RAD  1   3   2"};
  TextFile f = TextFile::FromString(Molfile("propyl", body));
  ASSERT_TRUE(t.ReadFromMDLMolFile(f));
  EXPECT_EQ(t.GetRadical(3), 2);
  EXPECT_EQ(t.CalcMissingH(), 7);
  TCTab copy;
  copy.CopyFrom(t);
  EXPECT_EQ(copy.GetRadical(3), 2);
  t.DeleteAtom(1);
  ASSERT_EQ(t.NAtoms(), 2);
  EXPECT_EQ(t.GetRadical(1), 2); // the former atom 3
  EXPECT_EQ(t.GetRadical(2), 0);
  EXPECT_EQ(t.GetRadical(3), 0); // no atom 3 any more
  // An atom added in the freed slot has no radical.
  CTElem carbon{};
  ClearCTElem(carbon);
  carbon.AtNum = 6;
  ASSERT_TRUE(t.AddAtom(carbon));
  EXPECT_EQ(t.GetRadical(3), 0);
  t.SetRadical(2, 4); // not a radical value: nothing changes
  t.SetRadical(9, 2); // no such atom
  EXPECT_EQ(t.GetRadical(2), 0);
  t.SetRadical(2, 3);
  EXPECT_EQ(t.GetRadical(2), 3);
  t.Clear();
  t.SetNAtoms(3);
  for (int i = 1; i <= 3; ++i)
    EXPECT_EQ(t.GetRadical(i), 0);
}

TEST(MdlProperties, ValenceFieldsGiveTheHydrogensAndAreWrittenBack) {
  // The atom block's valence field (columns 49 to 51): Open Babel marks
  // radicals so. The formulas are RDKit's for the same molfiles.
  const auto atom = [](const char* symbol, int valence, int chargeCode = 0) {
    return fmt::format("{:10.4f}{:10.4f}{:10.4f} {:<3} 0{:3}  0  0  0{:3}  0  0  0  0  0  0", 0.0,
                       0.0, 0.0, symbol, chargeCode, valence);
  };
  struct Case {
    const char* Name;
    std::vector<std::string> Atoms;
    std::vector<std::array<int, 3>> Bonds;
    std::vector<int> Valences;
    const char* Formula;
  };
  const Case cases[] = {
      {"methyl radical, valence 3", {atom("C", 3)}, {}, {3}, "CH3"},
      {"carbene, valence 2", {atom("C", 2)}, {}, {2}, "CH2"},
      {"valence 0 (field 15)", {atom("C", 15)}, {}, {15}, "C"},
      {"ethyl radical", {atom("C", 0), atom("C", 3)}, {{1, 2, 1}}, {0, 3}, "C2H5"},
      {"sulfur of valence 6", {atom("S", 6)}, {}, {6}, "H6S"},
      {"charged nitrogen of valence 4: the charge is in the valence",
       {atom("N", 4, 3)},
       {},
       {4},
       "H4N"},
      {"a valence below the bonds gives no hydrogen",
       {atom("C", 2), atom("C", 0), atom("C", 0), atom("C", 0)},
       {{1, 2, 1}, {1, 3, 1}, {1, 4, 1}},
       {2, 0, 0, 0},
       "C4H9"},
      {"a value outside 0 to 15 is none", {atom("C", 16)}, {}, {0}, "CH4"},
      {"blank-separated values: the fourth after the charge code",
       {"0.0 0.0 0.0 C 0 0 0 0 0 3 0 0"},
       {},
       {3},
       "CH3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    std::vector<std::string> body{
        Counts(static_cast<int>(c.Atoms.size()), static_cast<int>(c.Bonds.size()))};
    body.insert(body.end(), c.Atoms.begin(), c.Atoms.end());
    for (const auto& b : c.Bonds)
      body.push_back(BondLine(b[0], b[1], b[2]));
    TCTab mol, sd, molBack, sdBack;
    // The molfile reader takes fixed columns only (blank-separated values are no
    // coordinates there: refused); the SD reader blank-separated values too.
    const bool columns = c.Atoms[0].starts_with("    ");
    EXPECT_EQ(ReadAsMolfileAndSdRecord(c.Name, body, mol, sd), columns);
    ASSERT_EQ(sd.NAtoms(), static_cast<int>(c.Atoms.size()));
    WriteAndReadBack(sd, molBack, sdBack);
    std::vector<const TCTab*> tables{&sd, &molBack, &sdBack};
    if (columns) tables.push_back(&mol);
    for (const TCTab* t : tables) {
      EXPECT_EQ(PerAtom(*t, &TCTab::GetValence), c.Valences);
      EXPECT_EQ(FormulaOf(*t), c.Formula);
    }
  }
}

TEST(MdlProperties, OpenBabelRadicalsReadWithOpenBabelsFormula) {
  if (std::system("command -v obabel >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "obabel (Debian package openbabel) is not installed";
  for (const auto& [smiles, formula] : std::vector<std::pair<std::string, std::string>>{
           {"[CH3]", "CH3"}, {"[CH2]", "CH2"}, {"C[CH2]", "C2H5"}, {"C#N", "CHN"}}) {
    SCOPED_TRACE(smiles);
    const std::string molfile = RunCommand("obabel -:'" + smiles + "' -omol 2>/dev/null");
    TCTab t;
    TextFile f = TextFile::FromString(molfile);
    ASSERT_TRUE(t.ReadFromMDLMolFile(f)) << molfile;
    const std::string babel =
        RunCommand("obabel -:'" + smiles + "' -otxt --append formula 2>/dev/null");
    EXPECT_NE(babel.find(formula), std::string::npos) << babel;
    EXPECT_EQ(FormulaOf(t), formula) << molfile;
  }
}

TEST(MdlProperties, HydrogenIsotopesAreEntriesOfTheirOwn) {
  struct Case {
    const char* name;
    std::vector<std::string> lines;
    std::vector<std::array<int, 3>> formula; // atomic number, mass number, count
    double weight;
  };
  const double H = ChemAtWeight(1), C = ChemAtWeight(6), Cl = ChemAtWeight(17);
  const double D = 2.01410177812, T = 3.0160492779;
  const auto chloroform = [](const char* h, int massDiff, const std::string& extra) {
    std::vector<std::string> l{Counts(5, 4),
                               AtomLine(0, 0, 0, "C"),
                               AtomLine(1, 0, 0, h, massDiff),
                               AtomLine(-1, 0, 0, "Cl"),
                               AtomLine(0, 1, 0, "Cl"),
                               AtomLine(0, -1, 0, "Cl"),
                               BondLine(1, 2, 1),
                               BondLine(1, 3, 1),
                               BondLine(1, 4, 1),
                               BondLine(1, 5, 1)};
    if (!extra.empty()) l.push_back(extra);
    return l;
  };
  const Case cases[] = {
      {"chloroform-d written with D",
       chloroform("D", 0, ""),
       {{6, 12, 1}, {1, 2, 1}, {17, 35, 3}},
       C + D + 3 * Cl},
      {"chloroform-d written as [2H] through M  ISO",
       chloroform("H", 0, "M  ISO  1   2   2"),
       {{6, 12, 1}, {1, 2, 1}, {17, 35, 3}},
       C + D + 3 * Cl},
      {"chloroform-t",
       chloroform("T", 0, ""),
       {{6, 12, 1}, {1, 3, 1}, {17, 35, 3}},
       C + T + 3 * Cl},
      {"plain chloroform with its hydrogen explicit",
       chloroform("H", 0, ""),
       {{6, 12, 1}, {1, 1, 1}, {17, 35, 3}},
       C + H + 3 * Cl},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TCTab t;
    TextFile f = TextFile::FromString(Molfile("x", c.lines));
    ASSERT_TRUE(t.ReadFromMDLMolFile(f));
    TFormulaRec form{};
    ASSERT_TRUE(t.CalcMolecularFormula(form));
    std::vector<std::array<int, 3>> got;
    for (int i = 1; i <= form.FLeng; ++i)
      got.push_back({form.AtNum[i], form.AtWgt[i], form.AtCnt[i]});
    EXPECT_EQ(got, c.formula);
    EXPECT_NEAR(t.CalcChemMolWeight(), c.weight, 1e-9);
    // Written and read again: the isotope survives (as "H" with "M  ISO").
    TextFile out = TextFile::InMemory();
    t.WriteToMDLMolFile(out, "", "test", 0, "");
    TCTab back;
    TextFile in = TextFile::FromString(out.Text());
    ASSERT_TRUE(back.ReadFromMDLMolFile(in));
    EXPECT_EQ(AtomsOf(back).masses, AtomsOf(t).masses);
  }
}

TEST(MdlProperties, OpenBabelGivesTheFormulaOfChloroformD) {
  if (std::system("command -v obabel >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "obabel (Debian package openbabel) is not installed";
  const std::string reply = RunCommand("obabel -:'[2H]C(Cl)(Cl)Cl' -omol 2>/dev/null");
  TCTab t;
  TextFile f = TextFile::FromString(reply);
  ASSERT_TRUE(t.ReadFromMDLMolFile(f)) << reply;
  TFormulaRec form{};
  ASSERT_TRUE(t.CalcMolecularFormula(form));
  // Open Babel writes "CCl3D 120.384": deuterium its own entry, weighed as such.
  const std::string babel =
      RunCommand("obabel -:'[2H]C(Cl)(Cl)Cl' -otxt --append 'formula MW' 2>/dev/null");
  EXPECT_NE(babel.find("CCl3D"), std::string::npos) << babel;
  EXPECT_EQ(CompactFormula(form), "C[2H]Cl3");
  const double weight = std::stod(babel.substr(babel.find(' ') + 1));
  EXPECT_NEAR(t.CalcChemMolWeight(), weight, 0.001) << babel;
}

TEST(MdlProperties, UnknownSymbolsAreListedWithTheirAtoms) {
  TCTab t;
  TMDLRecordInfo info;
  TextFile f = TextFile::FromString(Molfile(
      "x", {Counts(4, 3), AtomLine(0, 0, 0, "C"), AtomLine(1, 0, 0, "Xx"), AtomLine(2, 0, 0, "R#"),
            AtomLine(3, 0, 0, "O"), BondLine(1, 2, 1), BondLine(2, 3, 1), BondLine(3, 4, 1)}));
  ASSERT_TRUE(t.ReadFromMDLMolFile(f, info));
  ASSERT_EQ(info.UnknownSymbols.size(), 2u);
  EXPECT_EQ(info.UnknownSymbols[0].AtIx, 2);
  EXPECT_EQ(info.UnknownSymbols[0].Symbol, "Xx");
  EXPECT_EQ(info.UnknownSymbols[1].AtIx, 3);
  EXPECT_EQ(info.UnknownSymbols[1].Symbol, "R#");
  EXPECT_EQ(t.GetAtNum(2), 0);
  EXPECT_EQ(info.Code, TMDLReadCode::rcOK);
  // The sentence hosts show for each: the symbol's bytes as they are, a blank one as ''.
  EXPECT_EQ(DescribeUnknownSymbol(info.UnknownSymbols[1]),
            "atom 3: 'R#' is no element; the formula and weight leave it out");
  EXPECT_EQ(DescribeUnknownSymbol({12, ""}),
            "atom 12: '' is no element; the formula and weight leave it out");
  EXPECT_EQ(DescribeUnknownSymbol({1, "\xC3("}),
            "atom 1: '\xC3(' is no element; the formula and weight leave it out");
}

TEST(MdlProperties, DataItemsAreKeptInOrderAndWrittenBack) {
  const std::string text =
      SdRecordOf("\xEF\xBB\xBFnitromethane",
                 [] {
                   auto b = Nitromethane(0, 0);
                   b.push_back("M  END");
                   return b;
                 }(),
                 {"> <ID>  (MD-0894)", "NSC 1", "", ">  <NOTES>", "first line", "  second line  ",
                  "", "> <MELTP>", "-29", "", "> <CAS_RN>", "75-52-5", "", "> 25", "dt item", ""});
  TCTab t;
  TProps props{};
  TMDLRecordInfo info;
  TextFile f = TextFile::FromString(text + text);
  ASSERT_TRUE(t.ReadFromMDLSDFile(f, props, info));
  EXPECT_EQ(t.StrucName(), "nitromethane"); // byte-order mark dropped
  EXPECT_EQ(info.ProgramLine, "  prog");
  EXPECT_EQ(info.CommentLine, "comment");
  struct Item {
    std::string name, rest, value;
    bool operator==(const Item&) const = default;
  };
  std::vector<Item> items;
  for (int i = 0; i < info.DataItems.Count(); ++i)
    items.push_back({std::string(info.DataItems[i].Name), std::string(info.DataItems[i].HeaderRest),
                     std::string(info.DataItems[i].Value)});
  const std::vector<Item> expected = {{"ID", "  (MD-0894)", "NSC 1"},
                                      {"NOTES", "", "first line\n  second line  "},
                                      {"MELTP", "", "-29"},
                                      {"CAS_RN", "", "75-52-5"},
                                      {"", " 25", "dt item"}};
  EXPECT_EQ(items, expected);
  EXPECT_EQ(t.GetCASNr(), "75-52-5");
  EXPECT_EQ(props[1].ID, "MELTP");
  EXPECT_EQ(props[1].Par, -29.0);
  std::string_view notes;
  EXPECT_TRUE(info.DataItems.Find("notes", notes));
  EXPECT_EQ(notes, "first line\n  second line  ");
  // The second copy reads the same: nothing of the first is left over.
  ASSERT_TRUE(t.ReadFromMDLSDFile(f, props, info));
  EXPECT_EQ(info.DataItems.Count(), 5);

  // Written and read again: the same items in the same order, no second CAS item.
  TextFile out = TextFile::InMemory();
  t.WriteToMDLSDFile(out, info.DataItems, "vormi", "");
  TCTab back;
  TMDLRecordInfo again;
  TextFile in = TextFile::FromString(out.Text());
  ASSERT_TRUE(back.ReadFromMDLSDFile(in, props, again));
  ASSERT_EQ(again.DataItems.Count(), 5);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(again.DataItems[i].Name, info.DataItems[i].Name);
    EXPECT_EQ(again.DataItems[i].Value, info.DataItems[i].Value);
  }
  EXPECT_EQ(out.Text().find("CAS_RN"), out.Text().rfind("CAS_RN"));
  EXPECT_EQ(back.GetCASNr(), "75-52-5");
  EXPECT_TRUE(in.Eof());
}

TEST(MdlProperties, StereoFieldsAndFileCoordinatesAreWrittenBack) {
  // A 3-D record whose coordinates normalisation would change, with a wedge
  // drawn from atom 2 (the higher number) and a hash from atom 1.
  const std::vector<std::string> body = {
      Counts(4, 3),
      "   -1.2345    0.5000    2.7182 C   0  0  0  0  0  0  0  0  0  0  0  0",
      "    0.1234   -0.7071   -1.4142 C   0  0  0  0  0  0  0  0  0  0  0  0",
      "    1.5000    0.3333    0.2500 O   0  0  0  0  0  0  0  0  0  0  0  0",
      "   -2.0000    1.0000    0.0000 N   0  0  0  0  0  0  0  0  0  0  0  0",
      "  2  1  1  1",
      "  1  4  1  6",
      "  2  3  1  0"};
  TCTab t;
  TextFile f = TextFile::FromString(Molfile("x", body));
  ASSERT_TRUE(t.ReadFromMDLMolFile(f));
  EXPECT_EQ(t.GetBondStereo(2, 1), 1);
  EXPECT_EQ(t.GetBondStereo(1, 2), 0);
  EXPECT_EQ(t.GetBondStereo(1, 4), 6);
  TextFile out = TextFile::InMemory();
  t.WriteToMDLMolFile(out, "", "test", 0, "");
  const std::string written = out.Text();
  for (int i = 1; i <= 4; ++i)
    EXPECT_NE(written.find(body[static_cast<size_t>(i)].substr(0, 30)), std::string::npos)
        << "atom " << i << " in\n"
        << written;
  EXPECT_NE(written.find("  2  1  1  1"), std::string::npos) << written;
  EXPECT_NE(written.find("  1  4  1  6"), std::string::npos) << written;

  // Editing works in the normalised frame: a moved atom is written where the
  // same move lands in the file's frame; the others keep their values.
  double before[3];
  ASSERT_TRUE(t.GetFileCoords(3, before));
  double scaleX = 0;
  {
    double a[3], b[3];
    t.GetFileCoords(1, a);
    t.GetFileCoords(2, b);
    scaleX = (t.GetCoords(2, 1) - t.GetCoords(1, 1)) / (b[0] - a[0]);
  }
  t.SetCoords(3, 1, t.GetCoords(3, 1) + static_cast<float>(scaleX)); // one file unit along x
  double after[3];
  ASSERT_TRUE(t.GetFileCoords(3, after));
  EXPECT_NEAR(after[0], before[0] + 1.0, 0.01);
  EXPECT_NEAR(after[1], before[1], 0.01);
  double kept[3];
  ASSERT_TRUE(t.GetFileCoords(1, kept));
  EXPECT_EQ(kept[0], -1.2345);

  // Deleting an atom carries the last atom's values and stereo fields along.
  t.DeleteAtom(1);
  EXPECT_EQ(t.GetBondStereo(2, 1), 0);
  double moved[3];
  ASSERT_TRUE(t.GetFileCoords(1, moved)); // the former atom 4
  EXPECT_EQ(moved[0], -2.0);
  // A table the readers did not fill has no file frame.
  TCTab built;
  Ethanol(built);
  EXPECT_FALSE(built.GetFileCoords(1, moved));
}

TEST(MdlProperties, RecordsOverSixtyThreeAtomsFoldTheirHydrogensWhenAsked) {
  // Decane with every hydrogen explicit: 32 atoms; two copies side by side: 64.
  std::vector<std::string> atoms, bonds;
  for (int copy = 0; copy < 2; ++copy) {
    const int base = copy * 32;
    for (int i = 0; i < 10; ++i)
      atoms.push_back(AtomLine(i, copy * 5, 0, "C"));
    for (int i = 0; i < 9; ++i)
      bonds.push_back(BondLine(base + i + 1, base + i + 2, 1));
    int h = base + 11;
    for (int i = 0; i < 10; ++i)
      for (int k = 0; k < (i == 0 || i == 9 ? 3 : 2); ++k, ++h) {
        atoms.push_back(AtomLine(i, copy * 5 + 1, 0, "H"));
        bonds.push_back(BondLine(base + i + 1, h, 1));
      }
  }
  std::vector<std::string> body{Counts(64, static_cast<int>(bonds.size()))};
  body.insert(body.end(), atoms.begin(), atoms.end());
  body.insert(body.end(), bonds.begin(), bonds.end());
  const std::string text = Molfile("two decanes", body);
  TCTab t;
  TMDLRecordInfo info;
  TextFile f = TextFile::FromString(text);
  EXPECT_FALSE(t.ReadFromMDLMolFile(f, info));
  EXPECT_EQ(info.Code, TMDLReadCode::rcTooManyAtoms);
  EXPECT_EQ(info.Message, "64 atoms (a table holds at most 63)");
  TMDLReadOptions fold;
  fold.FoldHydrogens = true;
  TextFile g = TextFile::FromString(text);
  ASSERT_TRUE(t.ReadFromMDLMolFile(g, info, fold)) << info.Message;
  EXPECT_EQ(t.NAtoms(), 20);
  EXPECT_EQ(info.FoldedHydrogens, 44);
  TFormulaRec form{};
  ASSERT_TRUE(t.CalcMolecularFormula(form));
  EXPECT_EQ(CompactFormula(form), "C20H44");
  ExpectSoundTable(t);

  // A carbon with a radical keeps its hydrogen atoms: its share of the count is
  // not worked out by folding.
  body.push_back("M  RAD  1   2   2");
  TextFile h = TextFile::FromString(Molfile("two decanes, one radical", body));
  ASSERT_TRUE(t.ReadFromMDLMolFile(h, info, fold)) << info.Message;
  EXPECT_EQ(t.NAtoms(), 22);
  EXPECT_EQ(info.FoldedHydrogens, 42);
  EXPECT_EQ(t.GetRadical(2), 2);
  ASSERT_TRUE(t.CalcMolecularFormula(form));
  EXPECT_EQ(CompactFormula(form), "C20H44");
}

TEST(MdlProperties, FoldingKeepsHydrogensThatWouldChangeTheFormula) {
  // 60 carbons in a chain, a boron with four explicit hydrogens (BH4-, which
  // the valence rules give 4 implied hydrogens, so they fold) and a sodium
  // hydride hydrogen (sodium gets no implied hydrogens: folding it would lose
  // it, so it stays).
  std::vector<std::string> lines{Counts(68, 64)};
  for (int i = 0; i < 60; ++i)
    lines.push_back(AtomLine(i, 0, 0, "C"));
  lines.push_back(AtomLine(0, 3, 0, "B", 0, 5));
  for (int k = 0; k < 4; ++k)
    lines.push_back(AtomLine(k, 4, 0, "H"));
  lines.push_back(AtomLine(0, 6, 0, "Na"));
  lines.push_back(AtomLine(1, 6, 0, "H"));
  lines.push_back(AtomLine(2, 6, 0, "H"));
  for (int i = 1; i < 60; ++i)
    lines.push_back(BondLine(i, i + 1, 1));
  for (int k = 0; k < 4; ++k)
    lines.push_back(BondLine(61, 62 + k, 1));
  lines.push_back(BondLine(66, 67, 1));
  lines.push_back(BondLine(1, 68, 1)); // an ordinary hydrogen on carbon 1: folded
  lines[0] = Counts(68, static_cast<int>(lines.size()) - 69);
  TCTab t;
  TMDLRecordInfo info;
  TMDLReadOptions fold;
  fold.FoldHydrogens = true;
  TextFile f = TextFile::FromString(Molfile("x", lines));
  ASSERT_TRUE(t.ReadFromMDLMolFile(f, info, fold)) << info.Message;
  EXPECT_EQ(info.FoldedHydrogens, 5);
  EXPECT_EQ(t.NAtoms(), 63);
  TFormulaRec form{};
  ASSERT_TRUE(t.CalcMolecularFormula(form));
  EXPECT_EQ(CompactFormula(form), "C60H127BNa");

  // A second sodium hydride hydrogen: 64 atoms once folded.
  lines.insert(lines.begin() + 69, AtomLine(3, 6, 0, "H")); // after the 68 atom lines
  lines.push_back(BondLine(66, 69, 1));
  lines[0] = Counts(69, static_cast<int>(lines.size()) - 70);
  TextFile g = TextFile::FromString(Molfile("x", lines));
  EXPECT_FALSE(t.ReadFromMDLMolFile(g, info, fold));
  EXPECT_EQ(info.Code, TMDLReadCode::rcTooManyAtoms);
  EXPECT_EQ(info.Message, "69 atoms, 64 once hydrogens are folded (a table holds at most 63)");
}

TEST(MdlProperties, ByteOrderMarksBeforeTheNameAreDropped) {
  const std::string bom = "\xEF\xBB\xBF";
  for (const std::string& marks : {bom, bom + bom}) {
    const std::string text =
        marks + Molfile("Ethanol", {Counts(2, 1), AtomLine(0, 0, 0, "C"), AtomLine(1, 0, 0, "O"),
                                    BondLine(1, 2, 1)});
    TCTab fromFile, fromStream;
    TextFile f = TextFile::FromString(text);
    TStringStream s(text);
    ASSERT_TRUE(fromFile.ReadFromMDLMolFile(f));
    ASSERT_TRUE(fromStream.ReadFromMDLMolStream(s));
    EXPECT_EQ(fromFile.StrucName(), "Ethanol");
    EXPECT_EQ(fromStream.StrucName(), "Ethanol");
  }
}

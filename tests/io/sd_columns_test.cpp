// SD atom and bond lines in the published column layout: the reader takes them
// from their columns, which must give the table the blank-separated reading
// gives, and must keep apart columns that touch.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "io_support.h"
#include "platform/TextFile.h"

using namespace vormi;
using namespace vormi::testing;

namespace {

struct Atom {
  double X, Y, Z;
  const char* Symbol;
  int MassDiff, ChargeCode;
};
struct Bond {
  int A, B, Type, Stereo;
};

/// An SD record with its atom and bond lines in the published columns, or as
/// blank-separated values (single spaces and tabs, values where the columns
/// would not put them).
std::string SdRecord(const std::vector<Atom>& atoms, const std::vector<Bond>& bonds, bool columns) {
  std::vector<std::string> lines{
      "record", "  test", "",
      Counts(static_cast<int>(atoms.size()), static_cast<int>(bonds.size()))};
  char b[160];
  for (const Atom& a : atoms) {
    if (columns)
      lines.push_back(AtomLine(a.X, a.Y, a.Z, a.Symbol, a.MassDiff, a.ChargeCode));
    else {
      std::snprintf(b, sizeof b, " %.4f\t%.4f %.4f %-3s%d %d 0", a.X, a.Y, a.Z, a.Symbol,
                    a.MassDiff, a.ChargeCode);
      lines.push_back(b);
    }
  }
  for (const Bond& bond : bonds) {
    std::snprintf(b, sizeof b, columns ? "%3d%3d%3d%3d  0  0  0" : "%d %d\t%d %d", bond.A, bond.B,
                  bond.Type, bond.Stereo);
    lines.push_back(b);
  }
  lines.push_back("M  END");
  lines.push_back("$$$$");
  return Lines(lines);
}

struct ReadTable {
  bool Result = false;
  TMDLRecordInfo Info;
  TCTab Tab;
};

void ReadSd(const std::string& text, ReadTable& out, const TMDLReadOptions& options = {}) {
  TextFile f = TextFile::FromString(text);
  TProps props{};
  out.Result = out.Tab.ReadFromMDLSDFile(f, props, out.Info, options);
}

/// Everything a reader puts into a table: atoms, bonds in list order with their
/// stereo fields, and the coordinates as the file gave them.
void ExpectSameTable(const ReadTable& a, const ReadTable& b) {
  EXPECT_EQ(a.Result, b.Result);
  EXPECT_EQ(a.Info.Code, b.Info.Code) << a.Info.Message << " / " << b.Info.Message;
  ASSERT_EQ(a.Tab.NAtoms(), b.Tab.NAtoms());
  for (int i = 1; i <= a.Tab.NAtoms(); ++i) {
    SCOPED_TRACE(i);
    const CTElem x = a.Tab.GetAtomEntries(i), y = b.Tab.GetAtomEntries(i);
    EXPECT_EQ(x.AtNum, y.AtNum);
    EXPECT_EQ(x.AtWeight, y.AtWeight);
    EXPECT_EQ(x.Charge, y.Charge);
    for (int k = 1; k <= 10; ++k) {
      EXPECT_EQ(x.ConnTo[k], y.ConnTo[k]);
      EXPECT_EQ(x.TypConn[k], y.TypConn[k]);
      if (x.ConnTo[k] != 0) {
        EXPECT_EQ(a.Tab.GetBondStereo(i, x.ConnTo[k]), b.Tab.GetBondStereo(i, x.ConnTo[k]));
      }
    }
    double p[3], q[3];
    ASSERT_EQ(a.Tab.GetFileCoords(i, p), b.Tab.GetFileCoords(i, q));
    for (int d = 0; d < 3; ++d)
      EXPECT_EQ(p[d], q[d]);
  }
}

} // namespace

TEST(SdColumns, ColumnsGiveWhatBlankSeparatedValuesGive) {
  // Random records whose columns do not touch: the published lines and the
  // same values written freely must give one table, bond order and all.
  const char* symbols[] = {"C", "N", "O", "Cl", "Br", "H", "D", "Xx", "*"};
  std::mt19937 random(14);
  for (int round = 0; round < 300; ++round) {
    const int n = 1 + static_cast<int>(random() % 40);
    std::vector<Atom> atoms;
    for (int i = 0; i < n; ++i) {
      const auto coordinate = [&] {
        const double magnitude = std::pow(10.0, static_cast<int>(random() % 4) - 1);
        return std::round(std::uniform_real_distribution<>(-1, 1)(random) * magnitude * 1e4) / 1e4;
      };
      atoms.push_back({coordinate(), coordinate(), coordinate(), symbols[random() % 9],
                       static_cast<int>(random() % 7) - 3, static_cast<int>(random() % 8)});
    }
    std::vector<Bond> bonds;
    for (int k = 0; k < static_cast<int>(random() % (2 * n)); ++k)
      bonds.push_back({1 + static_cast<int>(random() % n), 1 + static_cast<int>(random() % n),
                       1 + static_cast<int>(random() % 5), static_cast<int>(random() % 7)});
    SCOPED_TRACE(SdRecord(atoms, bonds, true));
    ReadTable columns, free;
    ReadSd(SdRecord(atoms, bonds, true), columns);
    ReadSd(SdRecord(atoms, bonds, false), free);
    ExpectSameTable(columns, free);
    if (HasFailure()) return;
  }
}

TEST(SdColumns, TouchingColumnsAreKeptApart) {
  // A coordinate that fills its ten columns after another: blank-separated
  // reading ran them into one value and refused the record.
  const std::string coordinates = SdRecord(
      {{12345.6789, -1234.5678, -999.125, "C", 0, 0}, {0, 0, 0, "O", 0, 0}}, {{1, 2, 2, 0}}, true);
  ReadTable sd;
  ReadSd(coordinates, sd);
  ASSERT_TRUE(sd.Result) << sd.Info.Message;
  double xyz[3];
  ASSERT_TRUE(sd.Tab.GetFileCoords(1, xyz));
  EXPECT_EQ(xyz[0], 12345.6789);
  EXPECT_EQ(xyz[1], -1234.5678);
  EXPECT_EQ(xyz[2], -999.125);

  // Pentatriacontane with its hydrogens explicit, 107 atoms: bond lines such as
  // "  5100  1" name atoms of three digits. Folded, the chain must keep every
  // bond, as the molfile reader (fixed columns) keeps them.
  constexpr int kCarbons = 35;
  std::vector<Atom> atoms;
  std::vector<Bond> bonds;
  for (int i = 1; i <= kCarbons; ++i)
    atoms.push_back({1.5 * i, 0, 0, "C", 0, 0});
  for (int i = 1; i < kCarbons; ++i)
    bonds.push_back({i, i + 1, 1, 0});
  for (int i = 1; i <= kCarbons; ++i)
    for (int h = 0; h < (i == 1 || i == kCarbons ? 3 : 2); ++h) {
      atoms.push_back({1.5 * i, 1.0 + h, 0, "H", 0, 0});
      bonds.push_back({i, static_cast<int>(atoms.size()), 1, 0});
    }
  ASSERT_EQ(atoms.size(), 107u);
  TMDLReadOptions fold;
  fold.FoldHydrogens = true;
  const std::string chain = SdRecord(atoms, bonds, true);
  ReadSd(chain, sd, fold);
  ASSERT_TRUE(sd.Result) << sd.Info.Message;
  EXPECT_EQ(sd.Info.FoldedHydrogens, 72);
  TFormulaRec formula{};
  ASSERT_TRUE(sd.Tab.CalcMolecularFormula(formula));
  EXPECT_EQ(CompactFormula(formula), "C35H72");
  ReadTable molfile;
  TextFile f = TextFile::FromString(chain);
  molfile.Result = molfile.Tab.ReadFromMDLMolFile(f, molfile.Info, fold);
  ExpectSameTable(sd, molfile);
}

TEST(SdColumns, LinesOutsideThePublishedLayoutAreStillBlankSeparated) {
  // Each line is almost in the columns; the blank-separated reading takes it,
  // with the values it has always given.
  struct Case {
    const char* Name;
    std::string AtomLine, BondLine;
    double X;
    int AtNum, Partner;
  };
  const Case cases[] = {
      {"three decimals", "    1.500    0.0000    0.0000 N   0  0", "  1  2  1", 1.5, 7, 2},
      {"plus sign", "   +1.5000    0.0000    0.0000 N   0  0", "  1  2  1  0", 1.5, 7, 2},
      {"tab before the symbol", "    1.5000    0.0000    0.0000\tN   0  0", "  1\t2  1", 1.5, 7, 2},
      {"exponent", "  1.5e+000    0.0000    0.0000 N   0  0", "  1  2  1", 1.5, 7, 2},
      {"stereo beyond its column", "    1.5000    0.0000    0.0000 N   0  0", "  1  2  1    4", 1.5,
       7, 2},
      {"no stereo, text after", "    1.5000    0.0000    0.0000 N   0  0  x", "  1  2  1 ab", 1.5,
       7, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    const std::string text = Lines({"x", "", "", Counts(2, 1), c.AtomLine, AtomLine(0, 0, 0, "C"),
                                    c.BondLine, "M  END", "$$$$"});
    ReadTable sd;
    ReadSd(text, sd);
    ASSERT_TRUE(sd.Result) << sd.Info.Message;
    double xyz[3];
    ASSERT_TRUE(sd.Tab.GetFileCoords(1, xyz));
    EXPECT_EQ(xyz[0], c.X);
    EXPECT_EQ(sd.Tab.GetAtNum(1), c.AtNum);
    EXPECT_EQ(sd.Tab.CheckConnect(1, c.Partner), 1);
  }
}

TEST(SdColumns, SymbolsAreReadFromTheirThreeColumnsWhateverTheirAlignment) {
  // Lines in the standard layout (three numbers in their ten columns, column
  // 31 blank): the symbol is columns 32 to 34, trimmed, however it is placed.
  struct Case {
    const char* Name;
    std::string AtomLine;
    int AtNum, Charge;
  };
  const Case cases[] = {
      {"right-aligned, as the Protein Data Bank writes",
       "   15.0880   10.7980   23.5470   N 0  0  0  0  0  0  0  0  0  0  0  0", 7, 0},
      {"two letters right-aligned", "   15.0880   10.7980   23.5470  Cl 0  0  0  0", 17, 0},
      {"left-aligned", "   15.0880   10.7980   23.5470 Cl  0  0  0  0", 17, 0},
      {"right-aligned with a charge code", "   15.0880   10.7980   23.5470   N 0  3  0  0", 7, 1},
      {"right-aligned, three decimals", "    15.088    10.798    23.547   O 0  5", 8, -1},
      {"right-aligned, nothing after the symbol", "   15.0880   10.7980   23.5470   S", 16, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    const std::string text = Lines({"x", "", "", Counts(2, 1), c.AtomLine, AtomLine(0, 0, 0, "C"),
                                    BondLine(1, 2, 1), "M  END", "$$$$"});
    ReadTable sd;
    ReadSd(text, sd);
    ASSERT_TRUE(sd.Result) << sd.Info.Message;
    EXPECT_EQ(sd.Tab.GetAtNum(1), c.AtNum);
    EXPECT_EQ(sd.Tab.GetAtomEntries(1).Charge, c.Charge);
    double xyz[3];
    ASSERT_TRUE(sd.Tab.GetFileCoords(1, xyz));
    EXPECT_NEAR(xyz[0], 15.088, 1e-9);
    EXPECT_NEAR(xyz[2], 23.547, 1e-9);
  }
}

TEST(SdColumns, ProteinDataBankLigandLayoutReadsWithRDKitsFormulas) {
  // Ligands written in the Protein Data Bank's layout (symbols right-aligned in
  // their columns, charges as codes and "M  CHG" lines); the formulas are
  // RDKit's for the same file (without its charge suffix), compared by element.
  const std::pair<const char*, const char*> expected[] = {{"HIS", "C6H9N3O2"},
                                                          {"CLZ", "C6H6ClNO2S"},
                                                          {"GLY", "C2H5NO2"},
                                                          {"BRU", "C9H11BrN2O5"},
                                                          {"PO4", "O4P"}};
  TextFile f =
      TextFile::OpenRead(std::string(VORMI_SOURCE_DIR) + "/tests/data/pdb_ligand_layout.sdf");
  for (const auto& [name, formula] : expected) {
    SCOPED_TRACE(name);
    ASSERT_FALSE(f.Eof());
    TCTab tab;
    TProps props{};
    TMDLRecordInfo info;
    EXPECT_TRUE(tab.ReadFromMDLSDFile(f, props, info)) << info.Message;
    EXPECT_EQ(tab.StrucName(), name);
    TFormulaRec rec{};
    ASSERT_TRUE(tab.CalcMolecularFormula(rec));
    EXPECT_EQ(ElementCounts(rec), ParseHill(formula));
  }
  EXPECT_TRUE(f.SeekEof());
}

// Element table lookups: the whole table against the published element data, and the
// neutral answers for atomic numbers outside 1 to 103.
#include "cdata/Vormi_cdata.h"

#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <climits>
#include <cmath>
#include <string>

namespace vormi {
namespace {

// clang-format off
constexpr std::array<const char*, 103> kSymbols{
    "H", "He", "Li", "Be", "B", "C", "N", "O", "F", "Ne",
    "Na", "Mg", "Al", "Si", "P", "S", "Cl", "Ar", "K", "Ca",
    "Sc", "Ti", "V", "Cr", "Mn", "Fe", "Co", "Ni", "Cu", "Zn",
    "Ga", "Ge", "As", "Se", "Br", "Kr", "Rb", "Sr", "Y", "Zr",
    "Nb", "Mo", "Tc", "Ru", "Rh", "Pd", "Ag", "Cd", "In", "Sn",
    "Sb", "Te", "I", "Xe", "Cs", "Ba", "La", "Ce", "Pr", "Nd",
    "Pm", "Sm", "Eu", "Gd", "Tb", "Dy", "Ho", "Er", "Tm", "Yb",
    "Lu", "Hf", "Ta", "W", "Re", "Os", "Ir", "Pt", "Au", "Hg",
    "Tl", "Pb", "Bi", "Po", "At", "Rn", "Fr", "Ra", "Ac", "Th",
    "Pa", "U", "Np", "Pu", "Am", "Cm", "Bk", "Cf", "Es", "Fm",
    "Md", "No", "Lr",
};

// Compared with EXPECT_EQ, so each name must match the table byte for byte, in atomic-number
// order.
constexpr std::array<const char*, 103> kNames{
    "hydrogen", "helium", "litium", "beryllium", "boron", "carbon",
    "nitrogen", "oxygen", "flourine", "neon", "sodium", "magnesium",
    "aluminum", "silicon", "phosphorus", "sulfur", "chlorine", "argon",
    "potassium", "calcium", "scandium", "titanium", "vanadin", "chromium",
    "manganese", "iron", "cobalt", "nickel", "copper", "zinc",
    "gallium", "germanium", "arsenic", "selenium", "bromine", "krypton",
    "rubidium", "strontium", "yttrium", "zirconium", "niobium", "molybdenum",
    "technetium", "ruthenium", "rhodium", "palladium", "silver", "cadmium",
    "indium", "tin", "antimony", "tellurium", "iodine", "xenon",
    "cesium", "barium", "lanthanum", "cerium", "praseodymium", "neodymium",
    "prometium", "samarium", "europium", "gadolinium", "terbium", "dysprosium",
    "holmium", "erbium", "thulium", "ytterbium", "lutetium", "hafnium",
    "tantalum", "tungsten", "rhenium", "osmium", "iridium", "platinum",
    "gold", "mercury", "thallium", "lead", "bismuth", "polonium",
    "astatine", "radon", "francium", "radium", "actinum", "thorium",
    "protactinium", "uranium", "neptunium", "plutonium", "americium", "curium",
    "berkelium", "californium", "einsteinium", "fermium", "mendelevium", "nobelium",
    "lawrencium",
};
// clang-format on

const int32_t kOutOfRange[] = {0, -1, 104, 255, INT32_MIN, INT32_MAX};

TEST(ElementTable, SymbolsAndNamesOfAllElements) {
  for (int32_t AtNum = 1; AtNum <= MaxAtNum; ++AtNum) {
    SCOPED_TRACE(AtNum);
    // Both arrays are 0-based while atomic numbers start at 1, hence AtNum - 1.
    EXPECT_EQ(CElemSymb(AtNum), kSymbols[AtNum - 1]);
    EXPECT_EQ(CElemName(AtNum), kNames[AtNum - 1]);
  }
}

TEST(ElementTable, SymbolRoundTripsForAllElements) {
  for (int32_t AtNum = 1; AtNum <= MaxAtNum; ++AtNum) {
    SCOPED_TRACE(AtNum);
    // No two elements may share a symbol, or the lookup could not give back each one's own number.
    EXPECT_EQ(AtomicNumber(CElemSymb(AtNum)), AtNum);
  }
}

// Sums over all 103 rows catch a wrong or shifted value in any numeric column.
TEST(ElementTable, ColumnChecksums) {
  int64_t nominalSum = 0;
  double exactSum = 0.0;
  double averageSum = 0.0;
  int64_t radiusHundredthsSum = 0;
  int64_t outerElectronSum = 0;
  int32_t withoutAverage = 0;
  for (int32_t AtNum = 1; AtNum <= MaxAtNum; ++AtNum) {
    nominalSum += IntAtWeight(AtNum);
    exactSum += ExactAtWeight(AtNum);
    averageSum += ChemAtWeight(AtNum);
    // Radii are summed as rounded hundredths, so the check is an exact integer comparison.
    radiusHundredthsSum += std::lround(VDWRadius(AtNum) * 100.0);
    outerElectronSum += NumOuterElectrons(AtNum);
    if (ChemAtWeight(AtNum) == 0.0) ++withoutAverage;
  }
  EXPECT_EQ(nominalSum, 13073);
  EXPECT_NEAR(exactSum, 13069.019874, 1e-6);
  EXPECT_NEAR(averageSum, 8519.44772, 1e-6);
  EXPECT_EQ(radiusHundredthsSum, 2766);
  EXPECT_EQ(outerElectronSum, 293);
  // The listed numbers count 1 + 1 + 6 + 1 + 11 = 20.
  EXPECT_EQ(withoutAverage, 20); // 43, 61, 84 to 89, 91, 93 to 103
}

TEST(ElementTable, SelectedRowsExactly) {
  struct Case {
    int32_t AtNum;
    int32_t Nominal;
    double Exact;
    double Average;
    int32_t OuterElectrons;
  };
  // Doubles are compared with EXPECT_EQ, so the table must hold exactly these literals; an average
  // of 0.0 marks 43, 61, 91 and 103.
  const Case cases[] = {
      {1, 1, 1.007825, 1.00797, 1}, {6, 12, 12.0, 12.01115, 4},       {28, 58, 57.935336, 58.71, 2},
      {43, 97, 96.905, 0.0, 2},     {46, 106, 105.903487, 106.4, 0},  {61, 145, 144.907, 0.0, 2},
      {91, 230, 230.0, 0.0, 2},     {92, 238, 238.050816, 238.03, 2}, {103, 256, 256.02, 0.0, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.AtNum);
    EXPECT_EQ(IntAtWeight(c.AtNum), c.Nominal);
    EXPECT_EQ(ExactAtWeight(c.AtNum), c.Exact);
    EXPECT_EQ(ChemAtWeight(c.AtNum), c.Average);
    EXPECT_EQ(NumOuterElectrons(c.AtNum), c.OuterElectrons);
  }
}

TEST(ElementTable, OutOfRangeAtomicNumbersGetNeutralAnswers) {
  // The cases cover 0, a negative number, one past 103, 255 and the two 32-bit extremes.
  for (const int32_t AtNum : kOutOfRange) {
    SCOPED_TRACE(AtNum);
    EXPECT_EQ(CElemSymb(AtNum), "");
    EXPECT_EQ(CElemName(AtNum), "");
    EXPECT_EQ(IntAtWeight(AtNum), 0);
    EXPECT_EQ(ExactAtWeight(AtNum), 0.0);
    EXPECT_EQ(ChemAtWeight(AtNum), 0.0);
    EXPECT_EQ(VDWRadius(AtNum), 0.0);
    EXPECT_EQ(NumOuterElectrons(AtNum), 0);
    // col and row start at 5 so the test sees that PerSysCoord writes 0. (0, 0) is also hydrogen's
    // cell, so the coordinates alone do not tell the two apart.
    int32_t col = 5;
    int32_t row = 5;
    PerSysCoord(AtNum, col, row);
    EXPECT_EQ(col, 0);
    EXPECT_EQ(row, 0);
  }
}

TEST(AtomicNumber, AgreesWithAScanOfTheTableForEveryOneAndTwoByteText) {
  // Reference answer: a linear scan of the table, giving 0 when no symbol equals the text.
  const auto scan = [](const std::string& Symbol) {
    for (int32_t AtNum = 1; AtNum <= MaxAtNum; ++AtNum)
      if (CElemSymb(AtNum) == Symbol) return AtNum;
    return 0;
  };
  int32_t differing = 0;
  // Covers all 256 one-byte and 65536 two-byte texts, including NUL, blanks and bytes above 127.
  for (int first = 0; first < 256; ++first) {
    const std::string one(1, static_cast<char>(first));
    // A bool adds as 0 or 1, so differing counts the mismatches.
    differing += AtomicNumber(one) != scan(one);
    for (int second = 0; second < 256; ++second) {
      const std::string two{static_cast<char>(first), static_cast<char>(second)};
      differing += AtomicNumber(two) != scan(two);
    }
  }
  EXPECT_EQ(differing, 0);
}

TEST(AtomicNumber, MatchesExactlyWithoutTrimmingOrCaseFolding) {
  struct Case {
    const char* Name;
    std::string Symbol;
    int32_t Expected;
  };
  // Matching is exact: a change of case, a blank or an extra character each gives 0.
  const Case cases[] = {
      {"one letter", "C", 6},
      {"two letters", "Cl", 17},
      {"last element", "Lr", 103},
      {"lower case", "c", 0},
      {"upper case", "CL", 0},
      {"all lower", "cl", 0},
      {"leading blank", " Cl", 0},
      {"trailing blank", "Cl ", 0},
      {"empty", "", 0},
      {"deuterium is no element symbol", "D", 0},
      {"unknown", "Xx", 0},
      {"prefix of a symbol", "Cll", 0},
      {"embedded NUL", std::string("C\0", 2), 0},
      {"non-ASCII", "\xC3\x85", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(AtomicNumber(c.Symbol), c.Expected);
  }
}

TEST(AtomicNumberAnyCase, FindsEverySymbolInEveryCaseAndNothingElse) {
  for (int32_t AtNum = 1; AtNum <= MaxAtNum; ++AtNum) {
    const std::string symbol = CElemSymb(AtNum);
    std::string upper = symbol, lower = symbol;
    // The casts to unsigned char keep bytes above 127 valid arguments for toupper and tolower.
    for (char& c : upper)
      c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (char& c : lower)
      c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Each symbol is tried as stored, in all upper case and in all lower case, such as Cl, CL and
    // cl.
    for (const std::string& text : {symbol, upper, lower})
      EXPECT_EQ(AtomicNumberAnyCase(text), AtNum) << text;
  }
  struct Case {
    const char* Name;
    std::string Symbol;
    int32_t Expected;
  };
  // "CO" gives 27, the two-letter symbol, not carbon. "C[" and "c{" use the characters right after
  // Z and z in ASCII, which a letter check must refuse.
  const Case cases[] = {
      {"small then capital", "cL", 17},
      {"two capitals name the two-letter element", "CO", 27},
      {"deuterium is no element symbol", "D", 0},
      {"small deuterium", "d", 0},
      {"unknown", "xX", 0},
      {"leading blank", " cl", 0},
      {"trailing blank", "CL ", 0},
      {"empty", "", 0},
      {"digit", "C1", 0},
      {"letter beside Z", "C[", 0},
      {"letter beside z", "c{", 0},
      {"embedded NUL", std::string("C\0", 2), 0},
      {"non-ASCII", "\xC3\x85", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(AtomicNumberAnyCase(c.Symbol), c.Expected);
  }
}

TEST(VDWRadius, IsTheNearestDoubleToTheStoredHundredths) {
  struct Case {
    int32_t AtNum;
    double Expected;
  };
  // Exact comparisons: 138 * 0.01 is not the double nearest to 1.38, 138 / 100.0 is.
  const Case cases[] = {
      {1, 1.2},   {5, 0.98}, {6, 1.80}, {9, 1.35}, {14, 1.38}, {33, 2.0},
      {53, 2.15}, {2, 0.0},  {10, 0.0}, {52, 2.2}, {54, 0.0},  {103, 0.0},
  };
  // 2, 10, 54 and 103 read 0.0 from the table.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.AtNum);
    EXPECT_EQ(VDWRadius(c.AtNum), c.Expected);
  }
}

// The grid position of each element, derived from the layout of the periodic system:
// main groups at the edges, transition metals in between, lanthanides and actinides
// in two rows of their own below.
std::pair<int32_t, int32_t> ExpectedColRow(int32_t AtNum) {
  // Hydrogen and helium sit at the two ends of row 0, in columns 0 and 17.
  if (AtNum == 1) return {0, 0};
  if (AtNum == 2) return {17, 0};
  for (const int32_t row : {1, 2}) {
    const int32_t first = row == 1 ? 3 : 11;
    if (AtNum >= first && AtNum <= first + 7) {
      const int32_t k = AtNum - first;
      // Rows 1 and 2 keep two cells on the left and six on the right: boron (5) has k = 2 and goes
      // to column 12.
      return {k < 2 ? k : k + 10, row};
    }
  }
  // Rows 3 and 4 are full: potassium (19) is at column 0 and krypton (36) at column 17.
  if (AtNum <= 36) return {AtNum - 19, 3};
  if (AtNum <= 54) return {AtNum - 37, 4};
  // Row 5 holds 55 to 57 in columns 0 to 2, then 72 to 86 in columns 3 to 17: hafnium (72) at
  // column 3 and radon (86) at column 17.
  if (AtNum <= 57) return {AtNum - 55, 5};
  // 58 to 71 fill row 7 from column 4: cerium (58) at column 4 and lutetium (71) at column 17.
  if (AtNum <= 71) return {AtNum - 58 + 4, 7};
  if (AtNum <= 86) return {AtNum - 72 + 3, 5};
  // Row 6 holds only 87 to 89. 90 to 103 go to row 8 from column 4, so lawrencium (103) lands at
  // column 17.
  if (AtNum <= 89) return {AtNum - 87, 6};
  return {AtNum - 90 + 4, 8};
}

TEST(PerSysCoord, EveryElementSitsInItsCell) {
  for (int32_t AtNum = 1; AtNum <= MaxAtNum; ++AtNum) {
    SCOPED_TRACE(AtNum);
    int32_t col = -1;
    int32_t row = -1;
    PerSysCoord(AtNum, col, row);
    const auto [expectedCol, expectedRow] = ExpectedColRow(AtNum);
    EXPECT_EQ(col, expectedCol);
    EXPECT_EQ(row, expectedRow);
  }
}

TEST(PerSysCoord, CellAccessorIsTheInverse) {
  int32_t occupied = 0;
  // Walks every cell and maps it back through PerSysCoord. With occupied equal to MaxAtNum, each
  // element fills one cell and no cell repeats an element.
  for (int32_t row = 0; row < PerSysRowCount; ++row) {
    for (int32_t col = 0; col < PerSysColCount; ++col) {
      const int32_t AtNum = PerSysCellAtNum(col, row);
      if (AtNum == 0) continue;
      ++occupied;
      int32_t foundCol = -1;
      int32_t foundRow = -1;
      PerSysCoord(AtNum, foundCol, foundRow);
      EXPECT_EQ(foundCol, col) << AtNum;
      EXPECT_EQ(foundRow, row) << AtNum;
    }
  }
  EXPECT_EQ(occupied, MaxAtNum);

  struct Case {
    int32_t Col;
    int32_t Row;
  };
  // Negative indices, indices past the grid and the extreme pair all give 0.
  const Case outside[] = {{-1, 0}, {0, -1}, {18, 0}, {0, 9}, {INT32_MAX, INT32_MIN}};
  for (const auto& c : outside) {
    EXPECT_EQ(PerSysCellAtNum(c.Col, c.Row), 0) << c.Col << "," << c.Row;
  }
  EXPECT_EQ(PerSysCellAtNum(3, 6), 0); // row 6 ends after actinium
}

} // namespace
} // namespace vormi

// Writing MDL connection tables and molfiles: the header fields, the blocks,
// and what the readers (ours and Open Babel's) make of the result.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>

#include "cdata/Vormi_cdata.h"
#include "cform/Vormi_cform.h"
#include "io_support.h"
#include "molecules.h"
#include "platform/Streams.h"
#include "platform/TextFile.h"
#include "temp_dir.h"

using namespace vormi;
using namespace vormi::testing;

namespace {

std::string MolText(const TCTab& t, const std::string& user = "", const std::string& prog = "",
                    int regnum = 0, const std::string& comment = "") {
  TextFile f = TextFile::InMemory();
  t.WriteToMDLMolFile(f, user, prog, regnum, comment);
  return f.Text();
}

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t nl; (nl = text.find('\n', start)) != std::string::npos; start = nl + 1)
    lines.push_back(text.substr(start, nl - start));
  return lines;
}

/// A small table with charges, an isotope and coordinates, to write.
void ChargedSample(TCTab& t) {
  Build(t, "N C C O O Cl", {{1, 2, 1}, {2, 3, 1}, {3, 4, 2}, {3, 5, 1}, {2, 6, 1}});
  Place(t, {{0, 0}, {1.3f, 0.75f}, {2.6f, 0}, {2.6f, -1.5f}, {3.9f, 0.75f}, {1.3f, 2.25f}});
  t.SetCharge(1, 1);
  t.SetCharge(5, -1);
  t.SetAtWeight(6, 37);
  t.SetStrucName("Sample");
}

} // namespace

TEST(MdlWrite, HeaderFields) {
  TCTab t;
  Ethanol(t);
  t.SetStrucName("Ethanol");
  struct Case {
    const char* name;
    std::string user, prog;
    int regnum;
    std::string comment;
    std::string line2, line3;
  };
  const Case cases[] = {
      {"fields in their columns", "AB", "vormi", 1234, "made by a test",
       "ABvormi             2D" + std::string(24, ' ') + "  1234", "made by a test"},
      {"long texts cut to their fields", "ABC", "vormitessan", 12345678, std::string(100, 'c'),
       "ABvormites          2D", std::string(80, 'c')},
      {"negative registry number left blank", "", "", -5, "", "                    2D", ""},
      {"line ends in texts become blanks", "A\n", "p\rq", 7, "one\ntwo",
       "A p q               2D" + std::string(24, ' ') + "     7", "one two"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto lines = SplitLines(MolText(t, c.user, c.prog, c.regnum, c.comment));
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[0], "Ethanol");
    EXPECT_EQ(lines[1], c.line2);
    EXPECT_EQ(lines[2], c.line3);
    EXPECT_EQ(lines[3], "  3  2  0  0  0  0  0  0  0  0999 V2000");
    EXPECT_EQ(lines.back(), "M  END");
  }
}

TEST(MdlWrite, BlocksInTheFixedColumns) {
  TCTab t;
  ChargedSample(t);
  const auto lines = SplitLines(MolText(t));
  ASSERT_EQ(lines.size(), 3u + 1 + 6 + 5 + 3);
  // Coordinates scaled to a mean bond length of 1.5 (the sample's is about 1.5).
  EXPECT_EQ(lines[4].substr(30), " N   0  3  0  0  0  0  0  0  0  0  0  0");
  EXPECT_EQ(lines[8].substr(30, 9), " O   0  5");
  EXPECT_EQ(lines[9].substr(30, 9), " Cl  2  0"); // 37 - 35
  EXPECT_EQ(lines[10], "  1  2  1  0  0  0  0");
  EXPECT_EQ(lines[12], "  2  6  1  0  0  0  0"); // each atom's bonds in its list order
  EXPECT_EQ(lines[13], "  3  4  2  0  0  0  0");
  EXPECT_EQ(lines[15], "M  CHG  2   1   1   5  -1");
  EXPECT_EQ(lines[16], "M  ISO  1   6  37");
}

TEST(MdlWrite, CoordinateUnits) {
  struct Case {
    CoordUnitType unit;
    float x;
    const char* written;
  };
  const Case cases[] = {
      {CoordUnitType::cuAngstrom, 1.54f, "    1.5400"},
      {CoordUnitType::cuNanoM, 0.154f, "    1.5400"},
      {CoordUnitType::cuPicoM, 154.0f, "    1.5400"},
      {CoordUnitType::cuUnknown, 800.0f, "    1.5000"}, // mean bond length 1.5
      {CoordUnitType::cuAngstrom, 1e6f, " 9999.0000"},  // held within its columns
      {CoordUnitType::cuAngstrom, -1e6f, "-9999.0000"},
      // Four decimals rounded as C's "%10.4f" rounds them, which files written
      // before keep: exact halves to even, a small negative value as "-0.0000".
      {CoordUnitType::cuAngstrom, 1.03125f, "    1.0312"},
      {CoordUnitType::cuAngstrom, 1.09375f, "    1.0938"},
      {CoordUnitType::cuAngstrom, 2.00005f, "    2.0001"},
      {CoordUnitType::cuAngstrom, -0.00004f, "   -0.0000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.written);
    TCTab t;
    Build(t, "C C", {{1, 2, 1}});
    Place(t, {{0, 0}, {c.x, 0}});
    t.SetCoordUnits(c.unit);
    TextFile f = TextFile::InMemory();
    t.WriteToMDLCTabFile(f);
    const auto lines = SplitLines(f.Text());
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[2].substr(0, 10), c.written);
  }
}

TEST(MdlWrite, ReadsBackToTheSameTable) {
  // A read keeps every atom and bond of the table written; the order of the
  // bond lists is the reader's own (forward entries, then reverse ones), so the
  // second read of the reader's output reproduces the first one exactly.
  using Maker = void (*)(TCTab&);
  const std::pair<const char*, Maker> makers[] = {
      {"ethanol",
       [](TCTab& t) {
         Ethanol(t);
         Place(t, {{0, 0}, {1.3f, 0.75f}, {2.6f, 0}});
       }},
      {"benzene",
       [](TCTab& t) {
         Benzene(t);
         Place(t, {{0, 1.5f},
                   {1.3f, 0.75f},
                   {1.3f, -0.75f},
                   {0, -1.5f},
                   {-1.3f, -0.75f},
                   {-1.3f, 0.75f}});
       }},
      {"aromatic toluene without coordinates", [](TCTab& t) { Toluene(t, true); }},
      {"charges and an isotope", ChargedSample},
      {"cube", Cube},
  };
  const auto readBack = [](const std::string& text, TCTab& into) {
    TextFile f = TextFile::FromString(text);
    return into.ReadFromMDLMolFile(f);
  };
  for (const auto& [name, make] : makers) {
    SCOPED_TRACE(name);
    TCTab original, once, twice, thrice;
    make(original);
    original.SetStrucName(name);
    for (const bool stream : {false, true}) {
      SCOPED_TRACE(stream ? "stream" : "file");
      std::string text;
      if (stream) {
        TStringStream s;
        original.WriteToMDLMolStream(s, "", "vormi", 0, "");
        text = s.DataString();
      } else {
        text = MolText(original);
      }
      ASSERT_TRUE(readBack(text, once));
      // Everything but the coordinates and the order within bond lists.
      EXPECT_EQ(once.CompareWith(original) & ~0x3E00, 0);
      for (int i = 1; i <= original.NAtoms(); ++i)
        for (int j = 1; j <= original.NAtoms(); ++j)
          EXPECT_EQ(once.CheckConnect(i, j), original.CheckConnect(i, j)) << i << "-" << j;
      ASSERT_TRUE(readBack(MolText(once), twice));
      ASSERT_TRUE(readBack(MolText(twice), thrice));
      EXPECT_EQ(thrice.CompareWith(twice), 0);
    }
  }
}

TEST(MdlWrite, ConnectionTableStreamReadsBackToTheSameTable) {
  // The stream writer writes the text of the file writer, and the stream reader reads it
  // back into the same atoms, charges, mass numbers and bonds (a connection table has no
  // name line, and the reader scales the coordinates into its drawing frame).
  const std::pair<const char*, void (*)(TCTab&)> makers[] = {
      {"charges and an isotope", ChargedSample},
      {"aromatic toluene", [](TCTab& t) { Toluene(t, true); }},
      {"cube", Cube},
  };
  for (const auto& [name, make] : makers) {
    SCOPED_TRACE(name);
    TCTab original;
    make(original);
    TStringStream written;
    original.WriteToMDLCTabStream(written);
    TextFile file = TextFile::InMemory();
    original.WriteToMDLCTabFile(file);
    EXPECT_EQ(written.DataString(), file.Text());

    written.SetPosition(0);
    TCTab back;
    ASSERT_TRUE(back.ReadFromMDLCTabStream(written));
    constexpr uint16_t kLeftOut = DiffName | DiffX | DiffY | DiffZ | DiffConnTo | DiffTypConn;
    EXPECT_EQ(back.CompareWith(original) & ~kLeftOut, 0);
    for (int i = 1; i <= original.NAtoms(); ++i)
      for (int j = 1; j <= original.NAtoms(); ++j)
        EXPECT_EQ(back.CheckConnect(i, j), original.CheckConnect(i, j)) << i << "-" << j;
  }
}

TEST(MdlWrite, EmptyTableAndAtomsOutsideTheElementTable) {
  TCTab t;
  TextFile f = TextFile::InMemory();
  t.WriteToMDLCTabFile(f);
  EXPECT_EQ(f.Text(), "  0  0  0  0  0  0  0  0  0  0999 V2000\nM  END\n");

  CTElem atom;
  ClearCTElem(atom);
  atom.AtNum = 0;
  t.AddAtom(atom);
  TextFile g = TextFile::InMemory();
  t.WriteToMDLCTabFile(g);
  EXPECT_NE(g.Text().find(" A   0  0"), std::string::npos); // the format's "any atom"
  TCTab back;
  TextFile h = TextFile::FromString(g.Text());
  EXPECT_TRUE(back.ReadFromMDLCTabFile(h));
  EXPECT_EQ(back.GetAtNum(1), 0);
}

TEST(MdlWrite, OpenBabelReadsTheSameFormula) {
  if (std::system("command -v obabel >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "obabel (Debian package openbabel) is not installed";
  TempDir dir;
  const std::filesystem::path samples = std::filesystem::path(VORMI_SOURCE_DIR) / "examples/data";
  int checked = 0;
  for (const auto& entry : std::filesystem::directory_iterator(samples)) {
    if (entry.path().extension() != ".mol") continue;
    SCOPED_TRACE(entry.path().filename().string());
    TCTab t;
    TextFile in = TextFile::OpenRead(entry.path().string());
    ASSERT_TRUE(t.ReadFromMDLMolFile(in));
    const std::string out = dir.File("written.mol");
    {
      TextFile f = TextFile::OpenWrite(out);
      t.WriteToMDLMolFile(f, "", "vormi", 0, "");
    }
    TFormulaRec ours{};
    ASSERT_TRUE(t.CalcMolecularFormula(ours));
    const std::string reply =
        RunCommand("obabel -imol '" + out + "' -otxt --append formula 2>/dev/null");
    // "<name> <formula>": the formula is the last word.
    const size_t blank = reply.find_last_of(' ');
    ASSERT_NE(blank, std::string::npos) << reply;
    std::string formula = reply.substr(blank + 1);
    while (!formula.empty() && (formula.back() == '\n' || formula.back() == '\r'))
      formula.pop_back();
    EXPECT_EQ(ParseHill(formula), ElementCounts(ours)) << "obabel said: " << reply;
    ++checked;
  }
  EXPECT_GE(checked, 10);
}

// Every isotope label is written on an "M  ISO" line; the atom block's two columns hold the
// difference from the nominal weight only when it fits (-9 to 99). A label beyond them (lead
// 190, hydrogen 255) was dropped or written as another difference, which read back wrong.
TEST(MdlWrite, EveryIsotopeLabelReadsBack) {
  struct Case {
    const char* symbol;
    int32_t atNum;
    int32_t massNumber;
    const char* atomBlockDiff; // columns 35-36 of the atom line
  };
  const Case cases[] = {
      {"C", 6, 13, " 1"},    {"H", 1, 2, " 1"},   {"Cl", 17, 37, " 2"}, {"U", 92, 235, "-3"},
      {"Pb", 82, 190, " 0"}, {"H", 1, 255, " 0"}, {"C", 6, 110, "98"},  {"O", 8, 120, " 0"},
      {"I", 53, 117, " 0"},  {"C", 6, 3, "-9"},   {"C", 6, 2, " 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.symbol) + "-" + std::to_string(c.massNumber));
    TCTab t;
    Build(t, std::string(c.symbol) + " C", {{1, 2, 1}});
    t.SetAtWeight(1, static_cast<uint8_t>(c.massNumber));
    ASSERT_EQ(t.GetAtNum(1), c.atNum);
    const std::string text = MolText(t);
    const auto lines = SplitLines(text);
    ASSERT_GE(lines.size(), 8u);
    EXPECT_EQ(lines[4].substr(34, 2), c.atomBlockDiff);
    char iso[32];
    std::snprintf(iso, sizeof iso, "M  ISO  1   1 %3d\n", c.massNumber);
    EXPECT_NE(text.find(iso), std::string::npos) << text;
    TextFile f = TextFile::FromString(text);
    TCTab back;
    ASSERT_TRUE(back.ReadFromMDLMolFile(f)) << text;
    EXPECT_EQ(back.GetAtomEntries(1).AtWeight, c.massNumber);
    EXPECT_EQ(back.GetAtomEntries(2).AtWeight, 12);
  }
}

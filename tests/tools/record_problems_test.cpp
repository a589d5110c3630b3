// What the structure commands do with records the library refuses or reads
// with notes, and with inputs they cannot use: the message and exit code of
// each, and that a refused record is never shown as a result.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fmt/format.h>
#include <fstream>
#include <nlohmann/json.hpp>
#include <vector>

#include "cstruct/Vormi_cstruct.h"
#include "gzip_text.h"
#include "temp_dir.h"
#include "vormi_cli.h"

namespace vormi {
namespace {

using testing::RunVormiIn;
using testing::SamplePath;
using testing::Slurp;
using testing::TempDir;
using testing::WriteFile;

std::string Ethanol() {
  return Slurp(SamplePath("ethanol.mol"));
}

/// Ethanol cut inside its atom block.
std::string CutEthanol() {
  const std::string e = Ethanol();
  return e.substr(0, e.find(" C ", e.find("V2000")) + 3);
}

/// A molfile of the atoms (symbols; atom i at x = i) and single bonds given.
std::string Molfile(const std::string& Name, const std::vector<std::string>& Symbols,
                    const std::vector<std::pair<int, int>>& Bonds) {
  std::string text =
      Name + "\n\n\n" +
      fmt::format("{:3}{:3}  0  0  0  0  0  0  0  0999 V2000\n", Symbols.size(), Bonds.size());
  for (size_t i = 0; i < Symbols.size(); ++i)
    text += fmt::format("{:10.4f}{:10.4f}{:10.4f} {:<3} 0  0\n", double(i), 0.0, 0.0, Symbols[i]);
  for (const auto& [a, b] : Bonds)
    text += fmt::format("{:3}{:3}  1  0\n", a, b);
  return text + "M  END\n";
}

/// n-Henicosane with its 44 hydrogen atoms drawn: 65 atoms, 21 once folded.
std::string HenicosaneWithHydrogens() {
  std::vector<std::string> symbols(21, "C");
  std::vector<std::pair<int, int>> bonds;
  for (int c = 1; c <= 21; ++c) {
    if (c > 1) bonds.emplace_back(c - 1, c);
    for (int k = 0; k < (c == 1 || c == 21 ? 3 : 2); ++k) {
      symbols.push_back("H");
      bonds.emplace_back(c, static_cast<int>(symbols.size()));
    }
  }
  return Molfile("Henicosane", symbols, bonds) + "$$$$\n";
}

TEST(RecordProblems, BadInputsGiveTheirMessageAndExitCode) {
  TempDir dir;
  const std::string two = WriteFile(dir, "two.sdf", Ethanol() + "$$$$\n" + Ethanol() + "$$$$\n");
  const std::string withCut = WriteFile(dir, "cut.sdf", Ethanol() + "$$$$\n" + CutEthanol());
  std::string unknown = Ethanol();
  unknown.replace(unknown.find(" O "), 3, " Xx");
  const std::string gz = testing::GzipOf(Slurp(SamplePath("samples.sdf")));
  const std::string cutGz = WriteFile(dir, "cut.gz", gz.substr(0, gz.size() - 10));
  const std::string benzene = SamplePath("benzene.mol");
  struct Case {
    const char* name;
    std::string args, input;
    int code;
    std::string message;
  };
  const Case cases[] = {
      {"info: file cut in the atom block", "info -", CutEthanol(), 1,
       "file ends inside the atom block"},
      {"sdf: last record cut", "sdf " + withCut, "", 1,
       "record 2 (line 16): skipped: file ends inside the atom block"},
      {"search: last record cut", "search " + benzene + " " + withCut, "", 1, "record 2"},
      {"convert: refused record copied", "convert " + withCut + " - --to sdf", "", 1,
       "record 2: copied as it was, not converted"},
      {"sdf --grid: a record skipped", "sdf " + withCut + " --grid g.png", "", 1,
       "record 2 (line 16): skipped"},
      {"draw: cut record", "draw - -o d.png", CutEthanol(), 1, "file ends inside the atom block"},
      {"symbol that names no element", "info -", unknown, 0,
       "atom 3: 'Xx' is no element; the formula and weight leave it out"},
      {"gzip cut short", "sdf " + cutGz, "", 1,
       "Read error on \"" + cutGz + "\": the compressed data ends inside a gzip member"},
      {"folder as input", "sdf " + dir.Path().string(), "", 1, "it is a folder"},
      {"missing input", "info " + dir.File("none.sdf"), "", 1, "no such file"},
      {"many records to a molfile", "convert " + two + " one.mol", "", 2,
       "holds more than one record"},
      {"record number past the end", "convert " + two + " one.mol --record 3", "", 1,
       "there is no record 3"},
      {"record of a molfile", "convert " + SamplePath("ethanol.mol") + " x.sdf --record 2", "", 2,
       "--record can only be 1"},
      {"grid into a text file", "sdf " + two + " --grid g.txt", "", 2,
       "must end in .png, .svg or .pdf"},
      {"folder of pictures from a molfile", "draw " + SamplePath("ethanol.mol") + " -o pics/", "",
       2, "draws the records of an SD or SMILES file"},
      {"empty --props name", "sdf " + two + " --props A,,B", "", 2, "--props needs names"},
      {"--json with --out", "sdf " + two + " --json --out a.sdf", "", 2, "exclude each other"},
      {"traced search on threads", "search --trace --jobs 2 " + benzene + " " + two, "", 2,
       "--jobs 1 only"},
      {"no jobs", "sdf " + two + " --jobs 0", "", 2, "--jobs"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto o = RunVormiIn(dir, c.args, c.input);
    EXPECT_EQ(o.code, c.code) << o.err;
    EXPECT_NE(o.err.find(c.message), std::string::npos) << o.err;
  }
}

TEST(RecordProblems, DamagedLinesRefuseTheirRecordWithTheLineAndTheReason) {
  TempDir dir;
  const std::string ethanol = Ethanol();
  const auto replaced = [&](const std::string& From, const std::string& To) {
    std::string text = ethanol;
    text.replace(text.find(From), From.size(), To);
    return text;
  };
  const std::string good = ethanol + "$$$$\n";
  struct Case {
    const char* name;
    std::string command, input;
    int code;
    std::string message;
  };
  const Case cases[] = {
      {"bond to atom 0", "sdf -", good + replaced("  1  2  1", "  0  2  1") + "$$$$\n", 1,
       "record 2 (line 19): skipped: bond on line 8 names atom 0, not one of the 3 atoms"},
      {"bond beyond the count", "sdf -", replaced("  2  3  1", "  2  7  1"), 1,
       "skipped: bond on line 9 names atom 7, not one of the 3 atoms"},
      {"bond to itself", "sdf -", replaced("  2  3  1", "  3  3  1"), 1,
       "skipped: bond on line 9 joins atom 3 to itself"},
      {"the same bond twice, another type", "sdf -", replaced("  2  3  1", "  2  1  2"), 1,
       "skipped: bond on line 9 joins atoms 2 and 1 a second time"},
      {"molfile with a NaN coordinate", "info -", replaced("    1.2990", "       nan"), 1,
       "coordinate x of atom 2 on line 6 is not a finite number"},
      {"molfile with 1e308", "info -", replaced("    1.2990", "     1e308"), 1,
       "coordinate x of atom 2 on line 6 is beyond single precision"},
      {"SD record with 1e308", "sdf -", replaced("    1.2990", "     1e308"), 1,
       "skipped: coordinate x of atom 2 on line 6 is beyond single precision"},
      {"charge of an atom beyond the count", "sdf -",
       replaced("M  END", "M  CHG  1   9   1\nM  END"), 1,
       "skipped: \"M  CHG\" line 10 names atom 9 of 3"},
      {"radical 9", "info -", replaced("M  END", "M  RAD  1   1   9\nM  END"), 1,
       "\"M  RAD\" line 10 gives atom 1 radical 9 (0 to 3)"},
      {"data value cut by the end of the file", "sdf -", good + ethanol + "> <NAME>\nfir", 1,
       "record 2 (line 23): skipped: file ends without a line end inside a data value on line 12"},
      {"last record without $$$$", "sdf -", good + ethanol + "> <NAME>\nfirst\n", 0, ""},
      {"NUL bytes", "sdf -", std::string(1 << 20, '\0'), 1,
       "'-' holds no structure (nothing but blanks, line ends or NUL bytes)"},
      {"only line ends", "sdf -", std::string(1000, '\n'), 1, "'-' holds no structure"},
      {"nothing", "info -", "", 1, "'-' holds no structure"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto o = RunVormiIn(dir, c.command, c.input);
    EXPECT_EQ(o.code, c.code) << o.err;
    EXPECT_NE(o.err.find(c.message), std::string::npos) << o.err;
  }
  // A NUL byte of a title is shown as U+FFFD in the table.
  const auto o = RunVormiIn(dir, "sdf -", "Eth" + std::string(1, '\0') + ethanol.substr(3));
  EXPECT_EQ(o.code, 0) << o.err;
  EXPECT_NE(o.out.find("Eth\xEF\xBF\xBD"
                       "anol"),
            std::string::npos)
      << o.out;
}

TEST(RecordProblems, InputPastTheSizeLimitsEndsTheRunWithExit1AfterTheGoodRecords) {
  TempDir dir;
  const std::string good = Ethanol() + "$$$$\n";
  // Two good records, then 260 lines of 1 MiB (a record past 256 MiB) or 70 MiB
  // without a line end (a line past 64 MiB).
  struct Case {
    const char* name;
    size_t lines, lineBytes;
    std::string message;
  };
  const Case cases[] = {
      {"record", 260, (1 << 20) - 1,
       "Record 3 of \"big.sdf\" (from line 23) is longer than 256 MiB, the longest SD record read"},
      {"line", 1, 70 << 20,
       "A line of record 3 of \"big.sdf\" (from line 23) is longer than 64 MiB, the longest line "
       "read"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    {
      std::ofstream out(dir.File("big.sdf"), std::ios::binary);
      out << good << good;
      const std::string line = std::string(c.lineBytes, 'x') + (c.lines > 1 ? "\n" : "");
      for (size_t i = 0; i < c.lines; ++i)
        out << line;
    }
    const auto o = RunVormiIn(dir, "sdf big.sdf");
    EXPECT_EQ(o.code, 1) << o.err;
    EXPECT_EQ(std::count(o.out.begin(), o.out.end(), '\n'), 3) << o.out; // header and two rows
    EXPECT_NE(o.err.find(c.message), std::string::npos) << o.err;
  }
}

TEST(RecordProblems, RefusedRecordIsNoResultOfAnyCommand) {
  TempDir dir;
  // Record 2 is ethanol cut inside its bond block: the atoms read would match.
  const std::string e = Ethanol();
  const std::string cut = e.substr(0, e.find("M  END") - 8) + "\n$$$$\n";
  const std::string sd = WriteFile(dir, "r.sdf", e + "$$$$\n" + cut + e + "$$$$\n");
  const auto table = RunVormiIn(dir, "sdf " + sd);
  EXPECT_EQ(table.out.find("\n2\t"), std::string::npos) << table.out;
  EXPECT_NE(table.err.find("record 2 (line"), std::string::npos) << table.err;
  const auto search = RunVormiIn(dir, "search " + SamplePath("ethanol.mol") + " " + sd);
  EXPECT_EQ(search.code, 1);
  EXPECT_EQ(search.out.find("\n2\t"), std::string::npos) << search.out;
  EXPECT_NE(search.out.find("2 of 3 records contain the query"), std::string::npos) << search.out;
  EXPECT_EQ(RunVormiIn(dir, "convert " + sd + " x.mol --record 2").code, 1);
  EXPECT_FALSE(std::filesystem::exists(dir.File("x.mol")) && !Slurp(dir.File("x.mol")).empty());
  const auto info = RunVormiIn(dir, "info --format sdf -", cut);
  EXPECT_EQ(info.code, 1);
  EXPECT_EQ(info.out, "");
}

/// A ring of 15 carbon atoms, and a grid of 7 x 8 carbon atoms: the grid has
/// no ring of odd size, but so many paths that the walk that looks for the ring
/// runs out of steps before it has tried them all.
std::string OddRing() {
  std::vector<std::pair<int, int>> bonds;
  for (int i = 1; i <= 15; ++i)
    bonds.emplace_back(i, i % 15 + 1);
  return Molfile("Ring of 15", std::vector<std::string>(15, "C"), bonds);
}

std::string CarbonGrid() {
  constexpr int kRows = 7, kColumns = 8;
  std::vector<std::pair<int, int>> bonds;
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kColumns; ++c) {
      const int atom = r * kColumns + c + 1;
      if (c + 1 < kColumns) bonds.emplace_back(atom, atom + 1);
      if (r + 1 < kRows) bonds.emplace_back(atom, atom + kColumns);
    }
  return Molfile("Grid", std::vector<std::string>(kRows * kColumns, "C"), bonds);
}

TEST(RecordProblems, SearchThatGivesUpNamesTheRecordAndTheAnswerIsIncomplete) {
  TempDir dir;
  const std::string query = WriteFile(dir, "ring.mol", OddRing());
  const std::string sd =
      WriteFile(dir, "g.sdf", CarbonGrid() + "$$$$\n" + OddRing() + "$$$$\n" + Ethanol());
  const std::string gaveUp = "g.sdf, record 1: the search gave up after ";

  const auto table = RunVormiIn(dir, "search ring.mol g.sdf");
  EXPECT_EQ(table.code, 1);
  EXPECT_EQ(table.out, "record\tname\tmatched atoms\n"
                       "2\tRing of 15\t1 2 3 4 5 6 7 8 9 10 11 12 13 14 15\n"
                       "1 of 3 records contain the query; the search gave up on 1 record "
                       "(--max-steps)\n");
  EXPECT_NE(table.err.find(gaveUp + std::to_string(SubStrucStepLimit) + " steps"),
            std::string::npos)
      << table.err;

  const auto json = RunVormiIn(dir, "search --json --jobs 2 --max-steps 20000 " + query + " g.sdf");
  EXPECT_EQ(json.code, 1);
  EXPECT_NE(json.err.find(gaveUp + "20000 steps"), std::string::npos) << json.err;
  std::vector<nlohmann::json> lines;
  for (size_t at = 0, end; (end = json.out.find('\n', at)) != std::string::npos; at = end + 1)
    lines.push_back(nlohmann::json::parse(json.out.substr(at, end - at)));
  ASSERT_EQ(lines.size(), 2u) << json.out;
  EXPECT_EQ(lines[0], nlohmann::json::parse(
                          R"({"record":1,"name":"Grid","matched_atoms":null,"gave_up":true})"));
  EXPECT_EQ(lines[1]["record"], 2);
  EXPECT_EQ(lines[1]["matched_atoms"].size(), 15u);
  EXPECT_EQ(lines[1]["gave_up"], false);
}

TEST(RecordProblems, InfoShowsImplicitHydrogensComponentRingsAndANameWithoutMark) {
  TempDir dir;
  // Water with its hydrogen atoms drawn; cyclohexane with hydrogen chloride beside it.
  const std::string water = "\xEF\xBB\xBF" + Molfile("Water", {"O", "H", "H"}, {{1, 2}, {1, 3}});
  const std::string salt = Molfile("Cyclohexane HCl", {"C", "C", "C", "C", "C", "C", "H", "Cl"},
                                   {{1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}, {6, 1}, {7, 8}});
  struct Case {
    const char* name;
    std::string input;
    std::string name_, formula;
    int implicitH, rings;
  };
  const Case cases[] = {
      {"water with drawn hydrogens and a byte-order mark", water, "Water", "H2O", 0, 0},
      {"cyclohexane and hydrogen chloride", salt, "Cyclohexane HCl", "C6H13Cl", 12, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto o = RunVormiIn(dir, "info --json -", c.input);
    ASSERT_EQ(o.code, 0) << o.err;
    const auto j = nlohmann::json::parse(o.out);
    EXPECT_EQ(j["name"], c.name_);
    EXPECT_EQ(j["formula"], c.formula);
    EXPECT_EQ(j["implicit_hydrogens"], c.implicitH);
    EXPECT_EQ(j["ring_count"], c.rings);
  }
}

TEST(RecordProblems, FoldedHydrogensReadRecordsOfMoreThan63Atoms) {
  TempDir dir;
  const std::string sd = WriteFile(dir, "big.sdf", HenicosaneWithHydrogens());
  const auto plain = RunVormiIn(dir, "sdf " + sd);
  EXPECT_EQ(plain.code, 1);
  EXPECT_NE(plain.err.find("65 atoms"), std::string::npos) << plain.err;
  const auto folded = RunVormiIn(dir, "sdf --fold-hydrogens " + sd);
  EXPECT_EQ(folded.code, 0) << folded.err;
  EXPECT_NE(folded.out.find("\n1\tHenicosane\t21\t20\tC21H44\t"), std::string::npos) << folded.out;
}

TEST(RecordProblems, ConvertKeepsItemsAndNamesWhatAFormatCannotHold) {
  TempDir dir;
  const std::string items = "> <ID>\nA-1\n\n> <note>\ntwo\nlines\n\n> <ID>\nA-2\n\n";
  const std::string sd =
      WriteFile(dir, "i.sdf", Ethanol() + items + "$$$$\n" + Ethanol() + "> <x>\n1\n\n$$$$\n");
  ASSERT_EQ(RunVormiIn(dir, "convert " + sd + " back.sdf").code, 0);
  EXPECT_EQ(RunVormiIn(dir, "sdf --json back.sdf").out, RunVormiIn(dir, "sdf --json " + sd).out);
  const auto mol = RunVormiIn(dir, "convert " + sd + " one.mol --record 1");
  EXPECT_EQ(mol.code, 0) << mol.err;
  EXPECT_NE(mol.err.find("record 1: not carried over to mol: 3 data items"), std::string::npos)
      << mol.err;
  const auto second = RunVormiIn(dir, "convert " + sd + " - --to sdf --record 2");
  EXPECT_EQ(second.code, 0) << second.err;
  EXPECT_NE(second.out.find("> <x>\n1\n\n$$$$\n"), std::string::npos) << second.out;
  EXPECT_EQ(second.out.find("A-1"), std::string::npos) << second.out;
}

TEST(RecordProblems, RadicalsAreKeptByMdlFilesAndNamedWhereCONTABCannotHoldThem) {
  TempDir dir;
  const std::string methyl =
      "methyl\n  test\n\n  1  0  0  0  0  0  0  0  0  0999 V2000\n"
      "    0.0000    0.0000    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0\n"
      "M  RAD  1   1   2\nM  END\n$$$$\n";
  const std::string sd = WriteFile(dir, "r.sdf", methyl);
  const auto info = RunVormiIn(dir, "info --json " + sd);
  ASSERT_EQ(info.code, 0) << info.err;
  const auto j = nlohmann::json::parse(info.out);
  EXPECT_EQ(j["formula"], "CH3");
  EXPECT_EQ(j["atom_list"][0]["radical"], 2);
  const auto sdf = RunVormiIn(dir, "convert " + sd + " - --to sdf");
  EXPECT_NE(sdf.out.find("\nM  RAD  1   1   2\nM  END\n"), std::string::npos) << sdf.out;
  const auto contab = RunVormiIn(dir, "convert " + sd + " r.contab");
  EXPECT_EQ(contab.code, 0) << contab.err;
  EXPECT_NE(contab.err.find("not carried over to contab: the radicals"), std::string::npos)
      << contab.err;
}

} // namespace
} // namespace vormi

// SD files other toolkits wrote (Debian's rdkit-data): every record read,
// written and read again keeps its formula, charges, isotopes, data items and
// coordinates; RDKit agrees with our formulas, on the input and on what we
// write; and a file cut anywhere never gives a record that differs from the
// whole file's reading of it.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "io_support.h"
#include "platform/TextFile.h"
#include "temp_dir.h"

using namespace vormi;
using namespace vormi::testing;

namespace {

const char* const kDataFiles[] = {
    "/usr/share/RDKit/Data/NCI/first_200.props.sdf",
    "/usr/share/RDKit/Projects/DbCLI/testData/bzr.sdf",
    "/usr/share/RDKit/Projects/DbCLI/testData/pubchem.200.sdf",
    "/usr/share/RDKit/Contrib/Fastcluster/testdata/cdk2.sdf",
    "/usr/share/RDKit/Contrib/PBF/testData/egfr.sdf",
};

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

/// One record as read: what must survive writing and reading again.
struct ReadRecord {
  bool ok = false;
  TMDLReadCode code{};
  std::string formula;
  std::vector<int> charges, masses;
  std::vector<std::array<double, 3>> coords;
  std::vector<std::pair<std::string, std::string>> items;
};

ReadRecord Take(const TCTab& t, bool ok, const TMDLRecordInfo& info) {
  ReadRecord r;
  r.ok = ok;
  r.code = info.Code;
  TFormulaRec f{};
  if (ok && t.CalcMolecularFormula(f)) r.formula = CompactFormula(f);
  for (int i = 1; ok && i <= t.NAtoms(); ++i) {
    r.charges.push_back(t.GetCharge(i));
    r.masses.push_back(t.GetAtWeight(i));
    double xyz[3] = {};
    t.GetFileCoords(i, xyz);
    r.coords.push_back({xyz[0], xyz[1], xyz[2]});
  }
  for (int i = 0; i < info.DataItems.Count(); ++i)
    r.items.emplace_back(info.DataItems[i].Name, info.DataItems[i].Value);
  return r;
}

/// Every record of an SD text (hydrogens folded where needed); the records read
/// without unknown symbols are written to `Written` when given.
std::vector<ReadRecord> ReadAll(const std::string& text, TextFile* Written = nullptr) {
  std::vector<ReadRecord> records;
  TextFile f = TextFile::FromString(text);
  TMDLReadOptions options;
  options.FoldHydrogens = true;
  TMDLRecordInfo info;
  TProps props{};
  while (!f.Eof()) {
    TCTab t;
    const bool ok = t.ReadFromMDLSDFile(f, props, info, options);
    if (info.Code == TMDLReadCode::rcNoRecord) break;
    records.push_back(Take(t, ok, info));
    if (Written && ok && info.UnknownSymbols.empty())
      t.WriteToMDLSDFile(*Written, info.DataItems, "vormi", "");
  }
  return records;
}

/// RDKit's formula of every record of an SD file ("" where RDKit refuses one).
std::vector<std::string> RDKitFormulas(const std::string& path) {
  const std::string script =
      "import sys\n"
      "from rdkit import Chem, RDLogger\n"
      "from rdkit.Chem.rdMolDescriptors import CalcMolFormula\n"
      "RDLogger.DisableLog('rdApp.*')\n"
      "for m in Chem.SDMolSupplier(sys.argv[1], sanitize=True, removeHs=False):\n"
      "    print(CalcMolFormula(m, True) if m is not None else '-')\n";
  TempDir dir;
  const std::string scriptPath = dir.File("formulas.py");
  std::ofstream(scriptPath) << script;
  std::vector<std::string> formulas;
  std::istringstream lines(RunCommand("/usr/bin/python3 '" + scriptPath + "' '" + path + "'"));
  for (std::string line; std::getline(lines, line);)
    formulas.push_back(line == "-" ? "" : line);
  return formulas;
}

bool RDKitPresent() {
  return std::system("/usr/bin/python3 -c 'import rdkit' >/dev/null 2>&1") == 0;
}

/// Our formula in RDKit's notation (Hill order, "D" and "T" for the hydrogen
/// isotopes, other isotopes bracketed), charge ignored: compared as counts.
std::map<std::string, int> Counts(const std::string& compact) {
  // "C[2H]Cl3" -> C 1, D 1, Cl 3.
  std::string hill;
  for (size_t i = 0; i < compact.size(); ++i) {
    if (compact.compare(i, 4, "[2H]") == 0) {
      hill += "D";
      i += 3;
    } else if (compact.compare(i, 4, "[3H]") == 0) {
      hill += "T";
      i += 3;
    } else {
      hill += compact[i];
    }
  }
  std::map<std::string, int> counts;
  size_t i = 0;
  while (i < hill.size()) {
    if (hill[i] == '[') { // another isotope: counted as its element
      const size_t close = hill.find(']', i);
      size_t s = i + 1;
      while (s < close && std::isdigit(static_cast<unsigned char>(hill[s])))
        ++s;
      hill.replace(i, close - i + 1, hill.substr(s, close - s));
      continue;
    }
    std::string symbol(1, hill[i++]);
    while (i < hill.size() && std::islower(static_cast<unsigned char>(hill[i])))
      symbol += hill[i++];
    int n = 0;
    while (i < hill.size() && std::isdigit(static_cast<unsigned char>(hill[i])))
      n = n * 10 + (hill[i++] - '0');
    counts[symbol] += n == 0 ? 1 : n;
  }
  return counts;
}

std::map<std::string, int> RDKitCounts(const std::string& formula) {
  std::string plain = formula;
  while (!plain.empty() && (plain.back() == '+' || plain.back() == '-' ||
                            std::isdigit(static_cast<unsigned char>(plain.back())))) {
    // A trailing charge ("+", "-2") follows the last count: drop only the charge.
    const size_t sign = plain.find_last_of("+-");
    if (sign == std::string::npos) break;
    plain.erase(sign);
  }
  return Counts(plain);
}

} // namespace

TEST(RealFiles, ReadWrittenAndReadAgainKeepEverything) {
  int files = 0;
  for (const char* path : kDataFiles) {
    if (!std::filesystem::exists(path)) continue;
    SCOPED_TRACE(path);
    ++files;
    const std::string text = ReadText(path);
    TextFile written = TextFile::InMemory();
    const std::vector<ReadRecord> first = ReadAll(text, &written);
    const std::vector<ReadRecord> again = ReadAll(written.Text());
    size_t k = 0, read = 0;
    for (const ReadRecord& r : first) {
      if (!r.ok) continue;
      ++read;
      ASSERT_LT(k, again.size());
      const ReadRecord& b = again[k++];
      ASSERT_TRUE(b.ok);
      EXPECT_EQ(b.formula, r.formula);
      EXPECT_EQ(b.charges, r.charges);
      EXPECT_EQ(b.masses, r.masses);
      EXPECT_EQ(b.items, r.items);
      for (size_t i = 0; i < r.coords.size(); ++i)
        for (int d = 0; d < 3; ++d)
          EXPECT_NEAR(b.coords[i][d], r.coords[i][d], 0.0005)
              << "record " << read << " atom " << i + 1;
    }
    EXPECT_GT(read, first.size() * 9 / 10) << "most records are read";
  }
  if (files == 0) GTEST_SKIP() << "rdkit-data is not installed";
}

TEST(RealFiles, RDKitAgreesWithOurFormulasOnTheInputAndOnWhatWeWrite) {
  if (!RDKitPresent()) GTEST_SKIP() << "python3-rdkit is not installed";
  int compared = 0;
  for (const char* path : kDataFiles) {
    if (!std::filesystem::exists(path)) continue;
    SCOPED_TRACE(path);
    const std::string text = ReadText(path);
    TextFile written = TextFile::InMemory();
    const std::vector<ReadRecord> ours = ReadAll(text, &written);
    TempDir dir;
    const std::string out = dir.File("written.sdf");
    std::ofstream(out, std::ios::binary) << written.Text();
    const std::vector<std::string> theirs = RDKitFormulas(path);
    const std::vector<std::string> theirsOfOurs = RDKitFormulas(out);
    ASSERT_EQ(theirs.size(), ours.size());
    size_t k = 0;
    for (size_t r = 0; r < ours.size(); ++r) {
      if (!ours[r].ok) continue;
      ASSERT_LT(k, theirsOfOurs.size());
      const std::string& ofOurs = theirsOfOurs[k++];
      if (theirs[r].empty()) continue; // RDKit refuses the input record
      EXPECT_EQ(Counts(ours[r].formula), RDKitCounts(theirs[r]))
          << "record " << r + 1 << ": ours " << ours[r].formula << ", RDKit " << theirs[r];
      EXPECT_EQ(RDKitCounts(ofOurs), RDKitCounts(theirs[r]))
          << "record " << r + 1 << " as we wrote it: RDKit " << ofOurs;
      ++compared;
    }
  }
  if (compared == 0) GTEST_SKIP() << "rdkit-data is not installed";
  EXPECT_GT(compared, 900);
}

TEST(RealFiles, AFileCutAnywhereGivesTheWholeFilesRecordsOrARefusal) {
  const char* path = kDataFiles[1];
  if (!std::filesystem::exists(path)) GTEST_SKIP() << path << " absent (rdkit-data)";
  std::string text = ReadText(path);
  // Four records keep the test short; every byte of them is a cut point.
  size_t end = 0;
  for (int r = 0; r < 4; ++r)
    end = text.find("$$$$\n", end) + 5;
  text.resize(end);
  const std::vector<ReadRecord> whole = ReadAll(text);
  ASSERT_EQ(whole.size(), 4u);
  // Where each record's "M  END" line is complete.
  std::vector<size_t> tableComplete;
  for (size_t from = 0; tableComplete.size() < 4;) {
    from = text.find("M  END", from) + 6;
    tableComplete.push_back(from);
  }
  for (size_t cut = 0; cut <= text.size(); ++cut) {
    const std::vector<ReadRecord> part = ReadAll(text.substr(0, cut));
    for (size_t r = 0; r < part.size(); ++r) {
      SCOPED_TRACE("cut at " + std::to_string(cut) + ", record " + std::to_string(r + 1));
      if (cut < tableComplete[r]) {
        EXPECT_FALSE(part[r].ok);
        EXPECT_TRUE(IsRefusal(part[r].code));
        EXPECT_EQ(r + 1, part.size()) << "a refused cut record is the last one";
      } else if (part[r].code == TMDLReadCode::rcCutValue) {
        // A data value cut short by the end of the file ("fir" for "first").
        EXPECT_EQ(r + 1, part.size()) << "only the last record can be cut inside a value";
        EXPECT_NE(text[cut - 1], '\n');
      } else {
        ASSERT_TRUE(part[r].ok);
        EXPECT_EQ(part[r].formula, whole[r].formula);
        EXPECT_EQ(part[r].charges, whole[r].charges);
        EXPECT_EQ(part[r].coords, whole[r].coords);
      }
    }
  }
}

// Every reader on input that is not what it expects: empty, truncated, binary,
// huge counts, a line of a megabyte. Each either reads, returns False or raises
// the input/output error; none crashes or leaves a table that breaks its
// invariants. (The sanitizer build checks the memory side.)
#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "io_support.h"
#include "molecules.h"
#include "platform/Streams.h"
#include "platform/TextFile.h"

using namespace vormi;
using namespace vormi::testing;

namespace {

// One named reader under test: the function reads the string into the table and returns its own
// result, so every format can be driven the same way.
struct Reader {
  const char* name;
  std::function<bool(TCTab&, const std::string&)> read;
};

// Built once, on first call, and shared by every test. Each entry wraps the string in the
// text-file or stream source its reader takes.
const std::vector<Reader>& Readers() {
  static const std::vector<Reader> readers = {
      {"molfile",
       [](TCTab& t, const std::string& s) {
         TextFile f = TextFile::FromString(s);
         return t.ReadFromMDLMolFile(f);
       }},
      {"molfile stream",
       [](TCTab& t, const std::string& s) {
         TStringStream in(s);
         return t.ReadFromMDLMolStream(in);
       }},
      {"connection table",
       [](TCTab& t, const std::string& s) {
         TextFile f = TextFile::FromString(s);
         return t.ReadFromMDLCTabFile(f);
       }},
      {"SD file, all records",
       [](TCTab& t, const std::string& s) {
         TextFile f = TextFile::FromString(s);
         TProps props{};
         bool any = false;
         // The cap of 1000 records ends the loop even when a read does not move the file on. The
         // `|| any` keeps one successful record from being lost to a later failing one.
         for (int records = 0; !f.Eof() && records < 1000; ++records)
           any = t.ReadFromMDLSDFile(f, props) || any;
         return any;
       }},
      {"CONTAB",
       [](TCTab& t, const std::string& s) {
         TextFile f = TextFile::FromString(s);
         return t.ReadFromClearTextFile(f);
       }},
      {"CTABG",
       [](TCTab& t, const std::string& s) {
         TextFile f = TextFile::FromString(s);
         return t.ReadFromClearTextFileCTABG(f);
       }},
  };
  return readers;
}

/// Runs every reader on the input; an input/output error is an allowed answer.
void ReadWithEveryReader(const std::string& input) {
  // Each reader gets a fresh table, so a failure left by one reader cannot mask or cause a failure
  // in the next.
  for (const Reader& r : Readers()) {
    SCOPED_TRACE(r.name);
    TCTab t;
    try {
      (void)r.read(t, input);
    } catch (const EInOutError& e) {
      // Only `EInOutError` with code 106 is allowed. Any other exception type leaves the `try`,
      // and the test fails.
      EXPECT_EQ(e.ErrorCode, 106) << e.what();
    }
    // Checked on every path: after a true or false return and after the allowed error alike.
    ExpectSoundTable(t);
  }
}

// Three atoms and two bonds, then one SD data item and the record end. The other tests cut or
// damage this good input.
std::string EthanolMolfile() {
  return Molfile("Ethanol", {Counts(3, 2), AtomLine(0, 0, 0, "C"), AtomLine(1.3, 0.75, 0, "C"),
                             AtomLine(2.6, 0, 0, "O"), BondLine(1, 2, 1), BondLine(2, 3, 1)}) +
         "> <MELTP>\n-114\n$$$$\n";
}

} // namespace

TEST(BadInput, Samples) {
  std::string binary;
  // The fixed seed gives the same 4096 bytes on every run, so a failure can be reproduced.
  std::mt19937 random(12345);
  for (int i = 0; i < 4096; ++i)
    binary.push_back(static_cast<char>(random() & 0xFF));
  // The counts line claims 999 bonds on only 3 atoms.
  std::string manyBonds = Lines({"x", "", "", Counts(3, 999), AtomLine(0, 0, 0, "C"),
                                 AtomLine(1, 0, 0, "C"), AtomLine(2, 0, 0, "C")});
  // Bonds cycle over the pairs 1–2, 2–3 and 3–1, with types 1 to 9. For example, i = 4 gives atoms
  // 2 and 3 with type 5.
  for (int i = 0; i < 999; ++i)
    manyBonds += BondLine(1 + i % 3, 1 + (i + 1) % 3, 1 + i % 9) + "\n";
  // Carbon 1 is bonded to each of the other eleven carbons.
  std::string tenPlus = Lines({"x", "", "", Counts(12, 11)});
  for (int i = 0; i < 12; ++i)
    tenPlus += AtomLine(i, 0, 0, "C") + "\n";
  for (int i = 2; i <= 12; ++i)
    tenPlus += BondLine(1, i, 1) + "\n";
  struct Case {
    const char* name;
    std::string input;
  };
  const std::string mol = EthanolMolfile();
  const Case cases[] = {
      {"empty", ""},
      {"one blank", " "},
      {"only line ends", "\n\n\n\n\r\n\r"},
      {"binary", binary},
      {"NUL bytes", std::string(300, '\0')},
      {"Ctrl-Z", std::string(10, '\x1a')},
      {"one line of 1 MB", std::string(1 << 20, 'x')},
      {"name line of 1 MB", std::string(1 << 20, 'C') + "\n\n\n" + mol.substr(mol.find('\n') + 1)},
      {"CONTAB name of 1 MB",
       "/CONTAB 3 1\nx" + std::string(1 << 20, 'n') + "\n1 6 12 0 0 0 0 0 0\n"},
      {"huge counts", "x\n\n\n999999\n"},
      {"999 bonds on 3 atoms", manyBonds},
      {"eleven bonds on one atom", tenPlus},
      {"V3000 header only", "x\n\n\n  0  0  0     0  0            999 V3000\n"},
      {"CONTAB huge counts", "/CONTAB 2147483647 2147483647\n"},
      {"CONTAB counts overflowing", "/CONTAB 99999999999 -99999999999\n"},
      {"CTABG huge partner numbers",
       "/CTABG 1 1\n6 12 0 0 0 0 300 256 -1 2 0 0 0 0 1 1 1 1 0 0 0 0\n"},
      {"slashes only", std::string(5000, '/')},
      {"huge coordinates",
       Lines({"x", "", "", Counts(2, 0), "-9.999e+99 9.999e+99  1e+300 C   0  0",
              " 1e-300   -1e+300 1e+300 C   0  0"})},
      {"SD values overflowing",
       "x\n\n\n  2  0\n1e308 -1e308 0 C 0 0\n-1e308 1e308 0 C 0 0\n$$$$\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ReadWithEveryReader(c.input);
  }
}

TEST(BadInput, EveryTruncationOfAGoodFile) {
  // A record cut after every byte, for every reader.
  TCTab base;
  Ethanol(base);
  // The clear-text input comes from writing a built ethanol table, so it is whatever the writer
  // produces.
  TextFile contab = TextFile::InMemory();
  base.WriteToClearTextFile(contab);
  const std::string inputs[] = {EthanolMolfile(), contab.Text(),
                                "/CTABG 3 2\n x\n6 12 0 0 1 1 2 0 0 0 0 0 0 0 1 0 0 0 0 0 0 0\n"
                                "6 12 0 0 2 2 1 0 0 0 0 0 0 0 1 0 0 0 0 0 0 0\n"};
  // Cuts run from 0 to the full length, so both the empty input and the whole file are included.
  // Each of the three inputs is fed to every reader, not only its own.
  for (const std::string& whole : inputs)
    for (size_t cut = 0; cut <= whole.size(); ++cut) {
      SCOPED_TRACE("cut at " + std::to_string(cut));
      ReadWithEveryReader(whole.substr(0, cut));
    }
}

TEST(BadInput, RandomDamageToAGoodFile) {
  std::mt19937 random(2024);
  // The molfile is followed by a CONTAB block, so damage can land in either format.
  const std::string whole = EthanolMolfile() + "/CONTAB 4 2\n\n1 6 12 0 0 0 0 0 1 2 1\n"
                                               "2 8 16 0 0 1 1 0 1 1 1\n";
  for (int round = 0; round < 300; ++round) {
    std::string damaged = whole;
    // Four bytes are overwritten per round, and a position may be hit twice. The seed 2024 makes
    // the rounds repeatable.
    for (int k = 0; k < 4; ++k)
      damaged[random() % damaged.size()] = static_cast<char>(random() & 0xFF);
    // The trace carries the whole damaged text, so a failure shows the exact input.
    SCOPED_TRACE(damaged);
    ReadWithEveryReader(damaged);
  }
}

// Helpers for the file-format tests: fixture lines in the V2000 layout and the
// invariants every read table must keep.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <fmt/format.h>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "cdata/Vormi_cdata.h"
#include "cform/Vormi_cform.h"
#include "cstruct/Vormi_cstruct.h"

namespace vormi::testing {

inline std::string Counts(int atoms, int bonds) {
  return fmt::format("{:3}{:3}  0  0  0  0  0  0  0  0999 V2000", atoms, bonds);
}

inline std::string AtomLine(double x, double y, double z, const char* symbol, int massDiff = 0,
                            int charge = 0) {
  return fmt::format("{:10.4f}{:10.4f}{:10.4f} {:<3}{:2}{:3}  0  0  0  0  0  0  0  0  0  0", x, y,
                     z, symbol, massDiff, charge);
}

inline std::string BondLine(int a, int b, int type) {
  return fmt::format("{:3}{:3}{:3}  0  0  0  0", a, b, type);
}

/// Joins lines with LF (or another line end) and ends the last one too.
inline std::string Lines(const std::vector<std::string>& lines, const std::string& end = "\n") {
  std::string text;
  for (const auto& l : lines)
    text += l + end;
  return text;
}

/// A molfile of the given name and body lines (counts line first).
inline std::string Molfile(const std::string& name, const std::vector<std::string>& body) {
  std::vector<std::string> all{name, "  test", ""};
  all.insert(all.end(), body.begin(), body.end());
  all.push_back("M  END");
  return Lines(all);
}

/// The invariants of a table that a reader hands back: every partner is another
/// atom of the table, and every list is packed from slot 1.
inline void ExpectSoundTable(const TCTab& t) {
  ASSERT_GE(t.NAtoms(), 0);
  ASSERT_LE(t.NAtoms(), 63);
  for (int i = 1; i <= t.NAtoms(); ++i) {
    const CTElem a = t.GetAtomEntries(i);
    bool freeSeen = false;
    for (int k = 1; k <= 10; ++k) {
      const int p = a.ConnTo[k];
      if (p == 0) {
        freeSeen = true;
        continue;
      }
      EXPECT_FALSE(freeSeen) << "atom " << i << ": list not packed at slot " << k;
      EXPECT_LE(p, t.NAtoms()) << "atom " << i << " slot " << k;
      EXPECT_NE(p, i) << "atom " << i << " bonded to itself";
    }
  }
}

/// Element counts of a formula record, isotopes merged, charge ignored.
inline std::map<std::string, int> ElementCounts(const TFormulaRec& f) {
  std::map<std::string, int> counts;
  for (int i = 1; i <= f.FLeng; ++i)
    counts[CElemSymb(f.AtNum[i])] += f.AtCnt[i];
  return counts;
}

/// Element counts of a Hill formula such as "C2H7NO2" (a trailing charge ignored).
inline std::map<std::string, int> ParseHill(const std::string& text) {
  std::map<std::string, int> counts;
  size_t i = 0;
  while (i < text.size() && std::isupper(static_cast<unsigned char>(text[i]))) {
    std::string symbol(1, text[i++]);
    while (i < text.size() && std::islower(static_cast<unsigned char>(text[i])))
      symbol += text[i++];
    int n = 0;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])))
      n = n * 10 + (text[i++] - '0');
    if (symbol == "D" || symbol == "T") symbol = "H"; // hydrogen isotopes, merged as ours are
    counts[symbol] += n == 0 ? 1 : n;
  }
  return counts;
}

inline std::string RunCommand(const std::string& command) {
  std::string out;
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  if (!pipe) return out;
  std::array<char, 512> buffer;
  while (fgets(buffer.data(), buffer.size(), pipe.get()) != nullptr)
    out += buffer.data();
  return out;
}

} // namespace vormi::testing
